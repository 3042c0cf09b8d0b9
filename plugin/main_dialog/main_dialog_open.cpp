// The main dialog's opening: the image check, the printer, the model's tables, the window and
// its parts, the settings model, and the loaded settings fixed against the machine.
#include <algorithm>
#include <iterator>
#include <memory>
#include <string_view>

#include "dialogs/alert.h"
#include "dialogs/plugin_strings.h"
#include "helpers/kmenu.h"
#include "language/user_language.h"
#include "loaders/media_db_loader.h"
#include "loaders/model_atlas_loader.h"
#include "main_dialog.h"
#include "main_dialog_internal.h"
#include "mediadb/media_hints.h"
#include "paper/paper_source.h"
#include "plugin_error_codes.h"
#include "printer/printer_function.h"
#include "printers/make_printer_list.h"
#include "printers/printer_list.h"
#include "profiles/color_engine_settings.h"
#include "profiles/profile_check.h"
#include "settings/connect_printer_file.h"
#include "settings/unreadable_settings.h"
#include "subdialogs/icc_v4_check.h"
#include "subdialogs/printer_connections.h"
#include "subdialogs/printer_select.h"
#include "ui/alert_path.h"

using UIMain = UIMain_ZORVEX_common_V600_PS;
using Alert = kAlert_ZORVEX_common_V600_PS;

namespace {

// Image modes of the host's record.
constexpr std::uint16_t kModeGrey = 1;
// validateLoadDataCheck treats this mode like kModeGrey: either one can lead to the question about
// printing as a monochrome photo.
constexpr std::uint16_t kModeGrey16 = 10;
/// Grey, RGB and CMYK, and 16-bit grey and RGB: printable unless their depth is unprintable.
constexpr std::uint16_t kPrintableModes[] = {kModeGrey, 3, 4, kModeGrey16, 11};
// Depth is tested for equality with this value alone, so a printable mode passes at every other
// depth.
constexpr std::uint16_t kUnprintableBitsPerChannel = 32;
/// Modes the host delivers that the print cannot take at any depth.
constexpr std::uint16_t kUnprintableModes[] = {13, 16, 17};

/// Names a settings file that could not be read, its folder and the name it was kept under.
constexpr const char* kUnreadableFileMessage = "MESS_ERR_UNREADABLE_SETTINGS_FILE";
/// Names a settings file that could not be read nor kept under another name, and its folder.
constexpr const char* kUnreadableFileLeftMessage = "MESS_ERR_UNREADABLE_SETTINGS_FILE_LEFT";

// Units of the settings model.
constexpr std::uint16_t kUnitMillimetre = 2;
constexpr std::uint16_t kUnitInch = 4;

/// A printer list of the machine's print queues that disposes of itself.
class PrinterList {
  public:
    // When NewMenuData reports a failure nothing is filled in, and a list that is still null
    // counts as having no rows.
    explicit PrinterList(const std::optional<std::string>& model) {
        if (KMenu::NewMenuData(&m_list) == 0) {
            ConstructPrinterList(m_list, model ? model->c_str() : nullptr);
        }
    }
    ~PrinterList() { KMenu::DisposeMenuData(&m_list); }
    PrinterList(const PrinterList&) = delete;
    PrinterList& operator=(const PrinterList&) = delete;

    // A null list answers 0, so choosePrinter handles a failed list and a machine without queues
    // in the same way.
    std::size_t rows() const { return m_list != nullptr ? m_list->array()->size() : 0; }
    MenuDataArray list() const { return m_list; }

  private:
    MenuDataArray m_list = nullptr;
};

}  // namespace

