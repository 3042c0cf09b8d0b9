// Text eight bytes at a time: each test of a word agrees with the same test of its bytes one by
// one, for every byte value at every place in a word, and for two neighbouring bytes, where a
// borrow or a carry of one byte reaches the next, of the values at and around every limit.
#include "bytes/byte_words.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using bytes::ByteWord;

// Pairs each test of a word with a plain predicate on one byte, which serves as its reference, and
// asserts that both give the same answer on eight-byte texts. wordTests() builds the pairs,
// ofWord() and byteByByte() ask the two sides, and two tests feed them filled words with one or
// two bytes replaced. The last test checks instead where plainWordsLength stops.
struct WordTest {
    const char* name;
    std::function<bool(ByteWord)> ofWord;
    std::function<bool(std::uint8_t)> ofByte;
};

std::vector<WordTest> wordTests() {
    std::vector<WordTest> tests;
    // 1 is the limit anyByteIs relies on, and 0x80 is the largest that anyByteBelow allows.
    for (const std::uint8_t limit : {1, 0x20, 0x61, 0x80}) {
        // The limit is captured by value because the stored functions outlive the loop variable.
        tests.push_back({"below", [limit](ByteWord w) { return bytes::anyByteBelow(w, limit); },
                         [limit](std::uint8_t b) { return b < limit; }});
    }
    // At 0x7F nothing is added to the word, so only bytes with their own high bit set count as
    // above.
    for (const std::uint8_t limit : {0, 0x20, 0x7E, 0x7F}) {
        tests.push_back({"above", [limit](ByteWord w) { return bytes::anyByteAbove(w, limit); },
                         [limit](std::uint8_t b) { return b > limit; }});
    }
    for (const std::uint8_t value : {0, 0x7F, 0x80, 0xEF, 0xFF}) {
        tests.push_back({"is", [value](ByteWord w) { return bytes::anyByteIs(w, value); },
                         [value](std::uint8_t b) { return b == value; }});
    }
    // Negated, since byteByByte looks for one matching byte while allBytesAscii speaks of all
    // eight.
    tests.push_back({"not ascii", [](ByteWord w) { return !bytes::allBytesAscii(w); },
                     [](std::uint8_t b) { return b >= 0x80; }});
    return tests;
}

/// Whether `test` finds a byte of `text` when asked of each byte.
bool byteByByte(const WordTest& test, std::string_view text) {
    for (const char c : text) {
        if (test.ofByte(static_cast<std::uint8_t>(c))) {
            return true;
        }
    }
    return false;
}

// The text must hold at least eight bytes: byteWordAt copies a full word without checking.
bool ofWord(const WordTest& test, std::string_view text) {
    return test.ofWord(bytes::byteWordAt(text, 0));
}

bool allAscii(ByteWord word) {
    return bytes::allBytesAscii(word);
}

TEST(ByteWords, EveryByteAtEveryPlace) {
    for (const WordTest& test : wordTests()) {
        for (const char filler : {'\0', 'a', '\x7F', '\xFF'}) {
            for (std::size_t place = 0; place < sizeof(ByteWord); ++place) {
                // The counter is an int because a std::uint8_t would wrap from 0xFF to 0 and never
                // end the loop.
                for (int value = 0; value <= 0xFF; ++value) {
                    std::array<char, sizeof(ByteWord)> word;
                    word.fill(filler);
                    word[place] = static_cast<char>(value);
                    const std::string_view text(word.data(), word.size());
                    ASSERT_EQ(ofWord(test, text), byteByByte(test, text))
                        << test.name << " byte " << value << " at " << place << " among "
                        << static_cast<int>(static_cast<unsigned char>(filler));
                }
            }
        }
    }
}

TEST(ByteWords, TwoNeighbouringBytesAroundTheLimits) {
    const std::uint8_t edges[] = {0,    1,    2,    0x1F, 0x20, 0x21, 0x60, 0x61, 0x62, 0x7D,
                                  0x7E, 0x7F, 0x80, 0x81, 0xEE, 0xEF, 0xF0, 0xFE, 0xFF};
    for (const WordTest& test : wordTests()) {
        // With limit 1, a 0 followed by a 1 borrows from the 1 on a little-endian host and flags
        // it too; the answer stays right because the 0 is below the limit.
        for (std::size_t place = 0; place + 1 < sizeof(ByteWord); ++place) {
            for (const std::uint8_t first : edges) {
                for (const std::uint8_t second : edges) {
                    std::array<char, sizeof(ByteWord)> word;
                    word.fill('a');
                    word[place] = static_cast<char>(first);
                    word[place + 1] = static_cast<char>(second);
                    const std::string_view text(word.data(), word.size());
                    ASSERT_EQ(ofWord(test, text), byteByByte(test, text))
                        << test.name << " bytes " << int{first} << ", " << int{second} << " at "
                        << place;
                }
            }
        }
    }
}

TEST(ByteWords, PlainWordsRunUpToTheWordHoldingAnotherByte) {
    // Twenty letters give 16, as the last four fill no word; a non-ASCII byte at index 15 gives 8,
    // as it spoils the second word. The literal after \xFF is split because 'a' is a hex digit and
    // would extend the escape.
    const struct {
        std::string text;
        std::size_t run;
    } cases[] = {
        {"", 0},
        {"short", 0},
        {std::string(8, 'a'), 8},
        {std::string(20, 'a'), 16},
        {"aaaaaaaaaaaaaaa\xC3\xA9", 8},
        {"aaaaaaaaaaaaaaaa\xC3\xA9", 16},
        {"\xFF"
         "aaaaaaaaaaaaaaaa",
         0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bytes::plainWordsLength<allAscii>(c.text), c.run) << c.text;
    }
}

}  // namespace
