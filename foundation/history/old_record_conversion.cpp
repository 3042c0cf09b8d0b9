// One version-200 record turned into a history entry with its settings.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "helpers/text_encoding.h"
#include "history/old_records.h"
#include "profiles/profile_name.h"

namespace {

// Fills a history entry from one packed record whose numbers are already in host order.
// change_SetDataListFromRegistRec writes the list texts, numbers and flags straight into the
// entry, then builds a settings object from default values and passes it through one converter per
// group of settings, each overwriting what the record holds. Values whose coding changed go
// through the conv functions, and profiles are looked up by the file name embedded in their text.
// The settings reach the entry in a single move at the end, so a later step can still correct what
// an earlier one wrote.
constexpr std::int32_t kProfileColorMode = 4;
constexpr std::int32_t kNoColorManagement = 1;
// The enlargement method that makes the record's own field count whatever the selector says.
constexpr std::int32_t kOwnEnlargementMethod = 5;

// Settings the converted record always gets.
constexpr std::int32_t kConvertedFromOldVersion = 1;
constexpr std::int32_t kConvertedGradation = 4;
constexpr std::int32_t kConvertedSelectTab = 1;

// A text field as list text; none when empty or not convertible. The length byte counts for no
// more than the field holds.
template <std::size_t Capacity>
HistoryString fieldText(const PascalString<Capacity>& field, const char* encoding) {
    // A length byte of 200 in a 31-byte field counts as 31, which keeps the view below from
    // running into the next packed field.
    const auto length = std::min<std::size_t>(field.length, Capacity);
    if (length == 0) {
        return std::nullopt;
    }
    return text_encoding::listTextFrom(
        std::string_view(reinterpret_cast<const char*>(field.text), length), encoding);
}

// The file name between the last "[" and the last "]" of a profile text, without any folder.
std::optional<std::string> bracketedFileName(std::string_view text) {
    const std::size_t open = text.rfind('[');
    const std::size_t close = text.rfind(']');
    // Once both brackets exist and stand in this order, close - open - 1 cannot wrap around. A
    // text such as "a] [b" has them the wrong way round and gives none.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return std::nullopt;
    }
    // With several pairs the last one counts: "A [x] [dir/b.icc]" yields "dir/b.icc" here and
    // "b.icc" once the folder is removed. "[]" yields an empty name, which is not the same as
    // none.
    std::string_view name = text.substr(open + 1, close - open - 1);
    if (const std::size_t slash = name.rfind('/'); slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    return std::string(name);
}

struct InstalledProfile {
    std::string name;
    std::string path;
};

// The installed profile that a profile text names, when it has a display name and a path.
std::optional<InstalledProfile> namedProfile(const RegistStr255& field, const char* encoding) {
    const HistoryString text = fieldText(field, encoding);
    const auto fileName = text ? bracketedFileName(*text) : std::nullopt;
    InstalledProfile found;
    // The order of the tests matters: fileName is dereferenced only after it is known to hold a
    // value, and the name and path are examined only after the lookup has returned 1.
    if (!fileName ||
        GetProfileNameAndPathFromFileName(fileName->c_str(), &found.name, &found.path) != 1 ||
        found.name.empty() || found.path.empty()) {
        return std::nullopt;
    }
    return found;
}

// 100 x scale, truncated toward zero and kept within 32 bits.
std::int32_t scalingValue(double scale) {
    // Truncation works on the binary product, so 1.5 gives 150, but 0.29 gives 28 because 0.29 x
    // 100 comes out just below 29.
    const double percent = std::trunc(scale * kScalePercent);
    // NaN would pass through std::clamp unchanged, and converting it to an integer is undefined,
    // so it is handled first.
    if (std::isnan(percent)) {
        return 0;
    }
    // Both 32-bit limits are exact as doubles, so a clamped value, even from an infinite scale,
    // fits the cast.
    constexpr auto kLow = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    constexpr auto kHigh = static_cast<double>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(std::clamp(percent, kLow, kHigh));
}

// Both ends of a range belong to it: 204 selects the old field, 205 does not.
bool selectsOldEnlargementField(std::int32_t selector) {
    constexpr std::pair<std::int32_t, std::int32_t> kRanges[] = {
        {200, 204}, {210, 212}, {220, 221}, {230, 232}};
    return std::ranges::any_of(kRanges, [selector](const auto& range) {
        return selector >= range.first && selector <= range.second;
    });
}

void convertProfiles(const RegistRec& rec, const char* encoding, UISave& ui) {
    ui.ColorMode = convColorMode(rec.colorMode);
    // convColorMode gives 4 for any value other than 1, 2 and 3, so this branch also takes values
    // it does not know.
    if (ui.ColorMode == kProfileColorMode) {
        // Keeps the record's unmapped value: an old colour mode of 7 gives ColorMode 4 and
        // OutputProfile 7.
        ui.OutputProfile = rec.colorMode;
        if (const auto profile = namedProfile(rec.outputProfile, encoding)) {
            ui.OutputProfileName = profile->name;
            ui.OutputProfilePath = profile->path;
        } else {
            // Profile colour needs an installed profile. Without one the mode falls back, while
            // OutputProfile keeps the value set above.
            ui.ColorMode = kNoColorManagement;
        }
    }
    ui.Proof = rec.proof;
    ui.ProofProfile = rec.proofProfile;
    if (const auto profile = namedProfile(rec.proofProfileText, encoding)) {
        ui.ProofProfileName = profile->name;
        ui.ProofProfilePath = profile->path;
    } else {
        // Proofing is switched off when its profile cannot be found, whatever the record asked
        // for; ProofProfile still keeps the record's number.
        ui.Proof = 0;
    }
}

void convertCurves(const RegistRec& rec, UISave& ui) {
    struct Curve {
        std::int32_t UISave::*pointCount;
        UISaveCurve UISave::*x;
        UISaveCurve UISave::*y;
    };
    // The rows must stay in the record's curve order, RGB, R, G, B, Gray, because the row index
    // also selects the record's counts and points.
    constexpr Curve kCurves[kRegistCurves] = {
        {&UISave::Curves_RGB_PointNum, &UISave::Curves_RGB_X, &UISave::Curves_RGB_Y},
        {&UISave::Curves_R_PointNum, &UISave::Curves_R_X, &UISave::Curves_R_Y},
        {&UISave::Curves_G_PointNum, &UISave::Curves_G_X, &UISave::Curves_G_Y},
        {&UISave::Curves_B_PointNum, &UISave::Curves_B_X, &UISave::Curves_B_Y},
        {&UISave::Curves_Gray_PointNum, &UISave::Curves_Gray_X, &UISave::Curves_Gray_Y},
    };
    // One bound, taken from the record, limits the writes into the settings' arrays too, so both
    // sizes must agree.
    static_assert(kRegistCurveSlots == kUISaveCurveSlots);
    ui.Curves_SelChannel = rec.curvesSelChannel;
    for (int c = 0; c < kRegistCurves; ++c) {
        const std::int32_t claimed = rec.curvePointCounts[c];
        // A count of 20 becomes 16 and -1 becomes 0, which keeps the loop inside the 16 slots.
        // Slots past the count keep what convertedBase left there.
        const std::int32_t points = std::clamp(claimed, 0, kRegistCurveSlots);
        ui.*kCurves[c].pointCount = points;
        for (int i = 0; i < points; ++i) {
            (ui.*kCurves[c].x)[i] = rec.curveX[c][i];
            (ui.*kCurves[c].y)[i] = rec.curveY[c][i];
        }
    }
}

void convertPrintSettings(const RegistRec& rec, const char* encoding, UISave& ui) {
    ui.MediaType = rec.mediaType;
    ui.MediaTypeName = fieldText(rec.mediaTypeName, encoding);
    // The mapping yields only 0 to 4, so narrowing to 16 bits loses nothing.
    ui.MatchingMethod = static_cast<std::int16_t>(convMatchingMethod(rec.matchingMethod));
    ui.InputResolution = rec.inputResolution;
    ui.InputBit = rec.inputBit;
    ui.Copies = rec.copies;
    ui.ClosePluginAfterPrinting = rec.closePluginAfterPrinting;
    ui.PrintMode = rec.printMode;
    ui.BorderlessPrinting = rec.borderlessPrinting;
    ui.Enlarged_ReducedPrinting = ui.Enlarged_ReducedPrinting_VPX = rec.enlargedReducedPrinting;
    ui.Enlarged_ReducedMethod = ui.Enlarged_ReducedMethod_VPX = rec.enlargedReducedMethod;
    ui.ScalingValue = scalingValue(rec.scale);
    ui.PaperSize = rec.paperSize;
    ui.PaperSizeName = fieldText(rec.paperSizeName, encoding);
    ui.PaperSizeWidth = rec.paperSizeWidth;
    ui.PaperSizeHeight = rec.paperSizeHeight;
    ui.Orientation = rec.orientation;
    ui.Layout = convLayout(rec.layout);
    ui.FromTopMargin = rec.fromTopMargin;
    ui.FromLeftMargin = rec.fromLeftMargin;
    ui.PaperSource = rec.paperSource;
    ui.RoolPaperLayout = convRoolPaperLayout(rec.rollPaperLayout);
    ui.RollPaperWidth = rec.rollPaperWidth;
    ui.AutomaticCutting = rec.automaticCutting;
    ui.ConservePaper = rec.conservePaper;
}

void convertColorSettings(const RegistRec& rec, UISave& ui) {
    ui.Cyan = rec.cyan;
    ui.Magenta = rec.magenta;
    ui.Yellow = rec.yellow;
    ui.Brightness = rec.brightness;
    ui.Contrast = rec.contrast;
    ui.Saturation = rec.saturation;
    ui.GrayTone = rec.grayTone;
    ui.ColorBalance = rec.colorBalance;
    ui.Point_X = rec.pointX;
    ui.Point_Y = rec.pointY;
    ui.Mono_Brightness = rec.monoBrightness;
    ui.Mono_Contrast = rec.monoContrast;
    ui.Mono_Highlight = rec.monoHighlight;
    ui.Mono_Shadow = rec.monoShadow;
    convertCurves(rec, ui);
}

void convertPrinterSettings(const RegistRec& rec, const char* encoding, UISave& ui) {
    ui.DryingTime_BetweenPages = rec.dryingTimeBetweenPages;
    ui.DryingTime_BetweenScans = rec.dryingTimeBetweenScans;
    ui.SafetyMargin_NearEndMargin = rec.safetyMarginNearEnd;
    ui.SafetyMargin_FarEndMargin = rec.safetyMarginFarEnd;
    ui.MediaThickness = rec.mediaThickness;
    ui.VacuumStrength = rec.vacuumStrength;
    ui.CutSpeed = rec.cutSpeed;
    ui.BlurPrevention = rec.blurPrevention;
    ui.Mirror = rec.mirror;
    ui.CalibrationValue = convCalibrationValue(rec.calibrationValue);
    ui.UnidirectionalPrinting = rec.unidirectionalPrinting;
    // One old number splits into two settings: 5 gives check 1 and adjustment 2, while 3 gives
    // check 0 and adjustment 1.
    const SSCValues ssc = convSSC(rec.ssc);
    ui.SSCCheck = ssc.check;
    ui.SSCAdjustment = ssc.adjustment;
    ui.DotPlacement = convInkImpact(rec.inkImpact);
    ui.Sharpen = rec.sharpen;
    ui.Background = rec.background;
    ui.OutputMethod = convOutputMethod(rec.outputMethod);
    ui.InboxNo = rec.inboxNo;
    ui.PrintAfterReceptionIsComplete = rec.printAfterReception;
    ui.NameOfDataToBeSaved = fieldText(rec.nameOfDataToBeSaved, encoding);
    // With selector 203 and an own method of 2, the old field is used. With an own method of 5
    // that field wins despite the selector, and the mapping below turns 5 into 2.
    const bool oldField = selectsOldEnlargementField(rec.enlargementSelector) &&
                          rec.enlargementMethod != kOwnEnlargementMethod;
    ui.ImageEnlargementMethod =
        convImageEnlargementMethod(oldField ? rec.oldEnlargementMethod : rec.enlargementMethod);
    ui.InkSystem = convInkSystem(rec.inkSystem);
    // Zero is replaced by engine 1; other values pass unchanged.
    ui.ConversionEngine = rec.conversionEngine == 0 ? 1 : rec.conversionEngine;
    ui.BlackPointCompensation = rec.blackPointCompensation;
    ui.SimulatePaperColor = rec.simulatePaperColor;
}

// The settings that old records do not hold: the values of missing keys (which give the
// test-pattern settings theirs), with the dialog's choices for a converted set.
UISave convertedBase() {
    UISave ui;
    const cf::Value none = cf::Value::emptyDictionary();
    // Must run before the assignments below, which override some of the values it fills in.
    getSaveData(&none, &ui);
    ui.Gamma = 0;
    ui.ConvertOldVersion = kConvertedFromOldVersion;
    ui.Gradation = kConvertedGradation;
    for (std::int32_t UISave::*shown :
         {&UISave::InfomationPrintPosition, &UISave::PrintHistoryNumber, &UISave::FileName,
          &UISave::PrintedAt, &UISave::ColorAdjustmentValue, &UISave::PrinterName,
          &UISave::CommentChk}) {
        ui.*shown = 1;
    }
    ui.SelectTab = kConvertedSelectTab;
    return ui;
}

}  // namespace

