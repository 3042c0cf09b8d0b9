// The layout settings file "mainInfo.plist" in the layout folder: the settings record loaded with
// its defaults and repairs, filled with the defaults alone, or saved.
#pragma once

#include <cstdint>

#include "actions/action_records.h"
#include "settings/canvas_list_records.h"
#include "settings/layout_settings.h"

namespace layout {

inline constexpr const char* kLayoutSettingsFileName = "mainInfo.plist";

/// What the settings are read and written against: the print plug-ins and canvas-size lists, and
/// the current document (its resolution and size).
struct LayoutSettingsScope {
    const XMLFileDataInfoStr& lists;
    const PEGettingDocumentInfoStr& document;
};

/// `SLInitDlgData:` modes.
inline constexpr int32_t kSettingsLoad = 0;
inline constexpr int32_t kSettingsSave = 1;
inline constexpr int32_t kSettingsDefaults = 2;

/// Loads the file into `settings` and `windowSize`; what is missing, out of range or no longer
/// fits the document and the lists takes its default. A file that is there but no property list
/// or no dictionary is set aside (settings/unreadable_layout_files.h) and every value takes its
/// default.
void loadLayoutSettings(const LayoutSettingsScope& scope, UICanvasSettingsStr& settings,
                        LayoutWindowSize& windowSize);

/// Fills `settings` and `windowSize` with the defaults, as for a missing file.
void defaultLayoutSettings(const LayoutSettingsScope& scope, UICanvasSettingsStr& settings,
                           LayoutWindowSize& windowSize);

/// Saves `settings` and `windowSize`, replacing the file atomically; false when it could not be
/// written, errno telling why, or is a refused file that could not be set aside (errno EEXIST);
/// an earlier file is then left whole.
bool saveLayoutSettings(const LayoutSettingsScope& scope, const UICanvasSettingsStr& settings,
                        const LayoutWindowSize& windowSize);

/// The controller's `SLInitDlgData:`: kSettingsLoad, kSettingsDefaults, or any other mode saves.
/// Returns 0.
int32_t SLInitDlgData(int32_t mode, const LayoutSettingsScope& scope, UICanvasSettingsStr& settings,
                      LayoutWindowSize& windowSize);

}  // namespace layout
