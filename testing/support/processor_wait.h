// The time that threads stood ready to run while every processor was busy with others, as the
// kernel counts it (/proc/<process>/task/<thread>/schedstat), and how much of a span measured on
// the clock a test may put down to a busy machine.
//
// A test of a promise told in seconds on the clock ("the alert comes within two seconds") takes
// that time off what it measured: on a machine busy with other tests the clock runs on while the
// work waits for a processor. A wait of the program's own (a sleep, a poll, a lock, a printer's
// silence) is no wait for a processor, so it is still measured whole.
//
// The rule. The work that a test times runs on one thread at a time: a print hands it from the
// dialog's thread to the print's, to the thread of a device call and back, each waiting for the
// one before, so at any moment the work is held back by one thread's wait for a processor at
// most. Threads that stand ready to run side by side wait at the same time, and their waits added
// up can be several times the time that passed. So a watch looks at every thread's count now and
// then and, of each stretch between two looks, takes the largest wait that any one thread had in
// it, never more than the stretch lasted; a span is held back by what its stretches took, so
// never by more than the span itself. A watch that looks every few milliseconds follows the work
// from thread to thread. A sleep of seconds put into the work counts whole: the thread that
// sleeps does not wait, and the threads that look beside it (the dialog's timers, a test's
// polls) lose only a moment at each of their looks.
// The kernel counts a wait only once the thread runs again, all of it at once: beside four busy
// programs on its processor a thread waits 16 ms at a time, which a look every 10 ms finds whole in
// one stretch. So the wait a look finds of a thread is laid back over the stretches before that
// look, the latest first, each taking of it as much as it lasted, where it took place: cut to the
// last stretch alone, a third of the waits of work beside eight busy loops on two processors was
// lost.
// What the rule cannot tell is whether the thread that waited most in a stretch held the work up:
// a thread that works hard beside the timed work, not for it (a test printer's, a spinning loop),
// would be taken for it, and its waits taken off a sleep of the work. So a watch counts only the
// threads it is told do the timed work (WatchedThreads: the ids of those threads of a process);
// told a whole process, it counts every thread of it, which suits only a process all of whose
// threads work for what is timed. It always leaves out its own looking thread.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

/// What the kernel counts of a thread: its time on a processor, and its time ready to run while
/// every processor was busy with others.
struct ThreadSchedule {
    std::chrono::nanoseconds running{};
    std::chrono::nanoseconds waiting{};
};

/// The threads of one process whose waits a watch counts: those of `threads`, or every thread of
/// the process when it names none.
struct WatchedThreads {
    std::string process;        ///< "self" for this one, else a process id
    std::vector<long> threads;  ///< thread ids; none: the whole process
};

/// Every thread of each of `processes`.
inline std::vector<WatchedThreads> wholeProcesses(const std::vector<std::string>& processes) {
    std::vector<WatchedThreads> watched;
    for (const std::string& process : processes) {
        watched.push_back({process, {}});
    }
    return watched;
}

/// The counts in the schedstat file `path`; none when the thread has gone. Reads without
/// allocating, so that a watch that looks often costs its process little.
inline std::optional<ThreadSchedule> readSchedule(const char* path) {
    // "<time running> <time waiting for a processor> <time slices>\n", in nanoseconds.
    constexpr std::size_t kLineBytes = 96;
    std::array<char, kLineBytes> line{};
    const int file = ::open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return std::nullopt;
    }
    const ssize_t length = ::read(file, line.data(), line.size());
    ::close(file);
    if (length <= 0) {
        return std::nullopt;
    }
    const char* end = line.data() + length;
    long long running = 0;
    long long waiting = 0;
    const auto first = std::from_chars(line.data(), end, running);
    if (first.ec != std::errc() || first.ptr == end) {
        return std::nullopt;
    }
    if (std::from_chars(first.ptr + 1, end, waiting).ec != std::errc()) {
        return std::nullopt;
    }
    return ThreadSchedule{std::chrono::nanoseconds(running), std::chrono::nanoseconds(waiting)};
}

/// The counts of the thread at `thread` (/proc/<process>/task/<thread>); none when it has gone.
inline std::optional<ThreadSchedule> threadSchedule(const std::filesystem::path& thread) {
    return readSchedule((thread / "schedstat").c_str());
}

/// The counts of each thread of `process` ("self" for this one, else a process id), by thread id.
/// A process that has ended but was not yet waited for (see waitid's WNOWAIT) still shows its
/// main thread's.
inline std::map<std::string, ThreadSchedule> threadSchedules(const std::string& process = "self") {
    std::map<std::string, ThreadSchedule> schedules;
    std::error_code error;
    for (const auto& thread :
         std::filesystem::directory_iterator("/proc/" + process + "/task", error)) {
        if (const auto schedule = threadSchedule(thread.path())) {
            schedules[thread.path().filename().string()] = *schedule;
        }
    }
    return schedules;
}

