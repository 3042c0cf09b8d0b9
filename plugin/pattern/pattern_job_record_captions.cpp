// The 22 caption texts of a printed test-pattern sheet: the axis titles, the medium, print mode
// and output profile lines, and the adjustment values of the reference cell.
#include <cstdlib>
#include <memory>

#include "helpers/kstat.h"
#include "helpers/pop_menu.h"
#include "loaders/model_atlas_loader.h"
#include "pattern_internal.h"
#include "pattern_job_record.h"
#include "pattern_record_fields_internal.h"
#include "printmode/print_mode_menu.h"

namespace pattern {

namespace {

constexpr std::uint16_t kGreyImageModes[] = {1, 10};  // one-channel grey host images
constexpr const char* kSeparator = " : ";
constexpr const char* kNoValue = " : -";

// The model's colour modes and the names of the first three on the profile line.
constexpr const char* kColorModeKeys[] = {"MENU_AUTO_COLOR", "MENU_AUTO_MONOPHOTO",
                                          "MENU_NO_CORRECTION"};

struct FreeText {
    void operator()(char* text) const { std::free(text); }
};

class CaptionWriter {
  public:
    CaptionWriter(const ui::Strings& bundle, CoreCommonInfoTbl& record)
        : m_bundle(bundle), m_record(record) {}

    // The localized text of a key; an unknown item gives no text.
    std::string text(const char* key) const { return key != nullptr ? m_bundle.text(key) : ""; }
    std::string item(std::int32_t value, const PopMenuTbl* table, std::int64_t tableBytes) const {
        return text(Get_MenuKeyStr(value, table, tableBytes));
    }
    std::string line(const char* labelKey, const std::string& value) const {
        return text(labelKey) + kSeparator + value;
    }
    void put(std::size_t slot, const std::optional<std::string>& caption) {
        replaceString(m_record, kCaptionFieldsOffset + slot * kStringFieldBytes, caption);
    }
    void putValue(std::size_t slot, const char* key, std::int32_t value) {
        put(slot, makeStringSettingCaption(m_bundle, key, value));
    }

