// A budget that lets the checks of a property list count any tree: for tests of what they count.
#pragma once

#include <cstdint>
#include <limits>

#include "cf/list_budget.h"

namespace cf_test {

inline constexpr cf::detail::ListBudget kCountingAnyTree{
    cf::detail::kMaxNesting, std::numeric_limits<std::uint32_t>::max(),
    std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<std::uint32_t>::max(),
    std::numeric_limits<std::uint64_t>::max()};

}  // namespace cf_test
