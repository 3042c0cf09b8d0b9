// Reading and writing the canvas-size list file "OrvaneLayout_Canvas.xml".
#include "settings/canvas_list_file.h"

#include <functional>
#include <string>
#include <system_error>

#include "cf/file_replace.h"
#include "cf/list_text.h"
#include "settings/canvas_list_codes.h"
#include "settings/canvas_size_limits.h"
#include "settings/text_field.h"
#include "settings/unreadable_layout_files.h"
#include "settings/xml_tree_internal.h"

namespace layout {

namespace {

constexpr const char* kListElement = "PaperSize";
constexpr const char* kSizeElement = "Paper";
constexpr const char* kIdElement = "ID";
constexpr const char* kNameElement = "Name";
constexpr const char* kWidthElement = "Horizontal";
constexpr const char* kHeightElement = "Vertical";

const xmlChar* xmlText(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

// The text of the first child of `paper` named `name`; empty when there is none.
std::string childText(const xmlNode* paper, const char* name) {
    const xmlNode* child = childElement(paper, name);
    return child != nullptr ? elementText(child) : std::string();
}

// Whether a size read from a list can be used.
using SizeCheck = std::function<bool(const PaperSizeDataStr&)>;

// One "Paper" element.
PaperSizeDataStr readSize(const xmlNode* paper, bool widthOnly) {
    PaperSizeDataStr size{};
    copyTextField(childText(paper, kNameElement), size.Name);
    size.Horizontal = leadingDouble(childText(paper, kWidthElement));
    if (!widthOnly) {
        size.Vertical = leadingDouble(childText(paper, kHeightElement));
    }
    size.ID = leadingWord(childText(paper, kIdElement));
    return size;
}

// Fills `list` from the "Paper" elements in document order with the sizes `usable` takes, until
// it is full; `count` is the number kept.
void keepUsableSizes(std::span<const xmlNode* const> papers, bool widthOnly,
                     const SizeCheck& usable, std::span<PaperSizeDataStr> list, int32_t& count) {
    std::size_t kept = 0;
    for (const xmlNode* paper : papers) {
        if (kept == list.size()) {
            break;
        }
        const PaperSizeDataStr size = readSize(paper, widthOnly);
        if (usable(size)) {
            list[kept++] = size;
        }
    }
    count = static_cast<int32_t>(kept);
}

// Whether a size has a width, and a height unless `widthOnly`.
SizeCheck hasSides(bool widthOnly) {
    return [widthOnly](const PaperSizeDataStr& size) {
        return size.Horizontal != 0.0 && (widthOnly || size.Vertical != 0.0);
    };
}

// The "Paper" elements of the list file at `path` with the document that holds them; `result` is
// not kCanvasListOk when the file is refused or holds no size. `ofListForm` tells whether it is
// of the list's form, a list with no size included.
struct ListPapers {
    PlugInXmlFile file;
    std::vector<const xmlNode*> papers;
    int32_t result = kCanvasListOk;
    bool ofListForm = false;
};

ListPapers readListPapers(const std::filesystem::path& path) {
    ListPapers read;
    read.file = readPlugInXmlFile(path);
    read.result = read.file.result;
    if (read.result != kCanvasListOk) {
        return read;
    }
    const std::vector<const xmlNode*> lists = childElements(read.file.root, kListElement);
    if (lists.size() != 1) {
        read.result = kCanvasListBadForm;
        return read;
    }
    read.ofListForm = true;
    read.papers = childElements(lists.front(), kSizeElement);
    if (read.papers.empty()) {
        read.result = kCanvasListBadForm;
    }
    return read;
}

// Hands the `kept` sizes of `records` over to the caller's `list` and `count`, when there are any.
int32_t handOver(std::vector<PaperSizeDataStr>& records, int32_t kept,
                 std::vector<PaperSizeDataStr>& list, int32_t& count) {
    if (kept == 0) {
        return kCanvasListBadForm;
    }
    list = std::move(records);
    count = kept;
    return kCanvasListOk;
}

void addTextChild(xmlNode* parent, const char* name, const std::string& text) {
    // The text child escapes "&", "<" and ">" as it is written.
    xmlNewTextChild(parent, nullptr, xmlText(name), xmlText(text.c_str()));
}

XmlDocument buildDocument(std::span<const PaperSizeDataStr> sizes) {
    XmlDocument document(xmlNewDoc(xmlText("1.0")));
    document->standalone = 0;
    xmlNode* root = xmlNewDocNode(document.get(), nullptr, xmlText(kPlugInRootElement), nullptr);
    xmlDocSetRootElement(document.get(), root);
    xmlNode* list = xmlNewChild(root, nullptr, xmlText(kListElement), nullptr);
    for (const PaperSizeDataStr& size : sizes) {
        xmlNode* paper = xmlNewChild(list, nullptr, xmlText(kSizeElement), nullptr);
        addTextChild(paper, kIdElement, std::to_string(static_cast<int32_t>(size.ID)));
        addTextChild(paper, kNameElement, cf::listTextOf(textFieldView(size.Name)));
        addTextChild(paper, kWidthElement, fixedFiveDecimals(size.Horizontal));
        addTextChild(paper, kHeightElement, fixedFiveDecimals(size.Vertical));
    }
    return document;
}

}  // namespace

int32_t loadPaperSizeFromXML(const std::filesystem::path& path, std::vector<PaperSizeDataStr>& list,
                             int32_t& count, uint32_t capacity, bool widthOnly) {
    const ListPapers read = readListPapers(path);
    if (read.result != kCanvasListOk) {
        return read.result;
    }
    std::vector<PaperSizeDataStr> records(capacity == 0 ? read.papers.size() : capacity,
                                          PaperSizeDataStr{});
    int32_t kept = 0;
    getXMLListToPaperSizeData(read.papers, widthOnly, records, kept);
    return handOver(records, kept, list, count);
}

int32_t loadUserCanvasList(const std::filesystem::path& path, std::vector<PaperSizeDataStr>& list,
                           int32_t& count, UserListLoss& loss) {
    const ListPapers read = readListPapers(path);
    if (read.result != kCanvasListOk) {
        loss = read.ofListForm ? UserListLoss::nothing : UserListLoss::wholeFile;
        return read.result;
    }
    std::vector<PaperSizeDataStr> records(kUserCanvasCapacity, PaperSizeDataStr{});
    int32_t kept = 0;
    keepUsableSizes(read.papers, false, withinCanvasLimits, records, kept);
    loss = static_cast<std::size_t>(kept) < read.papers.size() ? UserListLoss::someSizes
                                                               : UserListLoss::nothing;
    return handOver(records, kept, list, count);
}

int32_t getXMLListToPaperSizeData(std::span<const xmlNode* const> papers, bool widthOnly,
                                  std::span<PaperSizeDataStr> list, int32_t& count) {
    keepUsableSizes(papers, widthOnly, hasSides(widthOnly), list, count);
    return count == 0 ? kCanvasListNotXml : kCanvasListOk;
}

int32_t createPaperSizeFromXML(const std::filesystem::path& path,
                               std::span<const PaperSizeDataStr> list, int32_t count) {
    if (!unreadableLayoutFiles().replaceable(path)) {
        return kCanvasListWriteFailed;
    }
    const std::size_t written =
        count <= 0 ? 0 : std::min(list.size(), static_cast<std::size_t>(count));
    std::error_code ignored;
    std::filesystem::create_directory(path.parent_path(), ignored);
    const XmlDocument document = buildDocument(list.first(written));
    xmlChar* bytes = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(document.get(), &bytes, &size, "UTF-8", 1);
    if (bytes == nullptr) {
        return kCanvasListWriteFailed;
    }
    const bool replaced = cf::replaceFile(
        path, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes),
                                            static_cast<std::size_t>(size)));
    xmlFree(bytes);
    return replaced ? kCanvasListOk : kCanvasListWriteFailed;
}

void delXMLpreffile(XMLFileDataInfoStr& info) {
    info.DeviceData = {};
    info.DeviceCount = 0;
    info.CanvasTempData = {};
    info.CanvasTempCount = 0;
    info.CustomCanvasData = {};
    info.CustomCanvasCount = 0;
}

}  // namespace layout
