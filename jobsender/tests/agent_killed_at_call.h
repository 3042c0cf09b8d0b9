// The JobSenderAgent program run by a test under strace, which kills it with SIGKILL as it makes
// its n-th call of one system call, before the call takes effect: a crash placed on a chosen step
// of its work, as the system's memory killer or the end of a session may place it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "agent_process.h"

namespace sendertest {

inline constexpr const char* kStrace = "/usr/bin/strace";

class AgentKilledAtCall {
  public:
    /// Whether strace is installed and may trace a program here; else why not, in `why`.
    static bool available(std::string& why) {
        if (::access(kStrace, X_OK) != 0) {
            why = std::string(kStrace) + " is not installed (Debian's package strace)";
            return false;
        }
        if (std::system((std::string(kStrace) + " -qq -o /dev/null /bin/true").c_str()) != 0) {
            why = "strace cannot trace a program here (ptrace is not allowed)";
            return false;
        }
        return true;
    }

    /// Starts the program, to be killed at its `when`-th call of `call` (counted on its main
    /// thread); what it tells goes to `told`.
    AgentKilledAtCall(const std::string& call, int when, const std::filesystem::path& told) {
        const std::string trace = "trace=" + call;
        const std::string inject = "inject=" + call + ":signal=KILL:when=" + std::to_string(when);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(::open(told.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600), STDERR_FILENO);
            ::execl(kStrace, kStrace, "-qq", "-o", "/dev/null", "-e", trace.c_str(), "-e",
                    inject.c_str(), JOBSENDER_AGENT, static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~AgentKilledAtCall() { end(); }
    AgentKilledAtCall(const AgentKilledAtCall&) = delete;
    AgentKilledAtCall& operator=(const AgentKilledAtCall&) = delete;

    /// Waits until the program was killed at its call (true), or `done` holds while it runs
    /// (false); the program that neither does within kPatience fails the test.
    bool killedBefore(const std::function<bool()>& done) {
        const bool settled = waitFor([&] { return reaped() || done(); });
        EXPECT_TRUE(settled) << "the job sender neither was killed nor did its work";
        return killed_;
    }

    /// Ends the program, when it runs, as a logout does (SIGTERM), and waits for it; true when it
    /// was killed at its call, before or while it ended.
    bool end() {
        if (pid_ > 0) {
            endAnyAgent();
            if (!waitFor([&] { return reaped(); })) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
                pid_ = 0;
            }
        }
        return killed_;
    }

  private:
    /// True once the program has ended, whether it was killed at its call then known.
    bool reaped() {
        int status = 0;
        if (pid_ <= 0 || ::waitpid(pid_, &status, WNOHANG) != pid_) {
            return pid_ <= 0;
        }
        pid_ = 0;
        killed_ = (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ||
                  (WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGKILL);
        return true;
    }

    pid_t pid_ = 0;
    bool killed_ = false;
};

}  // namespace sendertest
