// Settings files of the user that exist but are refused (they cannot be read, or hold what their
// reader does not take): set aside beside themselves before the defaults that take their place
// are saved over their names, and remembered until the dialog has told the user. One that cannot
// be set aside stays as it is, and no settings writer replaces it (WritePropertyListToFile).
#pragma once

#include <filesystem>
#include <functional>

#include "cf/unreadable_file.h"
#include "cf/value.h"

/// The settings files this library's readers refused since the dialog last took them.
cf::SetAsideFiles& UnreadableSettingsFiles();

/// Whether a reader takes a settings file's root: a file of its kind, holding what the reader
/// reads in the form it reads it.
using SettingsRootCheck = std::function<bool(const cf::Value& root)>;

/// True with the file's root in `out` when cf::readPropertyListFile reads it and `accept` takes
/// it. Otherwise false with `out` null; a file that is there but could not be read (not a
/// property list, cut short, over the size limit, no permission) or whose root `accept` refuses
/// is refused in UnreadableSettingsFiles(): set aside, so that its name is free for the defaults,
/// or held where it is. A missing file is only missing.
bool ReadSettingsPropertyList(const std::filesystem::path& path, cf::Value& out,
                              const SettingsRootCheck& accept);
