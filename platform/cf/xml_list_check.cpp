// Walks the markup of an XML text without building a tree.
#include "cf/xml_list_check.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "cf/list_text.h"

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
constexpr std::size_t kNowhere = std::string_view::npos;

constexpr std::array<std::string_view, 5> kPredefinedEntities = {"amp", "lt", "gt", "quot", "apos"};
constexpr char kCharacterReference = '#';
constexpr char kHexadecimalMark = 'x';
constexpr int kOctalBase = 8;
constexpr int kDecimalBase = 10;
constexpr int kHexadecimalBase = 16;
constexpr std::string_view kXmlWhiteSpace = " \t\r\n";
constexpr std::array<std::string_view, 2> kHexadecimalPrefixes = {"0x", "0X"};
constexpr char kOctalPrefix = '0';
// The magnitude of the most negative integer that 64 bits hold.
constexpr std::uint64_t kLargestNegativeMagnitude = std::uint64_t{1} << 63;
// Past the last code point: digits beyond it need not be added up.
constexpr char32_t kPastCodePoints = 0x110000;

// In XML a value at depth 0 lies inside the root element and is an element itself.
constexpr std::size_t kElementsAroundValue = 2;
constexpr std::string_view kDictionaryName = "dict";
constexpr std::string_view kKeyName = "key";
constexpr std::string_view kIntegerName = "integer";
// What may follow a tag's name.
constexpr std::string_view kAfterTagName = " \t\r\n/>";

enum class Construct { Comment, CharacterData, Instruction, Declaration, EndTag, StartTag };

/// One construct that starts with '<': its kind, and the position just past it (kNowhere when
/// the text ends inside it).
struct Markup {
    Construct kind;
    std::size_t end;
};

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

/// The construct that starts at the '<' at `at`.
Markup markupAt(std::string_view text, std::size_t at) {
    const std::string_view rest = text.substr(at);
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
    if (rest.starts_with(kDeclarationOpen)) {
        return {Construct::Declaration, pastTag(text, at + kDeclarationOpen.size())};
    }
    if (rest.starts_with(kEndTagOpen)) {
        return {Construct::EndTag, pastTag(text, at + kEndTagOpen.size())};
    }
    return {Construct::StartTag, pastTag(text, at + 1)};
}

/// The name of the start or end tag at `at`.
std::string_view tagName(std::string_view text, std::size_t at, Construct kind) {
    const std::size_t start = at + (kind == Construct::EndTag ? kEndTagOpen.size() : 1);
    return text.substr(start, text.find_first_of(kAfterTagName, start) - start);
}

/// An element that the walk is inside.
struct OpenElement {
    bool dictionary;
    std::uint32_t keys;        ///< the keys it holds so far, when a dictionary
    std::size_t contentStart;  ///< where its content starts
    bool holdsElements;
};

/// The value of the digit `c` in `base` (8, 10 or 16), or -1.
int digitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (base == kHexadecimalBase && c >= 'a' && c <= 'f') {
        value = c - 'a' + kDecimalBase;
    } else if (base == kHexadecimalBase && c >= 'A' && c <= 'F') {
        value = c - 'A' + kDecimalBase;
    }
    return value < base ? value : -1;
}

/// The base that libplist reads the digits of an integer in, the prefix that tells it taken off
/// the digits.
int integerBase(std::string_view& digits) {
    for (const std::string_view prefix : kHexadecimalPrefixes) {
        if (digits.starts_with(prefix)) {
            digits.remove_prefix(prefix.size());
            return kHexadecimalBase;
        }
    }
    if (digits.size() > 1 && digits.front() == kOctalPrefix) {
        digits.remove_prefix(1);
        return kOctalBase;
    }
    return kDecimalBase;
}

/// Whether the text of an integer element is an integer of 64 bits (see xmlIntegersWithin64Bits).
bool isIntegerWithin64Bits(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kXmlWhiteSpace);
    if (first == kNowhere) {
        return false;
    }
    text = text.substr(first, text.find_last_not_of(kXmlWhiteSpace) + 1 - first);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    const int base = integerBase(text);
    if (text.empty()) {
        return false;
    }
    std::uint64_t magnitude = 0;
    for (const char c : text) {
        const int digit = digitValue(c, base);
        if (digit < 0 || magnitude > (std::numeric_limits<std::uint64_t>::max() -
                                      static_cast<std::uint64_t>(digit)) /
                                         static_cast<std::uint64_t>(base)) {
            return false;
        }
        magnitude =
            magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    }
    return !negative || magnitude <= kLargestNegativeMagnitude;
}

