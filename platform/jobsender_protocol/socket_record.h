// Where the job sender of a spool folder listens, recorded in the spool folder itself, so that
// every process of its user that spools there reaches that one job sender, whatever socket folder
// its own environment ($TMPDIR, $XDG_RUNTIME_DIR, …) would choose: "JobSenderSocket" in the root
// spool folder, a regular file holding the socket's path and nothing else. The job sender that
// holds the spool folder's lock writes it (replacing it whole) once it listens, and removes it
// before it lets the lock go; one that was killed leaves it behind, naming a socket where nobody
// listens, until the next one replaces it.
#pragma once

#include <filesystem>
#include <optional>

namespace jobsender {

inline constexpr const char* kSocketRecordFile = "JobSenderSocket";

/// Records `socket` as where the job sender of the root spool folder `root` listens; false when
/// the record cannot be written.
bool recordSocket(const std::filesystem::path& root, const std::filesystem::path& socket);

/// Removes the record of `root`, never anything else at its name.
void removeSocketRecord(const std::filesystem::path& root);

/// The socket that `root` records. Only a regular file of the folder that is this user's own is
/// read (a link at its name or at the folder's is none), and only an absolute path that fits a
/// socket's address, in a folder of this user's own that no other user can write, is taken; none
/// otherwise.
std::optional<std::filesystem::path> recordedSocket(const std::filesystem::path& root);

}  // namespace jobsender
