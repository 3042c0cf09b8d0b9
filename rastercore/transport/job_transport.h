// The job transport: a job's bytes go either straight to the printer through the device library
// or into the spooling framework, from which the job sender sends them later. The packet record's
// spool flag chooses the way for the whole job.
//
// While the printer is offline or busy the transport waits, showing the status messages of the
// progress channel (3 offline, 4 used by another user, 5 printer error; 2 printing once it goes
// on) and polling for the user's cancel. Between two tries it pauses for kTransportRetryPause, so
// a waiting job does not keep a processor busy. Whether a printer that takes nothing of the job
// has stopped answering is the device library's to say: its job stall limit, one clock for the
// open, the data and the close, ends the wait with a time-out. The device library's job calls
// run on a thread of their own (device_call.h), so that the cancel is polled while one runs as
// well, save a send that follows one the printer took whole: it finds room at once, as the
// printer keeps up, and the library's send waits for the printer no longer than the job's short
// write time limit (its question for the printer's status included) whatever happens, so it
// runs on the job's thread without the cost of a hand-off for each of a job's many packets.
#pragma once

#include <chrono>
#include <cstdint>
#include <span>

struct QDXA_Info;

/// Pause between two tries of an operation that the printer put off.
inline constexpr std::chrono::milliseconds kTransportRetryPause{200};
/// The longest each write of a direct job waits for the printer to take data (hundredths of a
/// second), which the job passes to the device library when it opens: a tenth of a second, so
/// that a printer that stops taking data soon has its status shown.
inline constexpr std::int32_t kJobWriteTimeLimit = 10;
/// Tries of a spooled send in a row that take no byte before the send fails.
inline constexpr int kSpoolSendTriesWithoutProgress = 150;

/// Opens the job: directly (repeated while the printer is offline or busy, status 2 once open)
/// or in the spooling framework (status 6 whatever the outcome, and the status monitor started
/// on success). Returns 0, 1100 when the user cancelled, 14030 when the printer did not answer
/// the direct open for the device library's job stall limit, 14050 when the printer refused the
/// job, -1210 when the spool disk has no room for the job, -1200 when the job cannot be opened
/// otherwise.
std::int32_t PLG_IOS_JobOpen(QDXA_Info* info);

/// Sends `*length` bytes of `data`; `*length` comes back as the bytes not taken. Returns 0, 1100
/// when the user cancelled, 14030 when the printer has taken nothing of a direct job for the
/// device library's job stall limit, 14040 when the connection to the printer was lost, 14050
/// when the printer refused the job, 14000 when a direct send fails otherwise, -1210 when the
/// spool disk has no room for a spooled send, -1200 when a spooled send fails otherwise.
std::int32_t PLG_IOS_JobSend(QDXA_Info* info, const std::uint8_t* data, std::uint32_t* length,
                             bool last);

/// Sends one packet of the job, `header` and then `payload`, as PLG_IOS_JobSend sends each,
/// without copying them together; a direct job hands both to the device library at once, on
/// its call thread (device_call.h), while the printer takes them whole. `*untaken` comes back as
/// the bytes of the two not taken; the results are PLG_IOS_JobSend's.
std::int32_t sendJobPacket(QDXA_Info* info, std::span<const std::uint8_t> header,
                           std::span<const std::uint8_t> payload, bool last,
                           std::uint32_t* untaken);

/// Closes the open job, as a cancelled job when `cancelled` is set, and forgets its handle. A
/// direct close is repeated while the printer is offline or busy, that is while it has not taken
/// the job's last bytes; any other answer ends it, since the device library has then released the
/// job. A cancel while a close runs or waits cancels the job and closes it as cancelled. Returns
/// 0, 1100 when the user cancelled, or, when the direct close of a job not cancelled failed (the
/// printer did not take the job whole): 14030 when it took nothing for the device library's job
/// stall limit, 14040 when the connection to it was lost, 14050 when it refused the job, 14000
/// otherwise; or, when the spooled close of a job not cancelled failed (its data or its record did
/// not reach the spool disk): -1210 when the spool disk has no room, -1200 otherwise.
std::int32_t PLG_IOS_JobClose(QDXA_Info* info, bool cancelled);

/// Cancels the job: in the device library (IOS_JobCancel, which gives the printer 0.3 s to answer
/// what follows), then on the printer: every job of the printer's job list whose client job
/// number is this job's identifier is cancelled through the administration interface.
/// `*closeAsCancelled` is set for a spooled job (which the printer never saw) and when the
/// sequence fails (no printer address, a failing request, or a control the printer refused); it
/// is cleared when the printer took the cancel or holds no such job.
void PLG_IOS_JobCancel(QDXA_Info* info, bool* closeAsCancelled);
