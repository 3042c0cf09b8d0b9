// Small file systems of a test's own, standing for a disk that is full, and folders made
// read-only, which no writer may change, root neither: a child process enters a mount namespace
// of its own, in which it mounts them over folders of the test, so that nothing outside the child
// sees them. Only system calls are made between a fork and an exec.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

namespace testsupport {

inline constexpr std::size_t kDiskFillChunk = 64 * 1024;

namespace smalldisk {

// Writes `text` to the file `path`; false when it cannot.
inline bool writeText(const char* path, const char* text) {
    const int file = ::open(path, O_WRONLY | O_CLOEXEC);
    const auto length = static_cast<ssize_t>(std::strlen(text));
    const bool written =
        file >= 0 && ::write(file, text, static_cast<std::size_t>(length)) == length;
    if (file >= 0) {
        ::close(file);
    }
    return written;
}

}  // namespace smalldisk

/// Gives the calling process a mount namespace of its own: directly as root, else in a user
/// namespace in which this user keeps its identifiers. The calling process must have one thread.
inline bool EnterOwnMountNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) {
        char users[64];
        char groups[64];
        std::snprintf(users, sizeof users, "%u %u 1", ::geteuid(), ::geteuid());
        std::snprintf(groups, sizeof groups, "%u %u 1", ::getegid(), ::getegid());
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
            !smalldisk::writeText("/proc/self/setgroups", "deny") ||
            !smalldisk::writeText("/proc/self/uid_map", users) ||
            !smalldisk::writeText("/proc/self/gid_map", groups)) {
            return false;
        }
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

/// Mounts a file system of `options` ("size=64k") over the existing folder `folder`.
inline bool MountSmallDisk(const std::filesystem::path& folder, const char* options) {
    return ::mount("test-small-disk", folder.c_str(), "tmpfs", 0, options) == 0;
}

/// Makes the existing folder `folder` read-only: a bind mount of it over itself, mounted again
/// read-only with the flags it has (which a user namespace may not clear).
inline bool MountReadOnly(const std::filesystem::path& folder) {
    struct statvfs mounted {};
    if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::statvfs(folder.c_str(), &mounted) != 0) {
        return false;
    }
    constexpr std::pair<unsigned long, unsigned long> kKeptFlags[] = {
        {ST_NOSUID, MS_NOSUID},   {ST_NODEV, MS_NODEV},           {ST_NOEXEC, MS_NOEXEC},
        {ST_NOATIME, MS_NOATIME}, {ST_NODIRATIME, MS_NODIRATIME}, {ST_RELATIME, MS_RELATIME},
    };
    unsigned long flags = MS_BIND | MS_REMOUNT | MS_RDONLY;
    for (const auto& [has, keep] : kKeptFlags) {
        if ((mounted.f_flag & has) != 0) {
            flags |= keep;
        }
    }
    return ::mount(nullptr, folder.c_str(), nullptr, flags, nullptr) == 0;
}

/// Fills the disk of `folder` to its last byte with the file "filler".
inline void FillDisk(const std::filesystem::path& folder) {
    static const char chunk[kDiskFillChunk] = {};
    const int file = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    for (std::size_t size = sizeof chunk; size > 0; size /= 2) {
        while (::write(file, chunk, size) == static_cast<ssize_t>(size)) {
        }
    }
    ::close(file);
}

/// Whether a child of this process can enter a mount namespace of its own and mount a small disk.
inline bool CanMountSmallDisks() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(EnterOwnMountNamespace() && MountSmallDisk("/tmp", "size=64k") ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

}  // namespace testsupport
