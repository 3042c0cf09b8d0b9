// Files and folders that every user's processes share: each is made with its mode given exactly,
// never through the process's file-creation mask (which belongs to every thread of the process),
// and a folder found in place is used only when no other user can take away what is made in it.
//
// A folder that every user may write keeps the sticky bit, so that only a file's owner removes or
// renames it: another user can then neither break a lock by removing its file nor put a file of
// its own in the place of one that a holder has open.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace device {

/// Folders every user makes files in, each file removable only by its owner.
inline constexpr mode_t kSharedFolderMode = S_ISVTX | 0777;
/// Files every user's processes read and write.
inline constexpr mode_t kSharedFileMode = 0666;
/// Folders of the user's own, in the home folder.
inline constexpr mode_t kPrivateFolderMode = 0700;

/// Creates the file `path` (never through a link; O_CREAT, O_EXCL, O_NOFOLLOW and O_CLOEXEC are
/// added to `flags`) and gives it exactly `mode`. -1 with errno set when it cannot be made; a file
/// made but not given its mode is removed again.
int CreateFileWithMode(const std::filesystem::path& path, int flags, mode_t mode);

/// Makes the folder `path` with exactly `mode` when it is missing (its parent must exist). A
/// folder found in place must be a folder, not a link; one that others may write without the
/// sticky bit gets the bit when this process may set it. Empty when the folder can be used;
/// otherwise what is wrong with it, for a message.
std::string UsableFolder(const std::filesystem::path& path, mode_t mode);

/// The name of the user `uid`, or its number when it has none.
std::string UserName(uid_t uid);

/// What a file-system object is and whose, from its status: "a named pipe of user nobody, mode
/// 0644", for a message.
std::string DescribeObject(const struct stat& status);

/// Tells on standard error, in one line, what keeps the library from using the printer registry.
void TellWhatBlocks(std::string_view text);

}  // namespace device