// Returns 0 when the image can be printed and 1 once the refusal has been shown. Mode 3 at 8 bits
// gives 0; mode 3 at 32 bits and mode 13 at any depth are refused for their image data; mode 2 is
// in neither list and keeps the colour mode message set first.
std::int32_t UIMain::checkImageDataNonCorrespondence(const CommonInfoTable& table) {
    // The parameter is generic because the two mode lists have different lengths and are therefore
    // different array types.
    const auto listed = [mode = table.imageMode](const auto& modes) {
        return std::find(std::begin(modes), std::end(modes), mode) != std::end(modes);
    };
    const char* refusal = "MESS_ERR_LAUNC_COLOR_MODE_ONLY_RGB";
    if (listed(kPrintableModes)) {
        if (table.bitsPerChannel != kUnprintableBitsPerChannel) {
            return 0;
        }
        refusal = "MESS_ERR_CANNOT_IMAGEDATA";
    } else if (listed(kUnprintableModes)) {
        refusal = "MESS_ERR_CANNOT_IMAGEDATA";
    }
    Alert::showCriticalAlertFromKey(m_port, "", m_nsBundle, refusal, nullptr, 0);
    return 1;
}

// Tries three sources in turn: the connect printer file, the only queue if there is just one, and
// the person's choice. Returns 0 with the printer members set, or 1 when there is no queue or the
// selection was not completed.
std::int32_t UIMain::choosePrinter() {
    const std::optional<std::string> queue =
        main_dialog::hostString(m_commonInfo->printerQueueName);
    // Success is 1 here, unlike the methods around it, where 0 means success. This call receives
    // the database name member too, so the early return skips the lookup at the end.
    if (LoadConnectPrinterFile(queue ? queue->c_str() : nullptr, &m_connectionTypeID,
                               &m_cfConnectionType, &m_cfPopupName, &m_cfPrinterShortName,
                               &m_cfDBName, &m_printerID,
                               main_dialog::productFolderOf(m_commonInfo->hostType)) == 1) {
        return 0;
    }
    const PrinterList printers(queue);
    if (printers.rows() == 0) {
        Alert::showInfoAlertFromKey(m_port, "", m_nsBundle, "MESS_PRINTER_SETUP", nullptr, 0);
        return 1;
    }
    if (printers.rows() == 1) {
        takePrinterRow(printers.list());
    } else {
        subdialogs::kPrinterSelect select(m_port);
        // The members are assigned only after this answers true, so a dismissed selection does not
        // leave a half-changed printer.
        if (!select.showPrinterSelect(m_nsBundle, queue, std::nullopt)) {
            return 1;
        }
        m_printerID = select.getPrinterID();
        m_connectionTypeID = select.getConnectionType();
        m_cfConnectionType = select.getConnectionTypeName();
        m_cfPopupName = select.getPrinterPopupName();
        m_cfPrinterShortName = select.getPrinterShortName();
    }
    // Both ways of choosing from the list meet here, as neither gives a database name. Without
    // function information the name is emptied and 0 is still returned; fillCommonData then leaves
    // the model's database name alone.
    const PrinterFunctionPtr function(GetPrinterFunctionInfo(m_printerID));
    m_cfDBName = function != nullptr ? function->MdbDBName : std::nullopt;
    return 0;
}

// Shows one alert for each file that take() hands over, so several unreadable files mean several
// alerts in a row.
void UIMain::tellUnreadableSettingsFiles() {
    for (const cf::SetAsideFile& file : UnreadableSettingsFiles().take()) {
        const std::string name = file.original.filename().string();
        const std::string folder = ui::alertPathText(file.original.parent_path().string());
        // The two messages take different numbers of values: three when the file was kept under
        // another name, two when it was not. The text key and its list must be changed together.
        const std::string message =
            file.keptAs
                ? dialogs::FormattedText(m_nsBundle, kUnreadableFileMessage,
                                         {name, folder, file.keptAs->filename().string()})
                : dialogs::FormattedText(m_nsBundle, kUnreadableFileLeftMessage, {name, folder});
        Alert::showAlert(m_port, "", m_nsBundle, message, "", 0);
    }
}

