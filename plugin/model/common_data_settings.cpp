// The settings model to and from a printer's settings record (`UISave`), and the flows that
// load the printer's settings, fall back to the model's defaults and save them.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "common_data.h"
#include "common_data_internal.h"
#include "helpers/kstat.h"
#include "hundredths.h"
#include "loaders/media_db_loader.h"
#include "loaders/model_atlas_loader.h"
#include "media_detail_record.h"
#include "model_codes.h"
#include "paper/paper_lists.h"
#include "paper/paper_size.h"
#include "printmode/print_mode_query.h"
#include "profiles/color_engine_settings.h"
#include "settings/settings_folders.h"
#include "settings/ui_setting.h"

namespace {

using common_data_detail::FreeText;
using common_data_detail::kDefaultPaperSize;
using common_data_detail::kNormalColorEngine;

// IDs from here on are custom papers, restored from the record's own name and dimensions or from
// the custom-paper list. Lower IDs are papers of the bundle.
constexpr std::int32_t kFirstCustomPaper = 30000;
constexpr std::uint16_t kNoPaperSourceMode = 0;
// The last resort when the record names no paper source and no media database is open.
constexpr std::int32_t kPaperSourceWithoutDatabase = 512;
// The record holds the scaling in whole hundredths and the model as a fraction: 5025 in the record
// is 50.25 in the model.
constexpr double kScalingPerPercent = 100.0;
constexpr std::int32_t kHostColorEngine = 2;

// Keeps the low eight bits, so 0 and 1 pass unchanged while 256 becomes 0. It is meant for the
// record's switches, which the model holds in one byte.
std::uint8_t lowByte(std::int32_t value) {
    return static_cast<std::uint8_t>(value);
}

// Both directions of the conversion use the count as a loop limit for the curve arrays, so it must
// stay between 0 and kModelCurvePoints. A count of -1 becomes 0 and no point is copied.
std::int32_t clampedPointCount(std::int32_t count) {
    return std::clamp(count, 0, kModelCurvePoints);
}

// The curve fields of one channel of the record.
struct CurveKeys {
    // These are pointers to members, not to data: `record.*keys.x` picks the field in whichever
    // record is at hand, so one loop can serve all the channels.
    std::int32_t UISave::*pointCount;
    std::int32_t UISave::*selectedPoint;
    UISaveCurve UISave::*x;
    UISaveCurve UISave::*y;
};

// The row index is the channel index of m_toneCurves, so the order RGB, R, G, B, Gray must match
// the model's. Exchanging two rows would put one channel's points into the other's curve.
constexpr CurveKeys kCurveKeys[kModelCurveChannels] = {
    {&UISave::Curves_RGB_PointNum, &UISave::Curves_RGB_SelPoint, &UISave::Curves_RGB_X,
     &UISave::Curves_RGB_Y},
    {&UISave::Curves_R_PointNum, &UISave::Curves_R_SelPoint, &UISave::Curves_R_X,
     &UISave::Curves_R_Y},
    {&UISave::Curves_G_PointNum, &UISave::Curves_G_SelPoint, &UISave::Curves_G_X,
     &UISave::Curves_G_Y},
    {&UISave::Curves_B_PointNum, &UISave::Curves_B_SelPoint, &UISave::Curves_B_X,
     &UISave::Curves_B_Y},
    {&UISave::Curves_Gray_PointNum, &UISave::Curves_Gray_SelPoint, &UISave::Curves_Gray_X,
     &UISave::Curves_Gray_Y},
};

// The test-pattern fields of the record, for colour or for monochrome.
struct PatternKeys {
    // One structure for both sets lets patternToRecord and patternFromRecord handle colour and
    // monochrome with the same code.
    std::int32_t UISave::*paperSource;
    std::int32_t UISave::*useSize;
    UISaveString UISave::*useSizeName;
    // Position i here is paired with position i in patternValues. All the fields have the same
    // type, so the compiler does not notice two that are exchanged.
    std::int32_t UISave::*values[13];  // "UseWSize" to "BackGroundColor", in key order
    std::int32_t UISave::*appliesAdjust;
};

// A new pattern value needs a place in this table, in kMonoPatternKeys and in patternValues, and
// the count of 13 must grow in each of them.
constexpr PatternKeys kColorPatternKeys = {
    &UISave::PaperSource_Color,
    &UISave::UseSize_Color,
    &UISave::UseSizeName_Color,
    {&UISave::UseWSize_Color, &UISave::UseHSize_Color, &UISave::PaperSave_Color,
     &UISave::XAdjustItem_Color, &UISave::XCount_Color, &UISave::XAdjustInterval_Color,
     &UISave::YAdjustItem_Color, &UISave::YCount_Color, &UISave::YAdjustInterval_Color,
     &UISave::PatternRotate_Color, &UISave::PatternSize_Color, &UISave::PatternSpace_Color,
     &UISave::BackGroundColor_Color},
    &UISave::AppliesAdjust_Color,
};

// Must keep the order of kColorPatternKeys, because both tables are read by the same loops.
constexpr PatternKeys kMonoPatternKeys = {
    &UISave::PaperSource_Mono,
    &UISave::UseSize_Mono,
    &UISave::UseSizeName_Mono,
    {&UISave::UseWSize_Mono, &UISave::UseHSize_Mono, &UISave::PaperSave_Mono,
     &UISave::XAdjustItem_Mono, &UISave::XCount_Mono, &UISave::XAdjustInterval_Mono,
     &UISave::YAdjustItem_Mono, &UISave::YCount_Mono, &UISave::YAdjustInterval_Mono,
     &UISave::PatternRotate_Mono, &UISave::PatternSize_Mono, &UISave::PatternSpace_Mono,
     &UISave::BackGroundColor_Mono},
    &UISave::AppliesAdjust_Mono,
};

// The 13 saved values of the pattern settings, in the order of their keys.
void patternValues(PatternUISettings& s, std::int32_t* (&values)[13]) {
    // The casts let one array reach the paper width and height together with the other values.
    // They hold only as long as both are 32-bit integers.
    std::int32_t* fields[13] = {reinterpret_cast<std::int32_t*>(&s.paperWSize),
                                reinterpret_cast<std::int32_t*>(&s.paperHSize),
                                &s.paperSave,
                                &s.xAdjustItem,
                                &s.xCount,
                                &s.xAdjustInterval,
                                &s.yAdjustItem,
                                &s.yCount,
                                &s.yAdjustInterval,
                                &s.patternRotate,
                                &s.patternSize,
                                &s.patternSpace,
                                &s.backGroundColor};
    // What is copied is the pointers, not the values: through them the caller reads or writes the
    // fields of the settings it passed in, so those settings must outlive the array.
    std::copy(std::begin(fields), std::end(fields), std::begin(values));
}

// The settings come by value because patternValues needs an object it may modify. Its pointers
// lead into this local copy and are not used after the call.
void patternToRecord(PatternUISettings settings, const PatternKeys& keys, UISave* record) {
    record->*keys.paperSource = settings.paperSource;
    record->*keys.useSize = settings.useWidth;
    record->*keys.useSizeName = settings.paperSizeName;
    std::int32_t* values[13];
    patternValues(settings, values);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        record->*keys.values[i] = *values[i];
    }
    record->*keys.appliesAdjust = settings.appliesAdjust;
}

