// The markup of an XML text walked without building a tree, and the text of an element as libplist
// reads it: for the checks of XML property lists made before libplist parses them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "cf/key_comparisons.h"

namespace cf::detail {

inline constexpr std::size_t kNowhere = std::string_view::npos;
inline constexpr std::string_view kXmlWhiteSpace = " \t\r\n";
inline constexpr int kDecimalBase = 10;
inline constexpr int kHexadecimalBase = 16;

enum class Construct { Comment, CharacterData, Instruction, Declaration, EndTag, StartTag };

/// One construct that starts with '<': its kind, and the position just past it (kNowhere when
/// the text ends inside it).
struct Markup {
    Construct kind;
    std::size_t end;
};

/// The construct that starts at the '<' at `at`.
Markup markupAt(std::string_view text, std::size_t at);

/// The name of the start or end tag at `at`.
std::string_view tagName(std::string_view text, std::size_t at, Construct kind);

/// Whether the start tag that ends just before `end` closes its element itself ("<x/>").
bool closesItself(std::string_view text, std::size_t end);

/// The value of the digit `c` in `base` (at most 16), or -1.
int digitValue(char c, int base);

/// The character of a character reference or predefined entity, given its name between '&' and
/// ';' ("amp", "#233", "#xE9"); nothing for any other name and for a number past U+10FFFF.
std::optional<char32_t> referencedCharacter(std::string_view name);

/// The text of an element holding no element, its content given, as libplist reads a string or
/// key: comments dropped, character data sections as they are, references replaced by their
/// characters in UTF-8 (one that names no character kept as it is spelt), nothing else changed.
KeyText elementText(std::string_view content);

/// The length in bytes of the text of such an element (elementText).
std::uint64_t elementTextLength(std::string_view content);

/// The bytes that libplist decodes from the content of a data element: three for every four
/// letters of base64 in it, outside its comments, white space and padding not counted.
std::uint64_t dataLength(std::string_view content);

}  // namespace cf::detail
