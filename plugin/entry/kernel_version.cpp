/*
 * Turns the kernel's release text into a comparable major and minor pair, with 0.0 for a failed
 * uname or an unreadable text.
 */
#include "entry/kernel_version.h"

#include <sys/utsname.h>

#include <charconv>

namespace plugin_entry {

KernelVersion parseKernelRelease(std::string_view release) {
    KernelVersion version;
    const char* end = release.data() + release.size();
    const auto major = std::from_chars(release.data(), end, version.major);
    // "6" alone gives 0.0, as a dot must follow; the end test comes before the read because a view
    // may have no terminator.
    if (major.ec != std::errc() || major.ptr == end || *major.ptr != '.') {
        return {};
    }
    const auto minor = std::from_chars(major.ptr + 1, end, version.minor);
    return minor.ec == std::errc() ? version : KernelVersion{};
}

KernelVersion runningKernelVersion() {
    utsname system{};
    return ::uname(&system) == 0 ? parseKernelRelease(system.release) : KernelVersion{};
}

}  // namespace plugin_entry
