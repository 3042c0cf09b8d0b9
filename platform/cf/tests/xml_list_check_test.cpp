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
        {"eight with a dictionary's values, whose keys are no objects",
         "<dict><key>a</key><true/><key>b</key><array>" + repeated("<true/>", 5) +
             "</array></dict>",
         true},
        {"nine with a dictionary's values",
         "<dict><key>a</key><true/><key>b</key><array>" + repeated("<true/>", 6) +
             "</array></dict>",
         false},
        {"white space between the elements, which builds nothing",
         "<array>\n\t" + repeated("<true/>\n\t", 7) + "</array>", true},
        {"eight bytes of text", "<array><string>abcd</string><key>efgh</key></array>", true},
        {"nine bytes of text", "<array><string>abcd</string><key>efghi</key></array>", false},
        {"eight bytes of text spelt with references, a section and a comment",
         "<array><string>&lt;&#x62;<![CDATA[&c]]><!-- four more --></string>"
         "<key>&#233;fg</key></array>",
         true},
        {"nine bytes of text so spelt",
         "<array><string>&lt;&#x62;<![CDATA[&c]]><!-- -->d</string><key>&#233;fg</key></array>",
         false},
        {"eight bytes of data in base64 over lines", "<data>\n\tAAAAAAAA\n\tAAA=\n</data>", true},
        {"nine bytes of data", "<data>AAAAAAAAAAAA</data>", false},
        {"integers, whose text is no text of the tree",
         "<array><integer>123456789</integer></array>", true},
        {"a dictionary of two entries inside one of one",
         "<dict><key>a</key>" + dictionaryOf(2) + "</dict>", true},
        {"a dictionary of three entries", dictionaryOf(3), false},
        {"two dictionaries of two entries, whose keys take two comparisons",
         "<dict><key>a</key><true/><key>b</key>" + dictionaryOf(2) + "</dict>", false},
        {"a key that is the value of the key before it",
         "<dict><key>a</key><key>b</key><key>c</key><true/></dict>", true},
        {"keys outside a dictionary", "<array><key>a</key><key>b</key><key>c</key></array>", true},
        {"two levels below the top", "<array><array><array/></array></array>", true},
        {"three levels below the top", "<array><array><array><true/></array></array></array>",
         false},
        {"a comment left open", "<array><!-- </array>", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cf::detail::xmlListWithin(xmlList(c.value), kSmall), c.within) << c.name;
    }
    // libplist builds a dictionary left open before it fails: its keys count too.
    constexpr cf::detail::ListBudget kOneComparison{2, 100, 100, 2, 1};
    const std::string leftOpen = "<plist><array>" + dictionaryOf(2) + dictionaryOf(2);
    EXPECT_FALSE(
        cf::detail::xmlListWithin(leftOpen.substr(0, leftOpen.rfind("</dict>")), kOneComparison));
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
    // The entry limit holds for keys that spread over libplist's table, whose comparisons keep
    // within budget.
    EXPECT_TRUE(cf::detail::xmlListWithin(xmlList(dictionaryOf(entries)), cf::detail::kListBudget));
    EXPECT_FALSE(
        cf::detail::xmlListWithin(xmlList(dictionaryOf(entries + 1)), cf::detail::kListBudget));
}

// One dictionary of the first `count` colliding keys, each with the value true, in each form: an
// XML list as compact as it can be, one with each element on a line of its own, and a binary list.
struct CollidingLists {
    std::string compact;
    std::string padded;
    std::vector<std::uint8_t> binary;
};

CollidingLists collidingLists(std::size_t count) {
    const std::vector<std::string> keys = testsupport::collidingKeys(count);
    std::string padded = "<dict>\n";
    for (const std::string& key : keys) {
        padded += "\t<key>" + key + "</key>\n\t<true/>\n";
    }
    return {xmlList(testsupport::xmlDictionaryOf(keys)), xmlList(padded + "</dict>\n"),
            testsupport::binaryDictionaryOf(keys)};
}

// The most colliding keys whose dictionary's comparisons keep within the budget of every list:
// every two of the 251 keys that libplist looks up one by one, then every two of all of them, in
// the one bucket of its table.
std::size_t mostCollidingKeysWithinBudget() {
    constexpr std::uint64_t kOneByOne = 251;
    const auto pairs = [](std::uint64_t count) { return count * (count - 1) / 2; };
    std::size_t count = kOneByOne;
    while (pairs(kOneByOne) + pairs(count + 1) <= cf::detail::kMostKeyComparisons) {
        ++count;
    }
    return count;
}

