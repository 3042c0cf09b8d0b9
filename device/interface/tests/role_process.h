// Processes that a test starts from its own program to play a part beside it (a second user of a
// printer), and one-way signals between them.
//
// A test program that launches roles calls playRolesWith once, at namespace scope, with the
// function that plays them; a process started by `launch` then plays its role before any test
// would run and ends with the role's result as its exit status.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace interfacetest {

/// A one-way signal between processes: a pipe, whose ends the processes that the test starts
/// inherit and are told by number.
class Signal {
  public:
    Signal() { EXPECT_EQ(::pipe(fds_), 0); }
    ~Signal() {
        ::close(fds_[0]);
        ::close(fds_[1]);
    }
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    void post() const { post(fds_[1]); }
    bool wait(std::chrono::milliseconds limit) const { return wait(fds_[0], limit); }
    int readEnd() const { return fds_[0]; }
    int writeEnd() const { return fds_[1]; }

    static void post(int writeEnd) { (void)!::write(writeEnd, "!", 1); }
    static bool wait(int readEnd, std::chrono::milliseconds limit) {
        pollfd ready{readEnd, POLLIN, 0};
        char byte = 0;
        return ::poll(&ready, 1, static_cast<int>(limit.count())) == 1 &&
               ::read(readEnd, &byte, 1) == 1;
    }

  private:
    int fds_[2] = {-1, -1};
};

// The variable that tells a process started by `launch` the role it plays.
inline constexpr const char* kRoleVariable = "STRATOLINE_TEST_ROLE";

/// Starts this test program again as a process that plays `role` (a name and its arguments, as
/// the program's role function reads them) and ends with its result as exit status; -1 when it
/// could not be started. The process runs the program afresh rather than being a fork of this
/// one: this process runs threads (a test bed's, a test printer's), and a fork made while one of
/// them holds a lock (the allocator's, say) would find that lock taken for good.
inline pid_t launch(const std::string& role) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!std::string_view(*entry).starts_with(std::string(kRoleVariable).append("="))) {
            variables.emplace_back(*entry);
        }
    }
    variables.push_back(std::string(kRoleVariable).append("=") + role);
    std::vector<char*> environment;
    for (std::string& variable : variables) {
        environment.push_back(variable.data());
    }
    environment.push_back(nullptr);
    std::error_code error;
    std::string program = std::filesystem::read_symlink("/proc/self/exe", error).string();
    std::string noTests = "--gtest_filter=-*";
    char* arguments[] = {program.data(), noTests.data(), nullptr};
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (error || ::posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments,
                               environment.data()) != 0) {
        pid = -1;
    }
    ::posix_spawn_file_actions_destroy(&actions);
    return pid;
}

/// The exit status of a child; -1 when it did not end within `limit` (it is killed then) or was
/// never started.
inline int exitStatus(pid_t pid, std::chrono::seconds limit) {
    if (pid <= 0) {
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Plays a role of a process started by `launch`: 0, or the step that failed.
using RolePlay = int (*)(const std::string& role);

/// The exit status of a process asked to play a role its program does not know.
inline constexpr int kUnknownRole = 99;

/// A role as `launch` was given it: its name, then its arguments.
struct RoleWords {
    std::string name;
    std::string arguments;
};

inline RoleWords splitRole(const std::string& role) {
    RoleWords words;
    std::istringstream stream(role);
    stream >> words.name;
    std::getline(stream, words.arguments);
    return words;
}

/// In a process started by `launch`, plays its role before any test would run and ends the
/// process with the result.
class RolePlayer : public ::testing::EmptyTestEventListener {
  public:
    explicit RolePlayer(RolePlay play) : play_(play) {}

  private:
    void OnTestProgramStart(const ::testing::UnitTest&) override {
        if (const char* role = std::getenv(kRoleVariable); role != nullptr) {
            std::_Exit(play_(role));
        }
    }

    RolePlay play_;
};

/// Makes this program play its roles with `play`; true, for a namespace-scope initialiser.
inline bool playRolesWith(RolePlay play) {
    ::testing::UnitTest::GetInstance()->listeners().Append(new RolePlayer(play));
    return true;
}

}  // namespace interfacetest
