// The size of the tree that libplist would build from an XML property list, in objects, bytes of
// text, dictionary entries and comparisons of keys: counted on the text before parsing, and a list
// past the budget of every list refused at once, whatever its shape.
#include "cf/xml_list_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "bounded_read.h"
#include "cf/property_list.h"
#include "support/colliding_keys.h"

namespace {

using cf::PlistStatus;
using cf::Value;

// An XML list whose root element holds `value`.
std::string xmlList(const std::string& value) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + value +
           "</plist>\n";
}

// `count` copies of `part`.
std::string repeated(const std::string& part, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += part;
    }
    return text;
}

// A dictionary of `entries` distinct keys, each with the value true.
std::string dictionaryOf(std::size_t entries) {
    std::string text = "<dict>";
    for (std::size_t i = 0; i < entries; ++i) {
        text += "<key>k" + std::to_string(i) + "</key><true/>";
    }
    return text + "</dict>";
}

TEST(XmlListWithin, CountsObjectsTextDictionaryEntriesAndKeyComparisons) {
    // Values two levels below the top, eight objects, eight bytes of text, two entries a
    // dictionary, one comparison of keys.
    constexpr cf::detail::ListBudget kSmall{2, 8, 8, 2, 1};
    struct Case {
        const char* name;
        std::string value;
        bool within;
    };
    const Case cases[] = {
        {"eight objects", "<array>" + repeated("<true/>", 7) + "</array>", true},
        {"nine objects", "<array>" + repeated("<true/>", 8) + "</array>", false},
        {"eight with the keys",
         "<dict><key>a</key><true/><key>b</key><array>" + repeated("<true/>", 3) +
             "</array></dict>",
         true},
        {"nine with the keys",
         "<dict><key>a</key><true/><key>b</key><array>" + repeated("<true/>", 4) +
             "</array></dict>",
         false},
        {"eight bytes of text", "<array><string>abcd</string><key>efgh</key></array>", true},
        {"nine bytes of text", "<array><string>abcd</string><data>efghi</data></array>", false},
        {"a comment and character data inside a string count with it",
         "<string>a<!--b-->c<![CDATA[d]]></string>", false},
        {"a dictionary of two entries inside one of one",
         "<dict><key>a</key>" + dictionaryOf(2) + "</dict>", true},
        {"a dictionary of three entries", dictionaryOf(3), false},
        {"two dictionaries of two entries, whose keys take two comparisons",
         "<dict><key>a</key><true/><key>b</key>" + dictionaryOf(2) + "</dict>", false},
        {"keys outside a dictionary", "<array><key>a</key><key>b</key><key>c</key></array>", true},
        {"two levels below the top", "<array><array><array/></array></array>", true},
        {"three levels below the top", "<array><array><array><true/></array></array></array>",
         false},
        {"a comment left open", "<array><!-- </array>", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cf::detail::xmlListWithin(xmlList(c.value), kSmall), c.within) << c.name;
    }
}

std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// libplist looks every key of an XML dictionary up among those before it: a dictionary of 200000
// keys took it seconds, of 800000 half a minute; an array of millions of items took a gigabyte and
// more. Such lists are refused before parsing, as a binary list building as large a tree is.
TEST(PropertyList, XmlListsBuildingTooLargeATreeAreRefusedAtOnce) {
    constexpr cf_test::ReadLimits kCheckOnly{std::chrono::seconds(2), 16u << 20};
    const std::uint32_t entries = cf::detail::kMostDictionaryEntries;
    const std::uint32_t objects = cf::detail::kMostListObjects;
    struct Case {
        const char* name;
        std::string value;
    };
    const Case cases[] = {
        {"a dictionary of 200000 entries", dictionaryOf(200000)},
        {"a dictionary just past the entry limit", dictionaryOf(entries + 1)},
        {"an array of twice the objects a list may build",
         "<array>" + repeated("<true/>", 2 * objects) + "</array>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cf_test::boundedRead(bytesOf(xmlList(c.value)), PlistStatus::Malformed,
                                       std::nullopt, kCheckOnly),
                  testsupport::BoundedOutcome::kTrue)
            << c.name;
    }
    // The entry limit holds in a list so large that its comparisons of keys keep within budget.
    const cf::detail::ListBudget largest =
        cf::detail::listBudget(cf::detail::kLargestPropertyListFile);
    EXPECT_TRUE(cf::detail::xmlListWithin(xmlList(dictionaryOf(entries)), largest));
    EXPECT_FALSE(cf::detail::xmlListWithin(xmlList(dictionaryOf(entries + 1)), largest));
}

