// The size of the tree that libplist would build from a binary property list, in objects, in bytes
// of text and data and in comparisons of keys: counted before parsing, and a list whose shared
// objects would build too large a tree refused at once.
#include "cf/binary_list_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <numeric>
#include <string>

#include "bounded_read.h"
#include "cf/property_list.h"
#include "counting_budget.h"
#include "support/binary_list_builder.h"
#include "support/bounded_call.h"
#include "support/colliding_keys.h"

namespace {

using cf::PlistStatus;
using cf::Value;
using testsupport::containerObject;
using testsupport::dataObject;
using testsupport::kArrayMarker;
using testsupport::kDictionaryMarker;
using testsupport::kOneCharacterString;
using testsupport::nestedBinaryContainers;
using testsupport::nestedContainers;
using testsupport::scalarObject;
using testsupport::sharedDataList;

// The most objects the reader lets any list build.
constexpr std::uint32_t kMaxExpandedObjects = cf::detail::kMostListObjects;
// The most bytes of text and data it lets one build: 4 × 4 references to 1 MiB of data.
constexpr std::uint64_t kMaxExpandedBytes = cf::detail::kMostListTextBytes;
constexpr std::size_t kWidthAtTheByteLimit = 4;
constexpr std::uint32_t kDataAtTheByteLimit = 1u << 20;
// Nineteen levels of arrays each holding the next one twice build 2^19 - 1 objects.
constexpr std::size_t kLevelsBelowTheLimit = 19;
// A length written as a 16-byte integer, as libplist writes the integers past 63 bits.
constexpr std::size_t kWideLengthBytes = 16;

// A list of the arrays of nestedContainers(kLevelsBelowTheLimit, 2) under a top array that holds
// the first of them and `moreEmptyArrays` references to the last, empty one.
std::vector<std::uint8_t> listAroundTheLimit(std::size_t moreEmptyArrays) {
    std::vector<testsupport::ListObject> objects = nestedContainers(kLevelsBelowTheLimit, 2);
    testsupport::ListObject top = containerObject(kArrayMarker, {0});
    top.references.insert(top.references.end(), moreEmptyArrays, kLevelsBelowTheLimit - 1);
    objects.push_back(top);
    return testsupport::binaryList(objects, kLevelsBelowTheLimit);
}

TEST(BinaryListShape, CountsAnObjectAgainAtEveryReference) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int depth;
        std::uint32_t objects;
    };
    const Case cases[] = {
        {"one empty array", nestedBinaryContainers(1), 0, 1},
        {"arrays each holding the next once", nestedBinaryContainers(5), 4, 5},
        {"arrays each holding the next twice", nestedBinaryContainers(3, 2), 2, 7},
        // 1 + 3 × (1 + 3 × 1): a dictionary's keys are no objects of their own
        {"dictionaries each holding the next under three keys",
         nestedBinaryContainers(3, 3, false, kDictionaryMarker), 2, 13},
        {"a dictionary whose two values are one string",
         testsupport::binaryList({containerObject(kDictionaryMarker, {1, 2, 3, 3}),
                                  scalarObject({kOneCharacterString, 'a'}),
                                  scalarObject({kOneCharacterString, 'b'}),
                                  scalarObject({kOneCharacterString, 'v'})}),
         1, 3},
        // 1 + (3 - the key itself) + 1: libplist refuses a key that is no string
        {"a dictionary whose key is an array of two strings",
         testsupport::binaryList({containerObject(kDictionaryMarker, {1, 2}),
                                  containerObject(kArrayMarker, {2, 2}),
                                  scalarObject({kOneCharacterString, 'v'})}),
         2, 4},
        {"an array holding more than fifteen references to one array",
         testsupport::binaryList({containerObject(kArrayMarker, std::vector<std::uint64_t>(20, 1)),
                                  containerObject(kArrayMarker)}),
         1, 21},
        {"at the limit", listAroundTheLimit(0), kLevelsBelowTheLimit, kMaxExpandedObjects},
        {"just past the limit", listAroundTheLimit(1), kLevelsBelowTheLimit,
         kMaxExpandedObjects + 1},
        {"past what the count holds", nestedBinaryContainers(40, 2), 39,
         std::numeric_limits<std::uint32_t>::max()},
    };
    for (const Case& c : cases) {
        const auto shape = cf::detail::binaryListShape(c.bytes, cf_test::kCountingAnyTree);
        ASSERT_TRUE(shape) << c.name;
        EXPECT_EQ(shape->depth, c.depth) << c.name;
        EXPECT_EQ(shape->expandedObjects, c.objects) << c.name;
    }
}