// Takes the printer from the first row without asking, so the caller must have made sure that the
// list has a row. The printer ID is written straight into its member; the other values pass
// through locals because they may be null or need converting.
void UIMain::takePrinterRow(MenuDataArray list) {
    const char* popupName = nullptr;
    const char* shortName = nullptr;
    const char* model = nullptr;
    std::int32_t kind = 0;
    bool enabled = false;
    constexpr std::int32_t kFirstRow = 1;
    KMenu::GetMenuData2(list, &popupName, &shortName, &model, &m_printerID, &kind, &enabled,
                        kFirstRow);
    // A std::string must not be built from a null pointer, so a missing name becomes an empty
    // optional.
    m_cfPopupName = popupName != nullptr ? std::optional<std::string>(popupName) : std::nullopt;
    m_cfPrinterShortName = std::nullopt;
    if (shortName != nullptr) {
        // For an AppleTalk connection the row's name goes through splitZone and only its short
        // name part is kept; for other kinds the name is used as it stands.
        m_cfPrinterShortName =
            kind == kConnectAppleTalk ? subdialogs::splitZone(shortName).shortName : shortName;
    }
    // A kind without a known connection leaves the connection's ID and name as they were; the two
    // change only as a pair.
    if (const auto* connection = subdialogs::printerConnectionOf(kind)) {
        m_connectionTypeID = connection->typeID;
        m_cfConnectionType = connection->typeName;
    }
}

// Loads each of the model's tables once and throws it away, to find out whether all are there for
// m_printerID, which must be set before. The first one missing raises the alert and ends the
// probing, so there is one alert at most.
std::int32_t UIMain::probeModelTables() {
    using ArrayLoader = bool (*)(std::int32_t printerID, cf::Value * *array);
    // The loaders disagree on success: the first three answer 0 and the last two answer 1. Each
    // wrapper turns its own convention into a bool; a new loader needs the same care.
    constexpr ArrayLoader kLoaders[] = {
        [](std::int32_t id, cf::Value** a) { return Load_GetPrinterFunctionInfoArray(id, a) == 0; },
        [](std::int32_t id, cf::Value** a) { return Load_GetPrintCommonArray(id, a) == 0; },
        [](std::int32_t id, cf::Value** a) { return Load_GetUIDefaultTableArray(id, a) == 0; },
        [](std::int32_t id, cf::Value** a) { return Load_GetSupportPaperIDArray(id, a) == 1; },
        [](std::int32_t id, cf::Value** a) { return Load_GetSupportRollWidthIDArray(id, a) == 1; },
    };
    for (const ArrayLoader load : kLoaders) {
        cf::Value* array = nullptr;
        const bool loaded = load(m_printerID, &array);
        const std::unique_ptr<cf::Value> probed(array);  // only probed: released at once
        // A loader that reports success without giving an array counts as failed too. The pointer
        // is already owned at this point, so an array that came with a failure is also released.
        if (!loaded || probed == nullptr) {
            Alert::showAlertFromErrCode(plugin_error_codes::kErrFileNotFound, m_port, "",
                                        m_nsBundle, 0);
            return plugin_error_codes::kErrFileNotFound;
        }
    }
    return 0;
}

// Builds the window, then the settings model, then the parts that work on both. If the window
// cannot be loaded it returns false before anything else is made.
bool UIMain::loadnib() {
    if (!m_port.loadWindow(kWindow)) {
        return false;
    }
    cData = std::make_unique<kCommonDataClass_ZORVEX_common_V600_PS>();
    cData->setPlugInBundle(m_cfBundle);
    // The context carries a bare pointer to the model, so cData has to be made first and remains
    // its owner.
    const main_dialog::PartContext context{m_port, cData.get(), m_nsBundle, m_cfBundle};
    imageController = m_parts.makeImageController(context);
    // The strip comes before the page, basic and history panels, and the page panel before the
    // basic one, because their makers dereference these pointers.
    previewCtl = m_parts.makePreviewControlStrip(context);
    pageSetupCtl = m_parts.makePageSetupPanel(context, *previewCtl);
    basicSetupCtl = m_parts.makeBasicSetupPanel(context, *previewCtl, *pageSetupCtl);
    colorSetupCtl = m_parts.makeColorSetupPanel(context);
    monoSetupCtl = m_parts.makeMonoSetupPanel(context);
    historySetupCtl = m_parts.makeHistorySetupPanel(context, *previewCtl);
    maintenanceSetupCtl = m_parts.makeMaintenanceSetupPanel(context);
    return true;
}

