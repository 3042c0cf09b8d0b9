// The programs a test starts from a process that runs with the umockdev preload library, as every
// test with an emulated USB printer does: the library puts its own open(), close(), stat() and
// more in front of the C library's, each taking one lock of the library's. The fork copies that
// lock as it is: held, when another thread of the test was inside one of them at that moment.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>

#include "child_process.h"
#include "umockdev_usb_bed.h"

namespace {

constexpr std::chrono::milliseconds kStartLimit{5000};
constexpr const char* kPreloadLock = "trap_path_lock";

// The preload library's lock, taken around the next fork when set: the child then starts with it
// held, as when another thread held it at the fork.
std::atomic<pthread_mutex_t*> heldAtFork{nullptr};

void takeHeldLock() {
    if (pthread_mutex_t* lock = heldAtFork.load()) {
        pthread_mutex_lock(lock);
    }
}

void giveBackHeldLock() {
    if (pthread_mutex_t* lock = heldAtFork.load()) {
        pthread_mutex_unlock(lock);
    }
}

TEST(ChildProcess, StartsItsProgramWhenThePreloadLibrarysLockWasHeldAtTheFork) {
    usb_test::UmockdevUsbBed usb;
    usb.addPrinter();
    auto* lock = static_cast<pthread_mutex_t*>(::dlsym(RTLD_DEFAULT, kPreloadLock));
    ASSERT_NE(lock, nullptr) << "the umockdev preload library's lock";
    ASSERT_EQ(pthread_atfork(takeHeldLock, giveBackHeldLock, nullptr), 0);

    nettest::ChildProcess program;
    heldAtFork = lock;
    const bool started = program.start({{"echo", "started"}, {}, {}});
    heldAtFork = nullptr;
    ASSERT_TRUE(started) << program.error();
    EXPECT_TRUE(program.waitForOutput("started", kStartLimit)) << program.output();
}

}  // namespace
