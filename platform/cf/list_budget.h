// What the tree that libplist builds from a property list may hold: building takes time and
// memory with the tree's objects and bytes, which a list whose containers share their contents
// can make far larger than the list itself, so a list is parsed only when its tree keeps within
// the budget.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cf::detail {

/// Nesting deeper than this is refused rather than risking the stack on hostile input: libplist
/// parses and frees containers recursively.
inline constexpr int kMaxNesting = 256;

/// Settings, job descriptions and favourites are kilobytes; a file far past that is no such file.
inline constexpr std::size_t kLargestPropertyListFile = 64u << 20;

struct ListBudget {
    int maxDepth;  ///< how deep an object may lie below the top object (at depth 0)
    /// How many objects the tree may hold, keys included, an object counted again at every
    /// reference to it: libplist builds an object's whole contents again at every reference.
    std::uint32_t maxObjects;
    /// How many bytes of text and data the tree may hold, counted again at every reference.
    std::uint64_t maxBytes;
    /// How many entries one dictionary may hold: libplist builds an XML list's dictionary looking
    /// up every key among those before it, in time growing with the square of the entries.
    std::uint32_t maxDictionaryEntries;
};

/// The most objects any list may build. A "job3.xml" holding the full history of 200 entries and
/// 1000 favourites, with every setting and curve point in use, builds about 600000; the shipped
/// model tables about a thousand at most. A tree at the limit takes seconds and some hundred
/// megabytes to build.
inline constexpr std::uint32_t kMostListObjects = 1u << 20;

/// The most entries of one dictionary: the largest dictionaries read, the string tables, hold some
/// hundred keys; one of 800000 would take libplist half a minute, one at the limit milliseconds.
inline constexpr std::uint32_t kMostDictionaryEntries = 1u << 14;

/// The budget of a list of `listBytes` bytes, XML or binary. Objects: no more than the list has
/// bytes, and never more than kMostListObjects. A list that shares no container builds an object
/// for each of its references or elements, each of which takes more than a byte of it; one of a
/// few hundred bytes whose containers share their contents could otherwise ask for a tree of
/// billions, and one of a few kilobytes for a tree that takes seconds to build. Bytes: as much as
/// the largest file read at all holds. The full "job3.xml" above holds about 3 MB of keys and
/// texts; a list of a few kilobytes whose containers share one data object could otherwise ask for
/// gigabytes.
constexpr ListBudget listBudget(std::size_t listBytes) {
    const std::uint32_t objects =
        listBytes < kMostListObjects ? static_cast<std::uint32_t>(listBytes) : kMostListObjects;
    return ListBudget{kMaxNesting, objects, kLargestPropertyListFile, kMostDictionaryEntries};
}

}  // namespace cf::detail
