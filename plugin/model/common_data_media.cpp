// The settings model's media database, the output profile of the medium, the proof preview
// check, the medium check, the print-mode table and the settings derived from the printer.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "common_data.h"
#include "common_data_internal.h"
#include "helpers/kstat.h"
#include "helpers/kstr.h"
#include "helpers/mdb_locale.h"
#include "helpers/text_encoding.h"
#include "loaders/media_db_loader.h"
#include "loaders/model_atlas_loader.h"
#include "media/media_list.h"
#include "mediadb/media_db.h"
#include "mediadb/media_hints.h"
#include "paper/paper_size.h"
#include "printer/printer_function.h"
#include "profile_optimize.h"
#include "profiles/profile_check.h"
#include "profiles/profile_name.h"

namespace {

using common_data_detail::FreeText;
using common_data_detail::kMatchingMethodOne;

constexpr std::uint16_t kInkFilterMode = 2;
constexpr std::uint32_t kOptimizeFilterAll = 4;
constexpr std::int16_t kFirstMedium = 1;  // media are counted from 1
constexpr std::size_t kDatabaseNameLimit = 255;
// Stands in when no database name is set or the database does not open. It then goes through the
// same conversion and lookup as a name read from the database.
constexpr char kFallbackProfile[] = "QELSRGBA.ICC";
constexpr std::int32_t kMarginToPosition = 10;  // 1/10 mm to 1/100 mm
constexpr std::int32_t kCaptionRoom = 100;      // 10 mm in 1/10 mm
constexpr std::int32_t kFitToSize = 2;
constexpr std::int32_t kCaptionAbove = 1;
constexpr int kSaveDataNameBytes = 32;
constexpr std::size_t kSystemNameBuffer = 512;

// The database name as the framework takes it: UTF-8 of at most 255 bytes.
std::string databaseName(const std::string& name) {
    return name.substr(0, std::min(name.size(), kDatabaseNameLimit));
}

}  // namespace

// Without a name it returns before closing anything, so a database already open stays in use.
// Otherwise the old one is closed first, because m_mediaData holds a single handle that the open
// would overwrite. The ink system is passed along, so m_current_inksys must be set before the
// call.
void kCommonDataClass_ZORVEX_common_V600_PS::openMdbDB(const std::optional<std::string>& name) {
    if (!name) {
        return;
    }
    closeMdbDB();
    OpenMediaDB2(databaseName(*name).c_str(), &m_mediaData,
                 static_cast<std::uint32_t>(m_current_inksys), kInkFilterMode);
    optimizeFilter(kOptimizeFilterAll);
}

void kCommonDataClass_ZORVEX_common_V600_PS::optimizeFilter(std::uint32_t mode) {
    if (m_mediaData != nullptr) {
        Load_mdb3DBFilterOptimizeMode(m_mediaData, mode);
    }
}

// Does nothing when no database is open, so openMdbDB can call it without a test of its own.
void kCommonDataClass_ZORVEX_common_V600_PS::closeMdbDB() {
    if (m_mediaData != nullptr) {
        CloseMediaDB(&m_mediaData);
    }
}

// Gives the database's first medium, or 0 when no database is open. The value 0 stands for no
// medium: validateMedia refuses it, and convertFromUISaveBasicSetup reads it as a request for this
// default.
std::int16_t kCommonDataClass_ZORVEX_common_V600_PS::getDefaultMediumID() const {
    if (m_mediaData == nullptr) {
        return 0;
    }
    std::int16_t medium = 0;
    Load_mdb3MediumID(m_mediaData, kFirstMedium, &medium);
    return medium;
}

