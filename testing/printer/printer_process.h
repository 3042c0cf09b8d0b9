// The test printer program (or another printer program that speaks the same way: its address on
// the first line of its output, "data" once a job's data arrives) run as a child process of a
// test, so that the test can end it as a printer's process ends: killed, or stopped by SIGTERM.
// The process is killed and waited for when the object goes.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testsupport {

class PrinterProcess {
  public:
    /// How long the program may take to tell its address.
    static constexpr std::chrono::seconds kStartTime{10};

    /// Starts the program with `arguments` (and --tell-data) and waits for its address.
    explicit PrinterProcess(const std::vector<std::string>& arguments = {});
    /// The same with another printer program.
    PrinterProcess(std::string program, const std::vector<std::string>& arguments);
    ~PrinterProcess();
    PrinterProcess(const PrinterProcess&) = delete;
    PrinterProcess& operator=(const PrinterProcess&) = delete;

    /// "127.0.0.x"; empty when the program did not start.
    const std::string& address() const { return address_; }
    /// The program's process id; 0 when it did not start.
    pid_t pid() const { return pid_; }

    /// Kills the process and waits for it; nothing listens on its address afterwards.
    void stop();
    /// Ends the program as a person does, with SIGTERM (continuing it first should it be stopped),
    /// and waits up to kEndTime for it: the test printer writes the jobs it received (--out) before
    /// it ends. False when it did not end in time and was killed.
    bool finish();
    static constexpr std::chrono::seconds kEndTime{10};

    /// Sends `signal` to the program as soon as the first bytes of a job's data arrive.
    void signalOnJobData(int signal);
    /// Sends `signal` to the program now (SIGCONT resumes a stopped printer); false when it has
    /// gone.
    bool sendSignal(int signal);
    /// Waits until a job's data has arrived (and the signal of signalOnJobData has been sent, and
    /// a printer started with --stop-at-data has stopped); false after `timeout`.
    bool waitForJobData(std::chrono::milliseconds timeout);
    /// When a job's data arrived first; none yet.
    std::optional<std::chrono::steady_clock::time_point> jobDataTime();
    /// The first line of the program's output after its address that begins with `prefix`, once
    /// it has come; none after `timeout`.
    std::optional<std::string> waitForLine(std::string_view prefix,
                                           std::chrono::milliseconds timeout);

  private:
    void watchOutput(int output);
    void waitUntilStoppedOrEnded();

    pid_t pid_ = 0;
    bool stopsAtData_ = false;  // the test printer stops itself (SIGSTOP) once it tells its data
    std::string address_;
    std::thread watcher_;
    std::mutex mutex_;
    std::condition_variable dataArrived_;  // or any other line
    std::vector<std::string> lines_;       // every line after the address
    int signalOnData_ = 0;                 // none while 0
    std::optional<std::chrono::steady_clock::time_point> dataTime_;
};

}  // namespace testsupport