void patternFromRecord(const UISave& record, const PatternKeys& keys, PatternUISettings* settings) {
    settings->paperSource = record.*keys.paperSource;
    settings->useWidth = record.*keys.useSize;
    settings->paperSizeName = record.*keys.useSizeName;
    std::int32_t* values[13];
    // Here the pointers lead into the caller's settings, so the loop below writes straight into
    // the model.
    patternValues(*settings, values);
    for (std::size_t i = 0; i < std::size(values); ++i) {
        *values[i] = record.*keys.values[i];
    }
    settings->appliesAdjust = record.*keys.appliesAdjust;
}

}  // namespace

// The counterpart of convertFromUISave. The record is emptied first, so whatever the caller had in
// it is gone, and a field that is not assigned below keeps its initial value. A setting added to
// the model needs a line here and one in the reading function of its group, or it is lost on the
// next load.
void kCommonDataClass_ZORVEX_common_V600_PS::convertToUISave(UISave* record) const {
    *record = UISave{};
    UISave& r = *record;
    // Written as it stands, even if 0; on reading, 0 asks for the default medium of the database.
    r.MediaType = m_mediumID;
    r.MediaTypeName = m_mediumName;

    // These fields are read back by mediaDetailsFromUISave, which convertFromUISaveMediaDetail
    // calls, so a new media detail must be added there too.
    r.DryingTime_BetweenPages = m_mediaDetails.pageWaitTime;
    r.DryingTime_BetweenScans = m_mediaDetails.bandWaitTime;
    r.SafetyMargin_NearEndMargin = m_mediaDetails.tipSpace;
    r.SafetyMargin_FarEndMargin = m_mediaDetails.backendSpace;
    r.CutSpeed = m_mediaDetails.cutspeed;
    r.CalibrationValue = m_mediaDetails.calibration;
    r.Mirror = m_mediaDetails.mirror;
    r.UnidirectionalPrinting = m_mediaDetails.forceOneDirection;
    r.DotPlacement = m_mediaDetails.inkImpact;
    r.MediaThickness = m_mediaDetails.paperThick;
    r.VacuumStrength = m_mediaDetails.paperSuction;
    r.SSCCheck = m_mediaDetails.ssc;
    r.SSCAdjustment = m_mediaDetails.sscLevel;
    r.BlurPrevention = m_mediaDetails.grazeGurd;

    // Both values pass through signed 16 bits and are cast back to unsigned on reading, so large
    // ones survive: 40000 becomes -25536 here and is 40000 again after the load.
    r.InputResolution = static_cast<std::int16_t>(m_inputResolution);
    r.InputBit = static_cast<std::int16_t>(m_inputBit);
    r.PrintMode = m_printMode;
    r.ColorMode = m_colorMode;
    // Saved in every colour mode, but taken back from the record only in profile mode. In the
    // other modes the load asks getMediaICCProfile for the profile instead.
    r.OutputProfile = m_outputProfileModelID;
    r.OutputProfileName = m_outputProfileName;
    r.OutputProfilePath = m_outputProfilePath;
    r.Proof = m_proof;
    r.ProofProfile = m_proofProfileModelID;
    r.ProofProfileName = m_proofProfileName;
    r.ProofProfilePath = m_proofProfilePath;
    r.MatchingMethod = m_matchingMethod;
    r.Copies = m_copies;

    r.ConversionEngine = m_iccOptions.convertEngine;
    r.BlackPointCompensation = m_iccOptions.blackCorect;
    r.SimulatePaperColor = m_iccOptions.paperColor;

    r.Sharpen = m_environments.sharpness;
    r.ImageEnlargementMethod = m_environments.expandMethod;
    r.Background = m_environments.backgroundPrint;
    r.ClosePluginAfterPrinting = m_environments.printAfterEnd;
    r.OutputMethod = m_environments.jobOutputMethod;
    r.InboxNo = m_environments.boxNumber;
    r.NameOfDataToBeSaved = m_environments.saveDataName;
    r.PrintAfterReceptionIsComplete = m_environments.printAlldataReceved;
    r.AlertDialogAllDefault = m_environments.defaultAlertDialog;

    r.BorderlessPrinting = m_noFrame;
    r.Enlarged_ReducedPrinting = m_expansionReduction;
    r.Enlarged_ReducedMethod = m_fitType;
    r.ScalingValue = wholeHundredths(m_magnification);
    // ID, dimensions and name belong together: with the name present, the load can restore a
    // custom paper from the record alone, without searching the custom-paper list.
    r.PaperSize = m_paperSizeID;
    r.PaperSizeWidth = m_paperWidth;
    r.PaperSizeHeight = m_paperHeight;
    r.PaperSizeName = m_paperSizeName;
    r.Orientation = m_printDirection;
    r.Layout = m_printLayout;
    r.FromTopMargin = m_layout_Top;
    r.FromLeftMargin = m_layout_Left;
    r.RoolPaperLayout = m_rollLayout;
    r.PaperSource = m_paperSource;
    // Only the ID of the roll is saved; convertFromUISaveRollWidth looks the width up again from
    // it.
    r.RollPaperWidth = m_rollWidth.rollPaperWidthID;
    r.AutomaticCutting = m_rollOptions.autoCut;
    r.ConservePaper = m_rollOptions.conservePaper;

    const ColorAdjustValues& c = m_colorAdjusts;
    r.Cyan = c.cr;
    r.Magenta = c.mg;
    r.Yellow = c.yb;
    r.GrayTone = c.gray;
    r.Brightness = c.brightness;
    r.Contrast = c.contrast;
    r.Saturation = c.saturation;
    r.Gamma = c.gamma;
    r.Gradation = c.grayGradation;
    r.ColorBalance = c.grayPreset;
    r.Point_X = c.grayX;
    r.Point_Y = c.grayY;
    r.Mono_Brightness = c.grayBrightness;
    r.Mono_Contrast = c.grayContrast;
    r.Mono_Highlight = c.grayHighlight;
    r.Mono_Shadow = c.grayShadow;
    r.Mono_WhiteFog = c.whiteFog;

    for (int channel = 0; channel < kModelCurveChannels; ++channel) {
        const CurveKeys& keys = kCurveKeys[channel];
        // Limited before it is stored, so the record does not claim more points than the loop
        // below writes.
        const std::int32_t count = clampedPointCount(m_toneCurves.pointCount[channel]);
        r.*keys.pointCount = count;
        // Only the points in use are copied; the remaining places keep the values of the emptied
        // record.
        for (int point = 0; point < count; ++point) {
            (r.*keys.x)[static_cast<std::size_t>(point)] = m_toneCurves.x[channel][point];
            (r.*keys.y)[static_cast<std::size_t>(point)] = m_toneCurves.y[channel][point];
        }
    }

    // The caption switches are cut to one byte again on reading, so the values 0 to 255 survive a
    // save and a load.
    r.PrintInformation = m_captions.caption;
    r.InfomationPrintPosition = m_captions.infoPosition;
    r.PrintHistoryNumber = m_captions.number;
    r.FileName = m_captions.imFileName;
    r.PrintedAt = m_captions.dateTime;
    r.ColorAdjustmentValue = m_captions.colorSet;
    r.PrinterName = m_captions.printerName;
    r.CommentChk = m_captions.jobComment;
    r.CommentDetails = m_captions.comment;

    r.MaximizeDialogBox = m_windowZoom;
    r.PerformPrrof = m_previewProof;
    r.Preview = m_previewSelect;
    r.SelectTab = m_selectTab;
    r.InkSystem = m_current_inksys;
    r.NotEndDialog = m_notEndDialog;
    r.ICCV4NoDisplay = m_notICCv4Dialog;

    // Both sets are saved whatever the colour mode, so the settings of the mode not in use are
    // kept as well.
    patternToRecord(m_patterns_color, kColorPatternKeys, record);
    patternToRecord(m_patterns_mono, kMonoPatternKeys, record);
    r.MaxSizePatternDialog = m_patternWindowZoom;
    r.NotPatternCenterDLG = m_centerMSG_NoDisplay;
}

