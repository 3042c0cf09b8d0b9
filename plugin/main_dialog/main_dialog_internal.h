// What the main dialog's files share and nothing outside them uses: reading the host's record
// fields, the folder of the host's settings and the settings model's values it decides by.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "cf/list_text.h"
#include "cf/value.h"
#include "rastercore/common_info_table.h"
#include "settings/settings_folders.h"

namespace main_dialog {

// Values of the settings model that the dialog decides by.
inline constexpr std::int32_t kConvertEngineOwn = 1;
inline constexpr std::int32_t kConvertEngineHost = 2;  ///< the host's colour engine
inline constexpr std::int32_t kPrintLayoutLeft = 0;    ///< at the top left corner of the page
inline constexpr std::int32_t kPrintLayoutCenter = 1;  ///< centred on the page

/// The Preferences folder of the host's settings.
inline const char* productFolderOf(std::uint8_t hostType) {
    return hostType == kHostTypePhotoApplication ? kProductFolderVPX : kProductFolderStratoline;
}

/// The text of a string field of the host's record; none for a null field or another kind.
inline std::optional<std::string> hostString(const cf::Value* field) {
    if (field == nullptr || field->string() == nullptr) {
        return std::nullopt;
    }
    return *field->string();
}

/// The text of a string field of the host's record as the lists and the window show it: a file
/// name that is not UTF-8 (a photo named in Latin-1) as a person reads it (cf::listTextOf). None
/// for a null field or another kind.
inline std::optional<std::string> hostText(const cf::Value* field) {
    const std::optional<std::string> text = hostString(field);
    return text ? std::optional<std::string>(cf::listTextOf(*text)) : std::nullopt;
}

/// A pixel count of the host's record truncated to a whole number; a value that is no number
/// or lies beyond the 32-bit range is held at 0 or at the range's end.
inline std::int32_t wholePixels(double value) {
    if (!(value > 0)) {
        return 0;
    }
    constexpr double kLargest = std::numeric_limits<std::int32_t>::max();
    return value >= kLargest ? std::numeric_limits<std::int32_t>::max()
                             : static_cast<std::int32_t>(std::trunc(value));
}

}  // namespace main_dialog
