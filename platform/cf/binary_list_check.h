// Checks of binary property lists made before libplist parses them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "cf/list_budget.h"

namespace cf::detail {

/// The tree that libplist builds from a binary property list.
struct BinaryListShape {
    int depth = 0;  ///< how deep the deepest object lies below the top object (at depth 0)
    /// How many objects the tree holds, a dictionary's keys not counted (see ListBudget): libplist
    /// builds an object's whole contents again at every reference to it, so a list whose
    /// containers each refer to the next one several times builds a tree exponentially larger
    /// than itself. Saturates at the type's maximum.
    std::uint32_t expandedObjects = 0;
    /// How many bytes of text and data the tree holds, a string or data object's counted again at
    /// every reference to it: a few references to a container that refers many times to one data
    /// object build gigabytes from a list of a few kilobytes, with few objects. Strings count at
    /// their length (a UTF-16 string at that of its UTF-8 form, half of a surrogate pair without
    /// the other at three bytes), data at its length, any other object at nothing. Saturates at
    /// the type's maximum.
    std::uint64_t expandedBytes = 0;
    /// How many comparisons of keys building the tree's dictionaries takes (cf/key_comparisons.h),
    /// a dictionary's counted again at every reference to it. libplist reads a binary list's
    /// dictionaries without looking their keys up, but builds so every dictionary that we write,
    /// and a list read may be written again, in either format. Saturates at the type's maximum.
    std::uint64_t expandedKeyComparisons = 0;
};

/// The shape of the tree built from the binary property list, or nothing when libplist could not
/// build it within `budget` or would abort building it: an object lies deeper than the budget's
/// depth below the top object, a container holds itself (libplist parses and frees containers
/// recursively, so a deeper or cyclic list would exhaust the stack), the tree holds more objects,
/// bytes or comparisons of keys than the budget or a dictionary of more entries, or a string of
/// the tree is UTF-16 holding U+0000 (libplist decodes it, then aborts the process when it is
/// read). A list whose tables cannot be walked (a trailer, offset or reference leading outside the
/// list) gives nothing too. Only the objects of the tree are looked at, each once but for the text
/// of a dictionary's keys, read at every reference, and the walk ends as soon as the tree is over
/// the budget.
std::optional<BinaryListShape> binaryListShape(std::span<const std::uint8_t> bytes,
                                               const ListBudget& budget);

}  // namespace cf::detail
