// Property-list reading and writing, checked against Python's plistlib as an independent oracle.
#include "cf/property_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>

#include "cf/binary_list_check.h"
#include "cf/list_budget.h"
#include "counting_budget.h"
#include "support/binary_list_builder.h"
#include "support/colliding_keys.h"
#include "support/comma_numeric_locale.h"
#include "support/missing_environment.h"
#include "support/python_oracle.h"
#include "support/temporary_folder.h"
#include "support/unprivileged_child.h"

namespace {

using cf::PlistStatus;
using cf::PropertyListFormat;
using cf::Value;
using testsupport::nestedBinaryContainers;
using testsupport::TemporaryFolder;

const std::string kOracle = std::string(CF_TEST_DATA_DIR) + "/plist_oracle.py";

// The dictionary that plist_oracle.py holds as its reference.
Value referenceDictionary() {
    using namespace std::chrono;
    const auto date = sys_days(2024y / February / 29) + 12h + 30min + 15s;
    const auto epoch2001 = sys_days(2001y / January / 1);
    std::vector<std::uint8_t> allBytes(256);
    for (int i = 0; i < 256; ++i) {
        allBytes[i] = static_cast<std::uint8_t>(i);
    }
    Value dictionary = Value::emptyDictionary();
    dictionary.set("boolean", true);
    dictionary.set("false", false);
    dictionary.set("int32", std::int32_t{-42});
    dictionary.set("int64", std::int64_t{1} << 40);
    dictionary.set("real", 0.1);
    dictionary.set("string", "h\u00e9llo <&> \u65e5\u672c");
    dictionary.set("data", Value(allBytes));
    dictionary.set(
        "date", Value::Date{static_cast<double>(duration_cast<seconds>(date - epoch2001).count())});
    dictionary.set("array", Value(Value::Array{std::int32_t{1}, "two", Value(Value::Array{3.5}),
                                               Value::emptyDictionary()}));
    Value deeper = Value::emptyDictionary();
    deeper.set("deeper", Value(Value::Data{}));
    Value nested = Value::emptyDictionary();
    nested.set("nested", deeper);
    dictionary.set("dictionary", nested);
    dictionary.set("empty string", "");
    return dictionary;
}

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class PropertyListFormats : public ::testing::TestWithParam<PropertyListFormat> {};

TEST_P(PropertyListFormats, EveryValueKindRoundTripsAndPlistlibAgrees) {
    TemporaryFolder folder;
    const auto path = folder / "all.plist";
    const Value written = referenceDictionary();
    ASSERT_EQ(cf::writePropertyListFile(path, written, GetParam()), PlistStatus::Ok);

    Value read;
    PropertyListFormat found{};
    ASSERT_EQ(cf::readPropertyListFile(path, read, &found), PlistStatus::Ok);
    EXPECT_EQ(found, GetParam());
    EXPECT_EQ(read, written);
    EXPECT_TRUE(read.find("int32")->isInt32());
    EXPECT_FALSE(read.find("int64")->isInt32());

    EXPECT_EQ(testsupport::runPython(kOracle, {"check", path.string()}), 0);
}

TEST_P(PropertyListFormats, FilesWrittenByPlistlibReadBack) {
    TemporaryFolder folder;
    const auto path = folder / "oracle.plist";
    const bool binary = GetParam() == PropertyListFormat::Binary;
    ASSERT_EQ(testsupport::runPython(kOracle, {"write", binary ? "bin" : "xml", path.string()}), 0);

    Value read;
    ASSERT_EQ(cf::readPropertyListFile(path, read), PlistStatus::Ok);
    EXPECT_EQ(read, referenceDictionary());
}

// One dictionary of short entries was read or refused by the bytes of its list: refused written
// compactly and read padded with white space, from 700 entries on, and the padded list of 2000
// refused in binary, and again in XML once this writer had saved it. A list is read or refused by
// its tree alone, and a list that this writer saves reads back.
TEST(PropertyList, ListsWrittenByPlistlibReadAlikeCompactPaddedOrBinaryAndWriteBack) {
    TemporaryFolder folder;
    for (const int entries : {700, 1000, 2000}) {
        ASSERT_EQ(testsupport::runPython(
                      kOracle, {"entries", std::to_string(entries), folder.path().string()}),
                  0);
        Value expected = Value::emptyDictionary();
        for (int i = 0; i < entries; ++i) {
            std::string key = "k";  // appended: GCC's optimiser mistakes "k" + text for an overflow
            key += std::to_string(i);
            expected.set(key, i % 2 == 0);
        }
        for (const char* name : {"compact.xml", "padded.xml", "binary.plist"}) {
            const std::string what = std::to_string(entries) + " entries, " + name;
            Value read;
            ASSERT_EQ(cf::readPropertyListFile(folder / name, read), PlistStatus::Ok) << what;
            EXPECT_EQ(read, expected) << what;
            for (const auto format : {PropertyListFormat::Xml, PropertyListFormat::Binary}) {
                const auto saved = folder / "saved.plist";
                ASSERT_EQ(cf::writePropertyListFile(saved, read, format), PlistStatus::Ok) << what;
                Value again;
                EXPECT_EQ(cf::readPropertyListFile(saved, again), PlistStatus::Ok) << what;
                EXPECT_EQ(again, expected) << what;
            }
        }
    }
}

// 31 dictionaries of 16384 keys that spread over libplist's hash table, a million objects: a list
// of a shape this product never writes, but a sound one, as compact as XML can be.
TEST(PropertyList, ThirtyOneDictionariesOf16384SpreadKeysRead) {
    constexpr std::size_t kDictionaries = 31;
    const std::size_t keysEach = cf::detail::kMostDictionaryEntries;
    std::vector<std::vector<std::string>> dictionaries(kDictionaries);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><array>";
    for (std::size_t d = 0; d < kDictionaries; ++d) {
        for (std::size_t i = 0; i < keysEach; ++i) {
            dictionaries[d].push_back(std::to_string(d) + "." + std::to_string(i));
        }
        xml += testsupport::xmlDictionaryOf(dictionaries[d]);
    }
    xml += "</array></plist>";
    Value fromXml;
    ASSERT_EQ(cf::readPropertyList(std::vector<std::uint8_t>(xml.begin(), xml.end()), fromXml),
              PlistStatus::Ok);
    ASSERT_TRUE(fromXml.isArray());
    ASSERT_EQ(fromXml.array()->size(), kDictionaries);
    for (std::size_t d = 0; d < kDictionaries; ++d) {
        const Value& dictionary = (*fromXml.array())[d];
        ASSERT_TRUE(dictionary.isDictionary());
        EXPECT_EQ(dictionary.dictionary()->size(), keysEach);
        for (const std::string& key : {dictionaries[d].front(), dictionaries[d].back()}) {
            const Value* value = dictionary.find(key);
            ASSERT_NE(value, nullptr) << key;
            EXPECT_EQ(*value, Value(true)) << key;
        }
    }
}

// A host or toolkit sets the user's locale; its decimal mark must reach neither the file nor the
// values read from one.
TEST_P(PropertyListFormats, RealsKeepTheirPointUnderACommaLocale) {
    const testsupport::CommaNumericLocale comma;
    if (!comma.active()) {
        SKIP_OR_FAIL_IN_CI() << "localedef could not compile de_DE.UTF-8";
    }
    TemporaryFolder folder;
    const auto path = folder / "comma.plist";
    ASSERT_EQ(cf::writePropertyListFile(path, referenceDictionary(), GetParam()), PlistStatus::Ok);
    EXPECT_EQ(testsupport::runPython(kOracle, {"check", path.string()}), 0);

    const auto oracle = folder / "oracle.plist";
    const bool binary = GetParam() == PropertyListFormat::Binary;
    ASSERT_EQ(testsupport::runPython(kOracle, {"write", binary ? "bin" : "xml", oracle.string()}),
              0);
    Value read;
    ASSERT_EQ(cf::readPropertyListFile(oracle, read), PlistStatus::Ok);
    EXPECT_EQ(read, referenceDictionary());
}

TEST_P(PropertyListFormats, TruncatedInputIsMalformed) {
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(cf::writePropertyList(referenceDictionary(), GetParam(), bytes), PlistStatus::Ok);
    for (std::size_t keep : {bytes.size() / 4, bytes.size() / 2, bytes.size() - 3}) {
        Value untouched("before");
        const std::span<const std::uint8_t> prefix(bytes.data(), keep);
        EXPECT_EQ(cf::readPropertyList(prefix, untouched), PlistStatus::Malformed) << keep;
        EXPECT_EQ(untouched, Value("before"));
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, PropertyListFormats,
                         ::testing::Values(PropertyListFormat::Xml, PropertyListFormat::Binary),
                         [](const auto& info) {
                             return info.param == PropertyListFormat::Xml ? "Xml" : "Binary";
                         });

TEST(PropertyList, EmptyAndGarbageInputsAreErrors) {
    Value out("kept");
    EXPECT_EQ(cf::readPropertyList({}, out), PlistStatus::EmptyInput);
    const std::string garbage = "this is not a property list \x01\x02";
    EXPECT_EQ(cf::readPropertyList(
                  {reinterpret_cast<const std::uint8_t*>(garbage.data()), garbage.size()}, out),
              PlistStatus::Malformed);
    const std::string badMagic = "bplist00\xff\xff\xff\xff";
    EXPECT_EQ(cf::readPropertyList(
                  {reinterpret_cast<const std::uint8_t*>(badMagic.data()), badMagic.size()}, out),
              PlistStatus::Malformed);
    EXPECT_EQ(out, Value("kept"));

    TemporaryFolder folder;
    std::ofstream(folder / "empty.plist").close();
    EXPECT_EQ(cf::readPropertyListFile(folder / "empty.plist", out), PlistStatus::EmptyInput);
    EXPECT_EQ(cf::readPropertyListFile(folder / "absent.plist", out), PlistStatus::FileError);
}

// A binary property list of one dictionary entry, with the key and value objects given as their
// marker byte and content.
std::vector<std::uint8_t> binaryListOfOneEntry(const std::vector<std::uint8_t>& key,
                                               const std::vector<std::uint8_t>& value) {
    return testsupport::binaryList(
        {testsupport::containerObject(testsupport::kDictionaryMarker, {1, 2}),
         testsupport::scalarObject(key), testsupport::scalarObject(value)});
}

TEST(PropertyList, UnicodeStringsHoldingAZeroUnitAreMalformed) {
    const std::vector<std::uint8_t> asciiKey{0x51, 'k'};
    const std::vector<std::uint8_t> unicodeWithZero{0x63, 0x00, 0xE9, 0x00, 0x00, 0x00, 'b'};
    const std::vector<std::uint8_t> longUnicodeWithZero{0x6F, 0x10, 0x02, 0x00, 'a', 0x00, 0x00};
    // The count as a 16-byte integer, which libplist reads by its last eight bytes.
    constexpr std::uint8_t kUnicodeKind = 0x60;
    constexpr std::size_t kWideCountBytes = 16;
    const std::vector<std::uint8_t> wideCountWithZero =
        testsupport::countedObject(kUnicodeKind, 2, kWideCountBytes, {0x00, 'a', 0x00, 0x00})
            .scalar;
    const std::vector<std::uint8_t> wideCountWithoutZero =
        testsupport::countedObject(kUnicodeKind, 2, kWideCountBytes, {0x00, 'a', 0x00, 'b'}).scalar;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> key, value;
        PlistStatus status;
        Value expected;  // under "k" when read
    };
    const Case cases[] = {
        {"value", asciiKey, unicodeWithZero, PlistStatus::Malformed, {}},
        {"key", unicodeWithZero, {0x08}, PlistStatus::Malformed, {}},
        {"long count", asciiKey, longUnicodeWithZero, PlistStatus::Malformed, {}},
        {"16-byte count", asciiKey, wideCountWithZero, PlistStatus::Malformed, {}},
        {"16-byte count, no zero", asciiKey, wideCountWithoutZero, PlistStatus::Ok, Value("ab")},
        {"no zero", asciiKey, {0x62, 0x00, 0xE9, 0x00, 'b'}, PlistStatus::Ok, Value("\u00e9b")},
        // libplist cuts an ASCII string at its zero byte on its own.
        {"ascii", asciiKey, {0x53, 'a', 0x00, 'b'}, PlistStatus::Ok, Value("a")},
    };
    for (const Case& c : cases) {
        Value read("kept");
        EXPECT_EQ(cf::readPropertyList(binaryListOfOneEntry(c.key, c.value), read), c.status)
            << c.name;
        if (c.status == PlistStatus::Ok) {
            ASSERT_NE(read.find("k"), nullptr) << c.name;
            EXPECT_EQ(*read.find("k"), c.expected) << c.name;
        } else {
            EXPECT_EQ(read, Value("kept")) << c.name;
        }
    }
}

// An XML property list of `levels` containers, the innermost holding `inner`.
std::vector<std::uint8_t> nestedXml(std::size_t levels, const std::string& open,
                                    const std::string& close, const std::string& inner = "") {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Test//DTD PLIST 1.0//EN\" \"x.dtd\">\n"
        "<plist version=\"1.0\"><!-- <array> -->";
    for (std::size_t i = 0; i < levels; ++i) {
        text += open;
    }
    text += inner;
    for (std::size_t i = 0; i < levels; ++i) {
        text += close;
    }
    text += "</plist>\n";
    return {text.begin(), text.end()};
}

// libplist parses and frees nested containers recursively: a list deep enough to exhaust the
// stack must be refused before it is parsed. The deepest accepted list has 257 levels.
TEST(PropertyList, ListsNestedDeeperThanTheLimitAreMalformed) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        PlistStatus status;
    };
    auto referringToNothing = nestedBinaryContainers(2);
    referringToNothing[12] = 0x7F;  // the last byte of the first array's only reference
    const std::string array = "<array>";
    const std::string dict = "<dict><key>k</key>";
    const Case cases[] = {
        {"binary at the limit", nestedBinaryContainers(257), PlistStatus::Ok},
        {"binary past the limit", nestedBinaryContainers(258), PlistStatus::Malformed},
        {"binary 100000 deep", nestedBinaryContainers(100000), PlistStatus::Malformed},
        {"binary holding itself", nestedBinaryContainers(3, 1, true), PlistStatus::Malformed},
        {"binary referring to nothing", referringToNothing, PlistStatus::Malformed},
        {"xml arrays at the limit", nestedXml(257, array, "</array>"), PlistStatus::Ok},
        {"xml arrays past the limit", nestedXml(258, array, "</array>"), PlistStatus::Malformed},
        {"xml arrays 200000 deep", nestedXml(200000, array, "</array>"), PlistStatus::Malformed},
        // 256 dictionaries and the value in the innermost one make 257 levels.
        {"xml dictionaries at the limit", nestedXml(256, dict, "</dict>", "<true/>"),
         PlistStatus::Ok},
        {"xml dictionaries past the limit", nestedXml(257, dict, "</dict>", "<true/>"),
         PlistStatus::Malformed},
        {"xml dictionaries 200000 deep", nestedXml(200000, dict, "</dict>", "<true/>"),
         PlistStatus::Malformed},
    };
    for (const Case& c : cases) {
        Value read("kept");
        EXPECT_EQ(cf::readPropertyList(c.bytes, read), c.status) << c.name;
        if (c.status != PlistStatus::Ok) {
            EXPECT_EQ(read, Value("kept")) << c.name;
        }
    }
}

