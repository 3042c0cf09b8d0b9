// The JobSenderAgent program run by a test, in the test's environment, and waits on it.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "events/event_socket.h"
#include "jobsender_protocol/job_sender_client.h"
#include "jobsender_protocol/job_sender_events.h"
#include "spool_folder.h"
#include "support/processor_wait.h"

namespace sendertest {

/// How long a test waits for what it awaits, where it does not say.
inline constexpr std::chrono::seconds kPatience{20};

/// Waits for `done` to hold, checking every 10 ms, at most `limit`; with a `process` that is to
/// make it hold, longer by the time that process stood ready to run meanwhile while the processors
/// were busy with other work: a program that a busy machine holds back is not taken for one that
/// hangs.
inline bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = kPatience,
                    pid_t process = 0) {
    const auto start = std::chrono::steady_clock::now();
    std::optional<testsupport::ProcessorWaitWatch> heldBack;
    if (process > 0) {
        heldBack.emplace(std::to_string(process));
    }
    while (!done()) {
        const auto allowed =
            limit + (heldBack ? heldBack->waitedSinceStart() : std::chrono::nanoseconds{});
        if (std::chrono::steady_clock::now() - start > allowed) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

/// The socket of the job sender of the spool folder in use.
inline std::filesystem::path agentSocket() {
    return jobsender::jobSenderSocket(spool::rootSpoolFolder()).socket.value_or("");
}

/// Sends an event to the running job sender; its reply, or nothing.
inline std::optional<events::Event> tellAgent(const events::Event& event) {
    events::Event reply;
    const auto status =
        events::sendEvent(agentSocket(), event, &reply, std::chrono::milliseconds(10000));
    if (status != events::SendStatus::kOk) {
        return std::nullopt;
    }
    return reply;
}

/// The job list of the running job sender, or nothing.
inline std::optional<jobsender::JobListReply> agentJobList() {
    const auto reply = tellAgent(jobsender::getInfoEvent());
    return reply ? jobsender::readJobList(*reply) : std::nullopt;
}

/// Waits until nothing listens on the job sender's socket any more.
inline bool waitForAgentEnd() {
    return waitFor([] {
        return events::sendEvent(agentSocket(), jobsender::openApplicationEvent(std::nullopt),
                                 nullptr, std::chrono::milliseconds(1000)) ==
               events::SendStatus::kNoListener;
    });
}

/// Ends the job sender that listens on the socket, whoever started it (its process is found
/// through the socket's peer credentials).
inline void endAnyAgent() {
    const auto address = agentSocket();
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un peer{};
    peer.sun_family = AF_UNIX;
    std::strncpy(peer.sun_path, address.c_str(), sizeof(peer.sun_path) - 1);
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::connect(connection, reinterpret_cast<const sockaddr*>(&peer), sizeof(peer)) == 0 &&
        ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
        credentials.pid > 0) {
        ::kill(credentials.pid, SIGTERM);
    }
    ::close(connection);
    waitForAgentEnd();
}

/// Runs the program and waits for it to end by itself; its exit status, or -1 when it had not
/// ended within `limit` (it is then killed). With a file for what it tells, its standard error
/// goes there.
inline int runAgentToEnd(std::chrono::milliseconds limit = std::chrono::seconds(5),
                         const std::filesystem::path& toldFile = {}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!toldFile.empty()) {
            ::dup2(::open(toldFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600), STDERR_FILENO);
        }
        const char* program = JOBSENDER_AGENT;
        ::execl(program, program, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    if (!waitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, limit, pid)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Runs the program until it is killed, terminated or ends; it is ended when this object is.
/// With a file for what it tells, its standard error goes there (the program repeats there what
/// it tells through the system log).
class AgentProcess {
  public:
    /// `inChild`, when given, runs in the program's process before the program does (system calls
    /// only); the program does not run when it fails.
    explicit AgentProcess(std::filesystem::path toldFile = {}, std::function<bool()> inChild = {})
        : toldFile_(std::move(toldFile)), inChild_(std::move(inChild)) {
        start();
    }
    ~AgentProcess() { terminate(); }
    AgentProcess(const AgentProcess&) = delete;
    AgentProcess& operator=(const AgentProcess&) = delete;

    void start() {
        pid_ = ::fork();
        if (pid_ == 0) {
            if (!toldFile_.empty()) {
                const int told = ::open(toldFile_.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
                ::dup2(told, STDERR_FILENO);
            }
            if (inChild_ && !inChild_()) {
                ::_exit(126);
            }
            const char* program = JOBSENDER_AGENT;
            ::execl(program, program, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ASSERT_GT(pid_, 0);
        ASSERT_TRUE(waitFor([] { return agentJobList().has_value(); }, kPatience, pid_))
            << "the job sender does not answer";
    }

    pid_t pid() const { return pid_; }

    void kill() {
        ::kill(pid_, SIGKILL);
        reap();
    }

    /// Ends it with SIGTERM; its exit status, or -1.
    int terminate() {
        if (pid_ <= 0) {
            return -1;
        }
        ::kill(pid_, SIGTERM);
        return reap();
    }

    /// Waits for it to end by itself; its exit status, or -1 when it did not end in time.
    int waitForExit() {
        int status = -1;
        const bool ended = waitFor([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; });
        if (!ended) {
            return -1;
        }
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    int reap() {
        int status = 0;
        if (!waitFor([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; })) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path toldFile_;
    std::function<bool()> inChild_;
    pid_t pid_ = 0;
};

}  // namespace sendertest