  private:
    const ui::Strings& m_bundle;
    CoreCommonInfoTbl& m_record;
};

// The caption slots, numbered from the first caption field.
enum Slot : std::size_t {
    kXTitle = 0,
    kYTitle = 1,
    kMedium = 3,
    kPrintMode = 4,
    kProfile = 5,
    kOutside = 6,
    kFirstColorValue = 7,  // cyan to contrast, then saturation
    kSaturation = 13,
    kGradation = 14,
    kFirstGreyValue = 15,  // tone point X to white fog
};

std::string mediumName(const kCommonDataClass_ZORVEX_common_V600_PS& model) {
    const std::unique_ptr<char, FreeText> found(Load_get_MediumName_FromMediumID2(
        model.getMediaData(), kStat::Get_RegionCode(), model.mediumID()));
    if (found != nullptr) {
        return found.get();
    }
    return model.mediumName().value_or("");
}

std::string profileName(const CaptionWriter& w,
                        const kCommonDataClass_ZORVEX_common_V600_PS& model) {
    const std::int32_t mode = model.colorMode();
    if (mode == color_modes::kProfile) {
        return model.outputProfileName().value_or("");
    }
    if (mode >= 1 && mode <= static_cast<std::int32_t>(std::size(kColorModeKeys))) {
        return w.text(kColorModeKeys[mode - 1]);
    }
    return {};
}

bool isGreyImage(std::uint16_t imageMode) {
    for (const std::uint16_t grey : kGreyImageModes) {
        if (imageMode == grey) {
            return true;
        }
    }
    return false;
}

}  // namespace

void setStringSettingCaption(const ui::Strings& bundle,
                             const kCommonDataClass_ZORVEX_common_V600_PS& model,
                             CoreCommonInfoTbl* record) {
    if (record == nullptr) {
        return;
    }
    CoreCommonInfoTbl& r = *record;
    CaptionWriter w(bundle, r);

    // Axis titles; with two axes they say which axis runs which way.
    const bool mono = model.colorMode() == color_modes::kMonochromePhoto;
    const bool twoAxes = r.patternYItem != kNoYAxis;
    const std::string xTitle =
        mono ? w.item(r.patternXItem, PATTERN_MONO_X_MENU, sizeof PATTERN_MONO_X_MENU)
             : w.item(r.patternXItem, PATTERN_COLOR_X_MENU, sizeof PATTERN_COLOR_X_MENU);
    const std::string yTitle =
        mono ? w.item(r.patternYItem, PATTERN_MONO_Y_MENU, sizeof PATTERN_MONO_Y_MENU)
             : w.item(r.patternYItem, PATTERN_COLOR_Y_MENU, sizeof PATTERN_COLOR_Y_MENU);
    w.put(kXTitle, twoAxes ? xTitle + w.text("STEXT_PATTERN_RIGHT") : xTitle);
    w.put(kYTitle, twoAxes ? yTitle + w.text("STEXT_PATTERN_LEFT") : yTitle);

    // The medium, print mode and output profile.
    w.put(kMedium, w.line("HIST_ITEM_MEDIA", mediumName(model)));
    const PrintModeMenu& modes = PrintModeMenuOf(model.getPrinterID());
    const std::string mode = w.item(model.printMode(), modes, sizeof modes);
    w.put(kPrintMode, w.line("HIST_ITEM_PRINTMODE", mode));
    w.put(kProfile, w.line("HIST_ITEM_OUTPUTPROFILE", profileName(w, model)));
    w.put(kOutside, w.text("STEXT_PATTERN_OUTSIDE"));

    // The colour adjustments; a grey image has no saturation.
    const std::pair<const char*, std::int32_t> colorValues[] = {
        {"MENU_PATTERNADJUST_CYAN", r.cyanRed},
        {"MENU_PATTERNADJUST_MAGENTA", r.magentaGreen},
        {"MENU_PATTERNADJUST_YELLOW", r.yellowBlue},
        {"MENU_PATTERNADJUST_GRAY", r.grayTone},
        {"MENU_PATTERNADJUST_BRIGTHNESS", r.brightness},
        {"MENU_PATTERNADJUST_CONTRAST", r.contrast},
    };
    for (std::size_t i = 0; i < std::size(colorValues); ++i) {
        w.putValue(kFirstColorValue + i, colorValues[i].first, colorValues[i].second);
    }
    if (isGreyImage(model.getExportImageMode())) {
        w.put(kSaturation, w.text("MENU_PATTERNADJUST_SATURATION") + kNoValue);
    } else {
        w.putValue(kSaturation, "MENU_PATTERNADJUST_SATURATION", r.saturation);
    }

    // The monochrome adjustments; a gradation the tone menu lacks has no caption.
    if (const char* tone = Get_MenuKeyStr(r.grayGradation, TONE_MENU, sizeof TONE_MENU)) {
        w.put(kGradation, w.line("HIST_ITEM_GRADATION_TONE", w.text(tone)));
    }
    const std::pair<const char*, std::int32_t> greyValues[] = {
        {"MENU_PATTERNADJUST_X", r.grayX},
        {"MENU_PATTERNADJUST_Y", r.grayY},
        {"MENU_PATTERNADJUST_BRIGTHNESS", r.grayBrightness},
        {"MENU_PATTERNADJUST_CONTRAST", r.grayContrast},
        {"MENU_PATTERNADJUST_HIGHLIGHT", r.grayHighlight},
        {"MENU_PATTERNADJUST_SHADOW", r.grayShadow},
        {"MENU_PATTERNADJUST_WHITEFOG", r.whiteFog},
    };
    for (std::size_t i = 0; i < std::size(greyValues); ++i) {
        w.putValue(kFirstGreyValue + i, greyValues[i].first, greyValues[i].second);
    }
}

std::string makeStringSettingCaption(const ui::Strings& bundle, std::string_view key,
                                     std::int32_t value) {
    return bundle.text(key) + kSeparator + std::to_string(value);
}

}  // namespace pattern
