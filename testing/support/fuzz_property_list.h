// What a fuzz target can afford to read of a property list from its input: less than the budget
// of every list lets one build (cf/list_budget.h). A binary list of a few hundred bytes may build
// as much as the budget allows by sharing its containers, and a tree at the limit takes the
// fuzzer's process up to 300 MB a read besides the sanitizer's quarantine of 256 MB, so that a
// few such reads pass its limit of 512 MB. A target reads only the lists that build a smaller tree
// (the check that finds the tree's size runs on every list).
#pragma once

#include <cstdint>
#include <span>

#include "cf/binary_list_check.h"
#include "cf/list_budget.h"

namespace testsupport {

/// The most objects of a tree that a fuzz target reads: some ten megabytes a read.
inline constexpr std::uint32_t kLargestFuzzedTree = 1u << 16;

/// Whether `input` is no binary property list within the budget of every list, or one whose tree
/// holds at most kLargestFuzzedTree objects. An XML list builds no more than its text holds.
inline bool fuzzerCanAffordList(std::span<const std::uint8_t> input) {
    const auto shape = cf::detail::binaryListShape(input, cf::detail::kListBudget);
    return !shape || shape->expandedObjects <= kLargestFuzzedTree;
}

}  // namespace testsupport
