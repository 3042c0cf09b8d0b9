// The file system's word on a folder's writing.
#include "cf/writable_folder.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cf {

std::string whyNotWritableFolder(const std::filesystem::path& folder) {
    struct statvfs disk {};
    if (::statvfs(folder.c_str(), &disk) != 0) {
        return std::strerror(errno);
    }
    if ((disk.f_flag & ST_RDONLY) != 0) {
        return "it is on a read-only file system";
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        return errno == EROFS ? "it is on a read-only file system"
                              : "this user may not write in it";
    }
    if (disk.f_bavail == 0) {
        return "its disk is full";
    }
    // A file system that keeps no count of its files reports none in all.
    if (disk.f_files != 0 && disk.f_favail == 0) {
        return "its disk has no room for another file";
    }
    return {};
}

}  // namespace cf
