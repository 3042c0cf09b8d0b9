// Starting a program detached from a process that runs with a preloaded library which puts its own
// open(), close(), write() and more in front of the C library's, each taking a lock of its own: the
// umockdev preload library, as in every test with an emulated USB printer. A fork copies those
// locks as they are: held, when another thread was inside one of those functions at that moment.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "events/process_launch.h"
#include "umockdev_usb_bed.h"

namespace {

constexpr std::chrono::seconds kLaunchLimit{5};
constexpr const char* kPreloadLocks[] = {"trap_path_lock", "ioctl_lock"};

// The preload library's locks, taken around the next fork of the test's own process while set
// (not around a fork of its children): the child then starts with them held, as when other
// threads held them at the fork.
std::vector<pthread_mutex_t*> locksHeldAtFork;
std::atomic<bool> holdingAtFork{false};
pid_t testProcess = 0;

bool holdsAtThisFork() {
    return holdingAtFork.load() && ::getpid() == testProcess;
}

void takeHeldLocks() {
    if (holdsAtThisFork()) {
        for (pthread_mutex_t* lock : locksHeldAtFork) {
            pthread_mutex_lock(lock);
        }
    }
}

void giveBackHeldLocks() {
    if (holdsAtThisFork()) {
        for (pthread_mutex_t* lock : locksHeldAtFork) {
            pthread_mutex_unlock(lock);
        }
    }
}

// The test process adopts the processes orphaned below it, so that a launched program, or a child
// that hangs before it becomes the program, is ended and waited for by the test.
class AdoptedOrphans {
  public:
    AdoptedOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
    ~AdoptedOrphans() {
        endAll();
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    }
    AdoptedOrphans(const AdoptedOrphans&) = delete;
    AdoptedOrphans& operator=(const AdoptedOrphans&) = delete;

    /// Kills every child of the test process and waits for them.
    void endAll() {
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename();
            if (name.find_first_not_of("0123456789") != std::string::npos) {
                continue;
            }
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            std::getline(stat, line);
            // pid (comm) state ppid ...: the command may hold spaces and parentheses.
            const std::size_t afterCommand = line.rfind(')');
            if (afterCommand == std::string::npos) {
                continue;
            }
            std::istringstream fields(line.substr(afterCommand + 1));
            char state = 0;
            pid_t parent = 0;
            fields >> state >> parent;
            if (parent == ::getpid()) {
                ::kill(std::stoi(name), SIGKILL);
            }
        }
        int status = 0;
        while (::waitpid(-1, &status, 0) > 0) {
        }
    }
};

struct Launch {
    const char* what;
    const char* program;
    int result;
};

const Launch kLaunches[] = {
    {"AProgramStarts", "/bin/true", 0},
    {"AProgramThatCannotRunIsReported", "/nonexistent/program", ENOENT},
};

class LaunchWithPreloadLocksHeldAtTheFork : public ::testing::TestWithParam<Launch> {
  protected:
    // Once in the process: a second pair of handlers would take the locks twice.
    static void SetUpTestSuite() {
        static const int registered = [] {
            testProcess = ::getpid();
            return pthread_atfork(takeHeldLocks, giveBackHeldLocks, nullptr);
        }();
        ASSERT_EQ(registered, 0);
    }
};

TEST_P(LaunchWithPreloadLocksHeldAtTheFork, EndsWithTheResultOfTheStart) {
    usb_test::UmockdevUsbBed usb;
    usb.addPrinter();
    locksHeldAtFork.clear();
    for (const char* name : kPreloadLocks) {
        auto* lock = static_cast<pthread_mutex_t*>(::dlsym(RTLD_DEFAULT, name));
        ASSERT_NE(lock, nullptr) << "the umockdev preload library's " << name;
        locksHeldAtFork.push_back(lock);
    }
    AdoptedOrphans adopted;

    std::promise<int> started;
    std::future<int> result = started.get_future();
    holdingAtFork = true;
    std::thread launch([&] { started.set_value(events::launchDetached(GetParam().program, {})); });
    const bool ended = result.wait_for(kLaunchLimit) == std::future_status::ready;
    holdingAtFork = false;
    // A child that hangs keeps the launch waiting for its report until it is ended.
    adopted.endAll();
    launch.join();
    ASSERT_TRUE(ended) << "the launch still waited for its child after " << kLaunchLimit.count()
                       << " s";
    EXPECT_EQ(result.get(), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Launches, LaunchWithPreloadLocksHeldAtTheFork,
                         ::testing::ValuesIn(kLaunches),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
