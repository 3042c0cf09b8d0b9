/* The job-spooling framework: a print job handed over now and sent to its printer later by the
 * job sender.
 *
 * A spooled job lives in a spool folder of its own under the root spool folder (spool_folder.h
 * describes the files). The writer opens a job (its folder, printer address, job information and
 * empty data file are made, and its id joins the root's job list), appends the job's packet
 * stream, and closes it as complete or as cancelled; it tells the job sender of the new job and
 * of its end, and starts the job sender when it does not run. The reader functions give the job
 * sender the spool folders and what a job's "JobInfo" says; they never follow a link out of the
 * spool folder: a link at a job folder's name, or at its "JobInfo", counts as nothing there.
 * Every function returns 0 on success and one of the negative codes below on failure.
 *
 * Folders and files are paths. Folder buffers hold kIOSAgencyPathBufferSize bytes (a longer
 * folder gives kIOSAgencyErrParam) and text buffers kIOSAgencyTextBufferSize bytes (a longer text
 * is cut before the first UTF-8 character that does not fit); what is written into them is
 * zero-terminated and zero after its end. */
#ifndef IOSPROXYKIT_IOS_AGENCY_H
#define IOSPROXYKIT_IOS_AGENCY_H

#include <stdint.h>

#ifdef __cplusplus
#define IOS_AGENCY_API extern "C" __attribute__((visibility("default")))
#else
#define IOS_AGENCY_API extern __attribute__((visibility("default")))
#endif

#define kIOSAgencyNoErr ((int32_t)0)
#define kIOSAgencyErrDiskFull                                                                    \
    ((int32_t)-34)                          /* no room for the job: the spool disk is full, or a \
                                               disk quota or file-size limit was reached */
#define kIOSAgencyErrIO ((int32_t)-36)      /* a spool file could not be read or written */
#define kIOSAgencyErrNoJob ((int32_t)-43)   /* no spool folder or file of that job */
#define kIOSAgencyErrParam ((int32_t)-50)   /* a missing or unusable argument */
#define kIOSAgencyErrMemory ((int32_t)-108) /* out of memory */
/* The root spool folder is not used: it is not a folder of this user's own that no other user can
 * write (a link at its name, another user's folder, one others can write, or no folder at all).
 * Nothing is read or written there; make it a folder of the user's own, then try again. */
#define kIOSAgencyErrSpoolFolderRefused ((int32_t)-54)
/* A complete job kept whole in the spool folder, but not handed to a job sender, for want of: */
#define kIOSAgencyErrSenderCannotRun ((int32_t)-610) /* a job sender program that can be run */
#define kIOSAgencyErrSenderNoAnswer ((int32_t)-611)  /* an answer of the job sender started */
/* a job sender of this user and spool folder reachable through its socket, or that can take the
 * spool folder's lock and run at all */
#define kIOSAgencyErrSenderUnreachable ((int32_t)-612)
/* A complete job that the job sender took into its queue, which is stopped: it waits there until
 * the queue is restarted. */
#define kIOSAgencyErrSenderStopped ((int32_t)-613)
/* A complete job that its user deleted from the job sender's queue while it was written: it is not
 * sent. */
#define kIOSAgencyErrJobDeleted ((int32_t)-614)

/* Copies a job asks for at most: as many as the print dialog lets a person choose. */
#define kIOSAgencyMaxCopies 99

/* Opens a spooled job for the printer at `printerAddress` (a device-library printer address) in
 * the root spool folder, which must be a folder of this user's own that no other user can write
 * (else kIOSAgencyErrSpoolFolderRefused, and standard error names the folder and why):
 * `documentName` and `comment` are shown in the job sender's list (as a person reads them: bytes
 * that are not UTF-8 as U+FFFD, control characters as their pictures; cut back to whole
 * characters where needed), `copies` is the number of times the stream is to be sent (at most
 * kIOSAgencyMaxCopies, as many as a print asks for; 0 sends it once), and a non-zero `singleJob`
 * asks for the stream to be sent once whatever the copies (the printer makes them). On success
 * `*job` is the job to send to and close; on failure it is null and nothing of the job is left in
 * the spool folder. */
IOS_AGENCY_API int32_t IOS_Agency_JobOpen(void** job, void* printerAddress,
                                          const char* documentName, uint16_t copies,
                                          const char* comment, uint8_t singleJob);

