/*
 * Builds the basic settings list of one entry as pairs of item name and value. The entry point
 * settles which medium is meant, reads its name and hints from the media database, and for the
 * default medium first adjusts the copied settings to what that medium supports. Four helpers then
 * append their rows to one shared writer, so their call order is the order on screen. Items the
 * printer lacks are left out, while items it has but the current mode rules out show the "invalid"
 * text.
 */
#include <filesystem>

#include "loaders/media_db_loader.h"
#include "loaders/model_atlas_loader.h"
#include "paper/paper_size.h"
#include "printer/printer_function.h"
#include "printmode/print_mode_menu.h"
#include "printmode/print_mode_query.h"
#include "subdialogs/print_history_rows_internal.h"

namespace subdialogs {
namespace {

using history_rows::EntryMediaDatabase;
using history_rows::RowWriter;

// Input resolutions (300 and 600 pixels per inch) and depths (8 bits, then two 16-bit codes).
constexpr std::int16_t kResolution300 = 1;
constexpr std::int16_t kResolution600 = 2;
// These are codes, not bit counts. Both 16-bit codes are shown with the same text, yet support for
// each is checked separately.
constexpr std::int16_t kBit8 = 0;
constexpr std::int16_t kBit16 = 1;
constexpr std::int16_t kBit16Full = 2;

// Colour modes.
/// The conversion engine that offers black point compensation.
constexpr std::int32_t kEngineWithBlackPoint = 2;

/// The margin type of media whose least leading margin is 3 mm.
constexpr std::uint16_t kMarginType3mm = 30;
/// A default favourite made for a medium with this hint prints mirrored.
constexpr std::uint32_t kMirroredMediumHint = 0x40;
/// Dot placement applies to an optimise mode or a medium with these hints, but not in the
/// quality of print mode 16.
constexpr std::uint32_t kDotPlacementModeHint = 0x8000;
constexpr std::uint32_t kDotPlacementMediumHint = 0x400000;
constexpr std::int32_t kPrintModeWithoutDotPlacement = 16;

// Output methods of a printer with a disk.
constexpr std::int32_t kOutputPrintAutoDelete = 1;
// Any other output method is shown as an ordinary print job.
constexpr std::int32_t kOutputBoxSave = 2;

// The loader's string is taken over and freed by ownedText. A null result becomes an empty
// optional, and the writer then leaves the medium row out.
std::optional<std::string> mediumName(std::uint8_t* db, std::int32_t region, std::int16_t medium) {
    return history_rows::ownedText(Load_get_MediumName_FromMediumID2(db, region, medium));
}

/// The hint words of the medium the entry shows.
struct MediumHints {
    // Zero means no hint is set, which is also what remains when the database could not be opened.
    std::uint32_t optimizeMode = 0;
    std::uint32_t medium = 0;
};

// Without a database both words stay 0, so mirroring follows the stored setting and dot placement
// shows as invalid.
MediumHints hintsOf(std::uint8_t* db, std::int16_t medium) {
    MediumHints hints;
    if (db != nullptr) {
        Load_mdb3OptimizeModeHint(db, medium, &hints.optimizeMode);
        Load_mdb3MediumHint(db, medium, &hints.medium);
    }
    return hints;
}

/// Brings the display copy's input resolution and depth to what the medium supports at the
/// model's optimise level.
void fitInputToMedium(std::uint8_t* db, std::int32_t printerID, std::int16_t medium,
                      std::int32_t optimize, UISave& settings) {
    // If only 600 is supported, 300 becomes 600 and the next test leaves it. If neither is
    // supported, 300 becomes 600 here and 300 again below, so the result is 300 either way.
    if (CheckSupportResolution(db, medium, optimize, kResolution300) == 0 &&
        settings.InputResolution == kResolution300) {
        settings.InputResolution = kResolution600;
    }
    if (CheckSupportResolution(db, medium, optimize, kResolution600) == 0 &&
        settings.InputResolution == kResolution600) {
        settings.InputResolution = kResolution300;
    }
    // Support for a depth depends on the resolution, so it is asked only after the resolution has
    // been settled above.
    const auto supports = [&](std::int16_t bit) {
        return CheckSupportBit(db, printerID, medium, optimize, settings.InputResolution, bit) != 0;
    };
    const bool bit8 = supports(kBit8);
    const bool bit16 = supports(kBit16);
    const bool bit16Full = supports(kBit16Full);
    // With only the second 16-bit code supported, 8 bits becomes kBit16Full and stays. With no
    // depth supported, it becomes kBit16Full here and the last test turns it back to kBit8.
    if (!bit8 && settings.InputBit == kBit8) {
        settings.InputBit = bit16 ? kBit16 : kBit16Full;
    }
    if (!bit16 && settings.InputBit == kBit16) {
        settings.InputBit = kBit8;
    }
    if (!bit16Full && settings.InputBit == kBit16Full) {
        settings.InputBit = kBit8;
    }
}

/// "name  [file]" of a profile: its name and the last component of its path.
std::optional<std::string> profileText(const UISaveString& name, const UISaveString& path) {
    // Both parts are needed. If either is missing the result is empty and the row is left out.
    if (!name || !path) {
        return std::nullopt;
    }
    // A profile named "Matte" at "/profiles/matte.icc" reads "Matte  [matte.icc]".
    return *name + "  [" + std::filesystem::path(*path).filename().string() + "]";
}

// Takes the whole entry rather than only its settings, because the mirror row depends on the
// entry's DefaultFlg. Each Check function asks whether the printer has the feature; if not, its
// row is omitted.
void addMediumDetails(RowWriter& rows, std::int32_t printerID, std::int32_t paperSource,
                      const SetDataList& entry, const MediumHints& hints) {
    const UISave& s = *entry.settings;
    rows.caption("STEXT_MEDIADETAIL_CAP");
    rows.add("HIST_ITEM_PAGEWAIT", rows.menu(s.DryingTime_BetweenPages, PAGETIME_MENU));
    rows.add("HIST_ITEM_SCANWAIT", rows.menu(s.DryingTime_BetweenScans, BANDTIME_MENU));
    std::uint32_t top = 0;
    std::uint32_t left = 0;
    std::uint32_t bottom = 0;
    std::uint32_t right = 0;
    // Only the returned margin type matters here; it selects the menu in which the stored margin
    // value is looked up. The same value can therefore read differently for another printer or
    // paper source.
    const bool margin3mm = GetPrinterMarginSize(printerID, paperSource, &top, &left, &bottom,
                                                &right) == kMarginType3mm;
    rows.add("HIST_ITEM_TIPSPACE", margin3mm
                                       ? rows.menu(s.SafetyMargin_NearEndMargin, TIPSPACE3MM_MENU)
                                       : rows.menu(s.SafetyMargin_NearEndMargin, TIPSPACE5MM_MENU));
    if (Check_FarEndMargin_Printer(printerID)) {
        rows.add("HIST_ITEM_BACKENDSPACE",
                 rows.menu(s.SafetyMargin_FarEndMargin, BACKENDSPACE5MM_MENU));
    }
    if (Check_MediaThickness_Printer(printerID)) {
        rows.add("HIST_ITEM_PAPERTHICK", rows.menu(s.MediaThickness, PAPERTHICK_MENU));
    }
    if (Check_VacuumStrength_Printer(printerID)) {
        rows.add("HIST_ITEM_PAPERSUCTION", rows.menu(s.VacuumStrength, SUCTION_MENU));
    }
    if (Check_CutSpeed_Printer(printerID)) {
        rows.add("HIST_ITEM_CUTSPEED", rows.menu(s.CutSpeed, CUTSPEED_MENU));
    }
    if (Check_Calibration_Printer(printerID)) {
        rows.add("HIST_ITEM_CALIBRATION", rows.menu(s.CalibrationValue, CALIBRATION_MENU));
    }
    // A default favourite with medium hints 0x400040 shows mirroring as on even if its stored
    // Mirror is 0, since 0x400040 & 0x40 is not zero. A user's favourite or a print shows its
    // stored value.
    const bool mirroredDefault = entry.DefaultFlg == 1 && (hints.medium & kMirroredMediumHint);
    rows.add("HIST_ITEM_MIRROR", rows.onOff(mirroredDefault ? 1 : s.Mirror));
    if (Check_UnidirectionalPrinting_Printer(printerID)) {
        rows.add("HIST_ITEM_ONEDIRECTION", rows.onOff(s.UnidirectionalPrinting));
    }
    if (Check_InkImpact_Printer(printerID)) {
        // One hint, from the optimise mode or from the medium, is enough, but print mode 16
        // overrules both. The stored DotPlacement is shown only when it applies.
        const bool applies = ((hints.optimizeMode & kDotPlacementModeHint) ||
                              (hints.medium & kDotPlacementMediumHint)) &&
                             s.PrintMode != kPrintModeWithoutDotPlacement;
        rows.add("HIST_ITEM_INKIMPACT", applies ? rows.onOff(s.DotPlacement) : rows.invalid());
    }
    if (Check_SSC_Printer(printerID)) {
        // The adjustment has a meaning only while SSCCheck is 1; with any other value the row
        // reads off, whatever adjustment is stored.
        rows.add("HIST_ITEM_SSC",
                 s.SSCCheck == 1 ? rows.menu(s.SSCAdjustment, SSC_MENU) : rows.text("STEXT_OFF"));
    }
}

void addInputAndQuality(RowWriter& rows, std::int32_t printerID, const UISave& s) {
    // Every code other than kResolution600 reads as 300 ppi.
    rows.add("STEXT_INPUTRES_TITLE",
             rows.text(s.InputResolution == kResolution600 ? "STEXT_INPUTRES_600PPI"
                                                           : "STEXT_INPUTRES_300PPI"));
    const bool bit16 = s.InputBit == kBit16 || s.InputBit == kBit16Full;
    rows.add("STEXT_INPUTBIT_TITLE",
             rows.text(bit16 ? "STEXT_INPUTBIT_16BIT" : "STEXT_INPUTBIT_8BIT"));
    // Named as the basic tab names the qualities.
    rows.add("HIST_ITEM_PRINTMODE", rows.menu(s.PrintMode, PrintModeMenuOf(printerID)));
}

// Only the profile mode has a profile to name; the other known modes show their own name in its
// place. An unknown mode, or a profile lacking its name or path, gives no value and so no row.
std::optional<std::string> outputProfileText(const RowWriter& rows, const UISave& s) {
    switch (s.ColorMode) {
        case color_modes::kProfile:
            return profileText(s.OutputProfileName, s.OutputProfilePath);
        case color_modes::kAutoColor:
            return rows.text("MENU_AUTO_COLOR");
        case color_modes::kMonochromePhoto:
            return rows.text("MENU_AUTO_MONOPHOTO");
        case color_modes::kNoCorrection:
            return rows.text("MENU_NO_CORRECTION");
        default:
            return std::nullopt;
    }
}

// Each row depends on the colour mode, and the rows that do not apply stay in the list as invalid.
// With automatic colour, for instance, the proof, engine and black point rows are invalid, but the
// matching method still shows its menu text.
void addColorMatching(RowWriter& rows, const UISave& s) {
    const bool profile = s.ColorMode == color_modes::kProfile;
    // Proofing counts only in profile mode. A Proof of 1 left over from an earlier mode must not
    // bring up the proof profile or the paper colour row.
    const bool proof = profile && s.Proof == 1;
    rows.add("HIST_ITEM_OUTPUTPROFILE", outputProfileText(rows, s));
    rows.add("HIST_ITEM_PROOF", profile ? rows.onOff(s.Proof) : rows.invalid());
    rows.add("HIST_ITEM_PROOF_PROFILE",
             proof ? profileText(s.ProofProfileName, s.ProofProfilePath) : rows.invalid());
    const bool noMatching =
        s.ColorMode == color_modes::kMonochromePhoto || s.ColorMode == color_modes::kNoCorrection;
    rows.add("HIST_ITEM_MATCHINGMETHOD",
             noMatching ? rows.invalid() : rows.menu(s.MatchingMethod, INTENT_MENU));
    rows.caption("STEXT_ICC_OPTION");
    rows.add("HIST_ITEM_CONVERTENGINE",
             profile ? rows.menu(s.ConversionEngine, CONVERT_ENGINE_MENU) : rows.invalid());
    // Needs both conditions: the engine number is kept in the settings in the other modes too,
    // where it has no effect on the print.
    rows.add("HIST_ITEM_BLACK_CORECT", profile && s.ConversionEngine == kEngineWithBlackPoint
                                           ? rows.onOff(s.BlackPointCompensation)
                                           : rows.invalid());
    rows.add("HIST_ITEM_PAPERCOLOR_SIMULATION",
             proof ? rows.onOff(s.SimulatePaperColor) : rows.invalid());
    rows.add("HIST_ITEM_COPY", RowWriter::number(s.Copies));
}

std::string outputMethodText(const RowWriter& rows, std::int32_t method) {
    switch (method) {
        case kOutputPrintAutoDelete:
            return rows.text("STEXT_JOB_PRINT_AUTO_DELETE");
        case kOutputBoxSave:
            return rows.text("STEXT_JOB_BOXSAVE");
        default:
            return rows.text("STEXT_JOB_PRINT");
    }
}

void addEnvironment(RowWriter& rows, std::int32_t printerID, const UISave& s) {
    rows.caption("STEXT_ENVIRONMENT_CAP");
    rows.add("HIST_ITEM_SHARPNESS", RowWriter::number(s.Sharpen));
    rows.add("HIST_ITEM_EXPANDMETHOD", rows.menu(s.ImageEnlargementMethod, EXPANDMETHOD_MENU));
    rows.add("HIST_ITEM_BACKGROUNDPRINT", rows.onOff(s.Background));
    rows.add("HIST_ITEM_PRINTAFTER_END", rows.onOff(s.ClosePluginAfterPrinting));
    // The rows below concern the printer's disk, so for a printer without one the list ends here.
    if (!Check_HDD_Printer(printerID)) {
        return;
    }
    // Box number and data name have a meaning only when the job is saved to a box; for other
    // methods both rows read invalid.
    const bool boxSave = s.OutputMethod == kOutputBoxSave;
    rows.add("HIST_ITEM_OUTPUT_METHOD", outputMethodText(rows, s.OutputMethod));
    rows.add("HIST_ITEM_BOXNUM", boxSave ? RowWriter::number(s.InboxNo) : rows.invalid());
    rows.add("HIST_ITEM_DATANAME", boxSave ? s.NameOfDataToBeSaved : rows.invalid());
    // One stored setting appears under one of two names. Printers with automatic deletion show it
    // for every output method, the others only when the job is not saved to a box.
    if (Check_HDDDataAutoDelete_Printer(printerID)) {
        rows.add("HIST_ITEM_SAVE_PRINT", rows.onOff(s.PrintAfterReceptionIsComplete));
    } else {
        rows.add("HIST_ITEM_RECEVE_PRINT",
                 boxSave ? rows.invalid() : rows.onOff(s.PrintAfterReceptionIsComplete));
    }
}

}  // namespace

DetailRows makeBasicSettingRows(const DetailContext& context, SetDataList entry) {
    if (!entry.settings) {
        return {};
    }
    // Refers into the by-value parameter, so the adjustments below change what `entry` shows in
    // every helper it is passed to.
    UISave& s = *entry.settings;
    const auto& cData = context.cData;
    const std::int32_t printerID = cData.getPrinterID();
    // Has to live until the function ends: `db` is its pointer, and its destructor closes the
    // database.
    const EntryMediaDatabase database(cData, s.InkSystem);
    std::uint8_t* db = database.data();

    // The model's default medium stands for medium 0; the copy shows the input that medium
    // supports, and the print quality the model's print-mode table offers for it there.
    const bool defaultMedium = s.MediaType == 0;
    // Name, hints and input limits all use this ID, while MediaType itself stays 0 in the copy.
    const std::int16_t medium = defaultMedium ? cData.getDefaultMediumID() : s.MediaType;
    // A name stored with the entry is preferred, but not for medium 0: there the name is looked up
    // for the model's current default medium.
    const std::optional<std::string> name = !defaultMedium && s.MediaTypeName
                                                ? s.MediaTypeName
                                                : mediumName(db, context.region, medium);
    const MediumHints hints = hintsOf(db, medium);
    if (defaultMedium && db != nullptr) {
        fitInputToMedium(db, printerID, medium, cData.optimize(), s);
        // Follows the input adjustment because the offered quality is looked up by resolution and
        // depth. Done the other way round, it could be one offered for an input the medium does
        // not support.
        s.PrintMode = OfferedPrintMode(cData.getPrintModeTblHdl(), medium, s.InputResolution,
                                       s.InputBit, static_cast<std::int16_t>(s.PrintMode));
    }

    RowWriter rows(context.strings);
    rows.add("HIST_ITEM_MEDIA", name);
    addMediumDetails(rows, printerID, cData.paperSource(), entry, hints);
    addInputAndQuality(rows, printerID, s);
    addColorMatching(rows, s);
    addEnvironment(rows, printerID, s);
    return rows.take();
}

}  // namespace subdialogs