// The basic setup comes first because it settles the medium, which the page setup may need to get
// a paper source from the database. The printer ID, and the media database if one is to be used,
// must be in place before the call.
void kCommonDataClass_ZORVEX_common_V600_PS::convertFromUISave(const UISave& record) {
    convertFromUISaveBasicSetup(record);
    convertFromUISaveMediaDetail(record);
    // The fourth option has no field in the record, so every load sets it back to 0.
    m_iccOptions = {record.ConversionEngine, lowByte(record.BlackPointCompensation),
                    lowByte(record.SimulatePaperColor), 0};
    convertFromUISaveEnvironment(record);
    convertFromUISavePageSetup(record);
    convertFromUISaveRollWidth(record);
    convertFromUISaveColorSetup(record);
    convertFromUISaveToneCurves(record);
    convertFromUISaveCaptionsAndDialog(record);
}

// Each step builds on members set by the steps before it: the print-mode query needs the medium,
// input resolution, input bits and print mode, and the profile lookup needs the medium with the
// method and resolution that the query gave.
void kCommonDataClass_ZORVEX_common_V600_PS::convertFromUISaveBasicSetup(const UISave& record) {
    const int region = kStat::Get_RegionCode();
    // A medium named in the record is taken over as it is; whether the database supports it is
    // checked by validateMedia, not here.
    if (record.MediaType != 0) {
        m_mediumID = record.MediaType;
        if (record.MediaTypeName) {
            m_mediumName = record.MediaTypeName;
        } else {
            // The name of the record's own medium, so that the name matches the medium shown.
            const std::unique_ptr<char, FreeText> name(
                Load_get_MediumName_FromMediumID2(m_mediaData, region, m_mediumID));
            m_mediumName = name == nullptr ? std::nullopt : std::optional<std::string>(name.get());
        }
    } else {
        m_mediumID = getDefaultMediumID();
        const std::unique_ptr<char, FreeText> name(
            Load_get_MediumName_FromMediumID2(m_mediaData, region, m_mediumID));
        m_mediumName = name == nullptr ? std::nullopt : std::optional<std::string>(name.get());
    }
    m_inputResolution = static_cast<std::uint16_t>(record.InputResolution);
    m_inputBit = static_cast<std::uint16_t>(record.InputBit);
    setPrintMode(record.PrintMode);
    m_colorMode = record.ColorMode;

    // The table is built only if there is none yet. Without an open database that fails and the
    // handle stays null, so method, resolution and halftone keep their present values.
    if (m_hPrintModeTbl == nullptr) {
        createPrintModeTbl();
    }
    if (m_hPrintModeTbl != nullptr) {
        std::int16_t method = 0;
        std::int16_t resolution = 0;
        std::int16_t halftone = 0;
        // The three results are applied only if the query succeeds; the zeros they start with do
        // not reach the model otherwise.
        if (GetPrintMethodResIDHT(
                m_mediaData, m_hPrintModeTbl, m_mediumID,
                static_cast<std::int16_t>(m_inputResolution), static_cast<std::int16_t>(m_inputBit),
                static_cast<std::int16_t>(m_printMode), &method, &resolution, &halftone)) {
            setMethodResolutionHT(method, resolution, halftone);
        }
    }

    // In profile mode the record decides. A name or path that it lacks leaves the model's own in
    // place, while the model ID is replaced in any case.
    if (m_colorMode == color_modes::kProfile) {
        m_outputProfileModelID = record.OutputProfile;
        if (record.OutputProfileName) {
            m_outputProfileName = record.OutputProfileName;
        }
        if (record.OutputProfilePath) {
            m_outputProfilePath = record.OutputProfilePath;
        }
    } else {
        getMediaICCProfile();
    }

    validatePreviewProof();
    m_proof = lowByte(record.Proof);
    m_proofProfileModelID = record.ProofProfile;
    // The same rule as for the output profile: a missing name or path does not clear the one in
    // the model.
    if (record.ProofProfileName) {
        m_proofProfileName = record.ProofProfileName;
    }
    if (record.ProofProfilePath) {
        m_proofProfilePath = record.ProofProfilePath;
    }
    m_matchingMethod = record.MatchingMethod;
    m_copies = record.Copies;
}

