/*
 * Runs the history and favourites window: it wires tables and buttons to handlers, fills two lists
 * from the settings model, and details the one selected entry. Table cells come from arrays and
 * rows held as members, so a change in the model shows only after the matching make function has
 * rebuilt them and reloaded the table. Selection is kept in the window alone and read back through
 * the port whenever a handler needs it. Edits follow one path: copy the model's list, change the
 * copy, hand it back, rebuild the view, reselect a row, then refresh details and buttons.
 */
#include "subdialogs/print_history_dialog.h"

#include <algorithm>
#include <utility>

#include "dialogs/alert.h"
#include "history/print_jobs.h"
#include "history_lists/list_cells.h"
#include "subdialogs/add_favorite.h"
#include "subdialogs/favorite_files.h"
#include "subdialogs/subdialogs_internal.h"

namespace subdialogs {
namespace {

using Alert = kAlert_ZORVEX_common_V600_PS;

/// The history list's mark of a print that ended without error, and of one that did not finish.
constexpr char kFinishedMark[] = "no_mark";
constexpr char kUnfinishedMark[] = "mark2";
/// What a history entry without the text shows.
constexpr char kMissingText[] = " ";
/// The history list's column of the marks.
constexpr char kMarkColumn[] = "hmark";
/// The favourites list's column of the names, each after its mark.
constexpr char kFavoriteNameColumn[] = "fname";

// Ties a column identifier to the key of its header text. The identifiers must match those of the
// layout and, for the history list, the ones historyCell compares.
struct ColumnTitle {
    const char* column;
    const char* key;  ///< none: no header text
};

// Each identifier here appears again in historyCell. One that is changed in only one of the two
// places gets blank cells.
constexpr ColumnTitle kHistoryColumns[] = {
    {kMarkColumn, nullptr},        {"hnumber", "COL_PRINT_HISTORY_NUM"},
    {"hfile", "COL_FILENAME"},     {"hdate", "COL_DATETIME"},
    {"hcolor", "COL_COLORADJUST"}, {"hprinter", "COL_PRINTER_NAME"},
    {"hcomment", "COL_COMMENT"},
};
// Walked twice: by the constructor to choose how each column is drawn, and by setColumnTitles for
// the headers.
constexpr ColumnTitle kFavoriteColumns[] = {
    {kFavoriteNameColumn, "COL_NAME"}, {"ffile", "COL_FILENAME"},
    {"fdate", "COL_DATETIME"},         {"fcolor", "COL_COLORADJUST"},
    {"fprinter", "COL_PRINTER_NAME"},  {"fcomment", "COL_COMMENT"},
};

// Turns a missing text into a blank so that every entry still adds one element to every column
// array. A text that is present but empty stays empty.
std::string textOrBlank(const HistoryString& text) {
    return text.value_or(kMissingText);
}

// Counts a missing list as empty, which lets entryAt reject every row of a null list with its
// range test alone.
std::size_t countOf(const PrintJobs* list) {
    return list == nullptr ? 0 : list->entries.size();
}

/// The entry at `row` of `list`, or null.
const SetDataList* entryAt(const PrintJobs* list, int row) {
    // In a list of 3 entries rows 0 to 2 pass, while -1 and 3 give null.
    if (row < 0 || static_cast<std::size_t>(row) >= countOf(list)) {
        return nullptr;
    }
    // The pointer leads into the list's own storage, so it must not be kept across a call that
    // replaces or changes that list.
    return &list->entries[static_cast<std::size_t>(row)];
}

}  // namespace

// Only connects callbacks and sources. The model is still null here, so nothing in this body may
// read it; the data arrives with show.
kPrintHistory::kPrintHistory(ui::Port& port)
    : kSubDialogBaseClass(port, kPrintHistoryLayout),
      fArrayControl(port, kPrintHistoryLayout, kFavoriteList) {
    // Without a loaded window there is nothing to connect. The destructor makes the same test
    // before it disconnects the tables.
    if (!loaded()) {
        return;
    }
    ui::TableSource history;
    // Any of the seven column arrays could give the count, because makePrintHistoryListView clears
    // and fills them together.
    history.rowCount = [this] { return static_cast<int>(m_arrayHistNum_PH.size()); };
    history.cell = [this](std::string_view column, int row) { return historyCell(column, row); };
    m_port.setTableSource(sWindow, kPrintHistoryList, std::move(history));
    m_port.setEmptySelectionAllowed(sWindow, kPrintHistoryList, false);
    // Action and selection change share one handler. It can run twice for one choice without harm,
    // since it derives everything from the current selection.
    m_port.onAction(sWindow, kPrintHistoryList, [this] { requestPrintHistoryList(); });
    m_port.onSelectionChange(sWindow, kPrintHistoryList, [this] { requestPrintHistoryList(); });

    m_port.setColumnCells(sWindow, kPrintHistoryList, kMarkColumn,
                          history_lists::drawerOf(history_lists::jobIconedCell));
    fArrayControl.connectTable();
    for (const ColumnTitle& column : kFavoriteColumns) {
        // The comparison goes through string_view to compare characters; two plain char pointers
        // would be compared by address.
        m_port.setColumnCells(
            sWindow, kFavoriteList, column.column,
            history_lists::drawerOf(std::string_view(column.column) == kFavoriteNameColumn
                                        ? history_lists::favoriteIconedCell
                                        : history_lists::favoriteTextCell));
    }
    m_port.setEmptySelectionAllowed(sWindow, kFavoriteList, false);
    m_port.onAction(sWindow, kFavoriteList, [this] { requestFavoriteList(); });
    m_port.onSelectionChange(sWindow, kFavoriteList, [this] { requestFavoriteList(); });

    // The four sources are connected once, while still without rows. Later showEntry gives each
    // source its rows and reloads its table.
    const std::pair<const char*, const history_lists::kDetailListDataSource*> details[] = {
        {kBasicSettingList, &base_DataSource},
        {kPageSettingList, &page_DataSource},
        {kColorSettingList, &color_DataSource},
        {kMaintenanceList, &maintenance_DataSource},
    };
    for (const auto& [table, source] : details) {
        m_port.setTableSource(sWindow, table, source->tableSource());
    }

    m_port.onAction(sWindow, kPrintHistoryDelButton, [this] { requestDelPrintHistory(); });
    m_port.onAction(sWindow, kFavoriteAddButton, [this] { requestADDFavorite(); });
    m_port.onAction(sWindow, kFavoriteLoadButton, [this] { requestFavoriteFileLoad(); });
    m_port.onAction(sWindow, kFavoriteSaveButton, [this] { requestFavoriteFileSave(); });
    m_port.onAction(sWindow, kFavoriteDelButton, [this] { requestDelFavorite(); });
    m_swapObserver = cf::NotificationCenter::defaultCenter().addObserver(
        history_lists::kSwapFavoriteListNotification, nullptr,
        [this](const cf::Notification&) { swapFavoriteList(); });
}

kPrintHistory::~kPrintHistory() {
    // Dropped first, and even without a loaded window, so that no notification can call
    // swapFavoriteList on a dialog being destroyed.
    m_swapObserver.reset();
    if (!loaded()) {
        return;
    }
    // The sources and actions refer to this dialog, which the window outlives.
    for (const char* table : {kPrintHistoryList, kBasicSettingList, kPageSettingList,
                              kColorSettingList, kMaintenanceList}) {
        m_port.setTableSource(sWindow, table, {});
    }
}

std::uint8_t kPrintHistory::show(const ui::Strings& bundle, const cf::Bundle* cfBundle,
                                 std::optional<std::string> printerShortName,
                                 const PrinterFunction* function,
                                 kCommonDataClass_ZORVEX_common_V600_PS* model,
                                 std::int32_t selectFavorite) {
    // Stored before showDialog because the overrides that set up the texts and lists read these
    // members.
    m_cfBundle = cfBundle;
    m_Func = function;
    cData = model;
    m_selectFavorite = selectFavorite;
    // The remaining methods dereference the model without a test, so a null one must stop here.
    // The result, 0, is the same as for Cancel.
    if (cData == nullptr) {
        m_selOK = 0;
        return m_selOK;
    }
    return showDialog(bundle, std::move(printerShortName), cData->getPrinterID());
}

void kPrintHistory::setControlString() {
    m_port.setTitle(sWindow, localized("STEXT_PRINTHISTORYDETAIL_CAP"));
    const std::pair<const char*, const char*> texts[] = {
        {kOkButton, "STEXT_OK_BUTTON"},
        {kCancelButton, "STEXT_CANCEL_BUTTON"},
        {kPrintHistoryDelButton, "STEXT_DELETE"},
        {kFavoriteLoadButton, "STEXT_LOAD"},
        {kFavoriteSaveButton, "STEXT_WRITE"},
        {kFavoriteDelButton, "STEXT_DELETE"},
        {kPrintHistoryTitle, "STEXT_PRINT_HISTORY_TITLE"},
        {kFavoriteTitle, "STEXT_FAVORITE_TITLE"},
        {kSettingTitle, "STEXT_SETTING_DATA_TITLE"},
    };
    for (const auto& [control, key] : texts) {
        setLocalizedText(control, key);
    }
    const std::pair<const char*, const char*> tabs[] = {
        {"1", "STEXT_BASIC_SETUP_TAB"},
        {"2", "STEXT_PAGE_SETUP_TAB"},
        {"3", "STEXT_COLOR_SETUP_TAB"},
    };
    for (const auto& [tab, key] : tabs) {
        m_port.setTabLabel(sWindow, kSettingTab, tab, localized(key));
    }
    // The window outlives the dialog: an earlier opening for another printer may have taken
    // the maintenance tab away.
    if (hasMaintenanceTab()) {
        m_port.addTab(sWindow, kSettingTab, kMaintenanceTab, localized("STEXT_MAINTENANCE_TAB"));
        m_port.setTabLabel(sWindow, kSettingTab, kMaintenanceTab,
                           localized("STEXT_MAINTENANCE_TAB"));
    } else {
        m_port.removeTab(sWindow, kSettingTab, kMaintenanceTab);
    }
    setColumnTitles();
}

void kPrintHistory::setColumnTitles() {
    // The lambda is generic because the two title tables are arrays of different lengths, 7 and 6,
    // and therefore of different types.
    const auto setTitles = [this](const char* table, const auto& columns) {
        for (const ColumnTitle& title : columns) {
            // A null key must not reach localized; the mark column gets an empty header instead.
            m_port.setColumnTitle(sWindow, table, title.column,
                                  title.key == nullptr ? std::string() : localized(title.key));
        }
    };
    setTitles(kPrintHistoryList, kHistoryColumns);
    setTitles(kFavoriteList, kFavoriteColumns);
    const std::pair<const char*, const char*> details[] = {
        {kBasicSettingList, "b"},
        {kPageSettingList, "p"},
        {kColorSettingList, "c"},
        {kMaintenanceList, "m"},
    };
    for (const auto& [table, prefix] : details) {
        // Detail columns are named by a one-letter prefix plus a fixed word: "b" gives "bitem" and
        // "bcontent" for the basic list.
        m_port.setColumnTitle(sWindow, table, std::string(prefix) + "item", localized("COL_ITEM"));
        m_port.setColumnTitle(sWindow, table, std::string(prefix) + "content",
                              localized("COL_CONTENT"));
    }
}

// Both lists are filled before the opener's row is selected, as the selection and the details need
// the rows in place.
void kPrintHistory::initControls() {
    makePrintHistoryListView();
    makeFavoriteListView();
    focusFavoriteRow(m_selectFavorite);
}

void kPrintHistory::requestDefault() {}

void kPrintHistory::requestHelp() {
    openHelpPage(m_Func == nullptr ? std::nullopt : m_Func->JobHistoriyDLGHelp);
}

// Decides both whether the tab is present and whether showEntry fills its list, so the two always
// agree. It needs a model that is not null.
bool kPrintHistory::hasMaintenanceTab() const {
    return CheckPrinterTypeM105_107(cData->getPrinterID()) != 0;
}

void kPrintHistory::makePrintHistoryListView() {
    // Cleared even when the model has no history list, so the table then shows no rows rather than
    // the previous ones.
    for (auto* array :
         {&m_arrayICON_PH, &m_arrayHistNum_PH, &m_arrayFileName_PH, &m_arrayPrintDate_PH,
          &m_arrayColorSet_PH, &m_arrayPrintName_PH, &m_arrayComment_PH}) {
        array->clear();
    }
    if (const PrintJobs* list = cData->getPrintHistoryData()) {
        for (const SetDataList& entry : list->entries) {
            m_arrayICON_PH.emplace_back(entry.PrintFinish != 0 ? kFinishedMark : kUnfinishedMark);
            m_arrayHistNum_PH.push_back(textOrBlank(entry.NameString));
            m_arrayFileName_PH.push_back(textOrBlank(entry.FileNameString));
            m_arrayPrintDate_PH.push_back(textOrBlank(entry.DateString));
            m_arrayColorSet_PH.push_back(textOrBlank(entry.ColorSetString));
            m_arrayPrintName_PH.push_back(textOrBlank(entry.PrinterNameString));
            m_arrayComment_PH.push_back(textOrBlank(entry.CommentString));
        }
    }
    // Comes last because the table's source reads the row count and the cells from the arrays just
    // filled.
    m_port.reloadTable(sWindow, kPrintHistoryList);
}

// Looks up the column's array, then the row in it. The mark column returns an image name in the
// cell's second part, built from the mark and the icon suffix; the others return text in the first
// part.
ui::TableCell kPrintHistory::historyCell(std::string_view column, int row) const {
    if (column == kMarkColumn) {
        const auto icon = history_lists::ElementAt(&m_arrayICON_PH, row);
        return {{}, icon ? *icon + history_lists::kIconType : std::string()};
    }
    const std::pair<std::string_view, const std::vector<std::string>*> columns[] = {
        {"hnumber", &m_arrayHistNum_PH},    {"hfile", &m_arrayFileName_PH},
        {"hdate", &m_arrayPrintDate_PH},    {"hcolor", &m_arrayColorSet_PH},
        {"hprinter", &m_arrayPrintName_PH}, {"hcomment", &m_arrayComment_PH},
    };
    for (const auto& [identifier, array] : columns) {
        if (identifier == column) {
            return {history_lists::ElementAt(array, row).value_or(std::string()), {}};
        }
    }
    // An identifier that no array serves gives an empty cell.
    return {};
}

// Has to follow each change of the model's favourites, since the table shows what the array
// controller prepared here.
void kPrintHistory::makeFavoriteListView() {
    fArrayControl.makeFavoriteListData(m_cfBundle, m_Region, cData);
    m_port.reloadTable(sWindow, kFavoriteList);
}

void kPrintHistory::focusFavoriteRow(int row) {
    // The history selection is cleared first, which keeps to one selected entry across both lists.
    m_port.selectRow(sWindow, kPrintHistoryList, ui::kNoRow);
    m_port.selectRow(sWindow, kFavoriteList, row);
    m_port.scrollToRow(sWindow, kFavoriteList, row);
    m_port.focus(sWindow, kFavoriteList);
    // Runs after the selection, because both this call and the enable rules ask the window which
    // row is selected.
    loadFavoriteData();
    enableDisableButtons();
}

// Resolves the row anew on every call, so the result fits the model's current list even after a
// delete or an import.
const SetDataList* kPrintHistory::selectedPrint() const {
    return entryAt(cData->getPrintHistoryData(), m_port.selectedRow(sWindow, kPrintHistoryList));
}

const SetDataList* kPrintHistory::selectedFavorite() const {
    return entryAt(cData->getFavoriteData(), m_port.selectedRow(sWindow, kFavoriteList));
}

void kPrintHistory::enableDisableButtons() {
    const bool printSelected = selectedPrint() != nullptr;
    m_port.setEnabled(sWindow, kPrintHistoryDelButton, printSelected);
    m_port.setEnabled(sWindow, kFavoriteAddButton, printSelected);
    const SetDataList* favorite = selectedFavorite();
    // A favourite with DefaultFlg 1 can be viewed but neither deleted nor exported. Selecting one
    // leaves only the load button enabled, as the history selection is empty then.
    const bool userFavorite = favorite != nullptr && favorite->DefaultFlg != 1;
    m_port.setEnabled(sWindow, kFavoriteDelButton, userFavorite);
    m_port.setEnabled(sWindow, kFavoriteSaveButton, userFavorite);
    m_port.setEnabled(sWindow, kFavoriteLoadButton, true);
}

void kPrintHistory::requestPrintHistoryList() {
    // Clears the other list only when this one really has a selection. Should that clearing
    // trigger requestFavoriteList in turn, it finds no favourite and leaves the print selected.
    if (selectedPrint() != nullptr) {
        m_port.selectRow(sWindow, kFavoriteList, ui::kNoRow);
    }
    loadPrintHistoryData();
    enableDisableButtons();
}

void kPrintHistory::requestFavoriteList() {
    if (selectedFavorite() != nullptr) {
        m_port.selectRow(sWindow, kPrintHistoryList, ui::kNoRow);
    }
    loadFavoriteData();
    enableDisableButtons();
}

// The dragged row is already the selected one, so the ordinary selection handler is enough to
// detail it at its new place.
void kPrintHistory::swapFavoriteList() {
    requestFavoriteList();
}

void kPrintHistory::loadPrintHistoryData() {
    if (const SetDataList* entry = selectedPrint()) {
        showEntry(*entry);
    }
}

void kPrintHistory::loadFavoriteData() {
    if (const SetDataList* entry = selectedFavorite()) {
        showEntry(*entry);
    }
}

void kPrintHistory::showEntry(const SetDataList& entry) {
    if (!entry.settings) {
        return;
    }
    // Only borrows the texts, bundle and model, and lives no longer than this call.
    const DetailContext context{*m_nsBundle, m_cfBundle, m_Region, *cData};
    const auto fill = [this](DetailRows rows, DetailRows& kept,
                             history_lists::kDetailListDataSource& source, const char* table) {
        // The rows move into a member before the source gets their addresses. The table reads
        // through those pointers long after this call, so pointers to the local rows would dangle.
        kept = std::move(rows);
        source.setData(&kept.names, &kept.values);
        m_port.reloadTable(sWindow, table);
    };
    fill(makeBasicSettingRows(context, entry), m_Base, base_DataSource, kBasicSettingList);
    fill(makePageSettingRows(context, entry), m_Page, page_DataSource, kPageSettingList);
    fill(makeColorSettingRows(context, entry), m_Color, color_DataSource, kColorSettingList);
    if (hasMaintenanceTab()) {
        fill(makeMaintenanceRows(context, entry), m_Mainte, maintenance_DataSource,
             kMaintenanceList);
    }
}

// Copies the selected print, lets the name dialog edit the copy, then either overwrites the
// favourite of the same name or appends a new one. The model changes only at setFavoriteData, so
// every earlier return leaves it as it was.
void kPrintHistory::requestADDFavorite() {
    if (countOf(cData->getFavoriteData()) > kFavoriteListLimit) {
        Alert::showCriticalAlertFromKey(m_port, sWindow, *m_nsBundle, "MESS_ERR_FAV_LIMIT", nullptr,
                                        kNoCancel);
        return;
    }
    // With no history row selected there is no print to add. The name dialog edits a copy.
    const SetDataList* selected = selectedPrint();
    if (selected == nullptr) {
        return;
    }
    // The copy keeps the name typed in the dialog out of the history entry, which `selected` still
    // points to.
    SetDataList entry = *selected;
    kAddFavorite dialog(m_port);
    const std::int32_t end = dialog.show(*m_nsBundle, cData->getFavoriteData(), &entry);
    if (end == kAddFavorite::kEndCancelled) {
        return;
    }
    PrintJobsPtr favorites = GetCopyPrintJobs(cData->getFavoriteData());
    int row = 0;
    // With no favourites list there is nothing to replace, so that case takes the adding branch
    // too.
    if (end == kAddFavorite::kEndReplace && favorites != nullptr) {
        auto& entries = favorites->entries;
        const auto named = std::find_if(entries.begin(), entries.end(), [&](const SetDataList& e) {
            // The first test matters because two missing names compare equal; without it an
            // unnamed favourite could be taken for the one to replace.
            return e.NameString && e.NameString == entry.NameString;
        });
        if (named == entries.end()) {
            return;
        }
        // The replaced favourite is a user's favourite numbered by its row, as an added one.
        CopySetDataList(&*named, entry);
        // Rows count from 0 and list numbers from 1: the third favourite has row 2 and listNumber
        // 3.
        row = static_cast<int>(named - entries.begin());
        named->listNumber = row + 1;
        named->DefaultFlg = 0;
        named->PrintFinish = 0;
    } else {
        favorites = AddPrintJobs(std::move(favorites), entry, kAddAtEnd, nullptr, 0);
        // The new entry is the last one, so a list that has grown to 5 gives row 4. It is computed
        // before the list is moved into the model.
        row = static_cast<int>(countOf(favorites.get())) - 1;
    }
    cData->setFavoriteData(std::move(favorites));
    makeFavoriteListView();
    focusFavoriteRow(row);
}

void kPrintHistory::requestDelPrintHistory() {
    // Read before the question and before the selection is cleared, because the row is needed
    // afterwards to delete and to reselect.
    const int row = m_port.selectedRow(sWindow, kPrintHistoryList);
    // The row is tested first, so the user is asked only when there is a print to delete.
    if (entryAt(cData->getPrintHistoryData(), row) == nullptr ||
        Alert::askBefore(m_port, sWindow, *m_nsBundle, m_nsBundle->text("MESS_MSG_DELETE_JOB"),
                         kDeleteAnswer) != ui::kAlertFirstButtonReturn) {
        return;
    }
    cData->setPrintHistoryData(DeletePrintJob(GetCopyPrintJobs(cData->getPrintHistoryData()),
                                              static_cast<std::int16_t>(row)));
    // Dropped before the rebuild, so that the shorter list is not reloaded with a selection from
    // the longer one.
    m_port.selectRow(sWindow, kPrintHistoryList, ui::kNoRow);
    makePrintHistoryListView();
    // The row that took the deleted one's place, or the new last row.
    const int count = static_cast<int>(countOf(cData->getPrintHistoryData()));
    // Of 5 prints, deleting row 1 selects row 1 again, and deleting row 4 selects min(4, 3) = 3.
    // Deleting the only print gives -1, for which entryAt finds nothing, so its buttons are
    // disabled.
    m_port.selectRow(sWindow, kPrintHistoryList, std::min(row, count - 1));
    loadPrintHistoryData();
    enableDisableButtons();
}

void kPrintHistory::requestDelFavorite() {
    const int row = m_port.selectedRow(sWindow, kFavoriteList);
    const SetDataList* favorite = selectedFavorite();
    // Repeats the rule of enableDisableButtons, so a default favourite survives even if this is
    // called while the button is disabled. The pointer is not used after the list is replaced.
    if (favorite == nullptr || favorite->DefaultFlg == 1 ||
        Alert::askBefore(m_port, sWindow, *m_nsBundle, m_nsBundle->text("MESS_MSG_DELETE_FAVORITE"),
                         kDeleteAnswer) != ui::kAlertFirstButtonReturn) {
        return;
    }
    cData->setFavoriteData(
        DeletePrintJob(GetCopyPrintJobs(cData->getFavoriteData()), static_cast<std::int16_t>(row)));
    makeFavoriteListView();
    const int count = static_cast<int>(countOf(cData->getFavoriteData()));
    // The same clamp as for the history: the row that moved up, or the new last one.
    // focusFavoriteRow also refreshes details and buttons.
    focusFavoriteRow(std::min(row, count - 1));
}

void kPrintHistory::requestFavoriteFileSave() {
    if (const SetDataList* favorite = selectedFavorite(); favorite && favorite->DefaultFlg != 1) {
        ExportFavoriteFile(m_port, sWindow, *m_nsBundle, *cData, *favorite);
    }
}

void kPrintHistory::requestFavoriteFileLoad() {
    // Without a resulting row the lists and the selection stay untouched. Otherwise the view is
    // rebuilt first, since the row counts in the new list.
    if (const auto row = ImportFavoriteFile(m_port, sWindow, *m_nsBundle, *cData)) {
        makeFavoriteListView();
        focusFavoriteRow(*row);
    }
}

}  // namespace subdialogs
