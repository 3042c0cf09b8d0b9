/*
 * Turns the installed printer profiles into menu items. A single walk sorts them into CMYK and RGB
 * lists, and the two menu functions append those lists to the caller's array, which may already
 * hold items. The file name lookup builds a temporary proof menu and searches it, so it finds just
 * what that menu would show.
 */
#include "profiles/profile_menu.h"

#include <string_view>
#include <vector>

#include "color/installed_profiles.h"
#include "profiles/profile_name.h"

namespace {

// What one menu item shows of a profile.
struct ProfileItem {
    std::string name;
    std::string file;
    std::string path;
    std::int32_t model;
    std::int32_t version;
};

// Two lists are needed because the walk mixes the colour spaces while the proof menu shows all
// CMYK items before the RGB ones.
struct PrinterProfiles {
    std::vector<ProfileItem> cmyk;
    std::vector<ProfileItem> rgb;
};

ProfileItem itemOf(const color::Profile& profile, const std::filesystem::path& file) {
    std::optional<std::string> name;
    // The localized name is skipped only when both tests fail: a version 0x02400000 profile with
    // the maker's signature goes straight to its description, while the same version from another
    // manufacturer, or a 0x04000000 one from the maker, tries the localized name first.
    if (profile.version() >= kProfileVersion4 || profile.manufacturer() != kMakerManufacturer) {
        name = GetLocalizedProfileName(profile);
    }
    return {name.value_or(profile.description()), file.filename().string(), file.string(),
            static_cast<std::int32_t>(profile.model()),
            static_cast<std::int32_t>(profile.version())};
}

std::int32_t append(MenuDataArray array, const ProfileItem& item) {
    return KMenu::AddMenuData2(array, item.name.c_str(), item.file.c_str(), item.path.c_str(),
                               item.model, item.version, 1);
}

// One walk over the installed profiles, keeping the items of the printer-class profiles of both
// spaces in walk order.
PrinterProfiles installedPrinterProfiles() {
    PrinterProfiles found;
    color::forEachInstalledProfile(
        [&](const color::Profile& profile, const std::filesystem::path& file) {
            if (profile.deviceClass() != color::kClassPrinter) {
                return true;
            }
            if (profile.colorSpace() == color::kSpaceCmyk) {
                found.cmyk.push_back(itemOf(profile, file));
            } else if (profile.colorSpace() == color::kSpaceRgb) {
                // Printer profiles of a third colour space land in neither list.
                found.rgb.push_back(itemOf(profile, file));
            }
            return true;
        });
    return found;
}

void addAll(MenuDataArray array, const std::vector<ProfileItem>& items) {
    for (const ProfileItem& item : items) {
        append(array, item);
    }
}

}  // namespace

void ConstructICCPrinterProfileMenu(std::int32_t* count, MenuDataArray array) {
    addAll(array, installedPrinterProfiles().rgb);
    if (count != nullptr) {
        *count = menuDataCount(array);
    }
}

void ConstructProofProfileMenu(std::int32_t* count, MenuDataArray array) {
    const PrinterProfiles profiles = installedPrinterProfiles();
    addAll(array, profiles.cmyk);
    // The test counts the whole array, so items present before the call bring a separator even
    // without CMYK profiles. Starting empty, 2 CMYK and 3 RGB profiles give 2 + 1 + 3 = 6 items;
    // no CMYK and 3 RGB give 3.
    if (menuDataCount(array) > 0) {
        KMenu::AddMenuData2(array, kProfileMenuSeparator, kProfileMenuSeparator,
                            kProfileMenuSeparator, kProfileMenuSeparatorValue, 0, 1);
    }
    addAll(array, profiles.rgb);
    if (count != nullptr) {
        *count = menuDataCount(array);
    }
}

std::int32_t AddProfile(MenuDataArray array, const color::Profile& profile,
                        const std::filesystem::path& file) {
    return append(array, itemOf(profile, file));
}

int GetProfileNameAndPathFromFileName_AllSerch(const char* fileName, std::string* name,
                                               std::string* path) {
    if (fileName == nullptr || name == nullptr || path == nullptr) {
        return 0;
    }
    MenuDataArray menu = nullptr;
    // Nothing has been built yet when this fails, so returning here skips the disposal below.
    if (KMenu::NewMenuData(&menu) != 0) {
        return 0;
    }
    std::int32_t count = 0;
    ConstructProofProfileMenu(&count, menu);
    int found = 0;
    // Menu items are numbered from 1, hence the inclusive upper bound. The loop stops at the first
    // match, so with equal file names a CMYK profile wins over an RGB one.
    for (std::int32_t index = 1; index <= count && found == 0; ++index) {
        const char* itemName = nullptr;
        const char* itemFile = nullptr;
        const char* itemPath = nullptr;
        std::int32_t value1 = 0;
        std::int32_t value2 = 0;
        bool enabled = false;
        KMenu::GetMenuData2(menu, &itemName, &itemFile, &itemPath, &value1, &value2, &enabled,
                            index);
        if (itemFile != nullptr && std::string_view(itemFile) == fileName) {
            *name = itemName != nullptr ? itemName : "";
            *path = itemPath != nullptr ? itemPath : "";
            found = 1;
        }
    }
    // The loop ends through its condition and not by a return, so the menu is freed whether or not
    // a match was found. By then `name` and `path` hold their own copies.
    KMenu::DisposeMenuData(&menu);
    return found;
}
