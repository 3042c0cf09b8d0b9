// The time a process's threads stood ready to run while every processor was busy with others, as
// the kernel counts it (/proc/<process>/task/<thread>/schedstat). A test of a promise told in
// seconds on the clock ("ends within a second") takes it off the time it measures: on a machine
// busy with other tests the clock runs on while the work waits for a processor, but a wait of the
// program's own (a sleep, a poll, a lock) never counts here, so such a wait is still measured
// whole.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace testsupport {

/// What the kernel counts of a thread: its time on a processor, and its time ready to run while
/// every processor was busy with others.
struct ThreadSchedule {
    std::chrono::nanoseconds running{};
    std::chrono::nanoseconds waiting{};
};

/// The counts of the thread at `thread` (/proc/<process>/task/<thread>); none when it has gone.
inline std::optional<ThreadSchedule> threadSchedule(const std::filesystem::path& thread) {
    // "<time running> <time waiting for a processor> <time slices>", in nanoseconds.
    std::ifstream schedstat(thread / "schedstat");
    long long running = 0;
    long long waiting = 0;
    if (!(schedstat >> running >> waiting)) {
        return std::nullopt;
    }
    return ThreadSchedule{std::chrono::nanoseconds(running), std::chrono::nanoseconds(waiting)};
}

/// How long each thread of `process` ("self" for this one, else a process id) has waited for a
/// processor, by thread id. A process that has ended but was not yet waited for (see waitid's
/// WNOWAIT) still shows its main thread's.
inline std::map<std::string, std::chrono::nanoseconds> processorWaits(
    const std::string& process = "self") {
    std::map<std::string, std::chrono::nanoseconds> waits;
    std::error_code error;
    for (const auto& thread :
         std::filesystem::directory_iterator("/proc/" + process + "/task", error)) {
        if (const auto schedule = threadSchedule(thread.path())) {
            waits[thread.path().filename().string()] = schedule->waiting;
        }
    }
    return waits;
}

/// The time that the threads of `process` have waited for a processor, added over them.
inline std::chrono::nanoseconds processorWait(const std::string& process) {
    std::chrono::nanoseconds waited{};
    for (const auto& [thread, wait] : processorWaits(process)) {
        waited += wait;
    }
    return waited;
}

/// The processor wait of a span of a process's life, added over its threads: of each thread that
/// lived at the span's start, its wait since then; of each thread started since, all its wait. A
/// thread that has ended counts up to the last look at it: a watcher that looks now and then while
/// threads come and go loses little of theirs.
class ProcessorWaitWatch {
  public:
    explicit ProcessorWaitWatch(std::string process = "self")
        : process_(std::move(process)), start_(processorWaits(process_)), last_(start_) {}

    /// Notes the wait of each thread that lives now.
    void look() {
        for (const auto& [thread, wait] : processorWaits(process_)) {
            last_[thread] = wait;
        }
    }

    /// The span's wait so far; looks first.
    std::chrono::nanoseconds waitedSinceStart() {
        look();
        std::chrono::nanoseconds waited{};
        for (const auto& [thread, wait] : last_) {
            const auto before = start_.find(thread);
            waited += before != start_.end() ? wait - before->second : wait;
        }
        return waited;
    }

  private:
    std::string process_;
    std::map<std::string, std::chrono::nanoseconds> start_;
    std::map<std::string, std::chrono::nanoseconds> last_;
};

}  // namespace testsupport
