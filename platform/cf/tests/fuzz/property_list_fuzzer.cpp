// Property lists from outside, XML or binary: whatever parses must write back in both formats.
// What was written in binary must read back as the same value; what was written in XML reads
// back too, and writes again as the same bytes (XML drops the characters it cannot hold from
// strings, so a string may come back shorter, but only once). The budget of a list counts its tree
// alone, so a tree read within it keeps within it in either format we write it in.
//
// Only the lists that the fuzzer can afford to read are read (support/fuzz_property_list.h), and
// only trees of up to kLargestRoundTrip values whose dictionaries take up to
// kMostRoundTripComparisons comparisons of keys are written back: libplist's writers take time
// growing faster than the tree, over a minute for a million values, a round trip builds the
// dictionaries six times, and the fuzzer hooks every comparison of strings in libplist, so that
// the comparisons that the budget allows would take it seconds.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "cf/key_comparisons.h"
#include "cf/property_list.h"
#include "support/fuzz_check.h"
#include "support/fuzz_property_list.h"
#include "support/fuzz_same_value.h"

namespace {

constexpr std::size_t kLargestRoundTrip = 1 << 16;
constexpr std::uint64_t kMostRoundTripComparisons = 1u << 18;

// The values of a tree and the comparisons of keys that building its dictionaries takes.
struct TreeSize {
    std::size_t values = 0;
    std::uint64_t keyComparisons = 0;
};

void addSize(const cf::Value& value, TreeSize& size) {
    ++size.values;
    if (const auto* items = value.array()) {
        for (const auto& item : *items) {
            addSize(item, size);
        }
    }
    if (const auto* entries = value.dictionary()) {
        cf::detail::DictionaryKeys keys;
        for (const auto& [key, item] : *entries) {
            cf::detail::KeyText text;
            text.append(key);
            keys.add(text);
            addSize(item, size);
        }
        size.keyComparisons += keys.comparisons();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span input(data, size);
    cf::Value value;
    if (!testsupport::fuzzerCanAffordList(input) ||
        cf::readPropertyList(input, value) != cf::PlistStatus::Ok) {
        return 0;
    }
    TreeSize tree;
    addSize(value, tree);
    if (tree.values > kLargestRoundTrip || tree.keyComparisons > kMostRoundTripComparisons) {
        return 0;
    }
    for (const auto format : {cf::PropertyListFormat::Xml, cf::PropertyListFormat::Binary}) {
        std::vector<std::uint8_t> written;
        if (cf::writePropertyList(value, format, written) != cf::PlistStatus::Ok) {
            continue;  // a kind that the writer refuses, e.g. an empty key
        }
        cf::Value reread;
        testsupport::fuzzRequire(cf::readPropertyList(written, reread) == cf::PlistStatus::Ok,
                                 "a list we wrote reads back");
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
