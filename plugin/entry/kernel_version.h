// The version of the running Linux kernel, which the plug-in checks before it opens.
#pragma once

#include <compare>
#include <string_view>

namespace plugin_entry {

struct KernelVersion {
    int major = 0;
    int minor = 0;
    auto operator<=>(const KernelVersion&) const = default;
};

/// The lowest kernel the plug-in runs on. A print spooled for the background job sender starts
/// the sender with close_range(CLOSE_RANGE_CLOEXEC), which Linux has from 5.11 on; an older kernel
/// refuses it, and the host's open files and sockets would go over to the sender.
inline constexpr KernelVersion kLowestKernelVersion{5, 11};

/// The major and minor numbers a kernel release text starts with ("6.1.0-18-amd64" -> 6.1); 0.0
/// when it starts with none.
KernelVersion parseKernelRelease(std::string_view release);

/// The running kernel's version, from uname; 0.0 when it cannot be had.
KernelVersion runningKernelVersion();

}  // namespace plugin_entry
