// The end of a job's data connection: the job is the printer's once it has taken every byte.
//
// Bytes that send() accepted may still lie in this host's send queue or, acknowledged by the
// printer's system, in its socket buffer unread. The send queue (SIOCOUTQ) tells the first; over
// LPR the daemon tells the second, acknowledging the data file with a zero byte once it has read
// the data's end (or closing its side, which a daemon that closes does only after reading
// everything: unread bytes would have made its close a reset). Any other byte refuses the file,
// and so does a byte that came before the data's end, which the daemon cannot have read yet; a
// close that came before it ended the connection before the job was there, as a reset does.
//
// A reset loses the job, also one that follows the printer's close of its side (the socket's
// reads find the close's end from then on) or comes before the data's end (the shutdown finds
// the connection gone): those show only as the socket's pending error.
//
// What cannot be told: a daemon that only shuts its sending side (keeping the connection, so no
// reset follows) once the data's end has arrived, and never reads the data, looks the same as one
// that read everything, and the job counts as taken. Nor is anything told by a raw printer, whose
// protocol has no word at all: its system taking every byte counts as the job taken, also when a
// job small enough for the printer's socket buffer lies there unread.
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

#include "network/caiolib_internal.h"
#include "qdxa_protocol/time_unit.h"
#include "transport/wait_limit.h"

namespace {

constexpr std::size_t kReplyChunk = 512;  // bytes of the printer's reply dropped at a time

// The code of the error pending on the socket (a reset by the printer), or 0. A reset that
// follows the printer's close is pending as a broken pipe.
std::int32_t pendingError(int socket) {
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        return caiolibCodeFromCurrentErrno();
    }
    if (error == EPIPE) {
        return kCaioCodeReset;
    }
    return error == 0 ? kCaioNoErr : caiolibCodeFromErrno(error);
}

// Reads what the printer sent without waiting: the LPR daemon's first byte answers the data file
// (the daemon's only word after it), the end of the stream is its close. A refused data file or
// a reset gives its code.
std::int32_t readPrinterReply(CaiolibContext& context) {
    CaiolibJobEnd& end = context.jobEnd;
    char reply[kReplyChunk];
    while (!end.printerClosed) {
        const ssize_t received = ::recv(context.socket, reply, sizeof reply, MSG_DONTWAIT);
        if (received > 0) {
            if (end.lpr && !end.acknowledged && reply[0] != kLprAcknowledged) {
                return kCaioCodeJobRefused;
            }
            end.acknowledged = true;
        } else if (received == 0) {
            end.printerClosed = true;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            break;
        } else if (errno != EINTR) {
            return caiolibCodeFromCurrentErrno();
        }
    }
    return end.printerClosed ? pendingError(context.socket) : kCaioNoErr;
}

bool jobTaken(const CaiolibJobEnd& end, std::int64_t queued) {
    return queued == 0 && (!end.lpr || end.acknowledged || end.printerClosed);
}

// Waits one step for the printer's next word (or, once it has closed, just the step); the
// abandoned wait gives kCaioCodeCancelled.
std::int32_t awaitStep(const CaiolibContext& context, std::chrono::milliseconds step) {
    const int socket = context.jobEnd.printerClosed ? -1 : context.socket;
    const std::int32_t code = zAwaitSocket(socket, POLLIN, step);
    return code == kCaioCodeTimedOut ? kCaioNoErr : code;
}

}  // namespace

std::int32_t zAwaitJobTaken(CaiolibContext& context, std::int32_t timeLimit) {
    CaiolibJobEnd& end = context.jobEnd;
    if (!end.dataEnded) {
        if (end.lpr) {
            if (const std::int32_t code = zLprCheckSilentDuringData(context); code != kCaioNoErr) {
                return code;
            }
        }
        if (::shutdown(context.socket, SHUT_WR) != 0) {
            const std::int32_t code = caiolibCodeFromCurrentErrno();
            const std::int32_t pending = pendingError(context.socket);
            return pending != kCaioNoErr ? pending : code;
        }
        end.dataEnded = true;
    }
    const auto deadline = device::WaitClock::now() + qdxa::Hundredths{timeLimit};
    std::int64_t before = end.queued;
    for (;;) {
        if (const std::int32_t code = readPrinterReply(context); code != kCaioNoErr) {
            return code;
        }
        const std::int64_t queued = zQueuedBytes(context.socket);
        if (queued < 0) {
            return caiolibCodeFromCurrentErrno();
        }
        if (before < 0) {
            before = queued;
        }
        end.queued = queued;
        if (jobTaken(end, queued)) {
            end.taken = true;
            return kCaioNoErr;
        }
        // The calling thread's deadline (the job's stall limit) ends the wait as its own does.
        const auto now = device::WaitClock::now();
        if (now >= deadline || device::waitLimitReached()) {
            return queued < before ? kCaioCodeTryAgain : kCaioCodeTimedOut;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        if (const std::int32_t code = awaitStep(context, std::min(left, kJobDrainStep));
            code != kCaioNoErr) {
            return code;
        }
    }
}
