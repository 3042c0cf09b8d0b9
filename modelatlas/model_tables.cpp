/*
 * Turns a name or a printer type id into rows and values of the bundle's property-list tables. A
 * look-up for a model takes two reads: its row in the root support table gives a folder and a file
 * name, then readModelTable loads that file and modelRow searches it for the same id, since models
 * may share a folder. Row pointers from the find functions point into the table passed in, so that
 * table must outlive them, and what has to last longer is copied.
 */
#include "model_tables.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace modelatlas {
namespace {

constexpr std::string_view kTableExtension = ".xml";

std::optional<cf::Value> readTable(const cf::Bundle& bundle, const std::string& resource) {
    const auto path = bundle.resource(resource);
    if (!path)
        return std::nullopt;
    cf::Value rows;
    // A root that is no array is refused here, so GetSupportPrinterList can dereference array()
    // without a test of its own.
    if (kDict::CreatePropertyListFromFile(&*path, &rows) != 0 || !rows.isArray())
        return std::nullopt;
    return rows;
}

// Keeps a missing key (none) apart from an empty string, and detaches the text from the row.
std::optional<std::string> copyText(const cf::Value& row, const char* key) {
    const std::string* text = rowString(row, key);
    return text == nullptr ? std::nullopt : std::optional<std::string>(*text);
}

}  // namespace

std::unique_ptr<cf::Bundle> ownBundle() {
    // The function's own address lies inside this library, so it leads to this library's bundle
    // and not to the host program's.
    return cf::Bundle::containing(reinterpret_cast<const void*>(&ownBundle));
}

std::optional<cf::Value> rootTable(const cf::Bundle& bundle, std::string_view name) {
    return readTable(bundle, std::string(name) + std::string(kTableExtension));
}

const cf::Value* findRowWithText(const cf::Value& table, const char* key, std::string_view wanted) {
    const cf::Value::Array* rows = table.array();
    if (rows == nullptr)
        return nullptr;
    for (const cf::Value& row : *rows) {
        if (!row.isDictionary())
            continue;
        const std::string* text = rowString(row, key);
        if (text == nullptr)
            return nullptr;
        if (*text == wanted)
            return &row;
    }
    return nullptr;
}

std::int32_t rowInteger(const cf::Value& row, const char* key) {
    std::int32_t value = 0;
    kDict::DictGetSInt32(&row, key, &value);
    return value;
}

const std::string* rowString(const cf::Value& row, const char* key) {
    const std::string* text = nullptr;
    kDict::DictGetCFString(&row, key, &text);
    return text;
}

const cf::Value::Array* rowList(const cf::Value& row, const char* key) {
    const cf::Value* list = nullptr;
    kDict::DictGetCFArrayRef(&row, key, &list);
    return list == nullptr ? nullptr : list->array();
}

std::int32_t listInteger(const cf::Value& element) {
    if (const auto integer = element.integer())
        return static_cast<std::int32_t>(*integer);
    // A real is cut toward zero and narrowed by way of 64 bits: 2.9 gives 2, and 4294967299.0
    // keeps its low 32 bits, 3.
    if (element.isReal())
        return static_cast<std::int32_t>(static_cast<std::int64_t>(*element.real()));
    return 0;
}

char* newText(std::string_view text) {
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = '\0';
    }
    return copy;
}

std::optional<SupportPrinterInfo> GetSupportPrinterInfo(const cf::Bundle& bundle,
                                                        std::int32_t printerTypeID) {
    const auto table = rootTable(bundle, kSupportPrinterTable);
    if (!table)
        return std::nullopt;
    const cf::Value* row = findRow(*table, kTypeKey, printerTypeID);
    if (row == nullptr)
        return std::nullopt;
    // Values meet the struct's members by position alone; as all share one type, a swapped pair
    // would still compile.
    return SupportPrinterInfo{
        copyText(*row, "PrinterName"),       copyText(*row, "PrinterFunctionTable"),
        copyText(*row, "PaperInfoFileName"), copyText(*row, "SupportSize"),
        copyText(*row, "RollPaperWidthTbl"), copyText(*row, "FullBleedSupportTable"),
        copyText(*row, "PrintCommonTable"),  copyText(*row, "UIDefaultTable")};
}

TableRead readModelTable(std::int32_t printerTypeID, ModelTable which, cf::Value& table) {
    const auto bundle = ownBundle();
    if (bundle == nullptr)
        return TableRead::Unreadable;
    const auto info = GetSupportPrinterInfo(*bundle, printerTypeID);
    // NoModel also stands for a support table that cannot be read, as GetSupportPrinterInfo
    // answers none in both cases.
    if (!info)
        return TableRead::NoModel;
    const auto& name = (*info).*which;
    if (!info->PrinterName || info->PrinterName->empty() || !name)
        return TableRead::Unreadable;
    // Folder M and table name T give the resource M/T.xml.
    auto rows = readTable(*bundle, *info->PrinterName + "/" + *name + std::string(kTableExtension));
    if (!rows)
        return TableRead::Unreadable;
    table = std::move(*rows);
    return TableRead::Read;
}

std::optional<cf::Value> modelRow(std::int32_t printerTypeID, ModelTable which) {
    cf::Value table;
    if (readModelTable(printerTypeID, which, table) != TableRead::Read)
        return std::nullopt;
    const cf::Value* row = findRow(table, kTypeKey, printerTypeID);
    // Copied, because the table that the pointer leads into ends with this call.
    return row == nullptr ? std::nullopt : std::optional<cf::Value>(*row);
}

std::uint8_t copyRowList(std::int32_t printerTypeID, ModelTable which, const char* key,
                         cf::Value** array) {
    if (array != nullptr)
        *array = nullptr;
    const auto row = modelRow(printerTypeID, which);
    if (!row)
        return 0;
    const cf::Value* list = nullptr;
    if (array != nullptr && kDict::DictGetCFArrayRef(&*row, key, &list) == 0)
        *array = new (std::nothrow) cf::Value(*list);
    // 1 tells only that the row was found: without the list, or without memory for the copy, the
    // array stays null, so callers must test it too.
    return 1;
}

}  // namespace modelatlas
