// Settings files of the user that exist but cannot be read: set aside beside themselves before the
// defaults that take their place are saved over their names, and remembered until the dialog has
// told the user.
#pragma once

#include <filesystem>

#include "cf/property_list.h"
#include "cf/unreadable_file.h"

/// The settings files this library's readers set aside since the dialog last took them.
cf::SetAsideFiles& UnreadableSettingsFiles();

/// cf::readPropertyListFile; when it fails for a file that is there (not a property list, cut
/// short, over the size limit, no permission), the file is set aside in UnreadableSettingsFiles()
/// and its name is free for the defaults. A missing file is only missing.
cf::PlistStatus ReadSettingsPropertyList(const std::filesystem::path& path, cf::Value& out);
