// The moments a hook in a GIMP plug-in's process notes, in nanoseconds of the machine's monotonic
// clock (which steady_clock reads in every process alike): now, and the process's start, which
// GIMP makes at the procedure's call.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace hooktest {

inline std::int64_t nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// The process's start on the monotonic clock: its age on the boot clock taken from now.
inline std::int64_t processStart() {
    // /proc/self/stat: the process's start is its 22nd field, in clock ticks since the boot.
    constexpr int kStartTimeField = 22;
    constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
    const auto nanoseconds = [](const timespec& time) {
        return std::int64_t{time.tv_sec} * kNanosecondsPerSecond + time.tv_nsec;
    };
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The command name in parentheses may hold blanks: the fields are counted after it.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    constexpr int kFieldsBeforeState = 2;
    for (int index = kFieldsBeforeState + 1; index < kStartTimeField; ++index) {
        fields >> field;
    }
    long long ticks = 0;
    fields >> ticks;
    timespec boot{}, monotonic{};
    ::clock_gettime(CLOCK_BOOTTIME, &boot);
    ::clock_gettime(CLOCK_MONOTONIC, &monotonic);
    const std::int64_t started = ticks * kNanosecondsPerSecond / ::sysconf(_SC_CLK_TCK);
    return nanoseconds(monotonic) - (nanoseconds(boot) - started);
}

}  // namespace hooktest