// Looks up the output profile for the medium, method and resolution, in automatic colour and
// no-correction modes; in other modes it returns false and changes nothing. It reads through a
// handle opened for this call and closed again, not through m_mediaData. On success the model ID,
// name and path are all replaced.
bool kCommonDataClass_ZORVEX_common_V600_PS::getMediaICCProfile() {
    if (m_colorMode != color_modes::kAutoColor && m_colorMode != color_modes::kNoCorrection) {
        return false;
    }
    const DEF_QUALITY quality{static_cast<std::uint16_t>(m_method),
                              static_cast<std::uint16_t>(m_resolution)};
    char fileName[kOutputProfileNameSize] = {};
    std::int32_t profileModelID = 0;
    std::uint8_t* copy = nullptr;
    // Without a name the open is not tried. Either failure leads to the fallback profile with a
    // model ID of 0.
    if (!m_cfDBName ||
        !OpenMediaDB2(databaseName(*m_cfDBName).c_str(), &copy,
                      static_cast<std::uint32_t>(m_current_inksys), kInkFilterMode)) {
        std::strcpy(fileName, kFallbackProfile);
    } else {
        Load_mdb3DBFilterOptimizeMode(copy, kOptimizeFilterAll);
        std::uint16_t hint = 0;
        // The order counts: the hint is an input for the optimize mode, and that mode is set on
        // the handle before the profile is asked for.
        Load_mdb3ResolutionHint(copy, m_mediumID, m_method, m_resolution, &hint);
        const std::int32_t mode = profileOptimizeMode(
            GetOptimizeLevelFlag(m_printerID), Check_VGM_Printer(m_printerID) == 1, m_printMode,
            hint, m_mediaDetails.inkImpact, m_optimize);
        Load_mdb3FilterOptimizeMode(copy, m_mediumID, static_cast<std::uint32_t>(mode));
        std::uint32_t model = 0;
        profileModelID = Load_mdb3OutputICC(copy, m_mediumID, &quality, &model, fileName);
        CloseMediaDB(&copy);
    }
    ConvOutputProfName(fileName);
    m_outputProfileModelID = profileModelID;
    std::string name;
    std::string path;
    // A result of 0 is taken as not found: the stored name and path then stay as they were,
    // although the model ID above has already been replaced.
    if (GetProfileNameAndPathFromFileName(fileName, &name, &path) == 0) {
        return false;
    }
    m_outputProfileName = name;
    m_outputProfilePath = path;
    return true;
}

// Gives two separate results: m_previewProofEnable says whether a proof preview can be offered,
// the return value whether the profile counts as missing. A database profile that is found but
// fails the proof check gives 0 and false. In a colour mode that neither branch handles the
// starting values stand, which gives 0 and true.
bool kCommonDataClass_ZORVEX_common_V600_PS::validatePreviewProof() {
    bool possible = false;
    bool missing = true;
    if (m_colorMode == color_modes::kAutoColor || m_colorMode == color_modes::kNoCorrection) {
        const bool found = getMediaICCProfile();
        if (found && m_outputProfilePath) {
            possible = OutPutProfileCheckForPreviewProof(m_outputProfilePath->c_str()) == 1;
            missing = false;
        } else {
            missing = found;
        }
        // Overrides the check above: with this matching method automatic colour offers no preview,
        // whichever profile was found.
        if (m_colorMode == color_modes::kAutoColor && m_matchingMethod == kMatchingMethodOne) {
            possible = false;
            missing = true;
        }
    } else if (m_colorMode == color_modes::kProfile) {
        // Uses the path already in the model. Here it is enough that the profile exists; the proof
        // check is not run.
        if (m_outputProfilePath) {
            possible = ProfileExistsCheck(m_outputProfilePath->c_str()) == 1;
            missing = !possible;
        } else {
            missing = false;
        }
    }
    m_previewProofEnable = possible ? 1 : 0;
    return missing;
}

// Keeps the requested medium if it is supported for this locale and region, and otherwise takes
// the database's default. ID and name are set together in both cases, so a refused medium's name
// does not stay beside the default ID.
void kCommonDataClass_ZORVEX_common_V600_PS::validateMedia(const cf::Bundle* bundle,
                                                           std::int16_t mediumID,
                                                           const std::optional<std::string>& name) {
    char locale[kMdbLocaleBytes] = {};
    GetLocaleCharforMDB(bundle, locale);
    const int region = kStat::Get_RegionCode();
    if (mediumID != 0 && CheckSupportedMedia(m_mediaData, locale, region, mediumID,
                                             name ? name->c_str() : nullptr) == 1) {
        m_mediumID = mediumID;
        m_mediumName = name;
        return;
    }
    m_mediumID = getDefaultMediumID();
    // The text belongs to this pointer; the optional below makes its own copy before the text is
    // freed at the end of the function.
    const std::unique_ptr<char, FreeText> found(
        Load_get_MediumName_FromMediumID2(m_mediaData, region, m_mediumID));
    m_mediumName = found == nullptr ? std::nullopt : std::optional<std::string>(found.get());
}

