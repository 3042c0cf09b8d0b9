// The files of the library's work directory, which its processes share: each is made with its
// mode given exactly, never through the process's file-creation mask (which belongs to every
// thread of the process), and what keeps the library from its files is told on standard error.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace device {

/// Files of the work directory: the user's own.
inline constexpr mode_t kPrivateFileMode = 0600;

/// Creates the file `path` (never through a link; O_CREAT, O_EXCL, O_NOFOLLOW and O_CLOEXEC are
/// added to `flags`) and gives it exactly `mode`. -1 with errno set when it cannot be made; a file
/// made but not given its mode is removed again.
int CreateFileWithMode(const std::filesystem::path& path, int flags, mode_t mode);

/// Whether a file of this status is one that this user's processes made: a plain file with a
/// single name, of this user.
bool IsOwnPlainFile(const struct stat& status);

/// The name of the user `uid`, or its number when it has none.
std::string UserName(uid_t uid);

/// What a file-system object is and whose, from its status: "a named pipe of user nobody, mode
/// 0644", for a message.
std::string DescribeObject(const struct stat& status);

/// Tells on standard error, in one line in the program's name, what keeps the library from using
/// the printer registry.
void TellWhatBlocks(std::string_view text);

}  // namespace device
