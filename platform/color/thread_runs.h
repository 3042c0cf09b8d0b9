// Work on a count of items shared out in runs between the calling thread and helper threads.
#pragma once

#include <cstddef>
#include <functional>

namespace color {

/// Calls `work(first, last)` for runs that together cover the items 0 ... count - 1 once each,
/// on up to as many threads as the machine has cores (and no more than one per `leastPerThread`
/// items), the calling thread among them; returns when every run is done. A helper thread that
/// cannot be started leaves its run to the calling thread. `work` must allow calls from several
/// threads at once and may not throw.
void forEachRun(std::size_t count, std::size_t leastPerThread,
                const std::function<void(std::size_t first, std::size_t last)>& work);

}  // namespace color
