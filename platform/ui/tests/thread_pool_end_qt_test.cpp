// The global thread pool's workers, once the pool has ended them, are waited for until they have
// left the process: here a worker slow on its way out, as a busy machine makes one.
#include "ui/thread_pool_end.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThreadPool>
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "processes/own_threads.h"

namespace {

/// Longer than an unloaded worker takes to leave, well within the wait's bound.
constexpr auto kSlowLeaving = std::chrono::milliseconds(300);

// Kept by a worker that uses it until that worker leaves, which it slows down.
struct SlowLeaving {
    bool used = false;
    ~SlowLeaving() {
        if (used) {
            std::this_thread::sleep_for(kSlowLeaving);
        }
    }
};
thread_local SlowLeaving slowLeaving;

long poolWorkers() {
    const auto names = processes::ownThreadNames();
    return std::count(names.begin(), names.end(), std::string("Thread (pooled)"));
}

TEST(ThreadPoolEnd, AnEndedWorkerSlowToLeaveIsGoneOnceWaitedFor) {
    QThreadPool& pool = *QThreadPool::globalInstance();
    QSemaphore started;
    QSemaphore finish;
    pool.start([&] {
        slowLeaving.used = true;
        started.release();
        finish.acquire();
    });
    started.acquire();
    EXPECT_GE(poolWorkers(), 1) << "the pool's workers are named as the wait looks for them";
    finish.release();
    pool.waitForDone();  // ends the pool's workers
    EXPECT_GE(poolWorkers(), 1) << "the ended worker is still on its way out";
    ui::waitForPoolWorkersToLeave();
    EXPECT_EQ(poolWorkers(), 0);
}

}  // namespace
