// The comparisons of keys that libplist takes to build a dictionary, counted from the keys alone.
#include "cf/key_comparisons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/colliding_keys.h"

namespace {

using cf::detail::DictionaryKeys;
using cf::detail::KeyText;

// The pairs of `count` things.
constexpr std::uint64_t pairs(std::uint64_t count) {
    return count * (count - 1) / 2;
}

// The keys libplist looks up one by one before it makes its table.
constexpr std::uint64_t kOneByOne = 251;

KeyText keyText(const std::string& text) {
    KeyText key;
    key.append(text);
    return key;
}

DictionaryKeys dictionaryOf(const std::vector<std::string>& keys) {
    DictionaryKeys dictionary;
    for (const std::string& key : keys) {
        dictionary.add(keyText(key));
    }
    return dictionary;
}

// `count` keys (at most 33 × 26) that fall in buckets of their own: libplist's hash adds the last
// byte to 33 times the hash before it, so "xAa" to "xAz", ... "xZa" to "xZz" take buckets in
// turn, as long as the last byte keeps within 33 values.
std::vector<std::string> spreadKeys(std::size_t count) {
    constexpr int kLastBytes = 33;
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < count; ++i) {
        keys.push_back(std::string("x") + static_cast<char>('A' + i / kLastBytes) +
                       static_cast<char>('0' + i % kLastBytes));
    }
    return keys;
}

TEST(DictionaryKeys, CountsThePairsThatLibplistCompares) {
    const std::string kLongKey(200, 'l');  // one comparison, and three for its 192 bytes
    std::vector<std::string> collidingWithSpread = testsupport::collidingKeys(300);
    const std::vector<std::string> spread = spreadKeys(300);
    collidingWithSpread.insert(collidingWithSpread.end(), spread.begin(), spread.end());
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        std::uint64_t comparisons;
    };
    const Case cases[] = {
        {"no key", {}, 0},
        {"one key", {"a"}, 0},
        {"250 keys, each compared with every key before it", spreadKeys(250), pairs(250)},
        {"251 keys, the table made with them", spreadKeys(251), pairs(kOneByOne)},
        {"300 keys each in a bucket of its own", spreadKeys(300), pairs(kOneByOne)},
        {"300 keys in one bucket", testsupport::collidingKeys(300), pairs(kOneByOne) + pairs(300)},
        {"300 keys in one bucket and 300 spread", collidingWithSpread,
         pairs(kOneByOne) + pairs(300)},
        {"two long keys", {kLongKey, kLongKey + "x"}, 4},
        {"a long key and a short one", {kLongKey, "s"}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dictionaryOf(c.keys).comparisons(), c.comparisons) << c.name;
    }
}

// Only the keys count, not their order: the keys looked up one by one are counted as the longest
// ones, and every two keys of a bucket as compared.
TEST(DictionaryKeys, CountIsTheSameInAnyOrder) {
    std::vector<std::string> keys = testsupport::collidingKeys(400);
    const std::vector<std::string> spread = spreadKeys(300);
    keys.insert(keys.end(), spread.begin(), spread.end());
    keys.push_back(std::string(1000, 'l'));
    const std::uint64_t inOrder = dictionaryOf(keys).comparisons();
    std::mt19937 random(7);
    for (int round = 0; round < 3; ++round) {
        std::shuffle(keys.begin(), keys.end(), random);
        EXPECT_EQ(dictionaryOf(keys).comparisons(), inOrder);
    }
}

// A key whose text libplist may read otherwise than the list spells it falls in every bucket.
TEST(DictionaryKeys, UnknownKeyIsComparedWithEveryOtherKey) {
    DictionaryKeys keys = dictionaryOf(spreadKeys(300));
    keys.addUnknown(1);
    EXPECT_EQ(keys.comparisons(), pairs(kOneByOne) + 300);
}

}  // namespace
