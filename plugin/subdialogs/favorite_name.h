// What a favourite's name may hold: the rules by which the favourite name dialog checks a typed
// name, shared with the import of favourite files, whose names must pass them as well.
#pragma once

#include <string>
#include <string_view>

namespace subdialogs {

/// True when the name holds nothing but spaces, ASCII (U+0020) or ideographic (U+3000); the
/// empty name too.
bool isBlankName(std::string_view name);

/// Whether `c` is a character that a list of names cannot show as a character: a control
/// character (C0, DEL, C1, the line and paragraph separators), or a mark, embedding, override or
/// isolate of bidirectional text, which would turn the name, or the names shown after it, around.
bool isHiddenNameCharacter(char32_t c);

/// Whether `name` holds a hidden character, or bytes that are no UTF-8.
bool holdsHiddenCharacters(std::string_view name);

/// `name` without its hidden characters and without bytes that are no UTF-8.
std::string withoutHiddenCharacters(std::string_view name);

}  // namespace subdialogs
