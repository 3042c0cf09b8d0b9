// What the panels' source files share: the settings model's codes they test, the sub-dialogs'
// answer, the table of a panel's control texts and the posting of the dialog's notifications.
#pragma once

#include <cstdint>

#include "cf/notification_center.h"

namespace panels {

/// The settings model's print layouts (keys of the print layout menu).
inline constexpr std::int32_t kPrintLayoutLeft = 0;
inline constexpr std::int32_t kPrintLayoutCentre = 1;
inline constexpr std::int32_t kPrintLayoutCustom = 2;

/// What the preview shows when it shows the roll (the settings model's `previewSelect`).
inline constexpr std::int32_t kPreviewRoll = 2;

/// What a sub-dialog answers when the user confirmed it.
inline constexpr std::uint8_t kConfirmed = 1;

/// The flag of the favourites' default entry.
inline constexpr std::int32_t kDefaultEntry = 1;

/// The message key of the range labels under the colour and monochrome sliders.
inline constexpr char kRangeKey[] = "STEXT_BALANCE_RANGE";

/// A control of a panel and the key of the text it shows.
struct ControlText {
    const char* control;
    const char* key;
};

/// Posts one of the dialog's notifications on the default centre, with no object.
inline void post(const char* name) {
    cf::NotificationCenter::defaultCenter().post(name);
}

}  // namespace panels
