// Counts the tree of a value as the readers count the tree of a list.
#include "cf/list_tree.h"

#include <algorithm>
#include <limits>

#include "cf/key_comparisons.h"
#include "cf/saturating_count.h"

namespace cf::detail {

// Sizes add up, but depth and largestDictionary take the maximum, since the budget limits the
// deepest value and each single dictionary. An item holding only scalars has depth 1, so added one
// level down it makes this depth 2.
void ListTree::add(const ListTree& below, int levels) {
    depth = std::max(depth, below.depth + levels);
    objects = saturatingSum(objects, below.objects);
    bytes = saturatingSum(bytes, below.bytes);
    largestDictionary = std::max(largestDictionary, below.largestDictionary);
    keyComparisons = saturatingSum(keyComparisons, below.keyComparisons);
}

// Limits are inclusive. Saturated counts stay at the maximum instead of wrapping round to a small
// number that would pass.
bool ListTree::within(const ListBudget& budget) const {
    return depth <= budget.maxDepth && objects <= budget.maxObjects && bytes <= budget.maxBytes &&
           largestDictionary <= budget.maxDictionaryEntries &&
           keyComparisons <= budget.maxKeyComparisons;
}

// Recurses once per nesting level. A dictionary with key "a" holding an array of "xy" and a number
// gives 4 objects, 3 bytes, depth 2 and no comparisons.
ListTree listTreeOf(const Value& value) {
    ListTree tree;
    tree.objects = 1;
    if (const std::string* text = value.string()) {
        tree.bytes = text->size();
    } else if (const Value::Data* bytes = value.data()) {
        tree.bytes = bytes->size();
    } else if (const Value::Array* items = value.array()) {
        for (const Value& item : *items) {
            tree.add(listTreeOf(item), 1);
        }
    } else if (const Value::Dictionary* entries = value.dictionary()) {
        DictionaryKeys keys;
        for (const auto& [key, item] : *entries) {
            KeyText text;
            text.append(key);
            keys.add(text);
            tree.bytes = saturatingSum<std::uint64_t>(tree.bytes, key.size());
            tree.add(listTreeOf(item), 1);
        }
        // Clamped before the narrowing cast, which would turn 2^32 entries into 0.
        const std::size_t entryCount =
            std::min<std::size_t>(entries->size(), std::numeric_limits<std::uint32_t>::max());
        tree.largestDictionary =
            std::max(tree.largestDictionary, static_cast<std::uint32_t>(entryCount));
        // Counted after the loop because the comparisons depend on all the keys together.
        tree.keyComparisons = saturatingSum(tree.keyComparisons, keys.comparisons());
    }
    return tree;
}

}  // namespace cf::detail