// The old table is disposed of before a new one is made, since the handle would otherwise be
// overwritten and lost. Without a database it returns false and leaves no table.
bool kCommonDataClass_ZORVEX_common_V600_PS::createPrintModeTbl() {
    terminatePrintModeTblHdl();
    if (m_mediaData == nullptr) {
        return false;
    }
    m_hPrintModeTbl = MakePrintModeTable(m_mediaData, m_printerID);
    return m_hPrintModeTbl != nullptr;
}

void kCommonDataClass_ZORVEX_common_V600_PS::terminatePrintModeTblHdl() {
    if (m_hPrintModeTbl != nullptr) {
        KMEM::k_DisposHandle(kPrintModeHandleKind, &m_hPrintModeTbl);
        // Cleared so that a second call finds nothing to dispose of again.
        m_hPrintModeTbl = nullptr;
    }
}

// The position is the printer's top margin, plus 10 mm if a caption goes above the image. A margin
// of 30 gives 30 * 10 = 300, or 3 mm; with a caption it is (30 + 100) * 10 = 1300, or 13 mm.
void kCommonDataClass_ZORVEX_common_V600_PS::setDefaultTopPositionValue() {
    std::uint32_t top = 0;
    std::uint32_t left = 0;
    std::uint32_t bottom = 0;
    std::uint32_t right = 0;
    GetPrinterMarginSize(m_printerID, m_paperSource, &top, &left, &bottom, &right);
    auto margin = static_cast<std::int32_t>(top);
    // Room is kept only if every condition holds: not borderless, either no scaling or scaling of
    // the fit-to-size type, captions on and placed above, and a caption that is not empty. The
    // caption test stands last because it builds all the texts.
    const bool captionAbove = m_noFrame == 0 &&
                              (m_expansionReduction == 0 || m_fitType == kFitToSize) &&
                              m_captions.caption != 0 && m_captions.infoPosition == kCaptionAbove &&
                              !makeCaptionStrings().empty();
    if (captionAbove) {
        margin += kCaptionRoom;
    }
    m_layout_Top = margin * kMarginToPosition;
}

// Captions play no part here: a left margin of 50 gives 500.
void kCommonDataClass_ZORVEX_common_V600_PS::setDefaultLeftPositionValue() {
    std::uint32_t top = 0;
    std::uint32_t left = 0;
    std::uint32_t bottom = 0;
    std::uint32_t right = 0;
    GetPrinterMarginSize(m_printerID, m_paperSource, &top, &left, &bottom, &right);
    m_layout_Left = static_cast<std::int32_t>(left) * kMarginToPosition;
}

// Returns 1 when the medium has the mirror hint and mirroring is off. It is more than a query: for
// a medium without the hint it also switches mirroring off in the model.
std::int32_t kCommonDataClass_ZORVEX_common_V600_PS::checkMirrorAlert() {
    std::uint32_t hint = 0;
    Load_mdb3MediumHint(m_mediaData, m_mediumID, &hint);
    if ((hint & kMediumHintMirror) == 0) {
        m_mediaDetails.mirror = 0;
        return 0;
    }
    return m_mediaDetails.mirror == 0 ? 1 : 0;
}

void kCommonDataClass_ZORVEX_common_V600_PS::setSaveDataName(
    const std::optional<std::string>& name) {
    // The old name goes first, so a call without a name, or with one that cannot be converted,
    // leaves no name at all.
    m_environments.saveDataName.reset();
    if (!name) {
        return;
    }
    const int check =
        KStr::CharBytesCheck(*name, text_encoding::systemEncoding(), kSaveDataNameBytes);
    if (check == KStr::kCharBytesNotConvertible) {
        return;
    }
    if (check == KStr::kCharBytesTooLong) {
        // Through a C string of the system encoding, as the name reaches the printer.
        std::optional<std::string> bytes = text_encoding::toSystem(*name);
        if (!bytes) {
            return;
        }
        bytes->resize(std::min(bytes->size(), kSystemNameBuffer - 1));
        m_environments.saveDataName = text_encoding::fromSystem(*bytes);
        return;
    }
    m_environments.saveDataName = *name;
}
