// The shape of UTF-8 text: lead bytes, continuation bytes, well-formed characters and cuts.
#include "bytes/utf8_text.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Runs tables of cases through the UTF-8 helpers, each case giving the expected length. The first
// table takes bytes at the edges of the lead ranges, the second whole and broken characters, the
// third cuts at a byte limit. A length of 0 means that no well-formed character starts there or,
// for a cut, that none fits.
TEST(Utf8Text, LeadBytesGiveTheirSequenceLength) {
    const struct {
        unsigned char lead;
        std::size_t length;
    } cases[] = {
        {0x00, 1}, {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC0, 0}, {0xC1, 0}, {0xC2, 2},
        {0xDF, 2}, {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF4, 4}, {0xF5, 0}, {0xFF, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bytes::utf8SequenceLength(c.lead), c.length) << static_cast<int>(c.lead);
        // C0, C1, F5 and FF have length 0 yet are no continuation bytes, so the two answers are
        // checked separately.
        EXPECT_EQ(bytes::isUtf8Continuation(c.lead), c.lead >= 0x80 && c.lead <= 0xBF)
            << static_cast<int>(c.lead);
    }
}

TEST(Utf8Text, OnlyWellFormedCharactersHaveALength) {
    // E0 80 AF passes the lead and continuation checks but decodes to 0x2F, below the 0x800 that
    // three bytes must reach, so only its value rules it out.
    const struct {
        const char* what;
        std::string_view text;
        std::size_t length;
    } cases[] = {
        {"empty", "", 0},
        {"ascii then more", "Ab", 1},
        {"two bytes", "\xC3\xA9x", 2},
        {"three bytes", "\xE2\x82\xAC", 3},
        {"four bytes", "\xF0\x9F\x98\x80", 4},
        {"cut short", "\xE2\x82", 0},
        {"no continuation",
         "\xC3"
         "A",
         0},
        {"overlong three", "\xE0\x80\xAF", 0},
        {"overlong four", "\xF0\x8F\xBF\xBF", 0},
        {"surrogate", "\xED\xA0\x80", 0},
        {"past the top", "\xF4\x90\x80\x80", 0},
        {"lone continuation", "\x80", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bytes::utf8CharacterLength(c.text), c.length) << c.what;
    }
}

TEST(Utf8Text, CutsKeepWholeCharacters) {
    // A limit of 2 in 61 C3 A9 7A lands on A9, a continuation byte, so the cut steps back to 1.
    const struct {
        const char* what;
        std::string_view text;
        std::size_t limit;
        std::size_t length;
    } cases[] = {
        {"short enough", "abc", 5, 3},
        {"exactly at the limit", "abc", 3, 3},
        {"ascii cut", "abcdef", 4, 4},
        {"character ends at the cut", "a\xC3\xA9z", 3, 3},
        {"cut inside two bytes", "a\xC3\xA9z", 2, 1},
        {"cut inside four bytes", "\xF0\x9F\x98\x80!", 3, 0},
        {"no room", "\xC3\xA9", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bytes::utf8CutLength(c.text, c.limit), c.length) << c.what;
    }
}

}  // namespace