TEST(BinaryListShape, WeighsTextAndDataAgainAtEveryReference) {
    constexpr std::uint8_t kTwoCharacterString = 0x52;
    constexpr std::uint8_t kTwoUnitString = 0x62;
    constexpr std::uint8_t kOneByteInteger = 0x10;
    constexpr std::uint64_t kMostBytes = std::numeric_limits<std::uint64_t>::max();
    // Seventy levels of arrays, each holding the next twice, the last one byte of data.
    std::vector<testsupport::ListObject> doubling = nestedContainers(70, 2);
    doubling.back().references = {70};
    doubling.push_back(dataObject(1));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::uint32_t objects;
        std::uint64_t bytesHeld;
    };
    const Case cases[] = {
        {"empty arrays", nestedBinaryContainers(3, 2), 7, 0},
        {"a string three times",
         testsupport::binaryList({containerObject(kArrayMarker, {1, 1, 1}),
                                  scalarObject({kTwoCharacterString, 'a', 'b'})}),
         4, 6},
        {"a UTF-16 string twice, at the bytes of its UTF-8",
         testsupport::binaryList({containerObject(kArrayMarker, {1, 1}),
                                  scalarObject({kTwoUnitString, 0x00, 0xE9, 0x20, 0xAC})}),
         3, 10},
        {"half of a surrogate pair, at three bytes",
         testsupport::binaryList({containerObject(kArrayMarker, {1}),
                                  scalarObject({kTwoUnitString, 0xD8, 0x00, 0x00, 0x41})}),
         2, 4},
        {"an integer, which holds no text",
         testsupport::binaryList(
             {containerObject(kArrayMarker, {1}), scalarObject({kOneByteInteger, 7})}),
         2, 0},
        {"a dictionary's keys and its value shared by both",
         testsupport::binaryList({containerObject(kDictionaryMarker, {1, 2, 3, 3}),
                                  scalarObject({kTwoCharacterString, 'k', '1'}),
                                  scalarObject({kTwoCharacterString, 'k', '2'}), dataObject(100)}),
         3, 204},
        {"4 KB of data under a thousand references to a thousand references",
         sharedDataList(1000, 4096), 1001001, 4096000000},
        // libplist reads a length of more than eight bytes by its last eight.
        {"1 KB of data whose length takes 16 bytes, as often",
         sharedDataList(1000, 1024, kWideLengthBytes), 1001001, 1024000000},
        {"at the byte limit", sharedDataList(kWidthAtTheByteLimit, kDataAtTheByteLimit), 21,
         kMaxExpandedBytes},
        {"past what the count holds", testsupport::binaryList(doubling),
         std::numeric_limits<std::uint32_t>::max(), kMostBytes},
    };
    for (const Case& c : cases) {
        const auto shape = cf::detail::binaryListShape(c.bytes, cf_test::kCountingAnyTree);
        ASSERT_TRUE(shape) << c.name;
        EXPECT_EQ(shape->expandedObjects, c.objects) << c.name;
        EXPECT_EQ(shape->expandedBytes, c.bytesHeld) << c.name;
    }
}