// Copies the host's record and the chosen printer into the model, so it needs both loadnib and
// choosePrinter to have run. A title, version or interface name the host left out does not
// overwrite what the model has.
void UIMain::fillCommonData() {
    const CommonInfoTable& table = *m_commonInfo;
    const auto title = main_dialog::hostString(table.pluginTitle);
    const auto version = main_dialog::hostString(table.pluginVersion);
    const auto interfaceName = main_dialog::hostString(table.interfaceName);
    if (title) {
        cData->setPlugInTitleName(*title);
        m_port.setTitle(kWindow, *title);
    }
    if (version) {
        cData->setPlugInVersion(*version);
    }
    if (interfaceName) {
        cData->setInterfaceName(*interfaceName);
    }
    cData->setExportImageMode(table.imageMode);
    cData->setCallApplicationType(table.hostType);
    cData->setSaveDataName(main_dialog::hostText(table.documentName));
    // The host's value is read only for the photo application; for any other host the sharpness is
    // set to 0.
    cData->setVPXSharpness(table.hostType == kHostTypePhotoApplication
                               ? static_cast<std::int32_t>(table.files.moreSizes[5])
                               : 0);
    cData->setPrinterChoice({.printerID = m_printerID,
                             .connectionTypeID = m_connectionTypeID,
                             .connectionTypeName = m_cfConnectionType,
                             .popupName = m_cfPopupName,
                             .shortName = m_cfPrinterShortName});
    if (m_cfDBName) {
        cData->setDBName(*m_cfDBName);
    }
    // The default unit and the current unit start out equal: 2 for both in a metric locale, 4 for
    // both elsewhere.
    const std::uint16_t unit = language::localeUsesMetricSystem() ? kUnitMillimetre : kUnitInch;
    cData->setDefaultUnit(unit);
    cData->setUnit(unit);
    cData->setAdobeCMMInstalled(table.adobeCmmInstalled);
}

// Works the other way round from fillCommonData: the model's printer is copied back into the
// dialog's members and its media database is opened again. Returns 0, or kErrNoDriver when the
// database gives no media data.
std::int32_t UIMain::getPrinterInfo() {
    m_printerID = cData->getPrinterID();
    m_cfPopupName = cData->getPrinterPopupName();
    m_cfPrinterShortName = cData->getPrinterShortName();
    m_cfDBName = cData->getDBName();
    // The previous printer's database is closed even if the new one has no database name; in that
    // case none is opened and the result is still 0.
    cData->closeMdbDB();
    if (m_cfDBName) {
        cData->openMdbDB(m_cfDBName);
        // The result of opening is judged by whether media data is there afterwards.
        if (cData->getMediaData() == nullptr) {
            return plugin_error_codes::kErrNoDriver;
        }
        // The print-mode table describes the media of the database it was made from: made again,
        // the media that another printer or ink system shows have their qualities.
        cData->createPrintModeTbl();
    }
    return 0;
}

