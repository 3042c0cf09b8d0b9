// Refused files renamed aside, never over an earlier one, or held where they are.
#include "cf/unreadable_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

namespace cf {
namespace {

// Set-aside names tried before giving up; each unreadable file takes one.
constexpr unsigned kMostSetAsideNames = 1000;
// The first set-aside name has no number; the second is ".2".
constexpr unsigned kFirstNumberedName = 2;

std::filesystem::path setAsideName(const std::filesystem::path& path, unsigned n) {
    std::string name = path.filename().string();
    name.append(kUnreadableSuffix);
    if (n >= kFirstNumberedName) {
        name.append(".").append(std::to_string(n));
    }
    return path.parent_path() / name;
}

// Renames `from` to `to` unless `to` exists (EEXIST). A file system that cannot refuse to replace
// in the rename itself gets a second name for the file and loses the first, which refuses alike.
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    return ::link(from.c_str(), to.c_str()) == 0 && ::unlink(from.c_str()) == 0;
}

}  // namespace

std::optional<std::filesystem::path> setAsideUnreadableFile(const std::filesystem::path& path) {
    // Through a link: a link to nothing is a missing file, and one to a folder a folder.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    for (unsigned n = 1; n <= kMostSetAsideNames; ++n) {
        const std::filesystem::path keptAs = setAsideName(path, n);
        if (renameWithoutReplacing(path, keptAs)) {
            return keptAs;
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<SetAsideFile> SetAsideFiles::setAside(const std::filesystem::path& path,
                                                    SetAsideReason reason) {
    const std::optional<Identity> identity = identityOf(path);
    if (!identity) {
        return std::nullopt;
    }
    SetAsideFile file{path, setAsideUnreadableFile(path), reason};
    const std::lock_guard lock(mutex_);
    std::erase_if(held_, [&path](const Held& held) { return held.path == path; });
    if (!file.keptAs) {
        held_.push_back({path, *identity});
    }
    // A file left in place is read again by each reader of it: it is told once all the same.
    if (file.keptAs || std::find(files_.begin(), files_.end(), file) == files_.end()) {
        files_.push_back(file);
    }
    return file;
}

std::vector<SetAsideFile> SetAsideFiles::take() {
    const std::lock_guard lock(mutex_);
    return std::exchange(files_, {});
}

bool SetAsideFiles::replaceable(const std::filesystem::path& path) {
    const std::lock_guard lock(mutex_);
    const auto held = std::find_if(held_.begin(), held_.end(),
                                   [&path](const Held& entry) { return entry.path == path; });
    if (held == held_.end()) {
        return true;
    }
    const std::optional<Identity> now = identityOf(path);
    if (now && sameFile(*now, held->identity)) {
        errno = EEXIST;  // the refused file is still there
        return false;
    }
    // Gone, or put in place or changed by someone since: no longer the file refused.
    held_.erase(held);
    return true;
}

// Through a link, as setAsideUnreadableFile looks; none for a folder or nothing.
std::optional<SetAsideFiles::Identity> SetAsideFiles::identityOf(
    const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    return Identity{info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

bool SetAsideFiles::sameFile(const Identity& a, const Identity& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
}

}  // namespace cf
