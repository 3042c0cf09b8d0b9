// Statuses, error codes and clean-up of a network transport context.
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "network/caiolib_internal.h"
#include "transport/caio_errno.h"

std::int32_t caiolibStatus(std::int32_t code) {
    if (code == kCaioNoErr || code == kCaioFailure) {
        return code;
    }
    return code | kCaioCodeBit;
}

std::int32_t caiolibCodeFromErrno(int error) {
    const std::int32_t code = caioCodeFromErrno(error);
    return code != 0 ? code : kCaioFailure;
}

std::int32_t caiolibCodeFromCurrentErrno() {
    return caiolibCodeFromErrno(errno);
}

void zCloseWithReset(int& socket) {
    if (socket == kNoSocket) {
        return;
    }
    const linger reset{1, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    ::close(socket);
    socket = kNoSocket;
}

void zCleanupContext(CaiolibContext& context) {
    // A job that failed or was given up must not come out of a printer that takes its queued
    // bytes later: only a job the printer took whole ends with an orderly close. Nor may an
    // exchange still awaiting the daemon's answer.
    if ((context.isOpen && context.openMode == kCaioModeJobData && !context.jobEnd.taken) ||
        zLprAwaitsAnswer(context)) {
        zCloseWithReset(context.socket);
    }
    context.isOpen = false;
    context.openMode = kCaioModeJobData;
    if (context.socket != kNoSocket) {
        ::close(context.socket);
        context.socket = kNoSocket;
    }
    context.remoteAddresses.clear();
    context.remoteAddresses.shrink_to_fit();
    context.datagramBuffer.clear();
    context.datagramBuffer.shrink_to_fit();
    context.datagramHeld = 0;
    context.jobEnd = CaiolibJobEnd{};
    context.lprExchange = CaiolibLprExchange{};
    zCleanupContextEventPort(context);
}