// Fits the loaded settings to this machine, image and medium. The order matters: the colour mode
// may change at the monochrome question, and the profile check further down depends on it.
void UIMain::validateLoadDataCheck() {
    const bool version4 =
        subdialogs::isSRCorMONProfileICCv4(m_commonInfo->hostType, m_commonInfo->profile);
    const bool blackPoint = Check_BPCValueFromPlist(false, true);
    cData->setFirstBPCValue(blackPoint ? 1 : 0);
    cData->setBlackCorect(blackPoint ? 1 : 0);
    // With the host's colour engine installed, a version 4 profile forces that engine; otherwise
    // the loaded choice stands.
    if (cData->getAdobeCMMInstalled() != 0) {
        if (version4) {
            cData->setConvertEngine(main_dialog::kConvertEngineHost);
        }
    } else if (cData->convertEngine() == main_dialog::kConvertEngineHost) {
        // The loaded settings ask for an engine this machine does not have. The plugin's own
        // engine replaces it, and both black point values set above are taken back to 0.
        Alert::showCriticalAlertFromKey(m_port, "", m_nsBundle, "MESS_MSG_NO_APPLY_ADOBE_CMM",
                                        nullptr, 0);
        cData->setConvertEngine(main_dialog::kConvertEngineOwn);
        cData->setFirstBPCValue(0);
        cData->setBlackCorect(0);
    }

    const std::uint16_t mode = m_commonInfo->imageMode;
    if (mode == kModeGrey || mode == kModeGrey16) {
        std::uint32_t hint = 0;
        Load_mdb3OptimizeModeHint(cData->getMediaData(), cData->mediumID(), &hint);
        // The question stands last in the condition, so it is put only when the medium's hint
        // suggests monochrome photo and that mode is not already chosen.
        if ((hint & kOptimizeHintMonoPhoto) != 0 &&
            cData->colorMode() != color_modes::kMonochromePhoto &&
            Alert::askBefore(m_port, "", m_nsBundle,
                             m_nsBundle.text("MESS_MSG_OUTPUT_PROFILE_CHANGE"),
                             "STEXT_OK_BUTTON") == ui::kAlertFirstButtonReturn) {
            cData->setColorMode(color_modes::kMonochromePhoto);
        }
    }
    // The medium ID is read again after validateMedia, so the paper source is checked against the
    // medium the model holds by then.
    if (cData->mediumName()) {
        cData->validateMedia(m_cfBundle, cData->mediumID(), cData->mediumName());
        cData->setPaperSource(
            validatePaperSource(cData->getMediaData(), cData->mediumID(),
                                static_cast<std::uint16_t>(cData->paperSource())));
    }
    // Also true when the mode was switched by the question above; the output profile and the
    // preview proof are then not checked.
    if (cData->colorMode() == color_modes::kMonochromePhoto) {
        return;
    }
    const std::optional<std::string> output = cData->outputProfilePath();
    // The path is tested before it is dereferenced. A missing profile is reported only while the
    // proof is on, and only the profile colour mode falls back to automatic colour.
    if (cData->previewProof() != 0 && (!output || ProfileExistsCheck(output->c_str()) == 0)) {
        Alert::showCriticalAlertFromKey(m_port, "", m_nsBundle, "MESS_ERR_NOT_EXIST_COLOR_PROFILE",
                                        nullptr, 0);
        if (cData->colorMode() == color_modes::kProfile) {
            cData->setColorMode(color_modes::kAutoColor);
        }
    }
    cData->validatePreviewProof();
}

// Returns the first nonzero answer of a panel, and the panels after it are then not told. If
// either printer name is missing, no panel is told and the result is 0.
std::int32_t UIMain::setPrinterInfoToSubView() {
    if (!m_cfPopupName || !m_cfPrinterShortName) {
        return 0;
    }
    for (panels::kBaseClass* panel : setupPanels()) {
        if (panel == nullptr) {
            continue;
        }
        if (const std::uint32_t result =
                panel->setPrinterInfo(m_cfPopupName, m_cfPrinterShortName, m_printerID);
            result != 0) {
            return static_cast<std::int32_t>(result);
        }
    }
    return 0;
}

// Ends the parts without destroying them. The preview strip is not among setupPanels, so it is
// ended separately, after the panels that were made with it.
void UIMain::terminateSubViews() {
    for (panels::kBaseClass* panel : setupPanels()) {
        if (panel != nullptr) {
            panel->terminate();
        }
    }
    if (previewCtl != nullptr) {
        previewCtl->terminate();
    }
}

// The pointers are borrowed from the dialog and may be null, so callers test each one. Their order
// is the order in which panels are told of a printer or ended; a new panel must be added here to
// be reached.
std::array<panels::kBaseClass*, 6> UIMain::setupPanels() const {
    return {basicSetupCtl.get(), pageSetupCtl.get(),    colorSetupCtl.get(),
            monoSetupCtl.get(),  historySetupCtl.get(), maintenanceSetupCtl.get()};
}