// A list whose containers share their contents has far more paths than objects; each object is
// walked once, so the check ends at once.
TEST(PropertyList, NestingCheckWalksSharedContentsOnce) {
    EXPECT_TRUE(
        cf::detail::binaryListShape(nestedBinaryContainers(257, 2), cf_test::kCountingAnyTree));
    EXPECT_FALSE(
        cf::detail::binaryListShape(nestedBinaryContainers(258, 2), cf_test::kCountingAnyTree));
}

TEST(PropertyList, ZeroBytesInsideXmlAreMalformed) {
    using namespace std::string_literals;
    const std::string head = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    const std::string tail = "</dict></plist>";
    struct Case {
        const char* name;
        std::string entry;
        PlistStatus status;
    };
    const Case cases[] = {
        {"in a string", "<key>k</key><string>a\0b</string>"s, PlistStatus::Malformed},
        {"in a key", "<key>k\0j</key><string>ab</string>"s, PlistStatus::Malformed},
        {"none", "<key>k</key><string>ab</string>"s, PlistStatus::Ok},
    };
    for (const Case& c : cases) {
        for (const std::string& end : {""s, "\n\0"s}) {  // zero bytes after the text are padding
            const std::string text = head + c.entry + tail + end;
            Value read("kept");
            EXPECT_EQ(cf::readPropertyList(
                          {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, read),
                      c.status)
                << c.name;
        }
    }
}

// Strings and keys that are not UTF-8 would not come back as they went in (libplist drops or
// recodes the bytes), so the reader refuses them and the writer refuses such keys; such a string
// is written as its list text (list_text_test.cpp).
TEST(PropertyList, TextThatIsNotUtf8IsRefusedWhenReadAndInKeys) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string text;
    };
    const Case bad[] = {
        {"cut sequence", "tw\xEF"s},
        {"Latin-1 byte",
         "Cop\xE9"
         "es"s},
        {"lone continuation", "a\x80"s},
        {"overlong slash", "\xC0\xAF"s},
        {"surrogate", "\xED\xA0\x80"s},
        {"past U+10FFFF", "\xF4\x90\x80\x80"s},
    };
    for (const Case& c : bad) {
        // A binary list holding the bytes as a one-byte-per-character string, as a key and a value.
        const std::string& t = c.text;
        ASSERT_LT(t.size(), 15u);
        const std::uint8_t marker = static_cast<std::uint8_t>(0x50 | t.size());
        std::vector<std::uint8_t> list = {'b', 'p', 'l', 'i', 's', 't', '0', '0', 0xD1, 1, 2};
        for (int copy = 0; copy < 2; ++copy) {
            list.push_back(marker);
            list.insert(list.end(), t.begin(), t.end());
        }
        const std::uint8_t keyAt = 11;
        const auto valueAt = static_cast<std::uint8_t>(keyAt + 1 + t.size());
        const auto tableAt = static_cast<std::uint8_t>(list.size());
        list.insert(list.end(), {8, keyAt, valueAt});
        list.insert(list.end(), {0, 0, 0, 0, 0, 0, 1, 1});
        list.insert(list.end(), {0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0});
        list.insert(list.end(), {0, 0, 0, 0, 0, 0, 0, tableAt});
        Value read("kept");
        EXPECT_EQ(cf::readPropertyList(list, read), PlistStatus::Malformed) << c.name;
        EXPECT_EQ(read, Value("kept")) << c.name;

        std::vector<std::uint8_t> written;
        for (const auto format : {PropertyListFormat::Xml, PropertyListFormat::Binary}) {
            Value keyed = Value::emptyDictionary();
            keyed.set(t, 1);
            EXPECT_EQ(cf::writePropertyList(keyed, format, written), PlistStatus::NotRepresentable)
                << c.name;
        }
    }
    // libplist hands keys over as C strings, so a zero byte cannot be written either.
    Value zeroKeyed = Value::emptyDictionary();
    zeroKeyed.set("a\0b"s, 1);
    std::vector<std::uint8_t> refused;
    EXPECT_EQ(cf::writePropertyList(zeroKeyed, PropertyListFormat::Binary, refused),
              PlistStatus::NotRepresentable);
    const std::string good = "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x96\xA8";
    std::vector<std::uint8_t> written;
    Value read;
    ASSERT_EQ(cf::writePropertyList(Value(good), PropertyListFormat::Binary, written),
              PlistStatus::Ok);
    ASSERT_EQ(cf::readPropertyList(written, read), PlistStatus::Ok);
    EXPECT_EQ(read, Value(good));
}

