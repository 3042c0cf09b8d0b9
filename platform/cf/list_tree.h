// What the tree of a value holds, counted as the readers count the tree of a list against the
// budget of every list (cf/list_budget.h): a value whose tree keeps within the budget is written
// as a list that reads back, and one past it is not written at all.
#pragma once

#include <cstdint>

#include "cf/list_budget.h"
#include "cf/value.h"

namespace cf::detail {

/// The tree of a value, as ListBudget counts it. Counts saturate at their type's maximum.
struct ListTree {
    int depth = 0;              ///< how deep the deepest value lies below the top one (at depth 0)
    std::uint64_t objects = 0;  ///< the values, containers and scalars alike; keys are text
    /// The bytes of the strings, keys and data. A string counts at its length as the value holds
    /// it, which the XML writer may shorten but never lengthens.
    std::uint64_t bytes = 0;
    std::uint32_t largestDictionary = 0;  ///< the entries of the largest dictionary
    std::uint64_t keyComparisons = 0;     ///< of every dictionary (cf/key_comparisons.h)

    /// Adds the tree of a value that lies `levels` below this tree's top value.
    void add(const ListTree& below, int levels);
    /// Whether the tree keeps within `budget`.
    bool within(const ListBudget& budget) const;
};

/// The tree of `value`.
ListTree listTreeOf(const Value& value);

}  // namespace cf::detail