TEST(BinaryListShape, CountsKeyComparisonsAgainAtEveryReference) {
    constexpr std::uint8_t kTrue = 0x09;
    // A dictionary of four entries, keys "a" to "d", each with the value true.
    const std::vector<testsupport::ListObject> fourEntries = {
        containerObject(kDictionaryMarker, {1, 2, 3, 4, 5, 5, 5, 5}),
        scalarObject({kOneCharacterString, 'a'}),
        scalarObject({kOneCharacterString, 'b'}),
        scalarObject({kOneCharacterString, 'c'}),
        scalarObject({kOneCharacterString, 'd'}),
        scalarObject({kTrue})};
    std::vector<testsupport::ListObject> sharedThreeTimes = fourEntries;
    for (auto& object : sharedThreeTimes) {
        for (auto& reference : object.references) {
            ++reference;
        }
    }
    sharedThreeTimes.insert(sharedThreeTimes.begin(), containerObject(kArrayMarker, {1, 1, 1}));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::uint64_t comparisons;
    };
    const Case cases[] = {
        {"arrays, which hold no keys", nestedBinaryContainers(3, 2), 0},
        {"a dictionary of one entry", nestedBinaryContainers(2, 1, false, kDictionaryMarker), 0},
        {"a dictionary of four entries", testsupport::binaryList(fourEntries), 6},
        {"a dictionary of four entries three times", testsupport::binaryList(sharedThreeTimes), 18},
        // 3 + 3 × (3 + 3 × 0)
        {"dictionaries each holding the next under three keys",
         nestedBinaryContainers(3, 3, false, kDictionaryMarker), 12},
    };
    for (const Case& c : cases) {
        const auto shape = cf::detail::binaryListShape(c.bytes, cf_test::kCountingAnyTree);
        ASSERT_TRUE(shape) << c.name;
        EXPECT_EQ(shape->expandedKeyComparisons, c.comparisons) << c.name;
    }
}

// A top array holding `length` references to one string: the longest array the limit lets a list
// build, which libplist finds an item of by counting from the first.
std::vector<std::uint8_t> longArrayOfOneString(std::size_t length) {
    return testsupport::binaryList(
        {containerObject(kArrayMarker, std::vector<std::uint64_t>(length, 1)),
         scalarObject({kOneCharacterString, 'x'})});
}

// A top dictionary of `entries` entries, each the same key with the same value: its keys, all in
// one bucket of libplist's table, are compared with each other when the dictionary is written.
std::vector<std::uint8_t> dictionaryOfOneEntryRepeated(std::size_t entries) {
    constexpr std::uint8_t kTrue = 0x09;
    std::vector<std::uint64_t> references(entries, 1);
    references.insert(references.end(), entries, 2);
    return testsupport::binaryList({containerObject(kDictionaryMarker, references),
                                    scalarObject({kOneCharacterString, 'k'}),
                                    scalarObject({kTrue})});
}

// A top array holding `references` references to one ASCII string of `length` letters.
std::vector<std::uint8_t> sharedStringList(std::size_t references, std::uint32_t length) {
    constexpr std::uint8_t kAsciiStringKind = 0x50;
    constexpr std::size_t kLengthBytes = 4;
    return testsupport::binaryList(
        {containerObject(kArrayMarker, std::vector<std::uint64_t>(references, 1)),
         testsupport::countedObject(kAsciiStringKind, length, kLengthBytes,
                                    std::vector<std::uint8_t>(length, 'a'))});
}

// An XML list whose text declares an entity and refers to it many times.
std::vector<std::uint8_t> xmlListOfLaughs() {
    std::string text =
        "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY l0 \"lol\">"
        "<!ENTITY l1 \"&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;\">"
        "<!ENTITY l2 \"&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;\">]><plist version=\"1.0\"><array>";
    for (int i = 0; i < 1000; ++i) {
        text += "<string>&l2;</string>";
    }
    text += "</array></plist>";
    return {text.begin(), text.end()};
}

