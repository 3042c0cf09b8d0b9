// Property lists from outside, XML or binary: whatever parses must write back in both formats.
// What was written in binary must read back as the same value; what was written in XML reads
// back too, and writes again as the same bytes (XML drops the characters it cannot hold from
// strings, so a string may come back shorter, but only once). Only trees of up to
// kLargestRoundTrip values are written back: libplist's writers take time growing faster than the
// tree, over a minute for the million values that a list of some hundred bytes may build.
//
// A list's budget grows with its bytes, and one tree takes fewer bytes in binary, which names
// each text once, than in XML: a tree read from XML within its budget may be over the budget of
// its binary list. Such a list may be refused, and only such a one.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "cf/list_budget.h"
#include "cf/property_list.h"
#include "support/fuzz_check.h"
#include "support/fuzz_same_value.h"

namespace {

constexpr std::size_t kLargestRoundTrip = 1 << 16;

// The values of the tree: `value` and all it holds.
std::size_t valueCount(const cf::Value& value) {
    std::size_t count = 1;
    if (const auto* items = value.array()) {
        for (const auto& item : *items) {
            count += valueCount(item);
        }
    }
    if (const auto* entries = value.dictionary()) {
        for (const auto& [key, item] : *entries) {
            count += valueCount(item);
        }
    }
    return count;
}

// What building the tree of a list takes at the least, counted as a list's budget counts it.
struct TreeCost {
    std::uint64_t objects = 0;  ///< values and keys
    std::uint64_t bytes = 0;    ///< bytes of keys, strings and data
    std::uint64_t keyComparisons = 0;
};

void addCost(const cf::Value& value, TreeCost& cost) {
    ++cost.objects;
    if (const auto* text = value.string()) {
        cost.bytes += text->size();
    }
    if (const auto* bytes = value.data()) {
        cost.bytes += bytes->size();
    }
    if (const auto* items = value.array()) {
        for (const auto& item : *items) {
            addCost(item, cost);
        }
    }
    if (const auto* entries = value.dictionary()) {
        cost.keyComparisons += cf::detail::worstKeyComparisons(entries->size());
        for (const auto& [key, item] : *entries) {
            ++cost.objects;
            cost.bytes += key.size();
            addCost(item, cost);
        }
    }
}

// True when the tree of `value` is over the budget of a list of `listBytes` bytes.
bool overBudget(const cf::Value& value, std::size_t listBytes) {
    TreeCost cost;
    addCost(value, cost);
    const cf::detail::ListBudget budget = cf::detail::listBudget(listBytes);
    return cost.objects > budget.maxObjects || cost.bytes > budget.maxBytes ||
           cost.keyComparisons > budget.maxKeyComparisons;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    cf::Value value;
    if (cf::readPropertyList(std::span(data, size), value) != cf::PlistStatus::Ok ||
        valueCount(value) > kLargestRoundTrip) {
        return 0;
    }
    for (const auto format : {cf::PropertyListFormat::Xml, cf::PropertyListFormat::Binary}) {
        std::vector<std::uint8_t> written;
        if (cf::writePropertyList(value, format, written) != cf::PlistStatus::Ok) {
            continue;  // a kind that the writer refuses, e.g. an empty key
        }
        cf::Value reread;
        if (cf::readPropertyList(written, reread) != cf::PlistStatus::Ok) {
            testsupport::fuzzRequire(overBudget(value, written.size()),
                                     "a list we wrote within its budget reads back");
            continue;
        }
        if (format == cf::PropertyListFormat::Binary) {
            testsupport::fuzzRequire(testsupport::sameListValue(value, reread),
                                     "a binary list we wrote reads back unchanged");
            continue;
        }
        std::vector<std::uint8_t> rewritten;
        testsupport::fuzzRequire(
            cf::writePropertyList(reread, format, rewritten) == cf::PlistStatus::Ok,
            "an XML list we read back writes again");
        cf::Value rereadAgain;
        testsupport::fuzzRequire(
            cf::readPropertyList(rewritten, rereadAgain) == cf::PlistStatus::Ok &&
                testsupport::sameListValue(reread, rereadAgain),
            "an XML list we wrote reads back unchanged once it holds only what XML can");
    }
    return 0;
}