// XML cannot hold most control characters, U+FFFE or U+FFFF, even as references: libplist wrote
// them as they were, and every other reader refused the file. Strings hold them in XML as their
// list text (a name from an old settings file keeps its text, with a visible mark for each), keys
// holding one are refused, a carriage return survives as a reference; the binary format keeps
// every string as it is.
TEST(PropertyList, XmlListsHoldOnlyCharactersXmlCan) {
    using namespace std::string_literals;
    Value written = Value::emptyDictionary();
    written.set("bell", "Bell\x07Paper");
    written.set("controls", "\x01\x08\x0B\x0C\x0E\x1F\x7Fx"s);
    written.set("kept", "tab\tline\nreturn\r\nlone\rend \xEF\xBF\xBD");
    written.set("noncharacters",
                "a\xEF\xBF\xBE"
                "b\xEF\xBF\xBF"
                "c");
    Value expected = Value::emptyDictionary();
    expected.set("bell", "Bell\u2407Paper");
    expected.set("controls", "\u2401\u2408\u240B\u240C\u240E\u241F\x7Fx");
    expected.set("kept", "tab\tline\nreturn\r\nlone\rend \xEF\xBF\xBD");
    expected.set("noncharacters", "a\uFFFDb\uFFFDc");
    const std::string expectedJson =
        R"({"bell": "Bell\u2407Paper",)"
        R"( "controls": "\u2401\u2408\u240b\u240c\u240e\u241f\u007fx",)"
        R"( "kept": "tab\tline\nreturn\r\nlone\rend \ufffd",)"
        R"( "noncharacters": "a\ufffdb\ufffdc"})";

    TemporaryFolder folder;
    const auto path = folder / "settings.plist";
    ASSERT_EQ(cf::writePropertyListFile(path, written), PlistStatus::Ok);
    Value read;
    ASSERT_EQ(cf::readPropertyListFile(path, read), PlistStatus::Ok);
    EXPECT_EQ(read, expected);
    EXPECT_EQ(testsupport::runPython(kOracle, {"holds", path.string(), expectedJson}), 0);

    std::vector<std::uint8_t> binary;
    ASSERT_EQ(cf::writePropertyList(written, PropertyListFormat::Binary, binary), PlistStatus::Ok);
    ASSERT_EQ(cf::readPropertyList(binary, read), PlistStatus::Ok);
    EXPECT_EQ(read, written);

    Value keyed = Value::emptyDictionary();
    keyed.set("Bell\x07", 1);
    std::vector<std::uint8_t> refused{1, 2};
    EXPECT_EQ(cf::writePropertyList(keyed, PropertyListFormat::Xml, refused),
              PlistStatus::NotRepresentable);
    EXPECT_EQ(refused, (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(cf::writePropertyList(keyed, PropertyListFormat::Binary, binary), PlistStatus::Ok);
}

// libplist reads some XML that no other reader takes; such a list is malformed, so that a settings
// file written that way by an earlier version counts as broken and is written again.
TEST(PropertyList, XmlThatIsNotWellFormedIsMalformed) {
    using namespace std::string_literals;
    const std::string head = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key>";
    const std::string tail = "</dict></plist>\n";
    struct Case {
        const char* name;
        std::string entry;
        PlistStatus status;
        const char* value;  // under "k" when read
    };
    const Case cases[] = {
        {"raw bell", "<string>a\x07z</string>", PlistStatus::Malformed, nullptr},
        {"raw unit separator", "<string>a\x1Fz</string>", PlistStatus::Malformed, nullptr},
        {"raw U+FFFF", "<string>a\xEF\xBF\xBFz</string>", PlistStatus::Malformed, nullptr},
        {"control in a comment", "<!-- \x01 --><string>az</string>", PlistStatus::Malformed,
         nullptr},
        {"Latin-1 in a comment", "<!-- \xE9 --><string>az</string>", PlistStatus::Malformed,
         nullptr},
        {"decimal bell", "<string>a&#7;z</string>", PlistStatus::Malformed, nullptr},
        {"hexadecimal bell", "<string>a&#x07;z</string>", PlistStatus::Malformed, nullptr},
        {"reference to U+FFFE", "<string>a&#xFFFE;z</string>", PlistStatus::Malformed, nullptr},
        {"reference to a surrogate", "<string>a&#xD800;z</string>", PlistStatus::Malformed,
         nullptr},
        {"reference past U+10FFFF", "<string>a&#99999999999999999999;z</string>",
         PlistStatus::Malformed, nullptr},
        {"empty reference", "<string>a&#;z</string>", PlistStatus::Malformed, nullptr},
        {"bare ampersand", "<string>a & z</string>", PlistStatus::Malformed, nullptr},
        {"unknown entity", "<string>a&nbsp;z</string>", PlistStatus::Malformed, nullptr},
        {"carriage return", "<string>a&#13;z</string>", PlistStatus::Ok, "a\rz"},
        {"tab and U+10FFFF", "<string>&#9;&#x10FFFF;</string>", PlistStatus::Ok,
         "\t\xF4\x8F\xBF\xBF"},
        {"predefined entities", "<string>&amp;&lt;&gt;&quot;&apos;</string>", PlistStatus::Ok,
         "&<>\"'"},
        {"references in a comment are text", "<!-- &#7; & --><string>az</string>", PlistStatus::Ok,
         "az"},
        {"references in a character data section are text", "<string><![CDATA[&#7; &]]></string>",
         PlistStatus::Ok, "&#7; &"},
    };
    for (const Case& c : cases) {
        const std::string text = head + c.entry + tail;
        Value read("kept");
        EXPECT_EQ(cf::readPropertyList(
                      {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}, read),
                  c.status)
            << c.name;
        if (c.value != nullptr) {
            ASSERT_NE(read.find("k"), nullptr) << c.name;
            EXPECT_EQ(*read.find("k"), Value(c.value)) << c.name;
        } else {
            EXPECT_EQ(read, Value("kept")) << c.name;
        }
    }
}

// Dates are held in 32-bit seconds by libplist: one outside that range was written as another
// date, so the writer refuses it (a read one arrives in range or is refused as malformed).
TEST(PropertyList, DatesPast32BitSecondsAreNotWritten) {
    const struct {
        double seconds;
        PlistStatus status;
    } cases[] = {
        {-2147483648.0, PlistStatus::Ok},
        {2147483646.5, PlistStatus::Ok},
        {-2147485795.48, PlistStatus::NotRepresentable},
        {2147483647.0, PlistStatus::NotRepresentable},
        {1e300, PlistStatus::NotRepresentable},
        {std::nan(""), PlistStatus::NotRepresentable},
    };
    for (const auto& c : cases) {
        for (const auto format : {PropertyListFormat::Xml, PropertyListFormat::Binary}) {
            std::vector<std::uint8_t> written;
            EXPECT_EQ(cf::writePropertyList(Value(Value::Date{c.seconds}), format, written),
                      c.status)
                << c.seconds;
        }
    }
}

TEST(PropertyList, NullCannotBeWritten) {
    std::vector<std::uint8_t> bytes{1, 2, 3};
    Value holder = Value::emptyDictionary();
    holder.set("nothing", Value());
    EXPECT_EQ(cf::writePropertyList(holder, PropertyListFormat::Xml, bytes),
              PlistStatus::NotRepresentable);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(PropertyList, ReplacingAFileLeavesNoTemporaryBehind) {
    TemporaryFolder folder;
    const auto path = folder / "settings.plist";
    ASSERT_EQ(cf::writePropertyListFile(path, Value("first")), PlistStatus::Ok);
    ASSERT_EQ(cf::writePropertyListFile(path, Value("second")), PlistStatus::Ok);
    Value read;
    ASSERT_EQ(cf::readPropertyListFile(path, read), PlistStatus::Ok);
    EXPECT_EQ(read, Value("second"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(PropertyList, ReplacingAFileKeepsItsPermissionBits) {
    TemporaryFolder folder;
    const auto path = folder / "settings.plist";
    ASSERT_EQ(cf::writePropertyListFile(path, Value("first")), PlistStatus::Ok);
    ASSERT_EQ(::chmod(path.c_str(), 0604), 0);
    ASSERT_EQ(cf::writePropertyListFile(path, Value("second")), PlistStatus::Ok);
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0604u);
}

// A symbolic link planted at a settings file's name is replaced by a file of the ordinary mode:
// the new file never takes the bits of whatever the link points at, and that target stays as it
// was.
TEST(PropertyList, ReplacingAPlantedLinkGivesTheOrdinaryMode) {
    TemporaryFolder folder;
    const auto target = folder / "elsewhere";
    std::ofstream(target) << "target";
    ASSERT_EQ(::chmod(target.c_str(), 0777), 0);
    const auto path = folder / "settings.plist";
    std::filesystem::create_symlink(target, path);

    constexpr mode_t kMask = 027;
    const mode_t previousMask = ::umask(kMask);
    const auto status = cf::writePropertyListFile(path, Value("written"));
    ::umask(previousMask);
    ASSERT_EQ(status, PlistStatus::Ok);

    struct stat written {};
    ASSERT_EQ(::lstat(path.c_str(), &written), 0);
    EXPECT_TRUE(S_ISREG(written.st_mode));
    EXPECT_EQ(written.st_mode & 07777, 0666u & ~kMask);
    struct stat untouched {};
    ASSERT_EQ(::stat(target.c_str(), &untouched), 0);
    EXPECT_EQ(untouched.st_mode & 07777, 0777u);
    EXPECT_EQ(fileBytes(target), (std::vector<std::uint8_t>{'t', 'a', 'r', 'g', 'e', 't'}));
}

// Root ignores folder permissions, so the write runs in a child that gives them up first.
TEST(PropertyList, FailedWriteKeepsThePreviousFile) {
    TemporaryFolder folder;
    const auto path = folder / "settings.plist";
    ASSERT_EQ(cf::writePropertyListFile(path, Value("original")), PlistStatus::Ok);
    const auto before = fileBytes(path);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);

    EXPECT_EQ(testsupport::runUnprivileged([&] {
                  return cf::writePropertyListFile(path, Value("replacement")) ==
                                 PlistStatus::FileError
                             ? 0
                             : 1;
              }),
              0);
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

}  // namespace
