// The comparisons of keys that libplist makes building a dictionary, counted from the keys alone.
//
// libplist adds every entry of a dictionary that it parses from XML, and of every dictionary that
// we write, by looking its key up among the keys before it: one by one while the dictionary holds
// at most 250 entries, then in a table of 4096 buckets by a hash of the key's bytes (h × 33 + byte,
// from 5381), whose buckets it walks comparing keys. Keys that spread over the table cost a few
// comparisons each; keys that the hash cannot tell apart, which a list can choose, are each
// compared with every key before them. The count here is a property of the dictionary's keys, not
// of their order nor of how a list spells them, so one tree costs as much in every format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace cf::detail {

/// A key's text as libplist holds it (UTF-8, up to its first zero byte), taken a byte at a time:
/// its length and libplist's hash of it.
class KeyText {
  public:
    void append(char byte);
    void append(std::string_view bytes);

    std::uint32_t hash() const { return hash_; }
    std::uint64_t length() const { return length_; }

  private:
    static constexpr std::uint32_t kHashStart = 5381;
    std::uint32_t hash_ = kHashStart;
    std::uint64_t length_ = 0;
};

/// The keys of one dictionary, and the comparisons that libplist takes to add them: every two of
/// the 251 keys it looks up one by one, taken as the longest keys of the dictionary, and, once it
/// holds more than 250, every two keys in one bucket of the table. Comparing two keys reads the
/// bytes of the shorter one at most: it counts once, and once more for each 64 of those bytes.
class DictionaryKeys {
  public:
    void add(const KeyText& key);
    /// A key whose text libplist may read otherwise than the list spells it (a UTF-16 key holding
    /// half of a surrogate pair, or a key that is no string): it counts as falling in every
    /// bucket.
    void addUnknown(std::uint64_t length);

    std::size_t size() const { return keys_.size(); }
    /// The comparisons, saturating at the type's maximum.
    std::uint64_t comparisons() const;

  private:
    struct Key {
        std::uint32_t bucket;  ///< kEveryBucket for an unknown key
        std::uint32_t weight;  ///< what one comparison with it counts
    };
    static constexpr std::uint32_t kEveryBucket = ~std::uint32_t{0};

    std::vector<Key> keys_;
};

}  // namespace cf::detail