/// Whether `name` (between '&' and ';') names a predefined entity or a character XML holds.
bool isGoodReference(std::string_view name) {
    for (const std::string_view entity : kPredefinedEntities) {
        if (name == entity) {
            return true;
        }
    }
    if (!name.starts_with(kCharacterReference)) {
        return false;
    }
    name.remove_prefix(1);
    const int base = name.starts_with(kHexadecimalMark) ? kHexadecimalBase : kDecimalBase;
    if (base == kHexadecimalBase) {
        name.remove_prefix(1);
    }
    if (name.empty()) {
        return false;
    }
    char32_t code = 0;
    for (const char c : name) {
        const int digit = digitValue(c, base);
        if (digit < 0) {
            return false;
        }
        code = code < kPastCodePoints ? code * base + static_cast<char32_t>(digit) : code;
    }
    return isXmlCharacter(code);
}

/// Whether every reference in text[from, to) is good.
bool referencesGood(std::string_view text, std::size_t from, std::size_t to) {
    const std::string_view part = text.substr(from, to - from);
    for (std::size_t at = part.find('&'); at != kNowhere; at = part.find('&', at + 1)) {
        const std::size_t end = part.find(';', at + 1);
        if (end == kNowhere || !isGoodReference(part.substr(at + 1, end - at - 1))) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool xmlListWithin(std::string_view text, const ListBudget& budget) {
    const std::size_t maxElements =
        static_cast<std::size_t>(budget.maxDepth) + kElementsAroundValue;
    std::vector<OpenElement> open;
    std::uint64_t objects = 0;
    std::uint64_t textBytes = 0;
    std::uint64_t keyComparisons = 0;
    for (std::size_t at = text.find('<'); at != kNowhere;) {
        const Markup markup = markupAt(text, at);
        if (markup.end == kNowhere) {
            return false;
        }
        if (markup.kind == Construct::StartTag) {
            if (open.size() == maxElements) {
                return false;  // an element deeper than the budget, empty or not
            }
            const std::string_view name = tagName(text, at, markup.kind);
            if (!open.empty()) {  // below the root element: an object of the list
                OpenElement& parent = open.back();
                parent.holdsElements = true;
                if (++objects > budget.maxObjects) {
                    return false;
                }
                if (parent.dictionary && name == kKeyName) {
                    keyComparisons += parent.keys;  // at worst, one with each key before it
                    if (++parent.keys > budget.maxDictionaryEntries ||
                        keyComparisons > budget.maxKeyComparisons) {
                        return false;
                    }
                }
            }
            if (text[markup.end - 2] != '/') {
                open.push_back(OpenElement{name == kDictionaryName, 0, markup.end, false});
            }
        } else if (markup.kind == Construct::EndTag && !open.empty()) {
            if (!open.back().holdsElements) {
                textBytes += at - open.back().contentStart;
                if (textBytes > budget.maxBytes) {
                    return false;
                }
            }
            open.pop_back();
        }
        at = text.find('<', markup.end);
    }
    return true;
}

bool xmlIntegersWithin64Bits(std::string_view text) {
    for (std::size_t at = text.find('<'); at != kNowhere;) {
        const Markup markup = markupAt(text, at);
        if (markup.end == kNowhere) {
            return false;
        }
        if (markup.kind == Construct::StartTag && tagName(text, at, markup.kind) == kIntegerName) {
            // The integer's text runs up to its end tag, with no comment or section inside.
            const std::size_t close = text.find('<', markup.end);
            if (text[markup.end - 2] == '/' || close == kNowhere ||
                markupAt(text, close).kind != Construct::EndTag ||
                !isIntegerWithin64Bits(text.substr(markup.end, close - markup.end))) {
                return false;
            }
        }
        at = text.find('<', markup.end);
    }
    return true;
}

bool xmlReferencesWellFormed(std::string_view text) {
    std::size_t textStart = 0;
    for (std::size_t at = text.find('<'); at != kNowhere;) {
        const Markup markup = markupAt(text, at);
        if (markup.end == kNowhere || !referencesGood(text, textStart, at)) {
            return false;
        }
        const bool tag = markup.kind == Construct::StartTag || markup.kind == Construct::EndTag;
        if (tag && !referencesGood(text, at, markup.end)) {
            return false;
        }
        textStart = markup.end;
        at = text.find('<', markup.end);
    }
    return referencesGood(text, textStart, text.size());
}

}  // namespace cf::detail
