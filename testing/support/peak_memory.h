// The most memory the process has held, for tests that bound what a call takes: read it before
// and after the call in a process of its own (see bounded_call.h), where nothing else runs.
#pragma once

#include <sys/resource.h>

#include <cstddef>

namespace testsupport {

/// The peak resident memory of the calling process so far, in bytes.
inline std::size_t peakResidentBytes() {
    constexpr std::size_t kBytesPerKilobyte = 1024;
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::size_t>(usage.ru_maxrss) * kBytesPerKilobyte;
}

}  // namespace testsupport
