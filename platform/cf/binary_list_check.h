// Checks of binary property lists made before libplist parses them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace cf::detail {

/// True when an object of the binary property list is a UTF-16 string holding U+0000. libplist
/// decodes such a string and then aborts the process when it is read, so the list is refused
/// before parsing. Lists whose tables cannot be walked are left to libplist's own checks.
bool binaryListHoldsZeroUnicodeUnit(std::span<const std::uint8_t> bytes);

/// The tree that libplist builds from a binary property list.
struct BinaryListShape {
    int depth = 0;  ///< how deep the deepest object lies below the top object (at depth 0)
    /// How many objects the tree holds: libplist builds an object's whole contents again at every
    /// reference to it, so a list whose containers each refer to the next one several times
    /// builds a tree exponentially larger than itself. Saturates at the type's maximum.
    std::uint32_t expandedObjects = 0;
    /// How many bytes of text and data the tree holds, a string or data object's counted again at
    /// every reference to it: a few references to a container that refers many times to one data
    /// object build gigabytes from a list of a few kilobytes, with few objects. Strings count at
    /// their length (a UTF-16 string at the three bytes per unit that its UTF-8 form may take),
    /// data at its length, any other object at nothing. Saturates at the type's maximum.
    std::uint64_t expandedBytes = 0;
};

/// The shape of the tree built from the binary property list, or nothing when an object lies
/// deeper than `maxDepth` below the top object or a container holds itself: libplist parses and
/// frees containers recursively, so a deeper or cyclic list would exhaust the stack. The object
/// graph is walked without recursion, each object's contents once. A list whose tables cannot be
/// walked (a trailer, offset or reference leading outside the list) gives nothing too.
std::optional<BinaryListShape> binaryListShape(std::span<const std::uint8_t> bytes, int maxDepth);

}  // namespace cf::detail