void kCommonDataClass_ZORVEX_common_V600_PS::convertFromUISaveMediaDetail(const UISave& record) {
    // The details are replaced as a whole.
    m_mediaDetails = mediaDetailsFromUISave(record);
}

void kCommonDataClass_ZORVEX_common_V600_PS::convertFromUISaveEnvironment(const UISave& record) {
    EnvironmentValues& e = m_environments;
    e.sharpness = record.Sharpen;
    e.expandMethod = record.ImageEnlargementMethod;
    e.backgroundPrint = lowByte(record.Background);
    e.printAfterEnd = lowByte(record.ClosePluginAfterPrinting);
    e.jobOutputMethod = record.OutputMethod;
    e.boxNumber = record.InboxNo;
    e.printAlldataReceved = lowByte(record.PrintAfterReceptionIsComplete);
    e.defaultAlertDialog = lowByte(record.AlertDialogAllDefault);
    // The save-data name is not read back: the model keeps its own.
}

// The paper is found in one of four ways: 0 takes the default size, an ID below 30000 comes from
// the bundle, a custom ID with a name uses the record's own data, and one without a name is
// searched for in the custom-paper list. If there is no list or no row matches, the model keeps
// the paper it has.
void kCommonDataClass_ZORVEX_common_V600_PS::convertFromUISavePageSetup(const UISave& record) {
    m_noFrame = lowByte(record.BorderlessPrinting);
    m_expansionReduction = lowByte(record.Enlarged_ReducedPrinting);
    m_fitType = record.Enlarged_ReducedMethod;
    m_magnification = record.ScalingValue / kScalingPerPercent;

    if (record.PaperSize == 0) {
        setPaperFromBundle(kDefaultPaperSize);
    } else if (record.PaperSize < kFirstCustomPaper) {
        setPaperFromBundle(record.PaperSize);
    } else if (record.PaperSizeName) {
        // The custom-paper list is not consulted here, so a record with ID 30002 and a name is
        // restored even if no such row exists any more.
        setOutputPaper(record.PaperSize, record.PaperSizeName, record.PaperSizeWidth,
                       record.PaperSizeHeight);
    } else if (m_customPaper_List != nullptr && m_customPaper_List->array() != nullptr) {
        const auto rows = static_cast<std::int32_t>(m_customPaper_List->array()->size());
        // Menu rows are counted from 1, so the loop includes `rows` itself.
        for (std::int32_t index = 1; index <= rows; ++index) {
            const char* name = nullptr;
            std::int32_t id = 0;
            std::int32_t width = 0;
            std::int32_t height = 0;
            bool enabled = false;
            // A result of 0 means the row was read; a row that cannot be read is passed over. The
            // enabled state is not looked at, so a disabled row can match as well.
            if (KMenu::GetMenuData(m_customPaper_List, &name, &id, &width, &height, &enabled,
                                   index) == 0 &&
                id == record.PaperSize) {
                setOutputPaper(id,
                               name == nullptr ? std::nullopt : std::optional<std::string>(name),
                               width, height);
                break;
            }
        }
    }

    m_printDirection = record.Orientation;
    m_printLayout = record.Layout;
    m_layout_Top = record.FromTopMargin;
    m_layout_Left = record.FromLeftMargin;
    m_rollLayout = record.RoolPaperLayout;
    // Three choices in order: the record's source, the database's source for the medium, and the
    // fixed value when no database is open. The second relies on m_mediumID, which the basic setup
    // has already settled.
    if (record.PaperSource != 0) {
        m_paperSource = record.PaperSource;
    } else if (m_mediaData != nullptr) {
        m_paperSource = Load_mdb3PaperSource(m_mediaData, m_mediumID, kNoPaperSourceMode);
    } else {
        m_paperSource = kPaperSourceWithoutDatabase;
    }
}

