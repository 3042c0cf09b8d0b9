// Filling the core job record from the settings model, and releasing the strings it holds.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>

#include "cf/value.h"
#include "common_data.h"
#include "common_data_internal.h"
#include "loaders/model_atlas_loader.h"
#include "model_codes.h"
#include "paper/paper_size.h"
#include "printer/print_common.h"
#include "printer/printer_function.h"

namespace {

using common_data_detail::kMatchingMethodOne;
using common_data_detail::kNormalColorEngine;

constexpr std::int32_t kFixedValue = -300;
constexpr std::int32_t kSscOff = 2;
// Written to monochromeMarker in monochrome photo mode only; every other colour mode writes 0
// there.
constexpr std::int32_t kMonochromeCurveChannel = 4;
constexpr std::int32_t kPrintModeFinest = 16;
constexpr std::size_t kNameLimit = 255;       // bytes of the connection and pop-up names
constexpr std::size_t kShortFieldBytes = 16;  // database and short name fields
constexpr std::int32_t kProofWithoutProfile = 1;

using ValueMap = std::initializer_list<std::pair<std::int32_t, std::int32_t>>;

// The record's code of a dialog choice; a choice the record has no code for is written as 0.
std::int32_t mapped(std::int32_t choice, ValueMap map) {
    // The first matching pair wins. For preview choices {0,1}, {1,3}, {2,4}, choice 1 gives 3,
    // while choice 7 matches nothing and falls through to 0.
    for (const auto& [from, to] : map) {
        if (from == choice) {
            return to;
        }
    }
    return 0;
}

// Releases the string a slot held and gives the slot's new string, one the record owns.
const cf::Value* replaced(const cf::Value* old, const std::optional<std::string>& text) {
    // Deleting null does nothing, so a slot must hold either null or a string made with new. A
    // record therefore needs these slots set to null before it is filled for the first time.
    delete old;
    // Absent text leaves the slot null, while text that is present but empty still gets a string
    // object.
    return text ? new cf::Value(*text) : nullptr;
}

void release(const cf::Value* string) {
    delete string;
}

// A UTF-8 C string of at most `limit` bytes; a longer text is not stored at all.
template <std::size_t N>
void storeCString(char (&field)[N], const std::optional<std::string>& text, std::size_t limit) {
    static_assert(N > 0);
    // Absent text keeps whatever the field already holds, unlike text that is too long, which
    // leaves the field empty.
    if (!text) {
        return;
    }
    // Clearing the whole field first removes the tail of a longer earlier text and supplies the
    // terminating zero, which the copy below does not write.
    std::memset(field, 0, N);
    // N - 1 keeps room for the terminator even if the limit is larger than the field. With a limit
    // of 15, a text of 15 bytes is stored and one of 16 leaves the field all zero.
    if (text->size() <= std::min(limit, N - 1)) {
        std::memcpy(field, text->data(), text->size());
    }
}

// A length byte, then the text; a text longer than the field allows is not stored at all.
void storeLengthPrefixed(std::uint8_t (&field)[kShortFieldBytes],
                         const std::optional<std::string>& text) {
    if (!text) {
        return;
    }
    std::memset(field, 0, sizeof field);
    // One of the 16 bytes holds the length, so at most 15 bytes of text fit. "A4" is stored as 2,
    // 'A', '4' and 13 zeros; a text of 15 bytes has no zero after it, so readers must go by the
    // length.
    if (text->size() < kShortFieldBytes) {
        field[0] = static_cast<std::uint8_t>(text->size());
        std::memcpy(field + 1, text->data(), text->size());
    }
}

// Four doubles: x, y, width, height; the field may lie at any offset of the packed record.
void storeRect(void* field, const PlgRect& rect) {
    const double values[4] = {rect.x, rect.y, rect.width, rect.height};
    // Copied bytewise because storing through a double pointer needs an aligned address, which the
    // packed record does not promise. The field must have room for all four doubles.
    std::memcpy(field, values, sizeof values);
}

}  // namespace

