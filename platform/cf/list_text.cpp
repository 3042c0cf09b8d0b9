// UTF-8 check of property-list strings and keys, the characters that XML holds, and outside
// bytes made into list text.
#include "cf/list_text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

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

std::string listTextOf(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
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

std::string systemErrorText(int error) {
    return listTextOf(std::strerror(error));
}

}  // namespace cf
