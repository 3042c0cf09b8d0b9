// A path shown in an alert's text: a line may break only at a folder boundary, after a "/" that
// ends a folder's name, never after the leading "/" nor inside a name (at its spaces, hyphens or
// dots). Invisible marks do it: a word joiner between the characters that stay together and a
// zero-width space after each folder's "/"; a space in a name is shown as a no-break space, since
// a line breaks at a space whatever joins it.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "bytes/utf8_text.h"

namespace ui {

/// Keeps the characters on either side together (U+2060 WORD JOINER).
inline constexpr std::string_view kWordJoiner = "\u2060";
/// Lets a line break after it (U+200B ZERO WIDTH SPACE).
inline constexpr std::string_view kFolderBreak = "\u200B";
/// A space that no line breaks at (U+00A0 NO-BREAK SPACE).
inline constexpr std::string_view kNoBreakSpace = "\u00A0";

/// `path` as alert text that breaks only at its folder boundaries; it reads the same. A byte
/// that starts no UTF-8 character counts as one character.
inline std::string alertPathText(std::string_view path) {
    std::string text;
    std::size_t at = 0;
    while (at < path.size()) {
        const std::size_t length =
            std::max<std::size_t>(bytes::utf8CharacterLength(path.substr(at)), 1);
        const std::string_view character = path.substr(at, length);
        text.append(character == " " ? kNoBreakSpace : character);
        at += length;
        if (at < path.size()) {
            const bool endsFolder = path[at - 1] == '/' && at > 1;
            text.append(endsFolder ? kFolderBreak : kWordJoiner);
        }
    }
    return text;
}

}  // namespace ui
