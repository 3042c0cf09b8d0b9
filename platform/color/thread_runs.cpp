/*
 * Cuts the items into equal runs, the last perhaps shorter, hands all but the first to helper
 * threads, and works the first and any left over itself before joining the helpers.
 */
#include "color/thread_runs.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace color {
namespace {

constexpr std::size_t kMostThreads = 8;

}  // namespace

void forEachRun(std::size_t count, std::size_t leastPerThread,
                const std::function<void(std::size_t first, std::size_t last)>& work) {
    // The core count may be reported as 0 when unknown; at least 1 keeps the clamp's bounds in
    // order.
    const std::size_t cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
    const std::size_t threads = std::clamp<std::size_t>(
        count / std::max<std::size_t>(1, leastPerThread), 1, std::min(cores, kMostThreads));
    // Rounded up so no item is left out: 9 items on 8 threads give runs of 2, thus five runs, not
    // eight. A count of 0 gives a run of 0: no helper starts and `work(0, 0)` is still called.
    const std::size_t run = (count + threads - 1) / threads;
    // Both reserved first: once a helper runs, nothing may throw before it is joined.
    std::vector<std::thread> helpers;
    std::vector<std::size_t> leftOver;
    helpers.reserve(threads);
    leftOver.reserve(threads);
    for (std::size_t first = run; first < count; first += run) {
        try {
            helpers.emplace_back(work, first, std::min(count, first + run));
        } catch (...) {
            leftOver.push_back(first);
        }
    }
    work(0, std::min(count, run));
    for (const std::size_t first : leftOver) {
        work(first, std::min(count, first + run));
    }
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

}  // namespace color
