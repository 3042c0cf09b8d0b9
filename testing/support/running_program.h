// A copy of a small system program run under a chosen path for one test, ended with the test.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

class RunningProgram {
  public:
    /// Copies the system's sleep program to `file` (making its folder; a copy already there, which
    /// may be running, is kept) and runs the copy for far longer than a test lasts; waits, within
    /// a bounded time, until the process runs it with its whole command line. With `options`, the
    /// copy is of the system's shell, which sleeps as long with the options on its command line
    /// after a script of its own: a program run with options as another program's name.
    explicit RunningProgram(const std::filesystem::path& file,
                            const std::vector<std::string>& options = {}) {
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        std::filesystem::copy_file(options.empty() ? kProgram : kShell, file,
                                   std::filesystem::copy_options::skip_existing, error);
        if (error) {
            return;
        }
        std::vector<std::string> words{file.filename().string()};
        if (options.empty()) {
            words.emplace_back(kSleepSeconds);
        } else {
            // Not the script's last command: the shell waits for the sleep instead of becoming it.
            words.insert(words.end(), {"-c", std::string("sleep ") + kSleepSeconds + "; :"});
            words.insert(words.end(), options.begin(), options.end());
        }
        std::string expectedCommandLine;
        std::vector<char*> arguments;
        for (std::string& word : words) {
            expectedCommandLine += word + '\0';
            arguments.push_back(word.data());
        }
        arguments.push_back(nullptr);
        // A group of its own, which stop() ends whole, the shell's sleep with it.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        const int spawned =
            ::posix_spawn(&pid_, file.c_str(), nullptr, &attributes, arguments.data(), environ);
        posix_spawnattr_destroy(&attributes);
        if (spawned != 0) {
            pid_ = 0;
            return;
        }
        // The executable's link names the copy while the system is still loading it, before the
        // command line is in place: until then the process reads as one without arguments.
        const std::filesystem::path link = "/proc/" + std::to_string(pid_) + "/exe";
        for (int step = 0; step < kWaitSteps && !running_; ++step) {
            running_ = std::filesystem::read_symlink(link, error) == file &&
                       commandLine() == expectedCommandLine;
            if (!running_) {
                std::this_thread::sleep_for(kWaitStep);
            }
        }
    }
    ~RunningProgram() { stop(); }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    /// True once the process runs the copy.
    bool running() const { return running_; }

    /// The process's command line as the system lists it: each word ended by a zero byte.
    std::string commandLine() const {
        std::ifstream file("/proc/" + std::to_string(pid_) + "/cmdline", std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    /// Ends the process and waits for it.
    void stop() {
        if (pid_ > 0) {
            ::kill(-pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = 0;
            running_ = false;
        }
    }

  private:
    static constexpr const char* kProgram = "/bin/sleep";
    static constexpr const char* kShell = "/bin/sh";
    static constexpr const char* kSleepSeconds = "600";
    static constexpr int kWaitSteps = 500;
    static constexpr std::chrono::milliseconds kWaitStep{10};

    pid_t pid_ = 0;
    bool running_ = false;
};

}  // namespace testsupport
