// The core job record of a test-pattern job: the settings model's job, colour-management and
// media values, the colour adjustments and pattern settings the dialog works with, and for a
// print the 22 caption texts of the sheet; and the release of the strings the record holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common_data.h"
#include "rastercore/common_info_table.h"
#include "rastercore/core_common_info_tbl.h"
#include "setting_groups.h"
#include "ui/strings.h"

namespace pattern {

/// What a record is filled for.
inline constexpr std::int8_t kRecordForLayout = 0;  ///< the preview's layout and cell images
inline constexpr std::int8_t kRecordForPrint = 1;   ///< a print, with the caption texts

/// Fills the caller's zeroed record for a test-pattern job from the model, the colour
/// adjustments and the pattern settings; `bundle` gives the caption texts (mode 1 only). Answers
/// 0; kErrPrinting when there is no host record (nothing is written, no job may start);
/// kErrRecordOutOfMemory without a record; kErrFileNotFound without the model's print-common
/// values (the record is filled but for them and must not be printed). Whatever the answer, the
/// caller releases the record with terminateCoreCommonTable.
std::uint32_t setCoreCommonTable(const ui::Strings& bundle,
                                 kCommonDataClass_ZORVEX_common_V600_PS& model,
                                 CoreCommonInfoTbl* record, CommonInfoTable* host,
                                 ColorAdjustValues adjusts, PatternUISettings settings,
                                 std::int8_t mode);

/// Releases every string the record holds, each once, and clears its field; the record itself
/// stays the caller's. A null record is ignored.
void terminateCoreCommonTable(CoreCommonInfoTbl* record);

/// Places the 22 caption texts of a print; the colour-adjustment and pattern blocks of the record
/// must be filled already (the texts are read back from them).
void setStringSettingCaption(const ui::Strings& bundle,
                             const kCommonDataClass_ZORVEX_common_V600_PS& model,
                             CoreCommonInfoTbl* record);

/// The text of `key` followed by " : " and the value, e.g. "Cyan : 5".
std::string makeStringSettingCaption(const ui::Strings& bundle, std::string_view key,
                                     std::int32_t value);

}  // namespace pattern