// In a record marked by ConvertOldVersion the field is not an ID yet, and supportedRollWidthAt
// turns it into one for this printer; otherwise it is the ID itself. When an old value has no
// match, or a current one is 0, the printer's default roll is used.
void kCommonDataClass_ZORVEX_common_V600_PS::convertFromUISaveRollWidth(const UISave& record) {
    std::optional<std::int32_t> id;
    if (record.ConvertOldVersion != 0) {
        id = supportedRollWidthAt(m_printerID, record.RollPaperWidth);
    } else if (record.RollPaperWidth != 0) {
        id = record.RollPaperWidth;
    }
    // The argument of value_or is evaluated in any case, so the default is looked up even when an
    // ID was found.
    const std::int32_t widthID = id.value_or(Load_GetDafaultRollWithQDXAID(m_printerID));
    // ID and width are set in one step, so the width belongs to the ID whichever way it was
    // chosen.
    m_rollWidth = {widthID, GetQDXAMediaWidthValue(widthID)};
    m_rollOptions = {record.AutomaticCutting, lowByte(record.ConservePaper)};
}

// Colour and monochrome values are both read, whatever the colour mode, and the test-pattern
// settings follow from the same record.
void kCommonDataClass_ZORVEX_common_V600_PS::convertFromUISaveColorSetup(const UISave& record) {
    ColorAdjustValues& c = m_colorAdjusts;
    c.cr = record.Cyan;
    c.mg = record.Magenta;
    c.yb = record.Yellow;
    c.gray = record.GrayTone;
    c.brightness = record.Brightness;
    c.contrast = record.Contrast;
    c.saturation = record.Saturation;
    c.grayX = record.Point_X;
    c.grayY = record.Point_Y;
    c.grayBrightness = record.Mono_Brightness;
    c.grayContrast = record.Mono_Contrast;
    c.grayHighlight = record.Mono_Highlight;
    c.grayShadow = record.Mono_Shadow;
    c.grayPreset = record.ColorBalance;
    c.grayGradation = record.Gradation;
    c.whiteFog = record.Mono_WhiteFog;
    // The gamma is not read back: the model keeps its own.
    convertFromUISavePatternPrintDialog(record);
}

