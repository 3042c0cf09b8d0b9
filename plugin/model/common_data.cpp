// The settings model's defaults, lifecycle and the setters that derive or copy.
#include "common_data.h"

#include <cerrno>
#include <memory>

#include "common_data_internal.h"
#include "helpers/module_bundle.h"
#include "hundredths.h"
#include "loaders/model_atlas_loader.h"
#include "paper/paper_size.h"
#include "settings/custom_paper_file.h"

namespace {

using common_data_detail::FreeText;
using common_data_detail::kDefaultPaperSize;

// Defaults of a new dialog.
constexpr std::uint8_t kDefaultHost = 1;
constexpr std::uint16_t kDefaultUnit = 2;
constexpr std::int32_t kDefaultTab = 1;
constexpr std::int32_t kDefaultPreview = 2;  // the roll preview
constexpr std::int32_t kDefaultInkSystem = 2;
constexpr std::int32_t kDefaultOptimize = 4;
constexpr std::int16_t kDefaultHalftone = 1;
constexpr std::uint16_t kDefaultInputResolution = 1;  // 300 dpi
constexpr std::int32_t kDefaultPrintMode = 1;
constexpr double kDefaultMagnification = 100.0;
constexpr std::int32_t kDefaultPaperSource = 512;     // roll paper
constexpr std::int32_t kDefaultLayoutPosition = 300;  // 3 mm in 1/100 mm
constexpr std::int32_t kDefaultCopies = 1;
constexpr std::int32_t kDefaultRollWidth = 106;
constexpr std::int32_t kDefaultGamma = 18;
constexpr std::int32_t kDefaultGrayPreset = 2;
constexpr std::int32_t kDefaultGradation = 2;
// Two end points are enough for a straight curve.
constexpr std::int32_t kIdentityPoints = 2;
constexpr std::int32_t kCurveTop = 255;
constexpr char kDefaultSaveDataName[] = "sample_test";
constexpr char kDefaultComment[] = "Default comment";

MediaDetailValues defaultMediaDetails() {
    MediaDetailValues values;
    values.tipSpace = 1;
    values.backendSpace = 1;
    values.pageWaitTime = 1;
    values.bandWaitTime = 1;
    values.cutspeed = 1;
    values.calibration = 0;
    values.paperThick = 1;
    values.paperSuction = 1;
    values.sscLevel = 1;
    return values;
}

EnvironmentValues defaultEnvironment() {
    EnvironmentValues values;
    values.expandMethod = 1;
    values.boxNumber = 1;
    values.saveDataName = kDefaultSaveDataName;
    return values;
}

ToneCurveValues identityCurves() {
    ToneCurveValues curves;
    // Only point 1 is written, as (255, 255). Point 0 keeps the starting value of ToneCurveValues,
    // which has to be (0, 0) for output to equal input.
    for (int channel = 0; channel < kModelCurveChannels; ++channel) {
        curves.pointCount[channel] = kIdentityPoints;
        curves.x[channel][1] = kCurveTop;
        curves.y[channel][1] = kCurveTop;
    }
    return curves;
}

}  // namespace

kCommonDataClass_ZORVEX_common_V600_PS::kCommonDataClass_ZORVEX_common_V600_PS() {
    setDefaults();
}

kCommonDataClass_ZORVEX_common_V600_PS::~kCommonDataClass_ZORVEX_common_V600_PS() {
    terminate();
}

