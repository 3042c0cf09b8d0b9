// Counts the comparisons of a dictionary's keys in libplist from the keys' lengths and hashes.
#include "cf/key_comparisons.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <span>

#include "cf/saturating_count.h"

namespace cf::detail {
namespace {

constexpr std::uint32_t kHashMultiplier = 33;
constexpr std::uint32_t kTableBuckets = 4096;
// The keys that libplist adds before it makes the table: every key until the dictionary holds
// more than 500 keys and values. When it adds the 251st, it puts all of them in the table.
constexpr std::size_t kKeysLookedUpOneByOne = 251;
constexpr std::uint64_t kKeyBytesPerComparison = 64;

// The comparisons of every two of `heaviestFirst`, the weights of some keys sorted from the
// heaviest: each pair counts at the lighter key's weight.
std::uint64_t everyPair(std::span<const std::uint32_t> heaviestFirst) {
    std::uint64_t count = 0;
    for (std::size_t k = 1; k < heaviestFirst.size(); ++k) {
        count = saturatingSum(count, saturatingProduct<std::uint64_t>(k, heaviestFirst[k]));
    }
    return count;
}

}  // namespace

void KeyText::append(char byte) {
    // libplist adds the byte as a char, signed or not as the platform's char is.
    hash_ = hash_ * kHashMultiplier + static_cast<std::uint32_t>(static_cast<int>(byte));
    ++length_;
}

void KeyText::append(std::string_view bytes) {
    for (const char byte : bytes) {
        append(byte);
    }
}

void DictionaryKeys::add(const KeyText& key) {
    addUnknown(key.length());
    keys_.back().bucket = key.hash() % kTableBuckets;
}

void DictionaryKeys::addUnknown(std::uint64_t length) {
    const std::uint64_t weight = 1 + length / kKeyBytesPerComparison;
    keys_.push_back(Key{kEveryBucket, static_cast<std::uint32_t>(std::min<std::uint64_t>(
                                          weight, std::numeric_limits<std::uint32_t>::max()))});
}

std::uint64_t DictionaryKeys::comparisons() const {
    std::vector<std::uint32_t> weights;
    weights.reserve(keys_.size());
    for (const Key& key : keys_) {
        weights.push_back(key.weight);
    }
    const std::size_t oneByOne = std::min(weights.size(), kKeysLookedUpOneByOne);
    std::partial_sort(weights.begin(), weights.begin() + static_cast<std::ptrdiff_t>(oneByOne),
                      weights.end(), std::greater<>());
    std::uint64_t count = everyPair(std::span(weights).first(oneByOne));
    if (keys_.size() < kKeysLookedUpOneByOne) {
        return count;
    }
    std::vector<Key> byBucket = keys_;
    std::sort(byBucket.begin(), byBucket.end(), [](const Key& a, const Key& b) {
        return a.bucket != b.bucket ? a.bucket < b.bucket : a.weight > b.weight;
    });
    std::vector<std::uint32_t> bucket;
    for (std::size_t first = 0; first < byBucket.size();) {
        std::size_t end = first;
        bucket.clear();
        for (; end < byBucket.size() && byBucket[end].bucket == byBucket[first].bucket; ++end) {
            bucket.push_back(byBucket[end].weight);
        }
        if (byBucket[first].bucket != kEveryBucket) {
            count = saturatingSum(count, everyPair(bucket));
        } else {
            for (const std::uint32_t weight : bucket) {  // compared with every other key
                count = saturatingSum(count,
                                      saturatingProduct<std::uint64_t>(keys_.size() - 1, weight));
            }
        }
        first = end;
    }
    return count;
}

}  // namespace cf::detail
