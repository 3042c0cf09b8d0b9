// The printer-control exchange over the real sockets on a clock that runs kTimeScale times as
// fast: a printer that never answers is given up in the same reads and resends, only sooner.
#pragma once

#include <algorithm>
#include <chrono>

#include "qdxa/qdxa_channel.h"

namespace interfacetest {

struct FastExchangeClock {
    static constexpr std::int32_t kTimeScale = 30;

    static std::int32_t read(CaioChannel* channel, std::int32_t mode, void* buffer,
                             std::uint64_t* count, std::int32_t timeLimit) {
        return qdxaChannelSeam().production().read(channel, mode, buffer, count,
                                                   std::max(1, timeLimit / kTimeScale));
    }
    static void now(timeval* now) {
        static const auto origin = std::chrono::steady_clock::now();
        const auto scaled = std::chrono::duration_cast<std::chrono::microseconds>(
            (std::chrono::steady_clock::now() - origin) * kTimeScale);
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(scaled);
        now->tv_sec = static_cast<decltype(now->tv_sec)>(seconds.count());
        now->tv_usec = static_cast<decltype(now->tv_usec)>((scaled - seconds).count());
    }
    static QDXAChannelOps ops() {
        QDXAChannelOps fast = qdxaChannelSeam().production();
        fast.read = read;
        fast.now = now;
        return fast;
    }
};

}  // namespace interfacetest
