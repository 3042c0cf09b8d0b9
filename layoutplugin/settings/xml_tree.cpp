// The libxml2 trees of the canvas-size lists and device descriptions.
#include "settings/xml_tree_internal.h"

#include <libxml/parser.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>

#include "cf/regular_file.h"

namespace layout {

namespace {

// A list of a few hundred sizes is a few tens of kilobytes. Nothing larger is read, which also
// bounds the records a list read with capacity 0 allocates (one per "Paper" element).
constexpr std::size_t kLargestXmlFile = 1024 * 1024;
// No network access, no messages on the standard error; external entities and DTDs are not
// loaded.
constexpr int kReadOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
constexpr int kFixedDecimals = 5;
// Room for the longest finite double with five decimals.
constexpr std::size_t kFixedTextRoom = 400;

struct ParserFree {
    void operator()(xmlParserCtxt* parser) const { xmlFreeParserCtxt(parser); }
};
using Parser = std::unique_ptr<xmlParserCtxt, ParserFree>;

// Stops the parse at the first entity declaration and fails the document. libxml2 keeps each
// reference to an entity in the tree, and reading an element's text expands every reference
// again: a file of some hundred kilobytes referring many thousand times to one entity would give
// gigabytes of text. The lists and descriptions that the plug-in writes and ships declare none.
void refuseEntityDeclaration(void* context, const xmlChar* /*name*/, int /*type*/,
                             const xmlChar* /*publicId*/, const xmlChar* /*systemId*/,
                             xmlChar* /*content*/) {
    auto* parser = static_cast<xmlParserCtxt*>(context);
    parser->wellFormed = 0;
    xmlStopParser(parser);
}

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

}  // namespace

XmlDocument readXmlFile(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes;
    if (cf::readRegularFile(path, kLargestXmlFile, bytes) != cf::FileReadStatus::Ok) {
        return nullptr;
    }
    const Parser parser(xmlNewParserCtxt());
    if (!parser) {
        return nullptr;
    }
    parser->sax->entityDecl = refuseEntityDeclaration;
    return XmlDocument(xmlCtxtReadMemory(parser.get(), reinterpret_cast<const char*>(bytes.data()),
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

std::string fixedFiveDecimals(double value) {
    std::array<char, kFixedTextRoom> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value,
                                            std::chars_format::fixed, kFixedDecimals);
    return error == std::errc() ? std::string(text.data(), end) : std::string("0.00000");
}

}  // namespace layout
