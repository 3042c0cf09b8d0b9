// jobsender-ctl run by a test, in the test's environment.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/processor_wait.h"
#include "support/temporary_folder.h"

extern char** environ;

namespace sendertest {

/// How one run of the tool spent its time on the clock.
struct ToolTime {
    std::chrono::nanoseconds clock{};    ///< from its start to its end
    std::chrono::nanoseconds running{};  ///< on a processor, as the kernel counts its thread
    /// ready to run while the processors were busy with other work
    std::chrono::nanoseconds readyWait{};

    /// What the tool waited for itself (a sleep, a lock, an answer, a disk): its time on the clock
    /// that was neither its own on a processor nor lost to others waiting for one. The tool has one
    /// thread, so what it lost never exceeds its time on the clock.
    std::chrono::nanoseconds ownWaits() const { return clock - running - readyWait; }
    /// Its time on the clock less what other work took from it.
    std::chrono::nanoseconds clockLessLost() const { return clock - readyWait; }
};

/// Runs jobsender-ctl with `arguments` (words parted by spaces); its exit status, -1 where it did
/// not exit, and what it wrote on standard output and standard error in `output`; how it spent
/// its time in `time`.
inline int control(const std::string& arguments, std::string* output = nullptr,
                   ToolTime* time = nullptr) {
    const testsupport::TemporaryFolder folder;
    const auto file = folder / "output";
    std::vector<std::string> words{JOBSENDER_CTL};
    std::istringstream parted(arguments);
    for (std::string word; parted >> word;) {
        words.push_back(word);
    }
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, file.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    // The ended tool's counts stay readable until it is waited for.
    siginfo_t ended{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT) != 0 &&
           errno == EINTR) {
    }
    if (time != nullptr) {
        time->clock = std::chrono::steady_clock::now() - start;
        const auto schedule =
            testsupport::threadSchedule(std::filesystem::path("/proc") / std::to_string(pid));
        time->running = schedule ? schedule->running : std::chrono::nanoseconds{};
        time->readyWait = std::min(schedule ? schedule->waiting : std::chrono::nanoseconds{},
                                   time->clock - time->running);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (output != nullptr) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        *output = text.str();
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace sendertest
