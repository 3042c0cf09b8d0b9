// Whole-file reads and writes of the per-printer settings and history files.
#include "settings/settings_files.h"

#include "settings/property_list_file.h"
#include "settings/settings_codes.h"
#include "settings/settings_folders.h"
#include "settings/unreadable_settings.h"

namespace {

// Loads and saves whole property lists for one printer, with the root type as the dividing rule:
// an array for the UI settings, a dictionary for the job history. The public functions choose the
// file name and the root test, then hand over to loadRoot or saveRoot, which resolve the path
// through PrinterSettingsFileURL. A load clears the caller's value before anything can fail, so
// old contents do not survive a missing file.
std::int32_t loadRoot(const char* printerShortName, const char* productFolder, const char* fileName,
                      const SettingsRootCheck& accept, cf::Value* root) {
    if (root == nullptr)
        return kSettingsNotRead;
    *root = cf::Value();
    // Resolving the path creates missing product and printer folders, so even a load that finds no
    // file can leave new folders behind.
    const auto url = PrinterSettingsFileURL(productFolder, printerShortName, fileName);
    return url && ReadSettingsPropertyList(*url, *root, accept) ? 0 : kSettingsNotRead;
}

bool isArray(const cf::Value& root) {
    return root.isArray();
}

bool isDictionary(const cf::Value& root) {
    return root.isDictionary();
}

std::int32_t saveRoot(const char* printerShortName, const char* productFolder, const char* fileName,
                      cf::Value::Type rootType, const cf::Value* root) {
    // The type is tested before the path is resolved, so a refused value creates no folders; a
    // dictionary offered for "ui3.xml" ends here with -50.
    if (root == nullptr || root->type() != rootType)
        return kSettingsBadArgument;
    const auto url = PrinterSettingsFileURL(productFolder, printerShortName, fileName);
    return url ? WritePropertyListToFile(root, &*url) : kSettingsNotWritten;
}

}  // namespace

std::int32_t LoadUISettingFile(const char* printerShortName, cf::Value* array,
                               const char* productFolder) {
    return loadRoot(printerShortName, productFolder, kUISettingFileName, isArray, array);
}

std::int32_t SaveUISettingFile(const char* printerShortName, const cf::Value* array,
                               const char* productFolder) {
    return saveRoot(printerShortName, productFolder, kUISettingFileName, cf::Value::Type::Array,
                    array);
}

std::int32_t LoadJobHistoryFile(const char* printerShortName, cf::Value* dict,
                                const char* productFolder) {
    return loadRoot(printerShortName, productFolder, kJobHistoryFileName, isDictionary, dict);
}

std::int32_t LoadJobHistoryFile(const char* printerShortName, cf::Value* dict,
                                const char* productFolder, const SettingsRootCheck& accept) {
    // The dictionary test comes first, so `accept` is not called with a root of another type. The
    // lambda refers to the caller's `accept` instead of copying it and must not be kept beyond
    // this call.
    return loadRoot(
        printerShortName, productFolder, kJobHistoryFileName,
        [&accept](const cf::Value& root) { return root.isDictionary() && accept(root); }, dict);
}

std::int32_t SaveJobHistoryFile(const char* printerShortName, const cf::Value* dict,
                                const char* productFolder) {
    return saveRoot(printerShortName, productFolder, kJobHistoryFileName,
                    cf::Value::Type::Dictionary, dict);
}
