/*
 * Clears the host's splash flag in a printer's preference file: it locates the file below
 * Preferences, reads the whole property list, changes one key and writes the list back, so that
 * the other keys are kept.
 */
#include "subdialogs/splash_plist.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "cf/folders.h"
#include "cf/property_list.h"
#include "settings/settings_folders.h"

namespace subdialogs {
namespace {

/// The preference file of `printerShortName`, creating Preferences when it is missing; none when
/// Preferences cannot be had or the short name is no folder name.
std::optional<std::filesystem::path> splashPreferencesFile(const std::string& printerShortName) {
    const std::filesystem::path preferences = cf::Folders::preferences();
    std::error_code error;
    // The error code overload reports a failed creation without throwing; the folder lookups below
    // decide whether there is a file to work on.
    std::filesystem::create_directories(preferences, error);
    const auto product = GetFolderURLRef(0, preferences, kProductFolderStratoline);
    const auto printer =
        product ? GetFolderURLRef(0, *product, printerShortName.c_str()) : std::nullopt;
    if (!printer) {
        return std::nullopt;
    }
    return *printer / kSplashPreferencesFile;
}

}  // namespace

void SetSplashPlist(std::string_view printerShortName) {
    const auto file = splashPreferencesFile(std::string(printerShortName));
    cf::Value preferences;
    if (!file || cf::readPropertyListFile(*file, preferences) != cf::PlistStatus::Ok) {
        return;
    }
    const cf::Value* hidden = preferences.find(kDontShowSplashScreenKey);
    const auto count = hidden == nullptr ? std::nullopt : hidden->real();
    // The number is cut to a whole one before the test: 0.5 becomes 0 and the file stays as it is,
    // while 1 or 2.7 leads to a reset.
    if (!count || std::trunc(*count) <= 0) {
        return;
    }
    preferences.set(kDontShowSplashScreenKey, std::int32_t{0});
    cf::writePropertyListFile(*file, preferences, cf::PropertyListFormat::Xml);
}

}  // namespace subdialogs