void kCommonDataClass_ZORVEX_common_V600_PS::convertFromUISavePatternPrintDialog(
    const UISave& record) {
    // These are the tables that convertToUISave writes with, so each value comes back from the
    // field it was saved in.
    patternFromRecord(record, kColorPatternKeys, &m_patterns_color);
    patternFromRecord(record, kMonoPatternKeys, &m_patterns_mono);
    m_centerMSG_NoDisplay = lowByte(record.NotPatternCenterDLG);
    m_patternWindowZoom = lowByte(record.MaxSizePatternDialog);
}

// Places beyond the count are not cleared: loading 3 points over a curve of 5 leaves the old
// values at indexes 3 and 4. Code that reads the curves must therefore go by pointCount.
void kCommonDataClass_ZORVEX_common_V600_PS::convertFromUISaveToneCurves(const UISave& record) {
    m_toneCurves.channel = record.Curves_SelChannel;
    for (int channel = 0; channel < kModelCurveChannels; ++channel) {
        const CurveKeys& keys = kCurveKeys[channel];
        const std::int32_t count = clampedPointCount(record.*keys.pointCount);
        m_toneCurves.pointCount[channel] = count;
        m_toneCurves.selectedPoint[channel] = record.*keys.selectedPoint;
        for (int point = 0; point < count; ++point) {
            m_toneCurves.x[channel][point] = (record.*keys.x)[static_cast<std::size_t>(point)];
            m_toneCurves.y[channel][point] = (record.*keys.y)[static_cast<std::size_t>(point)];
        }
    }
}

