// Outside text made safe for a terminal's line.
#include "ctl/terminal_text.h"

#include <cstddef>
#include <cstdint>

#include "bytes/utf8_text.h"
#include "cf/list_text.h"

namespace jobsender {
namespace {

constexpr std::uint8_t kFirstPrintable = 0x20;
constexpr std::uint8_t kDelete = 0x7F;
// The pictures of the control characters, U+2400 + the code, in UTF-8: these two bytes, then the
// third byte of U+2400 plus the code; the delete character's is U+2421.
constexpr std::string_view kControlPictureStart = "\xE2\x90";
constexpr std::uint8_t kControlPictureThirdByte = 0x80;
constexpr std::string_view kDeletePicture = "\xE2\x90\xA1";
// The C1 control characters in UTF-8: this lead byte, then 0x80 to 0x9F.
constexpr std::uint8_t kC1Lead = 0xC2;
constexpr std::uint8_t kLastC1Trail = 0x9F;
constexpr std::size_t kC1Length = 2;
// U+FFFD REPLACEMENT CHARACTER in UTF-8.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

bool isC1Control(std::string_view character) {
    return character.size() == kC1Length && static_cast<std::uint8_t>(character[0]) == kC1Lead &&
           static_cast<std::uint8_t>(character[1]) <= kLastC1Trail;
}

}  // namespace

// List text is well-formed UTF-8 whose only control characters are tab, line feed and carriage
// return, so that each step below takes one whole character.
std::string terminalTextOf(std::string_view bytes) {
    const std::string listText = cf::listTextOf(bytes);
    std::string shown;
    shown.reserve(listText.size());
    for (std::string_view rest = listText; !rest.empty();) {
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
        rest.remove_prefix(character.size());
    }
    return shown;
}

}  // namespace jobsender
