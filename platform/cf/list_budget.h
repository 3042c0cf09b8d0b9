// What the tree that libplist builds from a property list may hold: building takes time and
// memory with the tree's objects and bytes, which a list whose containers share their contents
// can make far larger than the list itself, and time with the comparisons of its dictionaries'
// keys, which a list whose keys collide in libplist's hash table can make grow with the square of
// its size; so a list is parsed only when its tree keeps within the budget.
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
    /// How many entries one dictionary may hold: comparing each of its keys with the keys before
    /// it reads each byte of a key at most this many times.
    std::uint32_t maxDictionaryEntries;
    /// How many comparisons of keys building the tree's dictionaries may take at worst, counted
    /// again at every reference (see worstKeyComparisons).
    std::uint64_t maxKeyComparisons;
};

/// The comparisons of keys that building a dictionary of `entries` entries may take: libplist
/// builds an XML list's dictionary looking every key up among the keys before it, in a table of
/// a fixed number of buckets by a hash of the key's bytes, so that keys that one hash cannot tell
/// apart, which a list can choose, are each compared with every key before them; and it builds
/// every dictionary that we write in the same way.
constexpr std::uint64_t worstKeyComparisons(std::uint64_t entries) {
    return entries < 2 ? 0 : entries * (entries - 1) / 2;
}

/// The most objects any list may build. A "job3.xml" holding the full history of 200 entries and
/// 1000 favourites, with every setting and curve point in use, builds about 600000; the shipped
/// model tables about a thousand at most. A tree at the limit takes seconds and some hundred
/// megabytes to build.
inline constexpr std::uint32_t kMostListObjects = 1u << 20;

/// The most entries of one dictionary: the largest dictionaries read, the string tables, hold some
/// hundred keys; one of 800000 would take libplist half a minute even with keys that spread over
/// its table.
inline constexpr std::uint32_t kMostDictionaryEntries = 1u << 14;

/// How many bytes of text and data a list may build for each of its own bytes: an XML list's text
/// lies in it, and a binary list written by libplist names each string once, so that a dictionary
/// or array of shared keys and values takes a few bytes for every reference to a text some tens
/// of bytes long.
inline constexpr std::uint64_t kTextBytesPerListByte = 64;

/// How many comparisons of keys a list may cost for each of its bytes. The string table of the
/// dialogs, the list of the largest dictionary read, 573 entries in 45 KB, may cost 3.6 a byte;
/// an XML dictionary of entries as short as they can be reaches the limit at about 600 entries.
/// A comparison takes libplist some tens of nanoseconds, so a list at the limit takes a few times
/// as long to build as one whose keys spread over the table.
inline constexpr std::uint64_t kKeyComparisonsPerListByte = 16;

/// The budget of a list of `listBytes` bytes, XML or binary. Objects: no more than the list has
/// bytes, and never more than kMostListObjects. A list that shares no container builds an object
/// for each of its references or elements, each of which takes more than a byte of it; one of a
/// few hundred bytes whose containers share their contents could otherwise ask for a tree of
/// billions, and one of a few kilobytes for a tree that takes seconds to build. Bytes: no more
/// than kTextBytesPerListByte for each byte of the list, and never more than the largest file
/// read at all holds. The full "job3.xml" above holds about 3 MB of keys and texts; a list of a
/// few kilobytes whose containers share one data object could otherwise ask for gigabytes, and
/// one of 66 KB sharing one string of 64 KiB a thousand times for more than 60 MB. Comparisons of
/// keys: kKeyComparisonsPerListByte for each byte of the list, whatever libplist's hash makes of
/// the keys.
constexpr ListBudget listBudget(std::size_t listBytes) {
    const std::uint32_t objects =
        listBytes < kMostListObjects ? static_cast<std::uint32_t>(listBytes) : kMostListObjects;
    const std::uint64_t textBytes = kTextBytesPerListByte * listBytes;
    return ListBudget{kMaxNesting, objects,
                      textBytes < kLargestPropertyListFile ? textBytes : kLargestPropertyListFile,
                      kMostDictionaryEntries, kKeyComparisonsPerListByte * listBytes};
}

}  // namespace cf::detail
