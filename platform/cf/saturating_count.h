// Counts of what a property list builds, which stop at their type's largest value instead of
// wrapping round: a count past any budget stays past it.
#pragma once

#include <concepts>
#include <limits>

namespace cf::detail {

/// a + b, or the type's maximum when the sum does not fit.
template <std::unsigned_integral Number>
constexpr Number saturatingSum(Number a, Number b) {
    return b > std::numeric_limits<Number>::max() - a ? std::numeric_limits<Number>::max() : a + b;
}

/// a × b, or the type's maximum when the product does not fit.
template <std::unsigned_integral Number>
constexpr Number saturatingProduct(Number a, Number b) {
    return a != 0 && b > std::numeric_limits<Number>::max() / a ? std::numeric_limits<Number>::max()
                                                                : a * b;
}

}  // namespace cf::detail
