// The test-pattern sheet's record, with the caption texts in English.
#include "pattern_sheet.h"

#include <map>
#include <string>
#include <string_view>

#include "pattern/pattern_job_record.h"

namespace host {

namespace {

/// The texts of the keys the sheet's captions are made of; another key shows as itself.
class SheetTexts : public ui::Strings {
  public:
    std::string text(std::string_view key) const override {
        static const std::map<std::string_view, std::string_view> kTexts = {
            {"MENU_PATTERNADJUST_CYAN", "Cyan"},
            {"MENU_PATTERNADJUST_MAGENTA", "Magenta"},
            {"MENU_PATTERNADJUST_YELLOW", "Yellow"},
            {"MENU_PATTERNADJUST_GRAY", "Grey tone"},
            {"MENU_PATTERNADJUST_BRIGTHNESS", "Brightness"},
            {"MENU_PATTERNADJUST_CONTRAST", "Contrast"},
            {"MENU_PATTERNADJUST_SATURATION", "Saturation"},
            {"MENU_PATTERNADJUST_X", "Tone point X"},
            {"MENU_PATTERNADJUST_Y", "Tone point Y"},
            {"MENU_PATTERNADJUST_GRADATION", "Gradation"},
            {"MENU_PATTERNADJUST_HIGHLIGHT", "Highlight"},
            {"MENU_PATTERNADJUST_SHADOW", "Shadow"},
            {"MENU_PATTERNADJUST_WHITEFOG", "White fog"},
            {"MENU_PATTERNADJUST_NONE", "None"},
            {"STEXT_PATTERN_RIGHT", " (to the right)"},
            {"STEXT_PATTERN_LEFT", " (downwards)"},
            {"STEXT_PATTERN_OUTSIDE", "Out of range"},
            {"HIST_ITEM_MEDIA", "Medium"},
            {"HIST_ITEM_PRINTMODE", "Print mode"},
            {"HIST_ITEM_OUTPUTPROFILE", "Output profile"},
            {"HIST_ITEM_GRADATION_TONE", "Gradation"},
            {"MENU_AUTO_COLOR", "Automatic colour"},
            {"MENU_AUTO_MONOPHOTO", "Monochrome photo"},
            {"MENU_NO_CORRECTION", "No colour correction"},
            {"STEXT_MPH_TONE_MENU1", "Hard"},
            {"STEXT_MPH_TONE_MENU2", "Slightly hard"},
            {"STEXT_MPH_TONE_MENU3", "Normal"},
            {"STEXT_MPH_TONE_MENU4", "Slightly soft"},
            {"STEXT_MPH_TONE_MENU5", "Soft"},
            {"QUAL1_KEY", "Fastest"},
            {"QUAL1_DRAFT_KEY", "Draft"},
            {"QUAL2_KEY", "Fast"},
            {"QUAL3_KEY", "Standard"},
            {"QUAL4_KEY", "High"},
            {"QUAL5_KEY", "Highest"},
        };
        const auto found = kTexts.find(key);
        return std::string(found != kTexts.end() ? found->second : key);
    }
};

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
    static const SheetTexts kSheetTexts;
    return pattern::setCoreCommonTable(kSheetTexts, model, &record, host, adjusts, settings,
                                       pattern::kRecordForPrint);
}

}  // namespace host
