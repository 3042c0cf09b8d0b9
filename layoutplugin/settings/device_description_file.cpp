// Reading a device description: the printer's names, and the margins and limits per paper source.
#include "settings/device_description_file.h"

#include <array>
#include <string_view>

#include "settings/canvas_list_codes.h"
#include "settings/text_field.h"
#include "settings/xml_tree_internal.h"

namespace layout {

namespace {

constexpr std::array<const char*, 4> kMarginElements = {"Left", "Top", "Right", "Bottom"};
// The limit's minimum width is read from "MinH" as well.
constexpr std::array<const char*, 4> kLimitElements = {"MaxW", "MaxH", "MinH", "MinH"};

// The one child of `parent` named `name`; null when there is none or more than one.
const xmlNode* onlyChild(const xmlNode* parent, const char* name) {
    // A repeated element is treated like a missing one, so the description is refused rather than
    // one of the two being picked.
    const std::vector<const xmlNode*> found = childElements(parent, name);
    return found.size() == 1 ? found.front() : nullptr;
}

// Reads four numbers in the order of `names`, which must follow the field order of DoubleRect:
// left, top, right, bottom. The values are gathered aside and stored together, so the rectangle is
// either complete or all zeros, never half filled.
bool readRect(const xmlNode* element, const std::array<const char*, 4>& names, DoubleRect& rect) {
    std::array<double, 4> values{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        const xmlNode* child = childElement(element, names[i]);
        if (child == nullptr) {
            rect = DoubleRect{};
            return false;
        }
        values[i] = leadingDouble(elementText(child));
    }
    rect = DoubleRect{values[0], values[1], values[2], values[3]};
    return true;
}

using RectReader = bool (*)(const xmlNode*, DoubleRect&);

// "Roll" and "Cut" of `group` (both needed) and "Casette" (when present) into the three rects.
bool readSources(const xmlNode* group, RectReader read, DoubleRect& roll, DoubleRect& cut,
                 DoubleRect& casette) {
    // Only "Roll" and "Cut" are required. Without either of them nothing is read and the three
    // rectangles stay as the caller passed them.
    const xmlNode* rollElement = childElement(group, "Roll");
    const xmlNode* cutElement = childElement(group, "Cut");
    const xmlNode* casetteElement = childElement(group, "Casette");
    if (rollElement == nullptr || cutElement == nullptr) {
        return false;
    }
    // When "Roll" is incomplete, "Cut" is not read at all, and its rectangle keeps the value it
    // came with.
    bool complete = read(rollElement, roll) && read(cutElement, cut);
    if (casetteElement != nullptr) {
        // "Casette" may be absent, but one that is present must be complete or the whole group
        // fails. The call stands before `complete` so that it runs whatever the first two gave.
        complete = read(casetteElement, casette) && complete;
    }
    return complete;
}

}  // namespace

bool getXMLElementToDoublerect(const xmlNode* element, DoubleRect& rect) {
    return readRect(element, kMarginElements, rect);
}

bool getXMLElementToDoublerect2(const xmlNode* element, DoubleRect& rect) {
    return readRect(element, kLimitElements, rect);
}

int32_t loadDeviceDataFromXML(const std::filesystem::path& path, XMLDATADeviceStr& device) {
    const PlugInXmlFile file = readPlugInXmlFile(path);
    if (file.result != kCanvasListOk) {
        return file.result;
    }
    const xmlNode* root = file.root;
    const xmlNode* printerName = onlyChild(root, "PrinterName");
    const xmlNode* printPlugin = onlyChild(root, "PrintPlugin");
    const xmlNode* pluginFile = onlyChild(root, "PrintPlginFile");
    const xmlNode* margin = onlyChild(root, "Margin");
    const xmlNode* limit = onlyChild(root, "Limit");
    if (printerName == nullptr || printPlugin == nullptr || pluginFile == nullptr ||
        margin == nullptr || limit == nullptr) {
        return kCanvasListBadForm;
    }
    // Everything is read into a zeroed local record. A description without "Casette" therefore
    // ends with zero rectangles for that source, not with leftovers from an earlier device.
    XMLDATADeviceStr read{};
    copyTextField(elementText(printerName), read.PrinterName);
    copyTextField(elementText(printPlugin), read.PrintPlugin);
    copyTextField(elementText(pluginFile), read.PrintPlginFile);
    // The same walk serves both groups; only the reader passed in differs, and with it the child
    // names looked up. The limits are read only after the margins proved complete.
    if (!readSources(margin, getXMLElementToDoublerect, read.RollMargin, read.CutMargin,
                     read.CasetteMargin) ||
        !readSources(limit, getXMLElementToDoublerect2, read.RollLimit, read.CutLimit,
                     read.CasetteLimit)) {
        return kCanvasListBadForm;
    }
    // The only write to the caller's record, reached after every check has passed.
    device = read;
    return kCanvasListOk;
}

}  // namespace layout
