// Outside bytes made into list text: as a person reads them, and as both list formats hold them.
// GLib's g_utf8_make_valid, which its file names' display names use, is the oracle of the bytes
// that are not UTF-8.
#include "cf/list_text.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cf/property_list.h"
#include "support/odd_texts.h"

namespace {

using testsupport::OddText;
using testsupport::oddTexts;

TEST(ListText, OddTextsBecomeWhatAPersonReads) {
    for (const OddText& text : oddTexts()) {
        SCOPED_TRACE(text.name);
        const std::string made = cf::listTextOf(text.bytes);
        EXPECT_EQ(made, text.listText);
        EXPECT_TRUE(cf::isListText(made));
        EXPECT_TRUE(cf::holdsOnlyXmlCharacters(made));
        EXPECT_EQ(cf::listTextOf(made), made) << "list text stays as it is";
    }
}

// Long runs of plain ASCII are passed over a word at a time: each odd text reads the same at
// every place in such a run, before, across and after the bounds of its words, and the run around
// it stays as it is; the check of a whole XML document agrees with the two checks it makes at once.
TEST(ListText, OddTextsReadTheSameAnywhereInLongPlainText) {
    constexpr std::size_t kRun = 24;  // three words
    for (const OddText& text : oddTexts()) {
        for (std::size_t place = 0; place <= kRun; ++place) {
            SCOPED_TRACE(std::string(text.name) + " after " + std::to_string(place) + " bytes");
            const std::string before(place, 'a');
            const std::string after(kRun - place, 'z');
            const std::string bytes = before + text.bytes + after;
            EXPECT_EQ(cf::listTextOf(bytes), before + text.listText + after);
            EXPECT_EQ(cf::isListText(bytes), cf::isListText(text.bytes));
            EXPECT_TRUE(cf::holdsOnlyXmlCharacters(before + text.listText + after));
            if (cf::isListText(text.bytes)) {
                EXPECT_EQ(cf::holdsOnlyXmlCharacters(bytes),
                          cf::holdsOnlyXmlCharacters(text.bytes));
            }
            EXPECT_EQ(cf::isXmlListText(bytes),
                      cf::isListText(text.bytes) && cf::holdsOnlyXmlCharacters(text.bytes));
        }
    }
}

// Both formats write each odd text as a string and read back exactly the list text a person
// reads; the list around it is written too.
TEST(ListText, EveryListWritesOddTextsAndReadsBackTheirListText) {
    for (const auto format : {cf::PropertyListFormat::Xml, cf::PropertyListFormat::Binary}) {
        for (const OddText& text : oddTexts()) {
            SCOPED_TRACE(std::string(text.name) +
                         (format == cf::PropertyListFormat::Xml ? " in XML" : " in binary"));
            cf::Value written = cf::Value::emptyDictionary();
            written.set("odd", text.bytes);
            written.set("plain", "kept");
            std::vector<std::uint8_t> bytes;
            ASSERT_EQ(cf::writePropertyList(written, format, bytes), cf::PlistStatus::Ok);
            cf::Value read;
            ASSERT_EQ(cf::readPropertyList(bytes, read), cf::PlistStatus::Ok);
            const bool binaryHoldsIt =
                format == cf::PropertyListFormat::Binary && cf::isListText(text.bytes);
            EXPECT_EQ(*read.find("odd"), cf::Value(binaryHoldsIt ? text.bytes : text.listText));
            EXPECT_EQ(*read.find("plain"), cf::Value("kept"));
        }
    }
}

// Bytes that are not UTF-8 read as GLib shows them: each one that starts no well-formed
// character as one U+FFFD. Random texts of a few bytes each, weighted toward the bytes that start
// and continue characters, without control characters (which GLib leaves alone).
TEST(ListText, BytesThatAreNotUtf8ReadAsGlibShowsThem) {
    std::mt19937 random(1);  // a fixed seed: the same texts on every run
    constexpr int kTexts = 20000;
    constexpr int kLongestText = 8;
    const std::vector<std::uint8_t> pool = {'a',  ' ',  0x7F, 0x80, 0x8F, 0x9F, 0xA0, 0xBF,
                                            0xBE, 0xC0, 0xC1, 0xC2, 0xC3, 0xDF, 0xE0, 0xE2,
                                            0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    std::uniform_int_distribution<int> length(1, kLongestText);
    for (int n = 0; n < kTexts; ++n) {
        std::string bytes;
        for (int i = length(random); i > 0; --i) {
            bytes += static_cast<char>(pool[pick(random)]);
        }
        gchar* shown = g_utf8_make_valid(bytes.data(), static_cast<gssize>(bytes.size()));
        const std::string glib(shown);
        g_free(shown);
        // GLib takes U+FFFE and U+FFFF for characters, which XML cannot hold.
        if (glib.find("\uFFFE") != std::string::npos || glib.find("\uFFFF") != std::string::npos) {
            continue;
        }
        ASSERT_EQ(cf::listTextOf(bytes), glib) << testing::PrintToString(bytes);
    }
}

}  // namespace
