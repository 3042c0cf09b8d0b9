// The libxml2 trees of the canvas-size lists and device descriptions: files read without network
// or entity loading and refused when they declare an entity, elements found by name, texts and
// numbers read as the C locale writes them.
#pragma once

#include <libxml/tree.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/canvas_list_codes.h"

namespace layout {

struct XmlDocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using XmlDocument = std::unique_ptr<xmlDoc, XmlDocumentFree>;

/// The XML document in the regular file at `path`, with its CDATA sections and white space kept;
/// null when the file cannot be read, is not well-formed XML, or declares an entity (general or
/// parameter) in its document type.
XmlDocument readXmlFile(const std::filesystem::path& path);

/// The root element of the plug-in's XML files.
inline constexpr const char* kPlugInRootElement = "OrvaneLayoutPlugIn";

/// One of the plug-in's XML files as read: `result` is kCanvasListNotXml when readXmlFile gives
/// no document, kCanvasListBadForm when its root is not kPlugInRootElement, and kCanvasListOk
/// with `root` set otherwise.
struct PlugInXmlFile {
    XmlDocument document;
    const xmlNode* root = nullptr;
    int32_t result = kCanvasListOk;
};

/// The plug-in's XML file at `path`, read as readXmlFile reads it, with its root checked.
PlugInXmlFile readPlugInXmlFile(const std::filesystem::path& path);

/// The child elements of `parent` whose local name is `name`, in document order.
std::vector<const xmlNode*> childElements(const xmlNode* parent, std::string_view name);

/// The first child element of `parent` named `name`; null when there is none.
const xmlNode* childElement(const xmlNode* parent, std::string_view name);

/// Whether `node` is an element whose local name is `name`.
bool isElementNamed(const xmlNode* node, std::string_view name);

/// The text of `element` and its descendants (CDATA included).
std::string elementText(const xmlNode* element);

/// The number at the start of `text` after white space, read with "." as the decimal point; 0.0
/// when none is there or it is not finite.
double leadingDouble(std::string_view text);

/// The whole number at the start of `text` after white space; 0 when none is there or it does not
/// fit 32 bits (either signed or unsigned).
uint32_t leadingWord(std::string_view text);

/// `value` with five decimals after a "." ("%.5f" in the C locale).
std::string fixedFiveDecimals(double value);

}  // namespace layout
