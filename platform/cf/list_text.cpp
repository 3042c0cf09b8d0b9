// UTF-8 check of property-list strings and keys, the characters that XML holds, and outside
// bytes made into list text.
#include "cf/list_text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "bytes/byte_words.h"
#include "bytes/utf8_text.h"

namespace cf {
namespace {

// The characters XML 1.0 holds: tab, line feed, carriage return, and the code points from the
// first printable one on, but for the surrogates, U+FFFE and U+FFFF.
constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kLastBeforeSurrogates = 0xD7FF;
constexpr char32_t kFirstAfterSurrogates = 0xE000;
constexpr char32_t kLastBeforeNonCharacters = 0xFFFD;
constexpr char32_t kFirstSupplementary = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;
// U+FFFE and U+FFFF in UTF-8: these two bytes, then 0xBE or 0xBF.
constexpr std::string_view kNonCharacterStart = "\xEF\xBF";
constexpr std::uint8_t kLastByteOfFFFE = 0xBE;
constexpr std::size_t kNonCharacterLength = 3;
// U+FFFD REPLACEMENT CHARACTER in UTF-8.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
// The pictures of the control characters, U+2400 to U+241F, in UTF-8: these two bytes, then
// the third byte of U+2400 plus the control character's code.
constexpr std::string_view kControlPictureStart = "\xE2\x90";
constexpr std::uint8_t kControlPictureThirdByte = 0x80;

// Most list text is printable ASCII, in documents of up to megabytes: the checks below pass over
// it a word at a time, and look at single bytes only in a word that holds one they must look at.
constexpr std::uint8_t kNonCharacterLead = 0xEF;

/// Whether every byte of `word` is a UTF-8 character but the zero byte: ASCII from 1 on.
constexpr bool isAsciiWithoutZero(bytes::ByteWord word) {
    return bytes::allBytesAscii(word) && !bytes::anyByteBelow(word, 1);
}

/// Whether no byte of `word` starts a character that XML cannot hold: no control character and no
/// lead byte of U+FFFE or U+FFFF.
constexpr bool startsNoNonXmlCharacter(bytes::ByteWord word) {
    return !bytes::anyByteBelow(word, kFirstPrintable) &&
           !bytes::anyByteIs(word, kNonCharacterLead);
}

/// Whether `word` is list text that listTextOf keeps as it is: ASCII without control characters.
constexpr bool isAsciiWithoutControl(bytes::ByteWord word) {
    return bytes::allBytesAscii(word) && !bytes::anyByteBelow(word, kFirstPrintable);
}

// The length of the character at `index` of list text when XML cannot hold it, else 0.
std::size_t nonXmlCharacterAt(std::string_view text, std::size_t index) {
    const auto byte = static_cast<std::uint8_t>(text[index]);
    if (byte < kFirstPrintable) {
        return isXmlCharacter(byte) ? 0 : 1;
    }
    const std::string_view rest = text.substr(index);
    if (rest.size() >= kNonCharacterLength && rest.starts_with(kNonCharacterStart) &&
        static_cast<std::uint8_t>(rest[2]) >= kLastByteOfFFFE) {
        return kNonCharacterLength;
    }
    return 0;
}

/// Whether `text` is well-formed UTF-8 whose every character `holds` (given the text and where the
/// character starts) accepts; the runs of words that `plain` takes are accepted as they are.
template <bool (*plain)(bytes::ByteWord), typename Holds>
bool everyCharacterHolds(std::string_view text, Holds holds) {
    std::size_t index = 0;
    while (index < text.size()) {
        index += bytes::plainWordsLength<plain>(text.substr(index));
        if (index == text.size()) {
            break;
        }
        const std::size_t length = bytes::utf8CharacterLength(text.substr(index));
        if (length == 0 || !holds(text, index)) {
            return false;
        }
        index += length;
    }
    return true;
}

}  // namespace

bool isXmlCharacter(char32_t code) {
    return code == U'\t' || code == U'\n' || code == U'\r' ||
           (code >= kFirstPrintable && code <= kLastBeforeSurrogates) ||
           (code >= kFirstAfterSurrogates && code <= kLastBeforeNonCharacters) ||
           (code >= kFirstSupplementary && code <= kLastCodePoint);
}

bool holdsOnlyXmlCharacters(std::string_view listText) {
    std::size_t index = 0;
    while (index < listText.size()) {
        index += bytes::plainWordsLength<startsNoNonXmlCharacter>(listText.substr(index));
        if (index == listText.size()) {
            break;
        }
        if (nonXmlCharacterAt(listText, index) != 0) {
            return false;
        }
        ++index;
    }
    return true;
}

bool isXmlListText(std::string_view text) {
    return everyCharacterHolds<isAsciiWithoutControl>(text, [](std::string_view t, std::size_t i) {
        return t[i] != '\0' && nonXmlCharacterAt(t, i) == 0;
    });
}

std::string listTextOf(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t plain = bytes::plainWordsLength<isAsciiWithoutControl>(bytes);
        text.append(bytes.substr(0, plain));
        bytes.remove_prefix(plain);
        if (bytes.empty()) {
            break;
        }
        const std::size_t length = bytes::utf8CharacterLength(bytes);
        if (length == 0) {
            text.append(kReplacementCharacter);
            bytes.remove_prefix(1);
            continue;
        }
        switch (nonXmlCharacterAt(bytes, 0)) {
            case 0:
                text.append(bytes.substr(0, length));
                break;
            case 1:
                text.append(kControlPictureStart);
                text += static_cast<char>(kControlPictureThirdByte +
                                          static_cast<std::uint8_t>(bytes.front()));
                break;
            default:
                text.append(kReplacementCharacter);
                break;
        }
        bytes.remove_prefix(length);
    }
    return text;
}

bool isListText(std::string_view text) {
    return everyCharacterHolds<isAsciiWithoutZero>(
        text, [](std::string_view t, std::size_t i) { return t[i] != '\0'; });
}

std::string systemErrorText(int error) {
    return listTextOf(std::strerror(error));
}

}  // namespace cf
