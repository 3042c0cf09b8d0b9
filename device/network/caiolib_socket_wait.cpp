// Waiting for the network transport's socket within the thread's wait limit.
#include "network/caiolib_internal.h"
#include "transport/wait_limit.h"

// Maps the outcome of one socket wait to a transport code: ready, timed out and abandoned have
// fixed codes, while a failed wait breaks out of the switch to take its code from errno.
std::int32_t zAwaitSocket(int socket, short events, std::chrono::milliseconds wait) {
    switch (device::waitForSocket(socket, events, wait)) {
        case device::SocketWait::kReady:
            return kCaioNoErr;
        case device::SocketWait::kTimedOut:
            return kCaioCodeTimedOut;
        case device::SocketWait::kAbandoned:
            return kCaioCodeCancelled;
        case device::SocketWait::kFailed:
            break;
    }
    return caiolibCodeFromCurrentErrno();
}
