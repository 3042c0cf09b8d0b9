/*
 * Keeps the black point setting in a property list on disk and holds no state between calls. The
 * settings function works in stages: make the folder, create a missing file, read a present one,
 * then answer or write it back. A failed stage gives the shared fallback answer. The other two
 * functions answer from constants alone.
 */
#include "profiles/color_engine_settings.h"

#include <system_error>

#include "cf/folders.h"
#include "cf/property_list.h"

namespace {

constexpr int kColorModes[] = {1, 3, 4};
// Answer of the settings check when the file cannot be read or written.
constexpr bool kUnreadableAnswer = true;

}  // namespace

bool Check_BPCValueFromPlist(bool write, bool value) {
    const std::filesystem::path folder = cf::Folders::preferences();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return kUnreadableAnswer;
    }
    const std::filesystem::path file = folder / kColorEngineSettingsFile;
    // This branch does not look at `write`: a plain read with `value` false on a fresh folder
    // creates the file and answers false.
    if (!std::filesystem::exists(file, error)) {
        cf::Value settings = cf::Value::emptyDictionary();
        settings.set(kBlackPointCompensationKey, cf::Value(value));
        settings.set(kDitherKey, cf::Value(true));
        return cf::writePropertyListFile(file, settings) == cf::PlistStatus::Ok ? value
                                                                                : kUnreadableAnswer;
    }
    cf::Value settings;
    if (cf::readPropertyListFile(file, settings) != cf::PlistStatus::Ok ||
        !settings.isDictionary()) {
        return kUnreadableAnswer;
    }
    if (!write) {
        const cf::Value* current = settings.find(kBlackPointCompensationKey);
        // An empty optional also differs from false, so an entry that is no Boolean, such as the
        // integer 0, answers true.
        return current == nullptr || current->boolean() != std::optional<bool>(false);
    }
    // A file without the key keeps none: the colour engine's own default stands.
    if (settings.find(kBlackPointCompensationKey) != nullptr) {
        settings.set(kBlackPointCompensationKey, cf::Value(value));
    }
    return cf::writePropertyListFile(file, settings) == cf::PlistStatus::Ok ? value
                                                                            : kUnreadableAnswer;
}

bool isAdobeCMMInstalled() {
    return false;
}

int CheckColor(int mode) {
    for (const int colorMode : kColorModes) {
        if (mode == colorMode) {
            return 1;
        }
    }
    return 0;
}
