// A child process without root's privileges, for the cases that root's bypass of permissions
// would hide: a file its user cannot open, a folder its user cannot write.
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <system_error>

namespace testsupport {

/// The user a test run by root becomes to meet permissions: "nobody", and its group "nogroup".
inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;

/// Gives `folder` and everything in it to `user` and `group`, links themselves and not what they
/// name: the test's folders made the child's own for a case, and given back after it. False when
/// any of them could not be given.
inline bool giveTree(const std::filesystem::path& folder, uid_t user, gid_t group) {
    if (::lchown(folder.c_str(), user, group) != 0) {
        return false;
    }
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(folder, error), end;
         !error && entry != end; entry.increment(error)) {
        if (::lchown(entry->path().c_str(), user, group) != 0) {
            return false;
        }
    }
    return !error;
}

/// Runs `body` in a forked child, as "nobody" without supplementary groups when the test runs as
/// root, and gives its exit status (the value `body` returned, 0 to 125), or -1 when the child
/// could not be started or did not end normally. The child leaves through _exit, so no test state
/// is torn down twice.
inline int runUnprivileged(const std::function<int()>& body) {
    constexpr int kCannotDrop = 126;
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        if (::getuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(kNoGroup, kNoGroup, kNoGroup) != 0 ||
             ::setresuid(kNobody, kNobody, kNobody) != 0)) {
            ::_exit(kCannotDrop);
        }
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace testsupport
