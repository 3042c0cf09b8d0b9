// The characters of bidirectional text in a favourite's name: the marks and isolates with which
// right-to-left names are typed are part of the name; an embedding or override, which would show
// the name's characters in another order than typed, is hidden and leaves the name.
#include <gtest/gtest.h>

#include <string>

#include "subdialogs/favorite_name.h"

namespace {

struct NameCase {
    const char* what;
    std::string name;
    std::string shown;  // the name without its hidden characters
};

// UTF-8 of the characters the cases use.
const std::string kLeftToRightMark = "\xE2\x80\x8E";
const std::string kRightToLeftMark = "\xE2\x80\x8F";
const std::string kArabicLetterMark = "\xD8\x9C";
const std::string kRightToLeftIsolate = "\xE2\x81\xA7";
const std::string kPopDirectionalIsolate = "\xE2\x81\xA9";
const std::string kLeftToRightEmbedding = "\xE2\x80\xAA";
const std::string kRightToLeftEmbedding = "\xE2\x80\xAB";
const std::string kPopDirectionalFormatting = "\xE2\x80\xAC";
const std::string kLeftToRightOverride = "\xE2\x80\xAD";
const std::string kRightToLeftOverride = "\xE2\x80\xAE";
const std::string kHebrewWord = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
const std::string kArabicWord = "\xD8\xB5\xD9\x88\xD8\xB1\xD8\xA9";

TEST(FavoriteName, MarksAndIsolatesAreTakenEmbeddingsAndOverridesAreNot) {
    const NameCase cases[] = {
        {"right-to-left mark after a number", kHebrewWord + " 24" + kRightToLeftMark,
         kHebrewWord + " 24" + kRightToLeftMark},
        {"left-to-right mark before a Latin name", kLeftToRightMark + "Matte 24",
         kLeftToRightMark + "Matte 24"},
        {"Arabic letter mark", kArabicWord + kArabicLetterMark + " 3",
         kArabicWord + kArabicLetterMark + " 3"},
        {"isolate", "A3 " + kRightToLeftIsolate + kArabicWord + kPopDirectionalIsolate,
         "A3 " + kRightToLeftIsolate + kArabicWord + kPopDirectionalIsolate},
        {"right-to-left override", kRightToLeftOverride + "42 etaM", "42 etaM"},
        {"left-to-right override",
         kHebrewWord + kLeftToRightOverride + kHebrewWord + kPopDirectionalFormatting,
         kHebrewWord + kHebrewWord},
        {"embeddings", kLeftToRightEmbedding + kHebrewWord + kRightToLeftEmbedding + "24",
         kHebrewWord + "24"},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(subdialogs::holdsHiddenCharacters(c.name), c.shown != c.name);
        EXPECT_EQ(subdialogs::withoutHiddenCharacters(c.name), c.shown);
    }
}

}  // namespace