void change_SetDataListFromRegistRec(SetDataList* entry, const RegistRec* record,
                                     std::int32_t* printerID, const char* legacyEncoding) {
    // On this early return printerID is left untouched as well.
    if (entry == nullptr || record == nullptr) {
        return;
    }
    const char* encoding = legacyEncoding != nullptr ? legacyEncoding : kLegacyTextEncoding;
    const RegistRec& rec = *record;
    if (printerID != nullptr) {
        *printerID = changePrinterID(rec.printerType);
    }
    entry->NameString = fieldText(rec.name, encoding);
    entry->FileNameString = fieldText(rec.fileName, encoding);
    entry->DateString = fieldText(rec.date, encoding);
    entry->ColorSetString = fieldText(rec.colorSet, encoding);
    entry->PrinterNameString = fieldText(rec.printerName, encoding);
    entry->CommentString = fieldText(rec.comment, encoding);
    entry->listNumber = rec.listNumber;
    entry->DateCount = rec.dateCount;
    // The two bits are independent: flags of 0x2200 give DefaultFlg 1 and PrintFinish 0. The
    // second test is inverted because its bit marks a failure.
    entry->DefaultFlg = (rec.flags & kRegistFlagDefault) != 0 ? 1 : 0;
    entry->PrintFinish = (rec.flags & kRegistFlagFailed) == 0 ? 1 : 0;

    UISave ui = convertedBase();
    convertPrintSettings(rec, encoding, ui);
    // Has to follow convertPrintSettings, which would otherwise put the record's medium back. A
    // default favourite thus ends with medium 0 and no medium name.
    if (entry->DefaultFlg == 1) {
        ui.MediaType = 0;
        ui.MediaTypeName.reset();
    }
    convertProfiles(rec, encoding, ui);
    convertColorSettings(rec, ui);
    convertPrinterSettings(rec, encoding, ui);
    // Replaces the entry's earlier settings whole, so nothing from a previous use of the entry
    // remains in them.
    entry->settings = std::move(ui);
}