// A top dictionary of `entries` entries whose keys, "k0", "k1", ..., spread over libplist's table.
std::vector<std::uint8_t> dictionaryOfSpreadKeys(std::size_t entries) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < entries; ++i) {
        keys.push_back("k" + std::to_string(i));
    }
    return testsupport::binaryDictionaryOf(keys);
}

// libplist builds an object's contents again at every reference to it: a list of a few hundred
// bytes whose containers each refer to the next several times would take it minutes and all the
// memory there is, one of a few kilobytes whose containers refer to one data object a million
// times, gigabytes (an abort on running out of memory), and one of 66 KB referring to a string of
// 64 KiB a thousand times 134 MB. Such a list is refused before parsing, and so is one whose
// dictionaries would take libplist seconds to build when written again; lists at the limits,
// however few bytes they take, and lists sharing strings, as libplist writes them, still read, an
// array as long as the limit allows in a time that grows with its length, not with its square.
TEST(PropertyList, ListsBuildingTooLargeATreeAreRefusedAtOnce) {
    // Refusing takes a walk of the tree within the budget; reading at the limit builds a million
    // objects, or 16 MiB of data.
    constexpr cf_test::ReadLimits kRefusal{std::chrono::seconds(2), 16u << 20};
    constexpr cf_test::ReadLimits kRead{std::chrono::seconds(60), 1u << 30};
    constexpr std::uint32_t kSharedText = 1u << 16;
    Value sharedStrings = Value::emptyDictionary();
    Value entries = Value::emptyArray();
    for (int i = 0; i < 1000; ++i) {
        Value entry = Value::emptyDictionary();
        entry.set("MediaTypeName", "Glossy");
        entry.set("Copies", std::int32_t{1});
        entries.append(entry);
    }
    sharedStrings.set("Jobs", entries);
    std::vector<std::uint8_t> writtenWithSharedStrings;
    ASSERT_EQ(cf::writePropertyList(sharedStrings, cf::PropertyListFormat::Binary,
                                    writtenWithSharedStrings),
              PlistStatus::Ok);

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        PlistStatus status;
    };
    const Case cases[] = {
        {"arrays each holding the next eight times", nestedBinaryContainers(16, 8),
         PlistStatus::Malformed},
        {"arrays each holding the next twice", nestedBinaryContainers(64, 2),
         PlistStatus::Malformed},
        {"dictionaries each holding the next under eight keys",
         nestedBinaryContainers(16, 8, false, kDictionaryMarker), PlistStatus::Malformed},
        {"just past the most objects of any list", listAroundTheLimit(1), PlistStatus::Malformed},
        {"the most objects of any list, from a few hundred bytes", listAroundTheLimit(0),
         PlistStatus::Ok},
        {"one array at the limit", longArrayOfOneString(kMaxExpandedObjects - 1), PlistStatus::Ok},
        {"a dictionary of the most entries",
         dictionaryOfSpreadKeys(cf::detail::kMostDictionaryEntries), PlistStatus::Ok},
        {"a dictionary just past the entry limit",
         dictionaryOfSpreadKeys(cf::detail::kMostDictionaryEntries + 1), PlistStatus::Malformed},
        {"4 KB of data shared a million times", sharedDataList(1000, 4096), PlistStatus::Malformed},
        {"1 KB of data shared a million times", sharedDataList(1000, 1024), PlistStatus::Malformed},
        {"1 KB of data whose length takes 16 bytes shared a million times",
         sharedDataList(1000, 1024, kWideLengthBytes), PlistStatus::Malformed},
        {"just past the byte limit", sharedDataList(kWidthAtTheByteLimit, kDataAtTheByteLimit + 1),
         PlistStatus::Malformed},
        {"at the byte limit", sharedDataList(kWidthAtTheByteLimit, kDataAtTheByteLimit),
         PlistStatus::Ok},
        {"64 KiB of text referred to 1024 times", sharedStringList(1024, kSharedText),
         PlistStatus::Malformed},
        {"64 KiB of data referred to 1024 times", sharedDataList(32, kSharedText),
         PlistStatus::Malformed},
        {"a dictionary of the most entries, with colliding keys",
         testsupport::binaryDictionaryOf(
             testsupport::collidingKeys(cf::detail::kMostDictionaryEntries)),
         PlistStatus::Malformed},
        {"a dictionary of one key repeated", dictionaryOfOneEntryRepeated(1u << 13),
         PlistStatus::Malformed},
        {"shared strings as libplist writes them", writtenWithSharedStrings, PlistStatus::Ok},
        {"xml declaring an entity", xmlListOfLaughs(), PlistStatus::Malformed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cf_test::boundedRead(c.bytes, c.status, std::nullopt,
                                       c.status == PlistStatus::Ok ? kRead : kRefusal),
                  testsupport::BoundedOutcome::kTrue)
            << c.name;
    }

    Value read;
    ASSERT_EQ(cf::readPropertyList(writtenWithSharedStrings, read), PlistStatus::Ok);
    EXPECT_EQ(read, sharedStrings);
}

