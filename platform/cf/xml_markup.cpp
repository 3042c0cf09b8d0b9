// Walks the markup of an XML text, and reads the text of its elements, without building a tree.
#include "cf/xml_markup_internal.h"

#include <array>
#include <functional>
#include <string>

#include "bytes/utf16_text.h"

namespace cf::detail {
namespace {

constexpr std::string_view kCommentOpen = "<!--";
constexpr std::string_view kCommentClose = "-->";
constexpr std::string_view kCharacterDataOpen = "<![CDATA[";
constexpr std::string_view kCharacterDataClose = "]]>";
constexpr std::string_view kInstructionOpen = "<?";
constexpr std::string_view kInstructionClose = "?>";
constexpr std::string_view kDeclarationOpen = "<!";
constexpr std::string_view kEndTagOpen = "</";
// What may follow a tag's name.
constexpr std::string_view kAfterTagName = " \t\r\n/>";

struct Entity {
    std::string_view name;
    char32_t character;
};
constexpr std::array<Entity, 5> kPredefinedEntities = {
    {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}}};
constexpr char kCharacterReference = '#';
constexpr char kHexadecimalMark = 'x';
// Past the last code point: digits beyond it need not be added up.
constexpr char32_t kPastCodePoints = 0x110000;

constexpr char kBase64Padding = '=';
constexpr std::uint64_t kBase64Letters = 4;
constexpr std::uint64_t kBase64Bytes = 3;

/// The position just past `close` found from `from`, or kNowhere.
std::size_t pastClose(std::string_view text, std::size_t from, std::string_view close) {
    const std::size_t at = text.find(close, from);
    return at == kNowhere ? kNowhere : at + close.size();
}

/// The position just past the '>' ending the tag or declaration at `from`: quoted attribute
/// values and a declaration's bracketed internal subset may hold '>'. kNowhere when unended.
std::size_t pastTag(std::string_view text, std::size_t from) {
    char quote = 0;
    int brackets = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            --brackets;
        } else if (c == '>' && brackets <= 0) {
            return i + 1;
        }
    }
    return kNowhere;
}

/// Calls `part` with each piece of the text of an element holding no element, `content`, and
/// whether it is a character data section's, whose references are no references; comments and
/// any other markup are left out, as libplist leaves them out (or refuses the list).
void forEachTextPart(std::string_view content,
                     const std::function<void(std::string_view, bool)>& part) {
    std::size_t at = 0;
    while (at < content.size()) {
        const std::size_t open = content.find('<', at);
        part(content.substr(at, open == kNowhere ? kNowhere : open - at), false);
        if (open == kNowhere) {
            return;
        }
        const Markup markup = markupAt(content, open);
        if (markup.end == kNowhere) {
            return;
        }
        if (markup.kind == Construct::CharacterData) {
            const std::size_t start = open + kCharacterDataOpen.size();
            part(content.substr(start, markup.end - kCharacterDataClose.size() - start), true);
        }
        at = markup.end;
    }
}

/// Calls `piece` with the text of an element holding no element, `content`, as libplist reads it
/// (see elementText), piece by piece: the text between references as it stands, in one piece, and
/// each reference's character in UTF-8, or the '&' of one that names no character.
template <typename Piece>
void forEachTextPiece(std::string_view content, Piece piece) {
    forEachTextPart(content, [&piece](std::string_view part, bool characterData) {
        while (!part.empty()) {
            const std::size_t reference = characterData ? kNowhere : part.find('&');
            piece(part.substr(0, reference));
            if (reference == kNowhere) {
                return;
            }
            part.remove_prefix(reference);
            const std::size_t end = part.find(';');
            const auto character =
                end == kNowhere ? std::nullopt : referencedCharacter(part.substr(1, end - 1));
            if (!character) {
                piece(part.substr(0, 1));
                part.remove_prefix(1);
                continue;
            }
            std::string bytes;
            bytes::appendUtf8(bytes, *character);
            piece(bytes);
            part.remove_prefix(end + 1);
        }
    });
}

}  // namespace

// The character after '<' tells the tags, which most constructs are, at once.
Markup markupAt(std::string_view text, std::size_t at) {
    const std::string_view rest = text.substr(at);
    const char second = rest.size() > 1 ? rest[1] : '\0';
    if (second == kEndTagOpen[1]) {
        return {Construct::EndTag, pastTag(text, at + kEndTagOpen.size())};
    }
    if (second != kInstructionOpen[1] && second != kDeclarationOpen[1]) {
        return {Construct::StartTag, pastTag(text, at + 1)};
    }
    if (rest.starts_with(kCommentOpen)) {
        return {Construct::Comment, pastClose(text, at + kCommentOpen.size(), kCommentClose)};
    }
    if (rest.starts_with(kCharacterDataOpen)) {
        return {Construct::CharacterData,
                pastClose(text, at + kCharacterDataOpen.size(), kCharacterDataClose)};
    }
    if (rest.starts_with(kInstructionOpen)) {
        return {Construct::Instruction,
                pastClose(text, at + kInstructionOpen.size(), kInstructionClose)};
    }
    return {Construct::Declaration, pastTag(text, at + kDeclarationOpen.size())};
}

std::string_view tagName(std::string_view text, std::size_t at, Construct kind) {
    const std::size_t start = at + (kind == Construct::EndTag ? kEndTagOpen.size() : 1);
    return text.substr(start, text.find_first_of(kAfterTagName, start) - start);
}

int digitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + kDecimalBase;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + kDecimalBase;
    }
    return value < base ? value : -1;
}

bool closesItself(std::string_view text, std::size_t end) {
    return text[end - 2] == '/';
}

std::optional<char32_t> referencedCharacter(std::string_view name) {
    for (const Entity& entity : kPredefinedEntities) {
        if (name == entity.name) {
            return entity.character;
        }
    }
    if (!name.starts_with(kCharacterReference)) {
        return std::nullopt;
    }
    name.remove_prefix(1);
    const int base = name.starts_with(kHexadecimalMark) ? kHexadecimalBase : kDecimalBase;
    if (base == kHexadecimalBase) {
        name.remove_prefix(1);
    }
    if (name.empty()) {
        return std::nullopt;
    }
    char32_t code = 0;
    for (const char c : name) {
        const int digit = digitValue(c, base);
        if (digit < 0) {
            return std::nullopt;
        }
        code = code < kPastCodePoints ? code * base + static_cast<char32_t>(digit) : code;
    }
    return code < kPastCodePoints ? std::optional(code) : std::nullopt;
}

KeyText elementText(std::string_view content) {
    KeyText text;
    forEachTextPiece(content, [&text](std::string_view piece) { text.append(piece); });
    return text;
}

std::uint64_t elementTextLength(std::string_view content) {
    std::uint64_t length = 0;
    forEachTextPiece(content, [&length](std::string_view piece) { length += piece.size(); });
    return length;
}

std::uint64_t dataLength(std::string_view content) {
    std::uint64_t letters = 0;
    forEachTextPart(content, [&letters](std::string_view part, bool) {
        for (const char c : part) {
            letters += kXmlWhiteSpace.find(c) == kNowhere && c != kBase64Padding ? 1 : 0;
        }
    });
    return letters * kBase64Bytes / kBase64Letters;
}

}  // namespace cf::detail
