// Outside text made safe for a terminal's line.
#include "jobsender_protocol/terminal_text.h"

#include <algorithm>
#include <cstdint>

#include "bytes/byte_words.h"
#include "bytes/utf8_text.h"
#include "cf/list_text.h"

namespace jobsender {
namespace {

constexpr std::uint8_t kFirstPrintable = 0x20;
constexpr std::uint8_t kDelete = 0x7F;
constexpr std::uint8_t kLastPrintable = kDelete - 1;
// The pictures of the control characters, U+2400 + the code, in UTF-8: these two bytes, then the
// third byte of U+2400 plus the code; the delete character's is U+2421.
constexpr std::string_view kControlPictureStart = "\xE2\x90";
constexpr std::uint8_t kControlPictureThirdByte = 0x80;
constexpr std::string_view kDeletePicture = "\xE2\x90\xA1";
// The C1 control characters in UTF-8: this lead byte, then 0x80 to 0x9F.
constexpr std::uint8_t kC1Lead = 0xC2;
constexpr std::uint8_t kLastC1Trail = 0x9F;
constexpr std::size_t kC1Length = 2;
// U+FFFD REPLACEMENT CHARACTER and U+2026 HORIZONTAL ELLIPSIS in UTF-8.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
// Each shown character comes from at most this many bytes: a whole UTF-8 character, or one byte
// that starts none.
constexpr std::size_t kMostBytesPerCharacter = bytes::kLongestUtf8Character;

bool isC1Control(std::string_view character) {
    return character.size() == kC1Length && static_cast<std::uint8_t>(character[0]) == kC1Lead &&
           static_cast<std::uint8_t>(character[1]) <= kLastC1Trail;
}

/// Whether every byte of `word` is printable ASCII, which a terminal shows as it is.
constexpr bool isPrintableAscii(bytes::ByteWord word) {
    return !bytes::anyByteBelow(word, kFirstPrintable) &&
           !bytes::anyByteAbove(word, kLastPrintable);
}

/// Appends the character that starts `rest` as a terminal shows it safely; its length in `rest`.
std::size_t appendShown(std::string& shown, std::string_view rest) {
    const std::string_view character = rest.substr(0, bytes::utf8CharacterLength(rest));
    const auto lead = static_cast<std::uint8_t>(character[0]);
    if (lead < kFirstPrintable) {
        shown.append(kControlPictureStart);
        shown += static_cast<char>(kControlPictureThirdByte + lead);
    } else if (lead == kDelete) {
        shown.append(kDeletePicture);
    } else if (isC1Control(character)) {
        shown.append(kReplacementCharacter);
    } else {
        shown.append(character);
    }
    return character.size();
}

}  // namespace

// Only the start of a long text is made list text: the first kMaxShownCharacters + 1 characters
// lie within it whole, as in the whole text, and show that it is cut. List text is well-formed
// UTF-8 whose only control characters are tab, line feed and carriage return, so that each step
// below takes one whole character, or a run of printable ASCII.
std::string terminalTextOf(std::string_view bytes) {
    const std::string listText =
        cf::listTextOf(bytes.substr(0, (kMaxShownCharacters + 1) * kMostBytesPerCharacter));
    std::string shown;
    shown.reserve(listText.size());
    std::size_t characters = 0;
    std::string_view rest = listText;
    while (!rest.empty()) {
        if (characters == kMaxShownCharacters) {
            shown.append(kEllipsis);
            break;
        }
        const std::size_t plain = std::min(bytes::plainWordsLength<isPrintableAscii>(rest),
                                           kMaxShownCharacters - characters);
        if (plain > 0) {
            shown.append(rest.substr(0, plain));
            rest.remove_prefix(plain);
            characters += plain;
            continue;
        }
        rest.remove_prefix(appendShown(shown, rest));
        ++characters;
    }
    return shown;
}

}  // namespace jobsender
