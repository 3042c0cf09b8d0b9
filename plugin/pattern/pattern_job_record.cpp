// The core job record of a test-pattern job: the settings model fills the job, media and printer
// values as for any print; the colour adjustments, the pattern block, the part of the image and
// the caption texts are the dialog's.
#include "pattern_job_record.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "pattern_internal.h"
#include "pattern_record_fields_internal.h"
#include "plugin_error_codes.h"

namespace pattern {

namespace {

constexpr std::uint8_t kNoCrop = 0;

// Bytes of the fixed text fields, terminator or length byte included.
constexpr std::size_t kNameFieldBytes = 255;
constexpr std::size_t kShortFieldBytes = 16;

// The string fields besides the captions.
constexpr std::size_t kStringFields[] = {
    offsetof(CoreCommonInfoTbl, outputProfileName),
    offsetof(CoreCommonInfoTbl, outputProfilePath),
    offsetof(CoreCommonInfoTbl, proofProfileName),
    offsetof(CoreCommonInfoTbl, proofProfilePath),
    offsetof(CoreCommonInfoTbl, captionComment),
    offsetof(CoreCommonInfoTbl, saveDataName),
    offsetof(CoreCommonInfoTbl, captionText),
    offsetof(CoreCommonInfoTbl, printerShortNameString),
    offsetof(CoreCommonInfoTbl, paperSizeName),
    offsetof(CoreCommonInfoTbl, rollWidthName),
};

// A length of the selection in whole points, cut toward zero; what no 32-bit value holds is 0 or
// the nearest limit.
std::int32_t truncated(double length) {
    if (std::isnan(length)) {
        return 0;
    }
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::trunc(length), kLowest, kHighest));
}

// Four doubles: x, y, width, height; the field may lie at any offset of the packed record.
void storeRect(CoreCommonInfoTbl& record, std::size_t offset, const PlgRect& rect) {
    const double values[4] = {rect.x, rect.y, rect.width, rect.height};
    std::memcpy(reinterpret_cast<std::uint8_t*>(&record) + offset, values, sizeof values);
}

void fillColorAdjusts(const kCommonDataClass_ZORVEX_common_V600_PS& model,
                      const ColorAdjustValues& c, CoreCommonInfoTbl& r) {
    r.cyanRed = c.cr;
    r.magentaGreen = c.mg;
    r.yellowBlue = c.yb;
    r.grayTone = c.gray;
    r.gamma = model.getGamma();
    r.brightness = c.brightness;
    r.contrast = c.contrast;
    r.saturation = c.saturation;
    r.grayGradation = c.grayGradation;
    r.grayPreset = model.getGrayPreset();
    r.grayX = c.grayX;
    r.grayY = c.grayY;
    r.grayBrightness = c.grayBrightness;
    r.grayContrast = c.grayContrast;
    r.grayHighlight = c.grayHighlight;
    r.grayShadow = c.grayShadow;
    r.whiteFog = c.whiteFog;
}

void fillPatternBlock(const PatternUISettings& s, CoreCommonInfoTbl& r) {
    r.patternPaperSource = s.paperSource;
    r.patternPaperSizeID = s.useWidth;
    r.patternPaperWidth = static_cast<std::int32_t>(s.paperWSize);
    r.patternPaperLength = static_cast<std::int32_t>(s.paperHSize);
    r.patternConservePaper = s.paperSave;
    r.patternXItem = s.xAdjustItem;
    r.patternXCount = s.xCount;
    r.patternXInterval = s.xAdjustInterval;
    r.patternYItem = s.yAdjustItem;
    r.patternYCount = s.yAdjustItem == kNoYAxis ? 1 : s.yCount;
    r.patternYInterval = s.yAdjustInterval;
    r.patternRotation = s.patternRotate;
    r.patternFullSize = s.patternSize;
    r.patternSpacing = s.patternSpace;
    r.patternBackgroundColor = s.backGroundColor;
    r.patternCenterX = s.referenceValue_X;
    r.patternCenterY = s.referenceValue_Y;
    r.patternUseSelection = s.partPrintFlg;
    r.patternSelectionWidth = truncated(s.selectBox.width);
    r.patternSelectionHeight = truncated(s.selectBox.height);
    for (std::size_t i = 0; i < kCaptionFieldCount; ++i) {
        replaceString(r, kCaptionFieldsOffset + i * kStringFieldBytes, std::nullopt);
    }
    r.firstSelect = kNoCrop;
    storeRect(r, offsetof(CoreCommonInfoTbl, clopRect), s.partRect);
    storeRect(r, offsetof(CoreCommonInfoTbl, imagePreviewRect), s.imageRect);
}

// The connection and printer names cut at a character to fit their fields (the model's filling
// leaves a name out that is too long).
void fillNames(const kCommonDataClass_ZORVEX_common_V600_PS& model, CoreCommonInfoTbl& r) {
    storeTerminatedText(reinterpret_cast<std::uint8_t*>(r.connectionTypeName), kNameFieldBytes,
                        model.getConnectionTypeName());
    storeTerminatedText(reinterpret_cast<std::uint8_t*>(r.printerPopUpName), kNameFieldBytes,
                        model.getPrinterPopupName());
    storeLengthPrefixedText(r.mediaDatabaseName, kShortFieldBytes, model.getDBName());
    storeTerminatedText(reinterpret_cast<std::uint8_t*>(r.printerShortName), kShortFieldBytes,
                        model.getPrinterShortName());
}

}  // namespace

std::uint32_t setCoreCommonTable(const ui::Strings& bundle,
                                 kCommonDataClass_ZORVEX_common_V600_PS& model,
                                 CoreCommonInfoTbl* record, CommonInfoTable* host,
                                 ColorAdjustValues adjusts, PatternUISettings settings,
                                 std::int8_t mode) {
    if (host == nullptr) {
        // An all-zero record would reach the core as a job: refuse it.
        return plugin_error_codes::kErrPrinting;
    }
    if (record == nullptr) {
        return plugin_error_codes::kErrRecordOutOfMemory;
    }
    CoreCommonInfoTbl& r = *record;
    r.patternPrint = kPatternJob;
    // The job, media, printer and print-common values as for any print; its answer says whether
    // the print-common values were found, and stands once the pattern's own values are in.
    const std::uint32_t result = model.setCoreCommonTable(record, host);
    r.patternPrint = kPatternJob;
    fillColorAdjusts(model, adjusts, r);
    fillPatternBlock(settings, r);
    fillNames(model, r);
    if (mode == kRecordForPrint) {
        setStringSettingCaption(bundle, model, record);
    }
    return result;
}

void terminateCoreCommonTable(CoreCommonInfoTbl* record) {
    if (record == nullptr) {
        return;
    }
    for (const std::size_t offset : kStringFields) {
        replaceString(*record, offset, std::nullopt);
    }
    for (std::size_t i = 0; i < kCaptionFieldCount; ++i) {
        replaceString(*record, kCaptionFieldsOffset + i * kStringFieldBytes, std::nullopt);
    }
}

}  // namespace pattern
