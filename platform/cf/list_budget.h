// What the tree that libplist builds from a property list may hold: building takes time and
// memory with the tree's objects and bytes, which a list whose containers share their contents
// can make far larger than the list itself, and time with the comparisons of its dictionaries'
// keys, which keys that collide in libplist's hash table can make grow with the square of a
// dictionary's entries. A list is parsed only when its tree keeps within the budget, which counts
// the tree alone: one tree is read or refused alike in XML however it is laid out, and in binary.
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
    /// How many objects the tree may hold, an object counted again at every reference to it:
    /// libplist builds an object's whole contents again at every reference. The objects are the
    /// values, containers and scalars alike; a dictionary's keys are no objects of their own, but
    /// text that each entry holds, bounded by the entries and the bytes.
    std::uint32_t maxObjects;
    /// How many bytes of text and data the tree may hold, counted again at every reference.
    std::uint64_t maxBytes;
    /// How many entries one dictionary may hold.
    std::uint32_t maxDictionaryEntries;
    /// How many comparisons of keys building the tree's dictionaries may take, counted again at
    /// every reference (see cf/key_comparisons.h).
    std::uint64_t maxKeyComparisons;
};

/// The most objects any list may build. The largest list the product writes, a "job3.xml" of 200
/// history entries and the 201 favourites the dialog keeps, with every setting and curve point in
/// use, builds about 130000, with 65000 keys besides; the shipped model tables about a thousand at
/// most; 31 dictionaries of 16384 entries 500000. A tree at the limit takes libplist a twentieth
/// of a second and fifty megabytes to build, twice that when each value has a key; one of 1000
/// arrays each holding one string 1000 times, from a list of 6 KB, is refused.
inline constexpr std::uint32_t kMostListObjects = 1u << 19;

/// The most bytes of text and data any list may build: the full "job3.xml" above holds about two
/// megabytes of keys and texts, with 200 characters in each of its entries' ten texts. A list of a
/// few kilobytes whose containers share one data object could otherwise ask for gigabytes, and one
/// of 66 KB sharing one string of 64 KiB a thousand times for 64 MiB.
inline constexpr std::uint64_t kMostListTextBytes = 16u << 20;

/// The most entries of one dictionary: the largest dictionaries read, the string tables, hold some
/// hundred keys; one of 800000 would take libplist half a minute even with keys that spread over
/// its table.
inline constexpr std::uint32_t kMostDictionaryEntries = 1u << 14;

/// The most comparisons of keys any list may take. The full "job3.xml" above takes about 5.2
/// million, each entry's dictionary of some 160 keys 13000; 31 dictionaries of 16384 keys that
/// spread over libplist's table take 2 million. A comparison takes libplist some ten nanoseconds,
/// so a list at the limit, such as one dictionary of 8000 keys that all collide, takes it a few
/// tenths of a second.
inline constexpr std::uint64_t kMostKeyComparisons = 1u << 25;

/// The budget of every list, XML or binary.
inline constexpr ListBudget kListBudget{kMaxNesting, kMostListObjects, kMostListTextBytes,
                                        kMostDictionaryEntries, kMostKeyComparisons};

}  // namespace cf::detail
