// Texts from outside that are not what property lists hold, as file names, printer names,
// comments and the cuts and corruptions of old files bring them, each with the list text a
// person reads for it: for the tests of every writer and its reader.
#pragma once

#include <span>
#include <string>

namespace testsupport {

struct OddText {
    const char* name;
    std::string bytes;
    std::string listText;  ///< what a list holds and reads back, and a person reads
};

/// Each byte that starts no well-formed UTF-8 character reads as U+FFFD, each control character
/// that XML cannot hold as its picture (U+2400 + its code), U+FFFE and U+FFFF as U+FFFD.
inline std::span<const OddText> oddTexts() {
    using namespace std::string_literals;
    static const OddText kTexts[] = {
        {"UTF-8", "caf\u00e9 \u65e5\u672c \U0001F5A8.png", "caf\u00e9 \u65e5\u672c \U0001F5A8.png"},
        {"Latin-1 byte", "caf\xE9.png", "caf\uFFFD.png"},
        {"CP1252 quotes", "\x93Proof\x94", "\uFFFDProof\uFFFD"},
        {"zero byte", "a\0b"s, "a\u2400b"},
        {"overlong slash", "\xC0\xAF", "\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"character cut at the end", "Caf\xC3", "Caf\uFFFD"},
        {"three-byte character cut", "euro \xE2\x82", "euro \uFFFD\uFFFD"},
        {"lone continuation", "a\x80z", "a\uFFFDz"},
        {"bell", "Bell\x07Paper", "Bell\u2407Paper"},
        {"controls XML cannot hold", "\x01\x08\x0B\x0C\x0E\x1F",
         "\u2401\u2408\u240B\u240C\u240E\u241F"},
        {"white space and delete", "tab\tline\nreturn\r\x7F", "tab\tline\nreturn\r\x7F"},
        {"U+FFFE and U+FFFF",
         "a\uFFFE"
         "b\uFFFF"
         "c",
         "a\uFFFDb\uFFFDc"},
        {"replacement mark", "\uFFFD", "\uFFFD"},
    };
    return kTexts;
}

}  // namespace testsupport
