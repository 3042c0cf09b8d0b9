// UTF-8 check of property-list strings and keys, and the characters that XML holds.
#include "cf/list_text.h"

#include <cstddef>
#include <cstdint>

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

}  // namespace

bool isXmlCharacter(char32_t code) {
    return code == U'\t' || code == U'\n' || code == U'\r' ||
           (code >= kFirstPrintable && code <= kLastBeforeSurrogates) ||
           (code >= kFirstAfterSurrogates && code <= kLastBeforeNonCharacters) ||
           (code >= kFirstSupplementary && code <= kLastCodePoint);
}

bool holdsOnlyXmlCharacters(std::string_view listText) {
    for (std::size_t index = 0; index < listText.size(); ++index) {
        if (nonXmlCharacterAt(listText, index) != 0) {
            return false;
        }
    }
    return true;
}

std::string withoutNonXmlCharacters(std::string_view listText) {
    std::string kept;
    kept.reserve(listText.size());
    for (std::size_t index = 0; index < listText.size();) {
        if (const std::size_t skip = nonXmlCharacterAt(listText, index); skip != 0) {
            index += skip;
        } else {
            kept += listText[index++];
        }
    }
    return kept;
}

bool isListText(std::string_view text) {
    std::size_t index = 0;
    while (index < text.size()) {
        if (text[index] == '\0') {
            return false;
        }
        const std::size_t length = bytes::utf8CharacterLength(text.substr(index));
        if (length == 0) {
            return false;
        }
        index += length;
    }
    return true;
}

}  // namespace cf