/* Appends `*length` bytes of the job's stream; `*length` comes back as the bytes taken. The
 * job's writer holds a lock on the job from its open to its close, so that the job sender knows
 * at once when a writer died in the middle of a job. */
IOS_AGENCY_API int32_t IOS_Agency_JobSend(void* job, const void* data, uint32_t* length);

/* Ends the job's writing: complete, or cancelled (the job sender then drops it). The job is
 * released whatever the result. A complete job is handed off only when the job sender of this
 * spool folder, running as this user, answers within a few seconds that it holds the job in its
 * running queue; one queued behind the job being sent is told so on standard error, naming that
 * job and its printer. Otherwise the job stays whole in the spool folder, where the job sender
 * sends it once it answers, or the next job sender that runs finds it: the close answers one of the
 * kIOSAgencyErrSender codes, and standard error says why and when the job is sent. A job that was
 * deleted from the queue while it was written is never sent: its close answers
 * kIOSAgencyErrJobDeleted (0 for a cancelled job). */
IOS_AGENCY_API int32_t IOS_Agency_JobClose(void* job, uint8_t cancelled);

/* Bytes of a caller's folder buffer, the terminating zero included. */
#define kIOSAgencyPathBufferSize 4096
/* Bytes of a caller's job name or comment buffer, the terminating zero included. */
#define kIOSAgencyTextBufferSize 256

/* Bytes of a caller's notice buffer, the terminating zero included. */
#define kIOSAgencyNoticeBufferSize 32768

/* What the last open or close of a job in this process told on standard error, as the person
 * there read it, without the framework's name: why the job was not spooled (the spool folder and
 * the reason), or why a complete job was kept and not handed off (what the job sender said, its
 * stopped queue's reason among it), in sentences; empty when that open or close told nothing. A
 * longer notice is cut before the first UTF-8 character that does not fit. */
IOS_AGENCY_API int32_t IOS_Agency_GetLastNotice(char* notice);

/* What IOS_Agency_ReadJobFileState gives. */
#define kIOSAgencyJobBeingWritten ((uint32_t)0) /* the job's data is still being written */
#define kIOSAgencyJobComplete ((uint32_t)1)     /* the job's data is complete */
/* any other value: the job is to be dropped (its writing was cancelled) */

/* The root spool folder, made (owner only) when missing. A folder that is not of this user's own
 * that no other user can write is refused with kIOSAgencyErrSpoolFolderRefused; `folder` then
 * holds it all the same, so that the caller can name it. */
IOS_AGENCY_API int32_t IOS_Agency_GetRootSpoolFolder(char* folder);

/* The spool folder of job `jobID`; kIOSAgencyErrNoJob when there is none (a link at its name is
 * none: links are never followed out of the spool folder). */
IOS_AGENCY_API int32_t IOS_Agency_GetSpoolFolder(uint32_t jobID, char* folder);

/* The state of the job's data that its "JobInfo" file (`jobInfo`) records. */
IOS_AGENCY_API int32_t IOS_Agency_ReadJobFileState(uint32_t* state, const char* jobInfo);

/* The job name, number of copies and comment that "JobInfo" records; kIOSAgencyErrIO when it
 * records more than kIOSAgencyMaxCopies copies. */
IOS_AGENCY_API int32_t IOS_Agency_ReadJobInfoFromFile(char* jobName, uint32_t* copies,
                                                      char* comment, const char* jobInfo);

/* 1 when the stream is to be sent once whatever the copies (the printer makes them), else 0. */
IOS_AGENCY_API int32_t IOS_Agency_ReadSingleJob(uint32_t* singleJob, const char* jobInfo);

/* What IOS_Agency_ReadJobWriter gives. */
#define kIOSAgencyWriterWriting ((uint32_t)0) /* the job's writer is at work */
#define kIOSAgencyWriterGone ((uint32_t)1)    /* the writer ended or died: "JobInfo" is final */
#define kIOSAgencyWriterUnknown ((uint32_t)2) /* the writer left nothing to tell by */

/* Whether the writer of the job in the spool folder `spoolFolder` is still at work. */
IOS_AGENCY_API int32_t IOS_Agency_ReadJobWriter(uint32_t* writer, const char* spoolFolder);

#endif