// A list whose top object is `top`, then a UTF-16 string of `units` units, each `unit`, that
// `names` more entries of the offset table name again (objects 2 to names + 1).
std::vector<std::uint8_t> listNamingOneStringOften(const testsupport::ListObject& top,
                                                   std::uint32_t units, std::uint16_t unit,
                                                   std::size_t names) {
    constexpr std::uint8_t kUnicodeKind = 0x60;
    constexpr std::size_t kCountBytes = 4;
    std::vector<std::uint8_t> text;
    for (std::uint32_t i = 0; i < units; ++i) {
        text.push_back(static_cast<std::uint8_t>(unit >> 8));
        text.push_back(static_cast<std::uint8_t>(unit));
    }
    return testsupport::binaryList(
        {top, testsupport::countedObject(kUnicodeKind, units, kCountBytes, text)}, 0, {1, names});
}

// An array holding `count` references, to the objects `first` to first + count - 1.
testsupport::ListObject arrayOfObjects(std::uint64_t first, std::size_t count) {
    std::vector<std::uint64_t> references(count);
    std::iota(references.begin(), references.end(), first);
    return containerObject(kArrayMarker, references);
}

// The check of a binary list looks only at the objects of its tree, each once, and gives up as
// soon as the tree is over the budget: an offset table naming one long string many times, in the
// tree or not, or holding many entries outside the tree, takes neither time nor memory.
TEST(PropertyList, BinaryListsAreCheckedInTheTimeAndMemoryOfTheirTree) {
    constexpr cf_test::ReadLimits kCheckOnly{std::chrono::seconds(2), 16u << 20};
    constexpr std::uint32_t kLongString = 1u << 16;
    constexpr std::size_t kManyNames = 1u << 15;
    constexpr std::size_t kLargeTable = 1u << 22;
    constexpr std::uint16_t kLetter = 'a';
    constexpr std::uint16_t kZeroUnit = 0;
    const testsupport::ListObject emptyArray = containerObject(kArrayMarker);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        PlistStatus status;
    };
    const Case cases[] = {
        {"a long string named often, outside the tree",
         listNamingOneStringOften(emptyArray, kLongString, kLetter, kManyNames), PlistStatus::Ok},
        // libplist reads only the objects of the tree.
        {"a long string holding U+0000, outside the tree",
         listNamingOneStringOften(emptyArray, kLongString, kZeroUnit, kManyNames), PlistStatus::Ok},
        {"a long string under each of its many names in the tree",
         listNamingOneStringOften(arrayOfObjects(2, kManyNames), kLongString, kLetter, kManyNames),
         PlistStatus::Malformed},
        {"an empty array and a table of millions of entries naming it",
         testsupport::binaryList({emptyArray}, 0, {0, kLargeTable}), PlistStatus::Ok},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cf_test::boundedRead(c.bytes, c.status, Value::emptyArray(), kCheckOnly),
                  testsupport::BoundedOutcome::kTrue)
            << c.name;
    }
}

}  // namespace
