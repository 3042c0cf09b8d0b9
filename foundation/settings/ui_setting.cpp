// Loading, saving and defaults of a printer's dialog settings.
#include "settings/ui_setting.h"

#include <memory>
#include <new>

#include "loaders/model_atlas_loader.h"
#include "settings/settings_codes.h"
#include "settings/settings_files.h"
#include "settings/settings_folders.h"

namespace {

constexpr std::uint8_t kHostFlagPhotoApplication = 1;

}  // namespace

// Returns 1 once the record has been filled from the array's first element, the only one looked
// at. On 0 the record is untouched.
std::int32_t GetUISaveTbl(UISave* record, const cf::Value* array) {
    if (record == nullptr || array == nullptr || !array->isArray() || array->array()->empty())
        return 0;
    const cf::Value& first = array->array()->front();
    if (!first.isDictionary())
        return 0;
    getSaveData(&first, record);
    return 1;
}

// Wraps the record's dictionary in an array of one element, the shape `GetUISaveTbl` reads back. A
// null record or running out of memory gives no value.
std::optional<cf::Value> SetUISaveTbl(const UISave* record) {
    if (record == nullptr)
        return std::nullopt;
    try {
        cf::Value dict = cf::Value::emptyDictionary();
        addSaveDict(record, &dict);
        cf::Value::Array array;
        array.push_back(std::move(dict));
        return cf::Value(std::move(array));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

UISave* GetUISetting(const char* printerShortName, const char* productFolder) {
    cf::Value array;
    if (LoadUISettingFile(printerShortName, &array, productFolder) != 0)
        return nullptr;
    // A failed allocation needs no check here: `GetUISaveTbl` ignores a null record, and null is
    // then returned.
    UISave* record = CreateUISave();
    GetUISaveTbl(record, &array);
    return record;
}

UISave* LoadUISetting(std::uint8_t hostFlag, const char* printerShortName) {
    // Only this one flag value selects the VPX folder; every other value reads from the Stratoline
    // one.
    return GetUISetting(printerShortName, hostFlag == kHostFlagPhotoApplication
                                              ? kProductFolderVPX
                                              : kProductFolderStratoline);
}

std::int32_t SaveUISetting(const char* printerShortName, const UISave* record,
                           const char* productFolder) {
    // No array means a null record or no memory; both return the bad-argument code and leave the
    // file unwritten.
    const auto array = SetUISaveTbl(record);
    return array ? SaveUISettingFile(printerShortName, &*array, productFolder)
                 : kSettingsBadArgument;
}

UISave* GetUIDefault(std::int32_t printerTypeID) {
    cf::Value* table = nullptr;
    const std::int32_t result = Load_GetUIDefaultTableArray(printerTypeID, &table);
    // Takes ownership before the result is checked, so the table is freed on every return below.
    const std::unique_ptr<cf::Value> owned(table);
    if (result != 0 || owned == nullptr)
        return nullptr;
    UISavePtr record(CreateUISave());
    if (record == nullptr || GetUISaveTbl(record.get(), owned.get()) == 0)
        return nullptr;
    // Until here `record` frees itself on failure; from now on the caller has to free it with
    // `TerminateUISave`.
    return record.release();
}
