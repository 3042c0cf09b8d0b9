// The size of the tree that libplist would build from an XML property list, in objects, bytes of
// text and dictionary entries: counted on the text before parsing, and a list past the budget of
// every list refused at once, whatever its shape.
#include "cf/xml_list_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "bounded_read.h"
#include "cf/property_list.h"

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

TEST(XmlListWithin, CountsObjectsTextAndDictionaryEntries) {
    // Values two levels below the top, eight objects, eight bytes of text, two entries a
    // dictionary.
    constexpr cf::detail::ListBudget kSmall{2, 8, 8, 2};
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
        {"dictionaries of two entries", "<dict><key>a</key>" + dictionaryOf(2) + "</dict>", true},
        {"a dictionary of three entries", dictionaryOf(3), false},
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
    constexpr cf_test::ReadLimits kRead{std::chrono::seconds(30), 256u << 20};
    const std::uint32_t entries = cf::detail::kMostDictionaryEntries;
    const std::uint32_t objects = cf::detail::kMostListObjects;
    struct Case {
        const char* name;
        std::string value;
        PlistStatus status;
        cf_test::ReadLimits limits;
    };
    const Case cases[] = {
        {"a dictionary of 200000 entries", dictionaryOf(200000), PlistStatus::Malformed,
         kCheckOnly},
        {"a dictionary just past the limit", dictionaryOf(entries + 1), PlistStatus::Malformed,
         kCheckOnly},
        {"a dictionary at the limit", dictionaryOf(entries), PlistStatus::Ok, kRead},
        {"an array of twice the objects a list may build",
         "<array>" + repeated("<true/>", 2 * objects) + "</array>", PlistStatus::Malformed,
         kCheckOnly},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cf_test::boundedRead(bytesOf(xmlList(c.value)), c.status, std::nullopt, c.limits),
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