// The order matters in places: whole records are emptied first and their non-zero fields set
// afterwards, and the colour mode gets its final value only near the end. The custom paper list
// and the media database are not assigned here; createCustomPaper and closeMdbDB deal with them.
void kCommonDataClass_ZORVEX_common_V600_PS::setDefaults() {
    m_callApplicationType = kDefaultHost;
    // Must come before gamma, gray preset and gradation are set further down, or it would wipe
    // them.
    m_colorAdjusts = {};
    m_patterns_color = {};
    m_patterns_mono = {};
    m_commonInfo.reset();
    m_jobs.reset();
    m_favorite.reset();
    m_VPXSharpness = 0;
    m_cfPlugInTitleName.reset();
    m_cfPlugInVersion.reset();
    m_cfInterfaceName.reset();
    m_cfPopupName.reset();
    m_cfConnectionType.reset();
    m_cfPrinterShortName.reset();
    m_cfDBName.reset();
    m_mediumName.reset();
    m_outputProfileName.reset();
    m_outputProfilePath.reset();
    m_proofProfileName.reset();
    m_proofProfilePath.reset();
    m_current_inksys = kDefaultInkSystem;
    m_optimize = kDefaultOptimize;
    m_defaultUnit = kDefaultUnit;
    m_unit = kDefaultUnit;
    m_selectTab = kDefaultTab;
    m_previewSelect = kDefaultPreview;
    m_windowZoom = 0;
    m_selRangePrint = 0;
    m_previewProof = 0;
    m_previewProofEnable = 0;
    m_clopFlag = 0;
    m_adobeCMMInstalled = 0;
    m_printerID = 0;
    m_mediumID = 0;
    setMethodResolutionHT(0, 0, kDefaultHalftone);
    // The colour mode is not yet set, so this leaves the profile alone.
    m_colorMode = 0;
    getMediaICCProfile();
    m_inputResolution = kDefaultInputResolution;
    m_inputBit = 0;
    m_printMode = kDefaultPrintMode;
    m_noFrame = 0;
    m_expansionReduction = 0;
    m_fitType = 0;
    m_magnification = kDefaultMagnification;
    m_paperSource = kDefaultPaperSource;
    m_printDirection = 0;
    m_printLayout = 0;
    m_layout_Top = kDefaultLayoutPosition;
    m_layout_Left = kDefaultLayoutPosition;
    m_rollLayout = 0;
    m_copies = kDefaultCopies;
    // The paper fields are not cleared beforehand, so if the bundle lacks this size they keep what
    // they held.
    setPaperFromBundle(kDefaultPaperSize);
    m_mediaDetails = defaultMediaDetails();
    m_environments = defaultEnvironment();
    m_iccOptions = {2, 0, 0, 0};
    // Both values come from the same constant, so that the roll's number and its looked-up width
    // belong together.
    m_rollWidth = {kDefaultRollWidth, GetQDXAMediaWidthValue(kDefaultRollWidth)};
    m_rollOptions = {1, 0};
    // Set only after getMediaICCProfile has run with mode 0, which is none of the color_modes
    // values. Moving it above that call would make the call see automatic colour.
    m_colorMode = color_modes::kAutoColor;
    m_colorAdjusts.gamma = kDefaultGamma;
    m_colorAdjusts.grayPreset = kDefaultGrayPreset;
    m_colorAdjusts.grayGradation = kDefaultGradation;
    m_toneCurves = identityCurves();
    m_captions = {};
    m_captions.comment = kDefaultComment;
    m_centerMSG_NoDisplay = 0;
    m_patternWindowZoom = 0;
    m_imageData = {};
    m_previewImageData = {};
    m_partImageData = {};
}

// Releases the texts, lists and pictures but leaves plain numbers as they are, so a terminated
// model is not back at its defaults. The destructor runs it again after an explicit call;
// resetting an already empty value does nothing.
void kCommonDataClass_ZORVEX_common_V600_PS::terminate() {
    terminatePrintModeTblHdl();
    m_jobs.reset();
    m_favorite.reset();
    m_commonInfo.reset();
    m_imageData = {};
    m_previewImageData = {};
    m_partImageData = {};
    // Only the names are dropped from the two pattern records; their other fields stay.
    m_patterns_color.paperSizeName.reset();
    m_patterns_mono.paperSizeName.reset();
    m_cfPlugInTitleName.reset();
    m_cfPlugInVersion.reset();
    m_cfInterfaceName.reset();
    m_cfPopupName.reset();
    m_cfConnectionType.reset();
    m_cfPrinterShortName.reset();
    m_cfDBName.reset();
    m_mediumName.reset();
    m_outputProfileName.reset();
    m_outputProfilePath.reset();
    m_proofProfileName.reset();
    m_proofProfilePath.reset();
    m_paperSizeName.reset();
    m_environments.saveDataName.reset();
    m_captions.comment.reset();
    // Drops the custom papers without writing them to their file. Changes to be kept need
    // saveAndCloseCustomPaper before this.
    KMenu::DisposeMenuData(&m_customPaper_List);
    // The media database stays open for closeMdbDB; a model going away closes it all the same,
    // since nothing else holds it.
    if (m_mediaData != nullptr) {
        closeMdbDB();
    }
}

// The two numbers are always taken over, but a text only when the choice has one. A choice with a
// new printerID and no shortName therefore keeps the earlier short name; setDefaults is what
// clears it.
void kCommonDataClass_ZORVEX_common_V600_PS::setPrinterChoice(const PrinterChoice& choice) {
    m_printerID = choice.printerID;
    m_connectionTypeID = choice.connectionTypeID;
    if (choice.connectionTypeName) {
        m_cfConnectionType = choice.connectionTypeName;
    }
    if (choice.popupName) {
        m_cfPopupName = choice.popupName;
    }
    if (choice.shortName) {
        m_cfPrinterShortName = choice.shortName;
    }
}

void kCommonDataClass_ZORVEX_common_V600_PS::setMethodResolutionHT(std::int16_t method,
                                                                   std::int16_t resolution,
                                                                   std::int16_t ht) {
    m_method = method;
    m_resolution = resolution;
    m_ht = ht;
}

