// The last connected printer's file.
#include "settings/connect_printer_file.h"

#include "helpers/kdict.h"
#include "settings/property_list_file.h"
#include "settings/settings_codes.h"
#include "settings/settings_folders.h"
#include "settings/settings_readers_internal.h"
#include "settings/unreadable_settings.h"

namespace {

// Keeps the last connected printer as a property-list dictionary in that printer's settings
// folder. SaveConnectPrinterFile fills the dictionary and writes it; LoadConnectPrinterFile finds
// the file by the same product folder and short name, has ReadConnectPrinterList check and unpack
// it, and hands the fields to the caller. Both sides share this version number, so raising it
// makes files already saved unreadable to the loader. Loading returns 1 for success and 0 for
// failure, whereas saving returns the writer's code or kSettingsNotWritten.
constexpr std::int32_t kConnectPrinterVersion = 100;

std::optional<std::string> stringOf(const cf::Value& dict, const char* key) {
    // The pointer stays null when the lookup supplies no string, which keeps a missing entry apart
    // from an empty one. The text is copied, so the record does not depend on the dictionary.
    const std::string* text = nullptr;
    kDict::DictGetCFString(&dict, key, &text);
    return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
}

template <typename T>
void give(T* out, T value) {
    // A null pointer means the caller does not want this field.
    if (out != nullptr) {
        *out = std::move(value);
    }
}

}  // namespace

std::optional<ConnectPrinterRecord> ReadConnectPrinterList(const cf::Value& root) {
    std::int32_t version = 0;
    // The lookup returns 0 on success. A missing version or any number but 100 rejects the whole
    // dictionary before another field is read.
    if (kDict::DictGetSInt32(&root, "ConnectPrinterVers", &version) != 0 ||
        version != kConnectPrinterVersion) {
        return std::nullopt;
    }
    ConnectPrinterRecord record;
    // The results of the two number lookups are not tested, so a missing ID does not reject the
    // record; missing strings become empty optionals.
    kDict::DictGetSInt32(&root, "ConnectionTypeID", &record.connectionTypeID);
    kDict::DictGetSInt32(&root, "PrinterID", &record.printerID);
    record.connectionTypeName = stringOf(root, "ConnectionTypeName");
    record.popupName = stringOf(root, "PopupName");
    record.shortName = stringOf(root, "PrinterShortName");
    record.dbName = stringOf(root, "DBName");
    return record;
}

std::int32_t LoadConnectPrinterFile(const char* printerShortName, std::int32_t* connectionTypeID,
                                    std::optional<std::string>* connectionTypeName,
                                    std::optional<std::string>* popupName,
                                    std::optional<std::string>* shortName,
                                    std::optional<std::string>* dbName, std::int32_t* printerID,
                                    const char* productFolder) {
    if (printerShortName == nullptr) {
        return 0;
    }
    const auto url =
        PrinterSettingsFileURL(productFolder, printerShortName, kConnectPrinterFileName);
    cf::Value root;
    std::optional<ConnectPrinterRecord> record;
    // Passes judgement on the parsed root and keeps the unpacked record in the same step. The code
    // after the read dereferences record without a further test, so a successful read must have
    // gone through here.
    const auto takeRecord = [&record](const cf::Value& read) {
        record = ReadConnectPrinterList(read);
        return record.has_value();
    };
    // The URL is tested first, as it is dereferenced in the second operand. On failure none of the
    // caller's outputs has been touched.
    if (!url || !ReadSettingsPropertyList(*url, root, takeRecord)) {
        return 0;
    }
    give(connectionTypeID, record->connectionTypeID);
    give(connectionTypeName, std::move(record->connectionTypeName));
    give(popupName, std::move(record->popupName));
    give(shortName, std::move(record->shortName));
    give(dbName, std::move(record->dbName));
    give(printerID, record->printerID);
    return 1;
}

std::int32_t SaveConnectPrinterFile(std::int32_t connectionTypeID,
                                    std::string_view connectionTypeName, std::string_view popupName,
                                    std::string_view shortName, std::string_view dbName,
                                    std::int32_t printerID, const char* productFolder) {
    cf::Value dict = cf::Value::emptyDictionary();
    // The number goes in by address with a type tag, so the variable must really be a 32-bit
    // signed integer.
    setDicNumber(&dict, &kConnectPrinterVersion, kNumberSInt32, "ConnectPrinterVers");
    setDicNumber(&dict, &printerID, kNumberSInt32, "PrinterID");
    setDicNumber(&dict, &connectionTypeID, kNumberSInt32, "ConnectionTypeID");
    dict.set("ConnectionTypeName", cf::Value(connectionTypeName));
    dict.set("PopupName", cf::Value(popupName));
    dict.set("PrinterShortName", cf::Value(shortName));
    dict.set("DBName", cf::Value(dbName));
    // A string_view need not end in a zero, so a string is made to supply the C string. The short
    // name is both the folder and a stored field; loading needs the same name to find the file.
    const std::string folder(shortName);
    const auto url = PrinterSettingsFileURL(productFolder, folder.c_str(), kConnectPrinterFileName);
    return url ? WritePropertyListToFile(&dict, &*url) : kSettingsNotWritten;
}
