#include "ui/thread_pool_end.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <thread>

#include "processes/own_threads.h"

namespace ui {
namespace {

/// The name Qt gives the workers of a pool without an object name, such as the global pool.
constexpr std::string_view kPoolWorkerName = "Thread (pooled)";
/// Far longer than a worker whose work is done takes to leave, even on a busy machine.
constexpr auto kLeaveBound = std::chrono::seconds(2);
constexpr auto kPollInterval = std::chrono::milliseconds(1);

bool aPoolWorkerRemains() {
    const auto names = processes::ownThreadNames();
    return std::find(names.begin(), names.end(), kPoolWorkerName) != names.end();
}

}  // namespace

void waitForPoolWorkersToLeave() {
    const auto deadline = std::chrono::steady_clock::now() + kLeaveBound;
    while (aPoolWorkerRemains() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kPollInterval);
    }
}

}  // namespace ui