void kCommonDataClass_ZORVEX_common_V600_PS::convertFromUISaveCaptionsAndDialog(
    const UISave& record) {
    m_captions.caption = lowByte(record.PrintInformation);
    m_captions.infoPosition = record.InfomationPrintPosition;
    m_captions.number = lowByte(record.PrintHistoryNumber);
    m_captions.imFileName = lowByte(record.FileName);
    m_captions.dateTime = lowByte(record.PrintedAt);
    m_captions.colorSet = lowByte(record.ColorAdjustmentValue);
    m_captions.printerName = lowByte(record.PrinterName);
    m_captions.jobComment = lowByte(record.CommentChk);
    // Assigned without a test, unlike the profile names: a record without a comment clears the one
    // in the model.
    m_captions.comment = record.CommentDetails;
    m_windowZoom = lowByte(record.MaximizeDialogBox);
    m_previewProof = lowByte(record.PerformPrrof);
    m_previewSelect = record.Preview;
    m_selectTab = record.SelectTab;
    m_current_inksys = record.InkSystem;
    m_notEndDialog = lowByte(record.NotEndDialog);
    m_notICCv4Dialog = lowByte(record.ICCV4NoDisplay);
}

// The history, the favourites and the settings save take their folder from here, so the two
// products keep their files apart. LoadUISetting gets the same choice as 1 or 0.
const char* kCommonDataClass_ZORVEX_common_V600_PS::productFolder() const {
    return getCallVPX() ? kProductFolderVPX : kProductFolderStratoline;
}

