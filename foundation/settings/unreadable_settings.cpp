// The refused settings files of the print plug-in.
#include "settings/unreadable_settings.h"

#include "cf/property_list.h"

// Gates settings reads by a caller's check, handing failed paths to one shared static list.
cf::SetAsideFiles& UnreadableSettingsFiles() {
    static cf::SetAsideFiles files;
    return files;
}

bool ReadSettingsPropertyList(const std::filesystem::path& path, cf::Value& out,
                              const SettingsRootCheck& accept) {
    // `accept` runs only after an Ok read.
    const bool taken = cf::readPropertyListFile(path, out) == cf::PlistStatus::Ok && accept(out);
    if (!taken) {
        // Drops a root that was read but refused.
        out = cf::Value();
        UnreadableSettingsFiles().setAside(path);
    }
    return taken;
}
