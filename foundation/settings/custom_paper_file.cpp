// The custom paper list's file.
#include "settings/custom_paper_file.h"

#include "helpers/kdict.h"
#include "settings/property_list_file.h"
#include "settings/settings_codes.h"
#include "settings/settings_folders.h"
#include "settings/settings_readers_internal.h"
#include "settings/unreadable_settings.h"

namespace {

// Converts the custom paper list between menu data rows and a property list whose root dictionary
// carries a version and an array of papers. Loading finds the file in the common folder, has
// ReadSettingsPropertyList parse it with IsCustomPaperList as the shape test, and appends the
// named entries to what the menu already holds. Saving walks the rows, builds one dictionary per
// named row and replaces the file. Both directions must keep the same keys and version.
constexpr std::int32_t kCustomPaperVersion = 100;
// The file has no key for the enabled state, so a row that was disabled when saved comes back
// enabled.
constexpr std::int32_t kRowEnabled = 1;

}  // namespace

bool IsCustomPaperList(const cf::Value& root) {
    std::int32_t version = 0;
    const cf::Value* papers = nullptr;
    return kDict::DictGetSInt32(&root, "CustomPaperVers", &version) == 0 &&
           version == kCustomPaperVersion &&
           kDict::DictGetCFArrayRef(&root, "CustomPapers", &papers) == 0;
}

void AppendCustomPaperList(const cf::Value& root, MenuDataArray menu) {
    const cf::Value* papers = nullptr;
    // The shape is tested here as well, because this function can be given any parsed value, not
    // just one that LoadCustomPaperFile has accepted.
    if (menu == nullptr || !IsCustomPaperList(root) ||
        kDict::DictGetCFArrayRef(&root, "CustomPapers", &papers) != 0) {
        return;
    }
    for (const cf::Value& paper : *papers->array()) {
        const std::string* name = nullptr;
        // An entry that is no dictionary, or whose name is missing or not a string, is skipped
        // alone; the entries after it are still read.
        if (kDict::DictGetCFString(&paper, "PaperName", &name) != 0) {
            continue;
        }
        std::int32_t sizeID = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        kDict::DictGetSInt32(&paper, "PaperSizeID", &sizeID);
        kDict::DictGetSInt32(&paper, "PaperSizeMM_width", &width);
        kDict::DictGetSInt32(&paper, "PaperSizeMM_height", &height);
        KMenu::AddMenuData(menu, name->c_str(), sizeID, width, height, kRowEnabled);
    }
}

void LoadCustomPaperFile(MenuDataArray menu) {
    // Returning before the path is resolved keeps a call without a menu from creating the common
    // folder.
    if (menu == nullptr) {
        return;
    }
    const auto url = CommonSettingsFileURL(kCustomPaperFileName);
    cf::Value root;
    if (url && ReadSettingsPropertyList(*url, root, IsCustomPaperList)) {
        AppendCustomPaperList(root, menu);
    }
}

std::int32_t SaveCustomPaperFile(MenuDataArray menu) {
    if (menu == nullptr || !menu->isArray()) {
        return kSettingsBadArgument;
    }
    cf::Value papers = cf::Value::emptyArray();
    const auto rows = static_cast<std::int32_t>(menu->array()->size());
    // Menu rows count from 1, so the last row equals the size: three rows are read as 1, 2 and 3.
    for (std::int32_t row = 1; row <= rows; ++row) {
        const char* name = nullptr;
        std::int32_t sizeID = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        KMenu::GetMenuData(menu, &name, &sizeID, &width, &height, nullptr, row);
        // A row that yields no name, such as one of another shape, is left out of the file; `name`
        // starts as null in each pass, so the previous row's name cannot slip in.
        if (name == nullptr) {
            continue;
        }
        cf::Value paper = cf::Value::emptyDictionary();
        paper.set("PaperName", cf::Value(name));
        setDicNumber(&paper, &sizeID, kNumberSInt32, "PaperSizeID");
        setDicNumber(&paper, &width, kNumberSInt32, "PaperSizeMM_width");
        setDicNumber(&paper, &height, kNumberSInt32, "PaperSizeMM_height");
        papers.append(std::move(paper));
    }
    cf::Value dict = cf::Value::emptyDictionary();
    setDicNumber(&dict, &kCustomPaperVersion, kNumberSInt32, "CustomPaperVers");
    dict.set("CustomPapers", std::move(papers));
    const auto url = CommonSettingsFileURL(kCustomPaperFileName);
    return url ? WritePropertyListToFile(&dict, &*url) : kSettingsNotWritten;
}
