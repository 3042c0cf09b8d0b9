// Detached start of a program: fork, a new session, fork again, exec. The middle process exits at
// once, so the program is adopted by init and never becomes the caller's zombie; a close-on-exec
// pipe carries the errno of a failing step back, and closes unread when the exec succeeds.
//
// Between fork and exec the children make system calls only, none through a function that a
// preloaded library may put in front of the C library's: such a function may take a lock of its
// library's (the umockdev preload library does so in open(), close() and write()), which the
// fork copies held when another thread of the caller held it at that moment, and the child would
// wait for it for ever. So the null device is opened before the fork, the descriptors the children
// do not need are left to close on exec, the second fork runs no fork handlers (_Fork), and a
// failure is written with the system call itself.
#include "events/process_launch.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace events {
namespace {

[[noreturn]] void failInChild(int report) {
    const int error = errno;
    ::syscall(SYS_write, report, &error, sizeof(error));
    ::_exit(127);
}

// `null`, the null device, becomes the program's standard input, output and error.
[[noreturn]] void runDetached(const char* program, char* const* argv, int null, int report) {
    if (::setsid() < 0) {
        failInChild(report);
    }
    const pid_t grandchild = ::_Fork();
    if (grandchild < 0) {
        failInChild(report);
    }
    if (grandchild > 0) {
        ::_exit(0);
    }
    // A caller without standard input got the null device as descriptor 0, close-on-exec, which
    // dup2() onto itself would keep.
    if (::fcntl(null, F_SETFD, 0) < 0 || ::dup2(null, STDIN_FILENO) < 0 ||
        ::dup2(null, STDOUT_FILENO) < 0 || ::dup2(null, STDERR_FILENO) < 0) {
        failInChild(report);
    }
    // Nothing else of the caller's (its sockets, its files) goes over to the program.
    ::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
    ::execv(program, argv);
    failInChild(report);
}

}  // namespace

int launchDetached(const std::filesystem::path& program,
                   const std::vector<std::string>& arguments) {
    std::vector<std::string> texts{program.string()};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);

    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null < 0) {
        return errno;
    }
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(null);
        return error;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        runDetached(argv[0], argv.data(), null, report[1]);
    }
    const int forkError = errno;
    ::close(null);
    ::close(report[1]);
    if (child < 0) {
        ::close(report[0]);
        return forkError;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(report[0], &error, sizeof(error));
    } while (got < 0 && errno == EINTR);
    ::close(report[0]);
    return got == static_cast<ssize_t>(sizeof(error)) ? error : 0;
}

}  // namespace events