void kCommonDataClass_ZORVEX_common_V600_PS::setPrintMode(std::int32_t mode) {
    // Only the low 16 bits are kept, so the mode has to lie between 0 and 65535: 65537 would be
    // stored as 1.
    m_printMode = static_cast<std::uint16_t>(mode);
}

void kCommonDataClass_ZORVEX_common_V600_PS::setMagnification(double percent) {
    // The stored value can differ from the one passed in, so compare against the stored one.
    m_magnification = truncatedToHundredths(percent);
}

void kCommonDataClass_ZORVEX_common_V600_PS::getPaperSize(std::int32_t* width,
                                                          std::int32_t* height) const {
    *width = m_paperWidth;
    *height = m_paperHeight;
}

// Number, name and size change together so that they describe one paper. Unlike in
// setPrinterChoice, a missing name replaces the old one.
void kCommonDataClass_ZORVEX_common_V600_PS::setOutputPaper(std::int32_t sizeID,
                                                            const std::optional<std::string>& name,
                                                            std::int32_t width,
                                                            std::int32_t height) {
    m_paperSizeID = sizeID;
    m_paperSizeName = name;
    m_paperWidth = width;
    m_paperHeight = height;
}

// The paper size of the model-information bundle, with its name and size; nothing changes when
// the bundle names no such size.
void kCommonDataClass_ZORVEX_common_V600_PS::setPaperFromBundle(std::int32_t sizeID) {
    // The loader hands over text that must be freed; the pointer does so on every way out, and the
    // std::string made below is a copy that outlives it.
    const std::unique_ptr<char, FreeText> name(Load_GetPaperSizeName(sizeID));
    if (name == nullptr) {
        // Leaves before anything is written, so number, name and size still belong to the same
        // earlier paper.
        return;
    }
    // Start at 0 because the loader's success is not tested; a size it does not fill in is then 0
    // by 0, not a random value.
    std::int32_t width = 0;
    std::int32_t height = 0;
    Load_GetPaperSizeInfo(sizeID, &width, &height);
    setOutputPaper(sizeID, std::string(name.get()), width, height);
}

std::optional<std::string> kCommonDataClass_ZORVEX_common_V600_PS::getRollPaperWidthName() const {
    const std::unique_ptr<char, FreeText> name(Load_GetRollPaperSizeName(rollPaperWidthID()));
    if (name == nullptr) {
        // Tells a width the bundle does not name apart from one whose name is empty.
        return std::nullopt;
    }
    return std::string(name.get());
}

void kCommonDataClass_ZORVEX_common_V600_PS::setExportImageData(const CommonInfoTable* table,
                                                                ExportImageData data) {
    // The table is copied, so the caller may release its own afterwards. A null table drops the
    // one held before, so that new image data is never paired with an old table.
    m_commonInfo = table == nullptr ? nullptr : std::make_unique<CommonInfoTable>(*table);
    m_imageData = std::move(data);
}

void kCommonDataClass_ZORVEX_common_V600_PS::createCustomPaper() {
    // The old list goes first, with any changes not yet saved, so a second call starts again from
    // the file.
    KMenu::DisposeMenuData(&m_customPaper_List);
    // 0 means the list was made; otherwise the file is not read.
    if (KMenu::NewMenuData(&m_customPaper_List) == 0) {
        LoadCustomPaperFile(m_customPaper_List);
    }
}

// Without a list it returns 0 and writes no file. With one, the list is disposed of even when
// saving failed, so the entries cannot be saved again: createCustomPaper would read the file
// afresh.
std::int32_t kCommonDataClass_ZORVEX_common_V600_PS::saveAndCloseCustomPaper() {
    if (m_customPaper_List == nullptr) {
        return 0;
    }
    const std::int32_t result = SaveCustomPaperFile(m_customPaper_List);
    const int error = errno;  // the disposal may set its own
    KMenu::DisposeMenuData(&m_customPaper_List);
    // Put back so that the caller can read the reason for a failed save together with the result.
    errno = error;
    return result;
}

// A bundle that was set takes precedence over the one found from the loaded plug-in. The search
// runs on first need and a found bundle is kept, while a failed search is repeated at the next
// call. The result may be null, and a found bundle belongs to the model, so callers must not
// release it.
const cf::Bundle* kCommonDataClass_ZORVEX_common_V600_PS::plugInBundle() const {
    if (m_plugInBundle != nullptr) {
        return m_plugInBundle;
    }
    if (m_foundPlugInBundle == nullptr) {
        if (const auto folder = loadedBundleFolder(kPlugInBundleIdentifier)) {
            m_foundPlugInBundle = cf::Bundle::open(*folder);
        }
    }
    return m_foundPlugInBundle.get();
}
