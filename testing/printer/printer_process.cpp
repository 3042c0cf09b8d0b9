// The test printer program as a child process.
#include "printer/printer_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

extern char** environ;

namespace testsupport {
namespace {

constexpr char kDataLine[] = "data";
constexpr char kTellData[] = "--tell-data";
constexpr char kStopAtData[] = "--stop-at-data";

/// One line of `output` without its line feed; false at the end of the output or when no line
/// came within `timeout`.
bool readLine(int output, std::string& line, int timeoutMs) {
    line.clear();
    pollfd wait{output, POLLIN, 0};
    char c = 0;
    while (::poll(&wait, 1, timeoutMs) > 0 && ::read(output, &c, 1) == 1) {
        if (c == '\n') {
            return true;
        }
        line += c;
    }
    return false;
}

}  // namespace

PrinterProcess::PrinterProcess(const std::vector<std::string>& arguments)
    : PrinterProcess(TEST_PRINTER_PROGRAM, arguments) {}

PrinterProcess::PrinterProcess(std::string program, const std::vector<std::string>& arguments)
    : stopsAtData_(std::ranges::find(arguments, kStopAtData) != arguments.end()) {
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) {
        return;
    }
    std::vector<std::string> words = {program, kTellData};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const bool spawned =
        ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (!spawned) {
        pid_ = 0;
        ::close(output[0]);
        return;
    }
    const int startMs =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(kStartTime).count());
    if (!readLine(output[0], address_, startMs)) {
        address_.clear();
    }
    watcher_ = std::thread([this, output = output[0]] { watchOutput(output); });
}

PrinterProcess::~PrinterProcess() {
    stop();
}

void PrinterProcess::stop() {
    pid_t ended = 0;
    {
        // The watcher signals no process that has been waited for.
        const std::lock_guard lock(mutex_);
        signalOnData_ = 0;
        std::swap(ended, pid_);
    }
    if (ended > 0) {
        ::kill(ended, SIGKILL);
        int status = 0;
        ::waitpid(ended, &status, 0);
    }
    // The output ends with the process, and the watcher with it.
    if (watcher_.joinable()) {
        watcher_.join();
    }
}

bool PrinterProcess::finish() {
    pid_t ending = 0;
    {
        const std::lock_guard lock(mutex_);
        signalOnData_ = 0;
        ending = pid_;
    }
    if (ending <= 0) {
        return false;
    }
    ::kill(ending, SIGCONT);
    ::kill(ending, SIGTERM);
    constexpr auto kLook = std::chrono::milliseconds(10);
    const auto deadline = std::chrono::steady_clock::now() + kEndTime;
    int status = 0;
    while (::waitpid(ending, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            stop();
            return false;
        }
        std::this_thread::sleep_for(kLook);
    }
    {
        const std::lock_guard lock(mutex_);
        pid_ = 0;
    }
    stop();  // the watcher ends with the output
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void PrinterProcess::signalOnJobData(int signal) {
    const std::lock_guard lock(mutex_);
    signalOnData_ = signal;
}

bool PrinterProcess::sendSignal(int signal) {
    const std::lock_guard lock(mutex_);
    return pid_ > 0 && ::kill(pid_, signal) == 0;
}

bool PrinterProcess::waitForJobData(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return dataArrived_.wait_for(lock, timeout, [this] { return dataTime_.has_value(); });
}

std::optional<std::chrono::steady_clock::time_point> PrinterProcess::jobDataTime() {
    const std::lock_guard lock(mutex_);
    return dataTime_;
}

std::optional<std::string> PrinterProcess::waitForLine(std::string_view prefix,
                                                       std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    std::optional<std::string> found;
    dataArrived_.wait_for(lock, timeout, [&] {
        for (const std::string& line : lines_) {
            if (line.starts_with(prefix)) {
                found = line;
                return true;
            }
        }
        return false;
    });
    return found;
}

void PrinterProcess::waitUntilStoppedOrEnded() {
    pid_t printer = 0;
    {
        const std::lock_guard lock(mutex_);
        printer = pid_;
    }
    if (printer <= 0) {
        return;
    }
    // Left waitable (WNOWAIT): stop() waits for the ended process itself. Once it has, this wait
    // fails at once.
    siginfo_t state{};
    while (::waitid(P_PID, static_cast<id_t>(printer), &state, WSTOPPED | WEXITED | WNOWAIT) < 0 &&
           errno == EINTR) {
    }
}

void PrinterProcess::watchOutput(int output) {
    constexpr int kNoTimeout = -1;
    std::string line;
    while (readLine(output, line, kNoTimeout)) {
        // The test printer tells a job's data just before it stops itself: the data is told here
        // once it has stopped, so that a SIGCONT sent then finds it stopped, never before.
        if (stopsAtData_ && line == kDataLine) {
            waitUntilStoppedOrEnded();
        }
        const std::lock_guard lock(mutex_);
        lines_.push_back(line);
        dataArrived_.notify_all();
        if (line != kDataLine || dataTime_) {
            continue;
        }
        if (signalOnData_ != 0) {
            ::kill(pid_, signalOnData_);
        }
        dataTime_ = std::chrono::steady_clock::now();
        dataArrived_.notify_all();
    }
    ::close(output);
}

}  // namespace testsupport
