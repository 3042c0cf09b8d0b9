// Where the sockets of one user's programs lie: a folder of the user's own that no other user can
// write, reached without following a link at its name, whose path leaves room for the socket's
// name in a socket address.
#pragma once

#include <sys/un.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace events {

/// Names the socket folder before every other.
inline constexpr const char* kSocketFolderVariable = "STRATOLINE_EVENTS";

/// The longest path of a socket: what a socket address holds before its terminating zero.
inline constexpr std::size_t kMaxSocketPathBytes = sizeof(sockaddr_un::sun_path) - 1;

struct SocketPlace {
    /// The socket's path, when a folder can hold it.
    std::optional<std::filesystem::path> socket;
    /// Each folder passed over before it (every folder, when none can hold it), as a sentence
    /// that names the folder and why, without the final stop.
    std::vector<std::string> passedOver;
};

/// The place of the socket `name`, in the first folder of these that is a folder of this user's
/// own, no other user can write, and whose path leaves room for the name: $STRATOLINE_EVENTS,
/// $XDG_RUNTIME_DIR (each when set to an absolute path), "stratoline-<user id>" in the
/// temporary folder ($TMPDIR, else /tmp) and the same in the user's caches folder; the last two
/// are made owner-only when missing.
SocketPlace socketPlace(std::string_view name);

}  // namespace events
