// What the history dialog's detail pane shows of one history entry or favourite: four lists of
// item names and values (basic, page, colour and maintenance settings), in the interface's texts.
//
// Each list is made from a copy of the entry: what is adjusted for the display (the input
// resolution and depth a default medium supports) never reaches the stored entry. A row whose
// value cannot be found (a menu value its table lacks, a missing medium or roll width name) is
// left out; an entry without settings gives no rows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cf/bundle.h"
#include "common_data.h"
#include "history/print_jobs.h"
#include "ui/strings.h"

namespace subdialogs {

/// The rows of one detail list: item names and their values, index-aligned.
struct DetailRows {
    std::vector<std::string> names;
    std::vector<std::string> values;
};

/// What the lists read besides the entry: all borrowed.
struct DetailContext {
    const ui::Strings& strings;
    const cf::Bundle* bundle;  ///< the plug-in bundle: whether the interface is Japanese
    std::int32_t region;       ///< the user's region: medium names
    const kCommonDataClass_ZORVEX_common_V600_PS& cData;  ///< printer, unit, media database
};

/// Medium, media details, input, quality, colour matching, copies and the environment.
DetailRows makeBasicSettingRows(const DetailContext& context, SetDataList entry);
/// Borderless printing, enlargement, paper, direction, layout and margins, source and roll.
DetailRows makePageSettingRows(const DetailContext& context, SetDataList entry);
/// The colour or monochrome adjustments and the tone curves' points.
DetailRows makeColorSettingRows(const DetailContext& context, SetDataList entry);
/// The black ink.
DetailRows makeMaintenanceRows(const DetailContext& context, SetDataList entry);

}  // namespace subdialogs
