// jobsender-ctl run by a test, in the test's environment.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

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

/// Runs jobsender-ctl with `arguments` (words parted by spaces); its exit status, -1 where it did
/// not exit, and what it wrote on standard output and standard error in `output`. In
/// `processorWait`, how long the tool stood ready to run while the processors were busy with
/// other work: its time on the clock less that is its own.
inline int control(const std::string& arguments, std::string* output = nullptr,
                   std::chrono::nanoseconds* processorWait = nullptr) {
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
    if (processorWait != nullptr) {
        *processorWait = testsupport::processorWait(std::to_string(pid));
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