// Returns 0 once the model is filled, either from the saved record or, without a printer name or a
// record, from the model's defaults. If there are no defaults either, the error of
// loadUIDefaultToCommonData comes back and the model is unchanged.
std::uint32_t kCommonDataClass_ZORVEX_common_V600_PS::loadUISettingToCommonData() {
    const UISavePtr record(m_cfPrinterShortName
                               ? LoadUISetting(getCallVPX() ? 1 : 0, m_cfPrinterShortName->c_str())
                               : nullptr);
    if (record == nullptr) {
        return loadUIDefaultToCommonData();
    }
    convertFromUISave(*record);
    return 0;
}

// What a default record of the model takes from the host: the photo application's enlargement
// settings and the colour engine it can offer.
void kCommonDataClass_ZORVEX_common_V600_PS::applyDefaultRecordOverrides(UISave* record) const {
    // The record carries a second pair of enlargement fields for this case. They are copied over
    // the ordinary pair because convertFromUISave reads only that one.
    if (getCallVPX()) {
        record->Enlarged_ReducedPrinting = record->Enlarged_ReducedPrinting_VPX;
        record->Enlarged_ReducedMethod = record->Enlarged_ReducedMethod_VPX;
    }
    // Only the value 1 selects the host's engine, and black point compensation then follows the
    // setting read by Check_BPCValueFromPlist. With any other value the system's engine is used
    // and compensation is off.
    if (m_adobeCMMInstalled == 1) {
        record->ConversionEngine = kHostColorEngine;
        record->BlackPointCompensation = Check_BPCValueFromPlist(false, true) ? 1 : 0;
    } else {
        record->ConversionEngine = kNormalColorEngine;
        record->BlackPointCompensation = 0;
    }
}

// Returns kPlgFileNotFound, with the model untouched, when the printer has no default record.
std::uint32_t kCommonDataClass_ZORVEX_common_V600_PS::loadUIDefaultToCommonData() {
    const UISavePtr record(GetUIDefault(m_printerID));
    if (record == nullptr) {
        return kPlgFileNotFound;
    }
    // Must come before the conversion, which copies the fields into the model; a later change to
    // the record would have no effect.
    applyDefaultRecordOverrides(record.get());
    convertFromUISave(*record);
    return 0;
}

// Returns 0 without saving if no record can be created or there is no printer name, otherwise the
// result of SaveUISetting. The model itself is not changed.
std::int32_t kCommonDataClass_ZORVEX_common_V600_PS::saveUISettingFromCommonData() const {
    const UISavePtr record(CreateUISave());
    if (record == nullptr || !m_cfPrinterShortName) {
        return 0;
    }
    convertToUISave(record.get());
    return SaveUISetting(m_cfPrinterShortName->c_str(), record.get(), productFolder());
}
