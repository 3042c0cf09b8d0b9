/*
 * Runs a helper program by fork and exec with its streams redirected, and ends it with SIGTERM and
 * a wait that collects its exit status. The process id links the two steps.
 */
#include "qt/test_server_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace qt_test {

pid_t startTestServer(const std::vector<std::string>& command,
                      const std::vector<std::pair<std::string, std::string>>& environment,
                      int errorOutput) {
    std::vector<char*> arguments;
    for (const std::string& word : command) {
        arguments.push_back(const_cast<char*>(word.c_str()));
    }
    arguments.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid;
    }
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    // The parent may end before the death signal is set, and then no signal would come; comparing
    // the parent's id, taken before the fork, catches that.
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent || nothing < 0 ||
        ::dup2(nothing, STDOUT_FILENO) < 0 ||
        ::dup2(errorOutput >= 0 ? errorOutput : nothing, STDERR_FILENO) < 0) {
        ::_exit(kServerNotRun);
    }
    // Set after the fork, so the test's own environment stays unchanged.
    for (const auto& [name, value] : environment) {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    ::execvp(arguments.front(), arguments.data());
    ::_exit(kServerNotRun);
}

void stopTestServer(pid_t pid) {
    if (pid > 0) {
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

}  // namespace qt_test