// libplist builds an XML dictionary looking every key up in a hash table among the keys before
// it, and keys that its hash cannot tell apart make each look-up a walk over all of them: 31
// dictionaries of 16384 such keys (23 MB) took it 80 s, one 3 s. A list whose dictionaries would
// take more comparisons of keys than the budget of every list allows is refused at once, and one
// within it takes libplist a fraction of a second (a second under the sanitizers); which of the
// two a list is depends on its tree alone, not on its white space nor on its format.
TEST(PropertyList, XmlDictionariesOfKeysThatCollideAreRefusedOrReadQuickly) {
    constexpr cf_test::ReadLimits kRefusal{std::chrono::seconds(2), 64u << 20};
    constexpr cf_test::ReadLimits kRead{std::chrono::seconds(10), 256u << 20};
    const std::string colliding = testsupport::xmlDictionaryOf(
        testsupport::collidingKeys(cf::detail::kMostDictionaryEntries));
    const std::size_t withinBudget = mostCollidingKeysWithinBudget();
    const CollidingLists atTheLimit = collidingLists(withinBudget);
    const CollidingLists pastTheLimit = collidingLists(withinBudget + 1);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> list;
        PlistStatus status;
    };
    const Case cases[] = {
        {"a dictionary of the most entries, all colliding", bytesOf(xmlList(colliding)),
         PlistStatus::Malformed},
        {"two such dictionaries", bytesOf(xmlList("<array>" + colliding + colliding + "</array>")),
         PlistStatus::Malformed},
        {"as many colliding keys as the budget allows", bytesOf(atTheLimit.compact),
         PlistStatus::Ok},
        {"as many, in binary", atTheLimit.binary, PlistStatus::Ok},
        {"one colliding key more", bytesOf(pastTheLimit.compact), PlistStatus::Malformed},
        {"one more, on lines of their own", bytesOf(pastTheLimit.padded), PlistStatus::Malformed},
        {"one more, in binary", pastTheLimit.binary, PlistStatus::Malformed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cf_test::boundedRead(c.list, c.status, std::nullopt,
                                       c.status == PlistStatus::Ok ? kRead : kRefusal),
                  testsupport::BoundedOutcome::kTrue)
            << c.name;
    }
    // As many on lines of their own are within the budget too; reading them would take as long
    // again as reading the compact list.
    EXPECT_TRUE(cf::detail::xmlListWithin(atTheLimit.padded, cf::detail::kListBudget));
}

// Seconds from 2001-01-01 to `day` at `time` UTC.
double secondsSince2001(std::chrono::sys_days day, std::chrono::seconds time) {
    using namespace std::chrono;
    return static_cast<double>((day + time - sys_days(2001y / January / 1)).count());
}

// libplist reads a date element holding no date as some date, with status 0: an empty one as
// 1 January 2001 or 1970, 1000 × "x" and one whose white space takes it to 32 bytes as 1970, a
// 13th month or a 30 February as the fields it could read or the day they overflow to. A date
// that is no date of the form every writer writes, "2024-02-29T12:30:15Z", is refused, as another
// reader refuses it; one of that form reads as written, between white space that libplist reads.
TEST(PropertyList, XmlDatesThatAreNoDatesAreMalformed) {
    using namespace std::chrono;
    const std::string twelveSpaces(12, ' ');
    struct Case {
        std::string element;
        std::optional<double> read;  // nothing when refused
    };
    const Case cases[] = {
        {"<date>2024-02-29T12:30:15Z</date>",
         secondsSince2001(2024y / February / 29, 12h + 30min + 15s)},
        {"<date>\n\t2000-02-29T00:00:00Z </date>", secondsSince2001(2000y / February / 29, 0s)},
        {"<date>1970-01-01T23:59:59Z" + twelveSpaces.substr(1) + "</date>",
         secondsSince2001(1970y / January / 1, 23h + 59min + 59s)},
        {"<date>" + std::string(1000, 'x') + "</date>", std::nullopt},
        {"<date>2024-13-01T00:00:00Z</date>", std::nullopt},
        {"<date></date>", std::nullopt},
        {"<date/>", std::nullopt},
        {"<date> </date>", std::nullopt},
        {"<date>2023-02-29T00:00:00Z</date>", std::nullopt},
        {"<date>2024-04-31T00:00:00Z</date>", std::nullopt},
        {"<date>2024-00-10T00:00:00Z</date>", std::nullopt},
        {"<date>2024-01-00T00:00:00Z</date>", std::nullopt},
        {"<date>2024-01-01T24:00:00Z</date>", std::nullopt},
        {"<date>2024-01-01T00:60:00Z</date>", std::nullopt},
        {"<date>2024-01-01T00:00:60Z</date>", std::nullopt},
        {"<date>2024-01-01</date>", std::nullopt},
        {"<date>2024-01-01T00:00:00</date>", std::nullopt},
        {"<date>2024-1-01T00:00:00Z</date>", std::nullopt},
        {"<date>2024-01-01T00:00:00Z and more</date>", std::nullopt},
        {"<date>2024-01-01T00:00:00<!-- -->Z</date>", std::nullopt},
        {"<date>2024-01-01T00:00:00Z" + twelveSpaces + "</date>", std::nullopt},
    };
    for (const Case& c : cases) {
        Value read("kept");
        const PlistStatus status = cf::readPropertyList(bytesOf(xmlList(c.element)), read);
        EXPECT_EQ(status, c.read ? PlistStatus::Ok : PlistStatus::Malformed) << c.element;
        EXPECT_EQ(read, c.read ? Value(Value::Date{*c.read}) : Value("kept")) << c.element;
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
