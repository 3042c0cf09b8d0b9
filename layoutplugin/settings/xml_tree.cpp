// The libxml2 trees of the canvas-size lists and device descriptions.
#include <libxml/parser.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>

#include "cf/list_text.h"
#include "cf/regular_file.h"
#include "settings/xml_tree_internal.h"

namespace layout {

namespace {

// A list of a few hundred sizes is a few tens of kilobytes; nothing larger is read.
constexpr std::size_t kLargestXmlFile = 16 * 1024 * 1024;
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

// The code point of the well-formed UTF-8 character at the start of `text` and its length; length
// 0 when none starts there.
std::size_t utf8Character(std::string_view text, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text.front());
    std::size_t length = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code < smallest || surrogate || code > 0x10FFFF ? 0 : length;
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