// Fills the record in place and returns 0 on success. It may run again on the same record, since
// each owned string is released as its successor is stored. The print-common values come last, so
// a failure there leaves a record whose other fields and strings are already set;
// terminateCoreCommonTable is still needed to release them.
std::uint32_t kCommonDataClass_ZORVEX_common_V600_PS::setCoreCommonTable(CoreCommonInfoTbl* record,
                                                                         CommonInfoTable* host) {
    if (host == nullptr) {
        // A record without its host cannot be printed; say so instead of reporting success.
        return kPlgFileNotFound;
    }
    if (record == nullptr) {
        return kPlgRecordOutOfMemory;
    }
    CoreCommonInfoTbl& r = *record;

    // Job, colour and page settings.
    for (std::size_t i = 0; i < std::size(r.fixedValues); ++i) {
        r.fixedValues[i] = kFixedValue;
    }
    // The model counts tabs from 1 and the record from 0, so tab 1 is stored as 0.
    r.selectTab = m_selectTab - 1;
    r.previewSelect = mapped(m_previewSelect, {{0, 1}, {1, 3}, {2, 4}});
    r.selRangePrint = m_selRangePrint;
    // The proof preview setting is passed on only when its enable flag is set and the matching
    // method is not kMatchingMethodOne; otherwise the record gets 0.
    r.previewProof =
        m_matchingMethod != kMatchingMethodOne && m_previewProofEnable != 0 ? m_previewProof : 0;
    r.windowZoom = m_windowZoom;
    r.mediumID = m_mediumID;
    r.inputResolution = m_inputResolution;
    r.inputBit = m_inputBit;
    r.printMode = m_printMode;
    // Codes 2 and 3 change places here, so the model's number cannot be copied straight across.
    r.colorMode = mapped(m_colorMode, {{1, 1}, {2, 3}, {3, 2}, {4, 5}});
    r.outputProfileName = replaced(r.outputProfileName, m_outputProfileName);
    r.outputProfilePath = replaced(r.outputProfilePath, m_outputProfilePath);
    // The proof choice counts only in profile colour mode; in other modes the record gets 1
    // whatever the model holds.
    r.proof = m_colorMode == color_modes::kProfile ? m_proof : kProofWithoutProfile;
    r.proofProfileName = replaced(r.proofProfileName, m_proofProfileName);
    r.proofProfilePath = replaced(r.proofProfilePath, m_proofProfilePath);
    r.proofProfileModelID = m_proofProfileModelID;
    r.matchingMethod = mapped(m_matchingMethod, {{0, 1}, {1, 5}, {2, 2}, {3, 3}, {4, 4}});
    r.copies = m_copies;
    r.noFrame = m_noFrame;
    r.expansionReduction = m_expansionReduction;
    r.fitType = m_fitType;
    r.magnification = m_magnification;
    r.paperSizeID = m_paperSizeID;
    r.printDirection = m_printDirection;
    r.printLayout = mapped(m_printLayout, {{0, 1}, {1, 2}, {2, 3}});
    r.printLayoutTop = m_layout_Top;
    r.printLayoutLeft = m_layout_Left;
    r.paperSource = m_paperSource;
    r.rollLayout = mapped(m_rollLayout, {{0, 5}, {1, 6}});

    // Colour adjustment.
    const ColorAdjustValues& c = m_colorAdjusts;
    r.cyanRed = c.cr;
    r.magentaGreen = c.mg;
    r.yellowBlue = c.yb;
    r.grayTone = c.gray;
    r.brightness = c.brightness;
    r.gamma = c.gamma;
    r.contrast = c.contrast;
    r.saturation = c.saturation;
    r.grayGradation = c.grayGradation;
    r.grayPreset = c.grayPreset;
    r.grayX = c.grayX;
    r.grayY = c.grayY;
    r.grayBrightness = c.grayBrightness;
    r.grayContrast = c.grayContrast;
    r.grayHighlight = c.grayHighlight;
    r.grayShadow = c.grayShadow;
    r.whiteFog = c.whiteFog;

    // Caption flags and comment.
    r.caption = m_captions.caption;
    r.infoPosition = m_captions.infoPosition;
    r.captionNumber = m_captions.number;
    r.captionFileName = m_captions.imFileName;
    r.captionDateTime = m_captions.dateTime;
    r.captionColorSet = m_captions.colorSet;
    r.captionPrinterName = m_captions.printerName;
    r.captionJobComment = m_captions.jobComment;
    r.captionComment = replaced(r.captionComment, m_captions.comment);

    // Media detail.
    const MediaDetailValues& d = m_mediaDetails;
    r.pageWaitTime = d.pageWaitTime;
    r.bandWaitTime = d.bandWaitTime;
    r.tipSpace = d.tipSpace;
    r.backendSpace = d.backendSpace;
    r.cutSpeed = d.cutspeed;
    // Choice 1 maps to 0, which is also the result for an unknown choice, so the record cannot
    // tell the two apart.
    r.calibration = mapped(d.calibration, {{0, 3}, {1, 0}, {2, 1}});
    r.mirror = d.mirror;
    r.forceOneDirection = d.forceOneDirection;
    r.inkImpact = d.inkImpact;
    r.blurPrevention = d.grazeGurd;
    // A level is used only if the printer supports the setting and it is switched on: level 2 then
    // gives 5. Otherwise the record gets kSscOff, which is 2 and not 0.
    r.sscSetting = Check_SSC_Printer(m_printerID) == 1 && d.ssc != 0
                       ? mapped(d.sscLevel, {{1, 4}, {2, 5}, {3, 6}})
                       : kSscOff;
    r.paperThick = d.paperThick;
    r.paperSuction = d.paperSuction;

    // Colour-matching options.
    r.conversionEngine = m_iccOptions.convertEngine;
    // Black point compensation is forced to 0 with the normal engine, even if the model still
    // holds a choice for it.
    r.blackPointCompensation =
        m_iccOptions.convertEngine == kNormalColorEngine ? 0 : m_iccOptions.blackCorect;
    r.simulatePaperColor = m_iccOptions.paperColor;
    r.fixedZero = 0;

    // Environment and roll.
    const EnvironmentValues& e = m_environments;
    r.sharpness = e.sharpness;
    r.expandMethod = mapped(e.expandMethod, {{0, 1}, {1, 2}, {2, 5}});
    r.backgroundPrint = e.backgroundPrint;
    r.printAfterEnd = e.printAfterEnd;
    // The numbers stay the same, but the table still filters: a value outside 0 to 2 becomes 0.
    r.jobOutputMethod = mapped(e.jobOutputMethod, {{0, 0}, {1, 1}, {2, 2}});
    r.boxNumber = e.boxNumber;
    r.saveDataName = replaced(r.saveDataName, e.saveDataName);
    r.printAllDataReceived = e.printAlldataReceved;
    r.defaultAlertDialog = e.defaultAlertDialog;
    r.rollPaperWidthID = m_rollWidth.rollPaperWidthID;
    r.autoCut = m_rollOptions.autoCut;
    r.conservePaper = m_rollOptions.conservePaper;

    // Tone curves; a point count from a settings file is kept within the slots.
    r.monochromeMarker = m_colorMode == color_modes::kMonochromePhoto ? kMonochromeCurveChannel : 0;
    for (int channel = 0; channel < kModelCurveChannels; ++channel) {
        // The count bounds the copy loop below, so a negative count copies nothing and one above
        // kModelCurvePoints stops at the last slot. Slots past the count are not cleared, so
        // readers must respect curvePointCount.
        const std::int32_t count =
            std::clamp(m_toneCurves.pointCount[channel], 0, kModelCurvePoints);
        r.curvePointCount[channel] = count;
        for (int point = 0; point < count; ++point) {
            r.curveX[channel][point] = m_toneCurves.x[channel][point];
            r.curveY[channel][point] = m_toneCurves.y[channel][point];
        }
    }
    r.useCurve2 = 0;

    // Connection and printer names.
    r.connectionTypeID = static_cast<std::uint8_t>(m_connectionTypeID);
    storeCString(r.connectionTypeName, m_cfConnectionType, kNameLimit);
    storeCString(r.printerPopUpName, m_cfPopupName, kNameLimit);
    storeLengthPrefixed(r.mediaDatabaseName, m_cfDBName);
    // At most 15 bytes fit here; a longer name leaves this field empty but is still kept whole in
    // printerShortNameString.
    storeCString(r.printerShortName, m_cfPrinterShortName, kShortFieldBytes - 1);
    // Ink systems 1 and 2 share code 1.
    r.inkSystem = mapped(m_current_inksys, {{1, 1}, {2, 1}, {3, 2}});

    // Host link, crop and media.
    r.commonInfo = host;
    r.firstSelect = m_firstSelect;
    storeRect(&r.clopRect, m_clopRect);
    storeRect(&r.imagePreviewRect, m_originImageRect_imagePV);
    r.printMode16 = m_printMode == kPrintModeFinest ? 1 : 0;
    r.mediaData = m_mediaData;
    r.captionText = replaced(r.captionText, makeCaptionStrings());
    r.sourceKind = host->sourceKind;
    r.method = m_method;
    r.resolution = m_resolution;
    r.halftone = m_ht;
    r.printerShortNameString = replaced(r.printerShortNameString, m_cfPrinterShortName);
    // Only the low 16 bits are kept here; paperSizeID above is assigned without this cast.
    r.paperSizeID16 = static_cast<std::int16_t>(m_paperSizeID);
    r.paperSizeName = replaced(r.paperSizeName, m_paperSizeName);
    r.paperWidth = m_paperWidth;
    r.paperHeight = m_paperHeight;
    r.rollWidthID = static_cast<std::int16_t>(m_rollWidth.rollPaperWidthID);
    r.rollWidthName = replaced(r.rollWidthName, getRollPaperWidthName());
    // The width and length are looked up with the model's own ID, not with the 16-bit copy stored
    // in rollWidthID.
    r.rollWidth = GetQDXAMediaWidthValue(m_rollWidth.rollPaperWidthID);
    r.rollLength = GetQDXAMediaLengthValue(m_rollWidth.rollPaperWidthID);

    // The model's print-common values.
    cf::Value* commonArray = nullptr;
    const std::int32_t status = Load_GetPrintCommonArray(m_printerID, &commonArray);
    // Ownership is taken before the status is checked, so an array handed back along with an error
    // is freed too.
    const std::unique_ptr<cf::Value> common(commonArray);
    if (status != 0 || common == nullptr) {
        return kPlgFileNotFound;
    }
    // The table lies at an odd offset of the packed record: fill it aligned, then copy it in.
    alignas(std::int64_t) ModelAtlasTbl modelAtlas{};
    // The local table starts zeroed, so an entry this call does not set reaches the record as 0.
    SetArrayToPrintCommon(&modelAtlas, common.get());
    std::memcpy(&r.modelAtlas, &modelAtlas, sizeof modelAtlas);
    return 0;
}

// Releases the ten strings that setCoreCommonTable stores through replaced(); a string slot added
// there must be added here as well. Each slot is set to null after its release, so a second call
// does nothing and the record can be filled again. The record itself is not freed.
void kCommonDataClass_ZORVEX_common_V600_PS::terminateCoreCommonTable(
    CoreCommonInfoTbl* record) const {
    if (record == nullptr) {
        return;
    }
    CoreCommonInfoTbl& r = *record;
    release(r.outputProfileName);
    r.outputProfileName = nullptr;
    release(r.outputProfilePath);
    r.outputProfilePath = nullptr;
    release(r.proofProfileName);
    r.proofProfileName = nullptr;
    release(r.proofProfilePath);
    r.proofProfilePath = nullptr;
    release(r.captionComment);
    r.captionComment = nullptr;
    release(r.saveDataName);
    r.saveDataName = nullptr;
    release(r.captionText);
    r.captionText = nullptr;
    release(r.printerShortNameString);
    r.printerShortNameString = nullptr;
    release(r.paperSizeName);
    r.paperSizeName = nullptr;
    release(r.rollWidthName);
    r.rollWidthName = nullptr;
}