// The XML list of one dictionary of the first `count` colliding keys.
std::string collidingList(std::size_t count) {
    return xmlList(testsupport::xmlDictionaryOf(testsupport::collidingKeys(count)));
}

// The most colliding keys whose dictionary's comparisons keep within the budget of its list. The
// keys are all as long, so that each entry adds as many bytes to the list.
std::size_t mostCollidingKeysWithinBudget() {
    const std::size_t emptyBytes = collidingList(0).size();
    const std::size_t entryBytes = collidingList(1).size() - emptyBytes;
    std::size_t count = 1;
    while (cf::detail::worstKeyComparisons(count + 1) <=
           cf::detail::listBudget(emptyBytes + (count + 1) * entryBytes).maxKeyComparisons) {
        ++count;
    }
    return count;
}

// libplist builds an XML dictionary looking every key up in a hash table among the keys before
// it, and keys that its hash cannot tell apart make each look-up a walk over all of them: 31
// dictionaries of 16384 such keys (23 MB) took it 80 s, one 3 s. Whatever its hash makes of the
// keys, a list whose dictionaries could take more comparisons of keys than its budget allows is
// refused at once, and one within it reads in a time of the order of its size.
TEST(PropertyList, XmlDictionariesOfKeysThatCollideAreRefusedOrReadQuickly) {
    constexpr cf_test::ReadLimits kQuick{std::chrono::seconds(2), 64u << 20};
    const std::string colliding = testsupport::xmlDictionaryOf(
        testsupport::collidingKeys(cf::detail::kMostDictionaryEntries));
    const std::size_t withinBudget = mostCollidingKeysWithinBudget();
    struct Case {
        const char* name;
        std::string list;
        PlistStatus status;
    };
    const Case cases[] = {
        {"a dictionary of the most entries, all colliding", xmlList(colliding),
         PlistStatus::Malformed},
        {"two such dictionaries", xmlList("<array>" + colliding + colliding + "</array>"),
         PlistStatus::Malformed},
        {"as many colliding keys as the budget allows", collidingList(withinBudget),
         PlistStatus::Ok},
        {"one colliding key more", collidingList(withinBudget + 1), PlistStatus::Malformed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cf_test::boundedRead(bytesOf(c.list), c.status, std::nullopt, kQuick),
                  testsupport::BoundedOutcome::kTrue)
            << c.name;
    }
}

// libplist reads an integer past 64 bits as -1 or 1, and cuts other text short: such an integer
// is refused. Those that 64 bits hold read as they are written, those from 2^63 on in two's
// complement, as libplist keeps them.
TEST(PropertyList, XmlIntegersPast64BitsAreMalformed) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kLeast = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* text;
        std::optional<Value> read;  // nothing when refused
    };
    const Case cases[] = {
        {"99999999999999999999", std::nullopt},
        {"18446744073709551616", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"-99999999999999999999", std::nullopt},
        {"0x10000000000000000", std::nullopt},
        {"12abc", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"1<!-- two -->2", std::nullopt},
        {"9223372036854775807", Value(kMost)},
        {"-9223372036854775808", Value(kLeast)},
        {"18446744073709551615", Value(std::int64_t{-1})},
        {"\n  42\t", Value(std::int32_t{42})},
        {"+7", Value(std::int32_t{7})},
        {"-0x1F", Value(std::int32_t{-31})},
    };
    for (const Case& c : cases) {
        const std::string text = xmlList(std::string("<integer>") + c.text + "</integer>");
        Value read("kept");
        const PlistStatus status = cf::readPropertyList(bytesOf(text), read);
        EXPECT_EQ(status, c.read ? PlistStatus::Ok : PlistStatus::Malformed) << c.text;
        EXPECT_EQ(read, c.read.value_or(Value("kept"))) << c.text;
    }
    Value read("kept");
    EXPECT_EQ(cf::readPropertyList(bytesOf(xmlList("<integer/>")), read), PlistStatus::Malformed);
}

}  // namespace