/// The ids of the threads of `process` ("self", else a process id) whose name (as the kernel keeps
/// it, cut to 15 bytes) is `name`.
inline std::vector<long> threadsNamed(const std::string& process, const std::string& name) {
    std::vector<long> threads;
    std::error_code error;
    for (const auto& thread :
         std::filesystem::directory_iterator("/proc/" + process + "/task", error)) {
        std::ifstream file(thread.path() / "comm");
        std::string comm;
        std::getline(file, comm);
        if (comm == name) {
            threads.push_back(std::stol(thread.path().filename().string()));
        }
    }
    return threads;
}

/// What `process` lost to a busy machine over its whole life, by the rule above without looks
/// along the way: the largest wait of any one of its threads (all of it for a program of one
/// thread), which is never more than the time the process lived.
inline std::chrono::nanoseconds processorWait(const std::string& process) {
    std::chrono::nanoseconds largest{};
    for (const auto& [thread, schedule] : threadSchedules(process)) {
        largest = std::max(largest, schedule.waiting);
    }
    return largest;
}

/// The waits of the threads of some processes followed over time, and what a span of that time
/// lost to a busy machine by the rule above. Looks are made by the caller (look), or every few
/// milliseconds by a ProcessorWaitRecorder.
class ProcessorWaitWatch {
  public:
    using Clock = std::chrono::steady_clock;

    /// Watches the threads that do the timed work from now on.
    explicit ProcessorWaitWatch(std::vector<WatchedThreads> watched)
        : watched_(std::move(watched)) {
        for (const WatchedThreads& process : watched_) {
            taskFolders_.push_back("/proc/" + process.process + "/task");
        }
        readWaits(previous_);
        looks_.push_back({Clock::now(), {}});
    }
    /// Watches every thread of `processes` ("self" for this one, else process ids) from now on.
    explicit ProcessorWaitWatch(const std::vector<std::string>& processes = {"self"})
        : ProcessorWaitWatch(wholeProcesses(processes)) {}
    explicit ProcessorWaitWatch(std::string process)
        : ProcessorWaitWatch(std::vector<std::string>{std::move(process)}) {}

    /// Leaves the thread `thread` of this process out of the looks from now on: a thread of the
    /// test's own that looks.
    void leaveOut(pid_t thread) { leftOut_ = thread; }

    /// Ends the stretch since the last look: lays the wait that each thread had since the look
    /// before (a thread started meanwhile all of its wait) back over the stretches before now, each
    /// of which keeps the largest wait any one thread had in it. A thread that ended meanwhile
    /// loses what it waited since the look before.
    void look() {
        readWaits(current_);
        looks_.push_back({Clock::now(), {}});
        for (const ThreadWait& thread : current_) {
            const auto before = std::lower_bound(previous_.begin(), previous_.end(), thread);
            const bool seen = before != previous_.end() && before->key() == thread.key() &&
                              before->waiting <= thread.waiting;
            layBack(seen ? thread.waiting - before->waiting : thread.waiting);
        }
        std::swap(previous_, current_);
    }

    /// What the span from `from` to `to` lost to a busy machine, of what the looks have seen: the
    /// stretches inside it whole, the two it cuts each in the share of its time that falls in the
    /// span. Nothing is known before the watch began nor after its last look: a span that ends now
    /// is looked at first.
    std::chrono::nanoseconds heldBack(Clock::time_point from, Clock::time_point to) const {
        return to > from ? heldBackUntil(to) - heldBackUntil(from) : std::chrono::nanoseconds{};
    }

    /// What the time since the watch began lost to a busy machine; looks first.
    std::chrono::nanoseconds waitedSinceStart() {
        look();
        return heldBackUntil(looks_.back().when);
    }

  private:
    struct ThreadWait {
        std::size_t process;  // index into watched_
        long thread;
        std::chrono::nanoseconds waiting;

        std::pair<std::size_t, long> key() const { return {process, thread}; }
        bool operator<(const ThreadWait& other) const { return key() < other.key(); }
    };

    struct Look {
        Clock::time_point when;
        std::chrono::nanoseconds heldBack;  // in the stretch that this look ends
    };

    /// The wait of every watched thread, sorted by process and thread, into `waits` (whose room is
    /// kept from look to look). The thread folders are listed and their files named in buffers of
    /// the stack: a look allocates nothing.
    void readWaits(std::vector<ThreadWait>& waits) const {
        waits.clear();
        for (std::size_t process = 0; process < watched_.size(); ++process) {
            const std::vector<long>& threads = watched_[process].threads;
            if (threads.empty()) {
                readProcessWaits(process, waits);
            }
            for (const long thread : threads) {
                readThreadWait(process, thread, waits);
            }
        }
        std::sort(waits.begin(), waits.end());
    }

