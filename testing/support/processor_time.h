// The processor time that a test's work takes, which stays alike on an idle machine and on one
// busy with other tests, where the time on the clock grows with the load.
#pragma once

#include <sys/resource.h>

#include <chrono>

namespace testsupport {

/// The processor time, user and system, of `who` (RUSAGE_SELF: every thread of this process;
/// RUSAGE_CHILDREN: the children of this process that have ended and were waited for).
inline std::chrono::microseconds processorTime(int who) {
    rusage usage{};
    ::getrusage(who, &usage);
    return std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

/// The processor time of this process and of its children that have ended, together.
inline std::chrono::microseconds processorTimeWithChildren() {
    return processorTime(RUSAGE_SELF) + processorTime(RUSAGE_CHILDREN);
}

}  // namespace testsupport
