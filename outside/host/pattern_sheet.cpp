// The test-pattern sheet's record, with the caption texts the plug-in's dialogs show.
#include "pattern_sheet.h"

#include <memory>

#include "cf/bundle.h"
#include "dialogs/plugin_strings.h"
#include "pattern/pattern_job_record.h"

namespace host {

namespace {

/// The caption texts: the plug-in's own strings table, which its dialogs show.
const ui::Strings& sheetTexts() {
    static const dialogs::PlugInStrings kTexts(
        std::shared_ptr<const cf::Bundle>(cf::Bundle::open(STRATOLINE_DIALOG_RESOURCES)));
    return kTexts;
}

}  // namespace

std::uint32_t fillPatternSheet(kCommonDataClass_ZORVEX_common_V600_PS& model,
                               CoreCommonInfoTbl& record, CommonInfoTable* host) {
    PatternUISettings settings;
    if (model.colorMode() == color_modes::kMonochromePhoto) {
        model.getPatternUISettingsMono(&settings);
    } else {
        model.getPatternUISettingsColor(&settings);
    }
    ColorAdjustValues adjusts;
    model.getColorAdjustValues(&adjusts);
    return pattern::setCoreCommonTable(sheetTexts(), model, &record, host, adjusts, settings,
                                       pattern::kRecordForPrint);
}

}  // namespace host
