/* The library's life cycle, print jobs and administration contexts.
 *
 * Every call is synchronous, runs on the caller's thread and returns a library status
 * (ios_status.h); a process calls these functions from one thread at a time, except that
 * IOS_JobCancel may come from another thread while a job call runs. Addresses come
 * from ios_printer_address.h and tickets from ios_ticket.h.
 *
 * Jobs: IOS_JobOpen (or IOS_JobOpen2), any number of IOS_JobSend, then IOS_JobClose;
 * IOS_JobCancel may come between. Administration: IOS_AdminOpen, any number of requests, then
 * IOS_AdminClose. Callers retry IOS_JobOpen, IOS_JobSend and IOS_JobClose while they return
 * kIOS_ErrOffline or kIOS_ErrBusy (IOS_IsPutOff); a job close that returns either keeps the job
 * open.
 *
 * Beside kIOS_ErrOffline the job functions write a status sub-code through their `subCode`
 * argument when it is not null: kIOS_SubCodeOffline, kIOS_SubCodeRefused, or the printer's own
 * detail code. Functions whose names end in OnSandbox use the sandbox's work directory from
 * then on, for the rest of the process. */
#ifndef DOVOCOMMONLIB_IOS_LIBRARY_H
#define DOVOCOMMONLIB_IOS_LIBRARY_H

#include <stdint.h>

#include "DovoCommonLib/ios_export.h"
#include "DovoCommonLib/ios_status.h"

#define kIOS_SubCodeNone ((uint32_t)0u)
#define kIOS_SubCodeOffline ((uint32_t)1001u) /* offline, the printer gave no detail */
#define kIOS_SubCodeRefused ((uint32_t)1011u) /* refused while not reporting itself offline */

/* What IOS_GetConnectionCount answers for connection kinds without a limit. */
#define kIOS_UnlimitedConnections ((uint32_t)0x7FFFFFFFu)

IOS_API uint32_t IOS_Initialize(void); /* returns 0; the library sets itself up on first use */
IOS_API void IOS_Terminate(void);
/* The library version: major version in the high byte, the first two digits of the minor
 * version in the two low nibbles (2.41 gives 0x0241). */
IOS_API uint16_t IOS_GetVersion(void);
/* "USB": the number of USB printers in use by any process; any other kind:
 * kIOS_UnlimitedConnections. */
IOS_API uint32_t IOS_GetConnectionCount(const char* connectionKind);
IOS_API uint32_t IOS_GetConnectionCountOnSandbox(const char* connectionKind);

/* The folder whose disk had no room for the library's work directory (its printer registry)
 * when this process's last set-up of the library failed for want of room: the open or count that
 * set it up gave kIOS_ErrMemory or kIOS_ErrWorkDirectory, and standard error named the same
 * folder. Copied with its terminator into `folder` of `size` bytes. kIOS_ErrNotFound when the
 * last set-up did not fail for want of room (or succeeded), kIOS_ErrBufferTooSmall when the
 * folder does not fit, kIOS_ErrParam without a buffer. kIOS_FolderBufferSize bytes hold any
 * folder Linux can name. */
#define kIOS_FolderBufferSize ((uint32_t)4096u)
IOS_API uint32_t IOS_GetWorkDirectoryWithoutRoom(char* folder, uint32_t size);

/* Opens a print job: LPR for network printers, IEEE 1284.4 channel 16 for USB printers. An
 * options ticket whose Boolean "orvane.wqs.IgnoreOffLine" is true skips the offline check; its
 * signed 32-bit kIOS_JobWriteTimeLimitKey, when positive, is the longest in hundredths of a
 * second that each IOS_JobSend waits for the printer to take data (else 500, five seconds).
 *
 * A job stalls while its printer takes nothing of it: no answer to the open, no byte of its data
 * taken, none of its last bytes taken at the close. One clock runs for the whole job; it starts
 * again whenever the printer takes something or tells that it is offline. Once it has run for
 * the job stall limit (60 s, "JobStallLimit" of the library's Settings.plist) the job's call
 * fails with 4156 (timed out); no send or close waits for the printer beyond that moment. An open
 * that timed out (the printer took nothing of its exchange within five seconds) gives
 * kIOS_ErrOffline with the sub-code of the printer's status, as for a refusal (sub-code 0 when its
 * status does not come either), until this process's opens have found that printer silent for
 * the stall limit. */
