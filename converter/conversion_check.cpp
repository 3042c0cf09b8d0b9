/*
 * Decides whether a conversion is due and runs its writer, after moving a broken file out of the
 * way of the write.
 */
#include "conversion_check.h"

#include <cerrno>

#include "cf/regular_file.h"
#include "helpers/kdict.h"
#include "settings/unreadable_settings.h"

namespace {

void setAsideBrokenNewFile(const std::filesystem::path& path) {
    // With an error code the test answers false on failure instead of throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        UnreadableSettingsFiles().setAside(path);
    }
}

}  // namespace

bool isGoodNewFile(const std::filesystem::path& path) {
    cf::Value plist;
    // A file that parses to a null value is no good new file either.
    return kDict::CreatePropertyListFromFile(&path, &plist) == 0 && !plist.isNull();
}

bool mustConvert(const std::filesystem::path& folder, const char* newName, const char* oldName) {
    if (isGoodNewFile(folder / newName)) {
        return false;
    }
    // Only the presence of a size counts, so an old file of 0 bytes still waits.
    return cf::regularFileSize(folder / oldName).has_value();
}

NewFileWrite writeNewFile(const std::filesystem::path& path,
                          const std::function<std::int32_t()>& write) {
    setAsideBrokenNewFile(path);
    // A writer that sets no errno must not be told with an earlier call's.
    errno = 0;
    const std::int32_t result = write();
    return {path, result, result != 0 ? errno : 0, {}};
}
