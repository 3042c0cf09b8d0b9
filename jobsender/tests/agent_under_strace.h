// The JobSenderAgent program run by a test under strace, with the options the test gives it: its
// system calls written to a file, or a signal injected at a chosen call.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "agent_process.h"

namespace sendertest {

inline constexpr const char* kStrace = "/usr/bin/strace";

class AgentUnderStrace {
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

    /// Starts the program under strace with `options` (quiet about attaching and ending); what
    /// it tells goes to `told`.
    AgentUnderStrace(const std::vector<std::string>& options, const std::filesystem::path& told) {
        std::vector<std::string> words = {kStrace, "-qq"};
        words.insert(words.end(), options.begin(), options.end());
        words.emplace_back(JOBSENDER_AGENT);
        std::vector<char*> arguments;
        for (std::string& word : words) {
            arguments.push_back(word.data());
        }
        arguments.push_back(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(::open(told.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600), STDERR_FILENO);
            ::execv(kStrace, arguments.data());
            ::_exit(127);
        }
    }
    ~AgentUnderStrace() { end(); }
    AgentUnderStrace(const AgentUnderStrace&) = delete;
    AgentUnderStrace& operator=(const AgentUnderStrace&) = delete;

    /// Waits until the program was killed (true), or `done` holds while it runs (false); the
    /// program that neither does within kPatience fails the test.
    bool killedBefore(const std::function<bool()>& done) {
        const bool settled = waitFor([&] { return reaped() || done(); });
        EXPECT_TRUE(settled) << "the job sender neither was killed nor did its work";
        return killed_;
    }

    /// Ends the program, when it runs, as a logout does (SIGTERM), and waits for it and for strace;
    /// true when it was killed (SIGKILL), before or while it ended.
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
    /// True once strace has ended, with the program, whether it was killed then known.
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
