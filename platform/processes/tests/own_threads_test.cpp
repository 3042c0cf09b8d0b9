// This process's threads by name: a thread the test starts and names is listed once while it
// runs, beside the test's own thread.
#include "processes/own_threads.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <future>
#include <string>
#include <thread>

namespace {

long threadsNamed(const std::string& name) {
    const auto names = processes::ownThreadNames();
    return std::count(names.begin(), names.end(), name);
}

TEST(OwnThreads, ANamedThreadIsListedOnceWhileItRuns) {
    constexpr char kName[] = "strato worker";
    std::promise<void> named;
    std::promise<void> finish;
    std::thread worker([&] {
        ::pthread_setname_np(::pthread_self(), kName);
        named.set_value();
        finish.get_future().wait();
    });
    named.get_future().wait();
    EXPECT_EQ(threadsNamed(kName), 1);
    EXPECT_GE(processes::ownThreadNames().size(), 2U);
    finish.set_value();
    worker.join();
}

}  // namespace
