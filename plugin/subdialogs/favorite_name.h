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
/// character (C0, DEL, C1, the line and paragraph separators), or an embedding or override of
/// bidirectional text, which would show the name's characters in another order than typed. The
/// marks and isolates that right-to-left text is typed with only place the characters around
/// them, and are taken.
bool isHiddenNameCharacter(char32_t c);

/// Whether `name` holds a hidden character, or bytes that are no UTF-8.
bool holdsHiddenCharacters(std::string_view name);

/// `name` without its hidden characters and without bytes that are no UTF-8.
std::string withoutHiddenCharacters(std::string_view name);

}  // namespace subdialogs