    /// Adds the wait of every thread of the process, but the left-out one, to `waits`.
    void readProcessWaits(std::size_t process, std::vector<ThreadWait>& waits) const {
        constexpr std::size_t kListingBytes = 4096;
        const int tasks = ::open(taskFolders_[process].c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (tasks < 0) {
            return;
        }
        const bool self = watched_[process].process == "self";
        alignas(dirent64) std::array<char, kListingBytes> listing;
        ssize_t length = 0;
        while ((length = ::getdents64(tasks, listing.data(), listing.size())) > 0) {
            for (ssize_t at = 0; at < length;) {
                const auto* entry = reinterpret_cast<const dirent64*>(listing.data() + at);
                at += entry->d_reclen;
                long thread = 0;
                const char* name = entry->d_name;
                const char* end = name + std::char_traits<char>::length(name);
                if (std::from_chars(name, end, thread).ec == std::errc() &&
                    !(self && thread == leftOut_)) {
                    readThreadWait(process, thread, waits);
                }
            }
        }
        ::close(tasks);
    }

    /// Adds the wait of `thread` of the process to `waits`, unless the thread has gone.
    void readThreadWait(std::size_t process, long thread, std::vector<ThreadWait>& waits) const {
        constexpr std::size_t kPathBytes = 64;  // "/proc/<process>/task/<thread>/schedstat"
        std::array<char, kPathBytes> path{};
        std::snprintf(path.data(), path.size(), "%s/%ld/schedstat", taskFolders_[process].c_str(),
                      thread);
        if (const auto schedule = readSchedule(path.data())) {
            waits.push_back({process, thread, schedule->waiting});
        }
    }

    /// Lays `wait`, one thread's wait that the last look found, over the stretches before that
    /// look, the latest first, each taking of it up to its length: where a stretch already holds
    /// a larger wait of another thread, that one stays.
    void layBack(std::chrono::nanoseconds wait) {
        for (std::size_t end = looks_.size() - 1; end > 0 && wait > std::chrono::nanoseconds{};
             --end) {
            const std::chrono::nanoseconds share =
                std::min<std::chrono::nanoseconds>(wait, looks_[end].when - looks_[end - 1].when);
            looks_[end].heldBack = std::max(looks_[end].heldBack, share);
            wait -= share;
        }
    }

    /// The watch's held-back time from its start up to `when`, spread evenly over each stretch.
    std::chrono::nanoseconds heldBackUntil(Clock::time_point when) const {
        std::chrono::nanoseconds heldBack{};
        for (std::size_t end = 1; end < looks_.size() && when > looks_[end - 1].when; ++end) {
            const Look& before = looks_[end - 1];
            const Look& after = looks_[end];
            if (when >= after.when) {
                heldBack += after.heldBack;
                continue;
            }
            const double share = std::chrono::duration<double>(when - before.when) /
                                 std::chrono::duration<double>(after.when - before.when);
            heldBack += std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::duration<double, std::nano>(
                    share * static_cast<double>(after.heldBack.count())));
        }
        return heldBack;
    }

    std::vector<WatchedThreads> watched_;
    std::vector<std::string> taskFolders_;  // of each process, "/proc/<process>/task"
    pid_t leftOut_ = 0;
    std::vector<ThreadWait> previous_;
    std::vector<ThreadWait> current_;
    std::vector<Look> looks_;
};

/// A ProcessorWaitWatch that looks every kLookEvery on a thread of its own, which it leaves out,
/// from its making until it goes.
class ProcessorWaitRecorder {
  public:
    using Clock = ProcessorWaitWatch::Clock;

    /// Often enough that a span of a second is cut into many stretches, seldom enough that the
    /// looks cost little of a processor.
    static constexpr std::chrono::milliseconds kLookEvery{10};

    /// Starts looking at the threads that do the timed work; returns once the looking thread runs.
    explicit ProcessorWaitRecorder(std::vector<WatchedThreads> watched)
        : watch_(std::move(watched)), looker_([this] { lookUntilStopped(); }) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return lookingThread_ != 0; });
    }
    /// Starts looking at every thread of `processes`.
    explicit ProcessorWaitRecorder(const std::vector<std::string>& processes = {"self"})
        : ProcessorWaitRecorder(wholeProcesses(processes)) {}
    ~ProcessorWaitRecorder() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        looker_.join();
    }
    ProcessorWaitRecorder(const ProcessorWaitRecorder&) = delete;
    ProcessorWaitRecorder& operator=(const ProcessorWaitRecorder&) = delete;

    /// What the span from `from` to `to` lost to a busy machine (ProcessorWaitWatch::heldBack),
    /// looked at first.
    std::chrono::nanoseconds heldBack(Clock::time_point from, Clock::time_point to) {
        const std::lock_guard lock(mutex_);
        watch_.look();
        return watch_.heldBack(from, to);
    }

    /// The id of the thread that looks, which a test that adds up its own threads' work leaves
    /// out as the watch does.
    pid_t lookingThread() {
        const std::lock_guard lock(mutex_);
        return lookingThread_;
    }

  private:
    void lookUntilStopped() {
        std::unique_lock lock(mutex_);
        lookingThread_ = ::gettid();
        watch_.leaveOut(lookingThread_);
        changed_.notify_all();
        while (!changed_.wait_for(lock, kLookEvery, [this] { return stopping_; })) {
            watch_.look();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;  // the looking thread started, or is to stop
    bool stopping_ = false;
    pid_t lookingThread_ = 0;
    ProcessorWaitWatch watch_;
    std::thread looker_;  // last: it starts looking once everything above is made
};

}  // namespace testsupport
