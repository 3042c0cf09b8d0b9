// The history tab's template and its presets: the favourites listed by name, enabled where their
// medium can be used, and the history and favourites dialog, whose changes are undone when it
// does not end with OK.
#include "panels/history_setup_panel.h"

#include <array>

#include "helpers/mdb_locale.h"
#include "history_lists/list_cells.h"
#include "media/media_list.h"
#include "panels/panels_internal.h"
#include "subdialogs/print_history_dialog.h"

namespace panels {
namespace {

/// What a favourite without a name shows.
constexpr char kNoName[] = " ";
/// The dialog's answer when it ended with OK.
constexpr std::uint8_t kDialogOK = 1;
/// The presets' name cell: its text over the whole frame, cut at its end, in the colour of its
/// row's state.
constexpr history_lists::ListCell histTextCell = history_lists::textCell;

// The controls that setControlString gives an action and the destructor takes it from. A control
// connected there but missing here would keep a handler that points to a destroyed panel.
constexpr std::array kPresetActions{
    kHistorySetupControl::kPresetAPPButton,       kHistorySetupControl::kPresetDetailButton,
    kHistorySetupControl::kInfoPrintChk,          kHistorySetupControl::kInfoPrintPositonMenu,
    kHistorySetupControl::kPrintHistoryNumChk,    kHistorySetupControl::kPrintFileNameChk,
    kHistorySetupControl::kPrintDateTimeChk,      kHistorySetupControl::kPrintColorAdjustChk,
    kHistorySetupControl::kPrintPrinterNameChk,   kHistorySetupControl::kPrintCommentChk,
    kHistorySetupControl::kPrintCommentEditButton};

}  // namespace

kHistorySetupControl::kHistorySetupControl(const main_dialog::PartContext& context,
                                           main_dialog::PreviewControlStrip& previewCtl)
    : kBaseClass(context.port, kLayout, context.cData, context.strings, context.bundle),
      previewCtl(previewCtl) {
    // The handler captures this, so its registration is kept in m_observers and dropped in
    // terminate. It lets the caption controls follow the model when the change did not start in
    // this panel.
    m_observers.push_back(cf::NotificationCenter::defaultCenter().addObserver(
        dialogs::kChangeCaptionEnableNotification, nullptr,
        [this](const cf::Notification&) { setEnableDisable(); }));
}

kHistorySetupControl::~kHistorySetupControl() {
    // The flag is set at the end of setControlString, so a panel that never got that far has no
    // handlers to take back.
    if (!m_connected) {
        return;
    }
    for (const char* control : kPresetActions) {
        m_port.onAction(m_panel, control, nullptr);
    }
    m_port.onDoubleAction(m_panel, kHistoryPresetList, nullptr);
    m_port.onSelectionChange(m_panel, kHistoryPresetList, nullptr);
    // The empty source replaces callbacks that read m_arrayName and m_arrayEnable, which go away
    // with the panel.
    m_port.setTableSource(m_panel, kHistoryPresetList, {});
}

void kHistorySetupControl::setControlString() {
    const auto text = [this](const char* control, const char* key) {
        m_port.setText(m_panel, control, m_nsBundle.text(key));
    };
    // The table fetches its rows on demand from the two arrays, which must have the same length:
    // at() throws for a row that one of them lacks. Until makeHistoryPresetListView has filled
    // them, the row count is 0.
    m_port.setTableSource(
        m_panel, kHistoryPresetList,
        {.rowCount = [this] { return static_cast<int>(m_arrayName.size()); },
         .cell = [this](std::string_view, int row) -> ui::TableCell {
             return {.text = m_arrayName.at(static_cast<std::size_t>(row)), .picture = {}};
         },
         .rowEnabled =
             [this](int row) { return m_arrayEnable.at(static_cast<std::size_t>(row)); }});
    m_port.setColumnCells(m_panel, kHistoryPresetList, kNameColumn,
                          history_lists::drawerOf(histTextCell));
    m_port.setColumnTitle(m_panel, kHistoryPresetList, kNameColumn,
                          m_nsBundle.text("STEXT_PRESET_LIST_COL"));
    // A double click on a preset does the same as the detail button.
    m_port.onDoubleAction(m_panel, kHistoryPresetList, [this] { requestDetail(); });
    m_port.onSelectionChange(m_panel, kHistoryPresetList,
                             [this] { tableViewSelectionDidChange(); });
    text(kHistoryPresetTitle, "STEXT_HISTORY_PRESET_TITLE");
    text(kInfoPrintPositonTitle, "STEXT_INFO_PRINTPOSITON_TITLE");
    text(kPrintCommentListTitle, "STEXT_PRINT_COMMENTLIST_TITLE");
    text(kPresetAPPButton, "STEXT_PRESET_APP");
    text(kPresetDetailButton, "STEXT_PRESET_DETAIL");
    text(kInfoPrintChk, "STEXT_INFO_PRINT");
    text(kPrintHistoryNumChk, "STEXT_PRINT_HISTORY_NUM");
    text(kPrintFileNameChk, "STEXT_PRINT_FILENAME");
    text(kPrintDateTimeChk, "STEXT_PRINT_DATE_TIME");
    text(kPrintColorAdjustChk, "STEXT_PRINT_COLORADJUST");
    text(kPrintPrinterNameChk, "STEXT_PRINT_PRINTER_NAME");
    text(kPrintCommentChk, "STEXT_PRINT_COMMENT");
    text(kPrintCommentEditButton, "STEXT_PRINT_COMMENT_EDIT");

    m_port.onAction(m_panel, kPresetAPPButton, [this] { requestAPPButton(); });
    m_port.onAction(m_panel, kPresetDetailButton, [this] { requestDetail(); });
    m_port.onAction(m_panel, kInfoPrintChk, [this] { requestInfoPrintChk(); });
    m_port.onAction(m_panel, kInfoPrintPositonMenu, [this] { requestPrintPositonMenu(); });
    for (const char* check : {kPrintHistoryNumChk, kPrintFileNameChk, kPrintDateTimeChk,
                              kPrintColorAdjustChk, kPrintPrinterNameChk, kPrintCommentChk}) {
        // The pointer is captured by value and refers to a static name, so it stays valid after
        // the loop. It tells requestCaptionChecks which box was clicked.
        m_port.onAction(m_panel, check, [this, check] { requestCaptionChecks(check); });
    }
    m_port.onAction(m_panel, kPrintCommentEditButton, [this] { requestCommentEdit(); });
    m_connected = true;
}

// The order matters: the position menu needs its items before showCaptionValues can select one by
// tag.
void kHistorySetupControl::initControls() {
    makeHistoryPresetListView();
    makeInfoPrintPositionMenu();
    showCaptionValues();
    setEnableDisable();
}

void kHistorySetupControl::terminate() {
    m_arrayName.clear();
    m_arrayEnable.clear();
    // From here on caption notifications no longer reach the panel, whose list is already empty.
    m_observers.clear();
    kBaseClass::terminate();
}

// Builds the names and enabled flags in local arrays and swaps both in at the end, one element in
// each per favourite, so a row number is also the index into the favourites. Without favourites
// the list stays as it was.
void kHistorySetupControl::makeHistoryPresetListView() {
    const PrintJobs* favorites = cData->getFavoriteData();
    if (favorites == nullptr) {
        return;
    }
    char locale[kMdbLocaleBytes] = {};
    GetLocaleCharforMDB(m_cfBundle, locale);
    std::vector<std::string> names;
    std::vector<bool> enabled;
    for (const SetDataList& entry : favorites->entries) {
        // The default entry goes by a translated name, whatever name it carries, and is enabled
        // without a look at its medium.
        if (entry.DefaultFlg == kDefaultEntry) {
            names.push_back(m_nsBundle.text("STEXT_PRESET_DEFAULT"));
            enabled.push_back(true);
            continue;
        }
        names.push_back(entry.NameString.value_or(kNoName));
        // A favourite without settings is still listed, to keep the row numbers in step, but
        // disabled. The null test below comes first in the condition, so the medium is not read
        // through a null pointer.
        const UISave* settings = entry.settings ? &*entry.settings : nullptr;
        const std::string mediumName =
            settings ? settings->MediaTypeName.value_or(std::string()) : std::string();
        enabled.push_back(settings != nullptr &&
                          CheckSupportedMedia(cData->getMediaData(), locale, m_Region,
                                              settings->MediaType, mediumName.c_str()) == 1);
    }
    m_arrayName = std::move(names);
    m_arrayEnable = std::move(enabled);
    m_port.reloadTable(m_panel, kHistoryPresetList);
    // The flags have just been replaced, so the state of kPresetAPPButton is worked out again for
    // the row now selected.
    tableViewSelectionDidChange();
}

// Gives a row only when it lies within m_arrayEnable, so callers can index that array without a
// further check. No selection and a row past the end both give nullopt.
std::optional<int> kHistorySetupControl::selectedPreset() const {
    const int row = m_port.selectedRow(m_panel, kHistoryPresetList);
    if (row == ui::kNoRow || static_cast<std::size_t>(row) >= m_arrayEnable.size()) {
        return std::nullopt;
    }
    return row;
}

// With a default entry in row 0 and a favourite of an unsupported medium in row 1, selecting row 1
// disables kPresetAPPButton and row 0 enables it. No selection disables it too.
void kHistorySetupControl::tableViewSelectionDidChange() {
    const std::optional<int> row = selectedPreset();
    m_port.setEnabled(m_panel, kPresetAPPButton,
                      row && m_arrayEnable[static_cast<std::size_t>(*row)]);
}

void kHistorySetupControl::requestDetail() {
    // Both copies must be taken before the dialog opens, because it works on cData directly and
    // they are the only way back.
    PrintJobsPtr history = GetCopyPrintJobs(cData->getPrintHistoryData());
    PrintJobsPtr favorites = GetCopyPrintJobs(cData->getFavoriteData());
    std::uint8_t result = 0;
    {
        // The block ends the dialog's life before the list is rebuilt or the copies are put back.
        subdialogs::kPrintHistory dialog(m_port);
        // With no preset selected the dialog is given row 0.
        result = dialog.show(m_nsBundle, m_cfBundle, m_cfPrinterShortName, m_Func.get(), cData,
                             selectedPreset().value_or(0));
    }
    if (result == kDialogOK) {
        // The favourites may have changed in number or order, so the list is read anew and the old
        // selection is given up for the first row.
        makeHistoryPresetListView();
        m_port.selectRow(m_panel, kHistoryPresetList, 0);
        tableViewSelectionDidChange();
        return;
    }
    // Every change made in the dialog is undone.
    cData->setPrintHistoryData(std::move(history));
    // The copies are handed over to the model. The rows are not rebuilt, since they were made from
    // the favourites as they stood before the dialog.
    cData->setFavoriteData(std::move(favorites));
}

}  // namespace panels
