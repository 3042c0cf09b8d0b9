// The libxml2 trees of the canvas-size lists and device descriptions.
#include "settings/xml_tree_internal.h"

#include <libxml/parser.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>

#include "cf/list_text.h"
#include "cf/regular_file.h"

namespace layout {

namespace {

// A list of a few hundred sizes is a few tens of kilobytes. Nothing larger is read, which also
// bounds the records a list read with capacity 0 allocates (one per "Paper" element).
constexpr std::size_t kLargestXmlFile = 1024 * 1024;
// No network access, no messages on the standard error; entities and DTDs are not loaded.
constexpr int kReadOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
constexpr int kFixedDecimals = 5;
// Room for the longest finite double with five decimals.
constexpr std::size_t kFixedTextRoom = 400;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// `text` from its first character that is no white space, with a "+" sign dropped.
std::string_view numberStart(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && isSpace(text[start])) {
        ++start;
    }
    text.remove_prefix(start);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    return text;
}

// UTF-8 sequences by their lead byte: the bits that mark the length, the payload bits, and the
// smallest code point the length may carry (anything smaller is an overlong form).
struct Utf8Lead {
    unsigned char mask;
    unsigned char marker;
    std::size_t length;
    char32_t smallest;
};
constexpr std::array<Utf8Lead, 4> kUtf8Leads = {{{0x80, 0x00, 1, 0x0},
                                                 {0xE0, 0xC0, 2, 0x80},
                                                 {0xF0, 0xE0, 3, 0x800},
                                                 {0xF8, 0xF0, 4, 0x10000}}};
constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuationMarker = 0x80;
constexpr int kContinuationBits = 6;
constexpr char32_t kSurrogateFirst = 0xD800;
constexpr char32_t kSurrogateLast = 0xDFFF;
constexpr char32_t kLastCodePoint = 0x10FFFF;

// The code point of the well-formed UTF-8 character at the start of `text` and its length; length
// 0 when none starts there.
std::size_t utf8Character(std::string_view text, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text.front());
    for (const Utf8Lead& form : kUtf8Leads) {
        if ((lead & form.mask) != form.marker) {
            continue;
        }
        if (text.size() < form.length) {
            return 0;
        }
        code = lead & static_cast<unsigned char>(~form.mask);
        for (std::size_t i = 1; i < form.length; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if ((byte & kContinuationMask) != kContinuationMarker) {
                return 0;
            }
            code = (code << kContinuationBits) | (byte & ~kContinuationMask);
        }
        const bool surrogate = code >= kSurrogateFirst && code <= kSurrogateLast;
        return code < form.smallest || surrogate || code > kLastCodePoint ? 0 : form.length;
    }
    return 0;
}

}  // namespace

XmlDocument readXmlFile(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes;
    if (cf::readRegularFile(path, kLargestXmlFile, bytes) != cf::FileReadStatus::Ok) {
        return nullptr;
    }
    return XmlDocument(xmlReadMemory(reinterpret_cast<const char*>(bytes.data()),
                                     static_cast<int>(bytes.size()), path.c_str(), nullptr,
                                     kReadOptions));
}

PlugInXmlFile readPlugInXmlFile(const std::filesystem::path& path) {
    PlugInXmlFile file{readXmlFile(path)};
    if (!file.document) {
        file.result = kCanvasListNotXml;
        return file;
    }
    const xmlNode* root = xmlDocGetRootElement(file.document.get());
    if (!isElementNamed(root, kPlugInRootElement)) {
        file.result = kCanvasListBadForm;
        return file;
    }
    file.root = root;
    return file;
}

bool isElementNamed(const xmlNode* node, std::string_view name) {
    return node != nullptr && node->type == XML_ELEMENT_NODE &&
           name == reinterpret_cast<const char*>(node->name);
}

std::vector<const xmlNode*> childElements(const xmlNode* parent, std::string_view name) {
    std::vector<const xmlNode*> found;
    for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
        if (isElementNamed(child, name)) {
            found.push_back(child);
        }
    }
    return found;
}

const xmlNode* childElement(const xmlNode* parent, std::string_view name) {
    for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
        if (isElementNamed(child, name)) {
            return child;
        }
    }
    return nullptr;
}

std::string elementText(const xmlNode* element) {
    xmlChar* content = xmlNodeGetContent(element);
    if (content == nullptr) {
        return {};
    }
    std::string text(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return text;
}

double leadingDouble(std::string_view text) {
    text = numberStart(text);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && std::isfinite(value) ? value : 0.0;
}

uint32_t leadingWord(std::string_view text) {
    text = numberStart(text);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool fits = value >= std::numeric_limits<int32_t>::min() &&
                      value <= std::numeric_limits<uint32_t>::max();
    return error == std::errc() && fits ? static_cast<uint32_t>(value) : 0;
}

std::string xmlHoldableText(std::string_view text) {
    std::string holdable;
    while (!text.empty()) {
        char32_t code = 0;
        const std::size_t length = utf8Character(text, code);
        if (length == 0) {
            text.remove_prefix(1);
            continue;
        }
        if (cf::isXmlCharacter(code)) {
            holdable.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return holdable;
}

std::string fixedFiveDecimals(double value) {
    std::array<char, kFixedTextRoom> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value,
                                            std::chars_format::fixed, kFixedDecimals);
    return error == std::errc() ? std::string(text.data(), end) : std::string("0.00000");
}

}  // namespace layout
