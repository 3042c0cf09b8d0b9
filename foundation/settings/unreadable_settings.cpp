// The set-aside settings files of the print plug-in.
#include "settings/unreadable_settings.h"

cf::SetAsideFiles& UnreadableSettingsFiles() {
    static cf::SetAsideFiles files;
    return files;
}

cf::PlistStatus ReadSettingsPropertyList(const std::filesystem::path& path, cf::Value& out) {
    const cf::PlistStatus status = cf::readPropertyListFile(path, out);
    if (status != cf::PlistStatus::Ok) {
        UnreadableSettingsFiles().setAside(path);
    }
    return status;
}