#define kIOS_JobWriteTimeLimitKey "orvane.wqs.JobWriteTimeLimit"
IOS_API uint32_t IOS_JobOpen(void** context, void* address, void* options, uint32_t* subCode);
/* As IOS_JobOpen, with job data going to `networkPort` (raw TCP unless it is 515) or to the
 * IEEE 1284.4 channel `usbChannel`. */
IOS_API uint32_t IOS_JobOpen2(void** context, void* address, void* options, uint32_t* subCode,
                              uint32_t networkPort, uint32_t usbChannel);
IOS_API uint32_t IOS_JobOpenOnSandbox(void** context, void* address, void* options,
                                      uint32_t* subCode);
IOS_API uint32_t IOS_JobOpen2OnSandbox(void** context, void* address, void* options,
                                       uint32_t* subCode, uint32_t networkPort,
                                       uint32_t usbChannel);
/* Sends one block; `length` holds the bytes offered and comes back as the bytes taken. The flag
 * byte is accepted and has no effect. A cancelled job gives kIOS_ErrJobAborted. A printer that
 * takes nothing within the write time limit is asked for its status: an online one gives 0 with
 * nothing taken, an offline or silent one kIOS_ErrOffline; one that has taken nothing for the
 * job stall limit gives 4156. A connection that broke loses the job, as at the close: the printer
 * is asked for its status, kIOS_ErrOffline with its sub-code while it tells that it is offline
 * (the job stays lost), 4150 (connection reset) otherwise. */
IOS_API uint32_t IOS_JobSend(void* context, const void* data, uint32_t* length, uint8_t flag,
                             uint32_t* subCode);
/* Marks the job in `*context` cancelled; the close still has to be called. It may be called from
 * another thread while a call on the job runs: that call gives up its waits (for the printer to
 * take data, for its status) and returns kIOS_ErrJobAborted at once; an IOS_JobOpen into
 * `context` under way gives up the same way, leaving no job, or, reached as it ends, returns its
 * job cancelled. kIOS_ErrParam when `context` holds
 * no open job and no open into it is under way. Until the job is closed, the administration
 * requests of this process to its printer wait at most 0.3 s from the cancel for an answer. */
IOS_API uint32_t IOS_JobCancel(void** context);
/* Closes the job once the printer has taken its last bytes (over LPR, once its daemon has
 * acknowledged the data; over USB, once the printer has answered the close of the job's
 * channel); with `cancelled` set, at once. While the printer has not taken them
 * the close waits as long as a write of the job would (its write time limit), then returns
 * kIOS_ErrBusy (the printer is online) or kIOS_ErrOffline (offline, with its sub-code, or not
 * answering, with sub-code 0) and keeps the job for the caller's retry. A printer that has
 * taken nothing for the job stall limit fails the close with 4156 (timed out); a connection
 * that broke before the printer took the job (over USB also a close of the job's channel that
 * could not be sent, or whose answer could not be read) gives 4150, put off as kIOS_ErrOffline
 * with the printer's sub-code while it tells that it is offline. A printer that refuses the job's
 * end (over USB, the close of the job's channel) puts the close off as kIOS_ErrOffline with the
 * sub-code of its status; closed again, the job gives kIOS_ErrJobRefused, put off the same way
 * while the printer tells that it is offline. A cancel from another thread that ends the close's
 * waits gives kIOS_ErrJobAborted. */
IOS_API uint32_t IOS_JobClose(void* context, uint8_t cancelled, uint32_t* subCode);

IOS_API uint32_t IOS_AdminOpen(void** context, void* address);
IOS_API uint32_t IOS_AdminOpenOnSandbox(void** context, void* address);
/* Read attributes, write settings, perform controls: the answer is merged into `response`. */
IOS_API uint32_t IOS_AdminGetInfo(void* context, void* request, void* response);
IOS_API uint32_t IOS_AdminSetInfo(void* context, void* request, void* response);
IOS_API uint32_t IOS_AdminControlInfo(void* context, void* request, void* response);
/* Closes the context; it is released whatever the result. */
IOS_API uint32_t IOS_AdminClose(void* context);

#endif
