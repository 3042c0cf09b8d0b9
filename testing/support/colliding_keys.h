// Dictionary keys that libplist's hash table cannot tell apart: for tests of the readers of
// property lists, whose dictionaries libplist builds by looking every key up among the keys before
// it, when it parses XML and when we write them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/binary_list_builder.h"

namespace testsupport {

/// Blocks in each colliding key: enough for 2^14 keys, the most entries of one dictionary.
inline constexpr std::size_t kCollidingKeyBlocks = 14;
inline constexpr std::size_t kMostCollidingKeys = std::size_t{1} << kCollidingKeyBlocks;

/// `count` keys (at most kMostCollidingKeys) that libplist's string hash (h × 33 + byte over
/// the key) gives one value: each is kCollidingKeyBlocks blocks, "aZ" or "b9", which add alike to
/// the hash (33 × 'a' + 'Z' = 33 × 'b' + '9'). Whatever the size of its table, every key falls in
/// the bucket of all the others, and each one looked up is compared with every key before it.
inline std::vector<std::string> collidingKeys(std::size_t count) {
    std::vector<std::string> keys;
    keys.reserve(count);
    for (std::size_t number = 0; number < count; ++number) {
        std::string key;
        for (std::size_t block = kCollidingKeyBlocks; block-- > 0;) {
            key += ((number >> block) & 1) == 0 ? "aZ" : "b9";
        }
        keys.push_back(std::move(key));
    }
    return keys;
}

/// An XML dictionary holding `keys`, each with the value true.
inline std::string xmlDictionaryOf(const std::vector<std::string>& keys) {
    std::string text = "<dict>";
    for (const std::string& key : keys) {
        text += "<key>" + key + "</key><true/>";
    }
    return text + "</dict>";
}

/// A binary list whose top dictionary holds `keys` (each shorter than 256 bytes), each with the
/// value true.
inline std::vector<std::uint8_t> binaryDictionaryOf(const std::vector<std::string>& keys) {
    constexpr std::uint8_t kTrue = 0x09;
    constexpr std::uint8_t kAsciiStringKind = 0x50;
    constexpr std::size_t kLengthBytes = 1;
    std::vector<std::uint64_t> references;
    std::vector<ListObject> objects{containerObject(kDictionaryMarker), scalarObject({kTrue})};
    for (const std::string& key : keys) {
        references.push_back(objects.size());
        objects.push_back(
            countedObject(kAsciiStringKind, key.size(), kLengthBytes, {key.begin(), key.end()}));
    }
    references.insert(references.end(), keys.size(), 1);
    objects.front().references = std::move(references);
    return binaryList(objects);
}

}  // namespace testsupport
