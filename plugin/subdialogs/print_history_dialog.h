// The history and favourites dialog: the printer's past prints and its favourites, every setting
// of the chosen entry in four detail lists, a print added to the favourites under a name, history
// entries and favourites deleted, and favourites exported to and imported from files.
//
// The dialog works on the settings model's two lists directly: every add, delete and import hands
// a new list to the model at once. Its opener (the history panel) copies both lists before it
// opens the dialog and puts them back when the dialog ends with Cancel. What the dialog shows of
// an entry is computed on a copy: viewing an entry never changes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cf/bundle.h"
#include "cf/notification_center.h"
#include "common_data.h"
#include "history_lists/detail_list_data_source.h"
#include "history_lists/favorite_array_controller.h"
#include "printer/printer_function.h"
#include "subdialogs/print_history_rows.h"
#include "subdialogs/sub_dialog_base.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace subdialogs {

inline constexpr char kPrintHistoryLayout[] = "PLPrintHistory";

class kPrintHistory final : public kSubDialogBaseClass {
  public:
    // The layout's controls.
    static constexpr char kPrintHistoryTitle[] = "printHistoryTitle";
    static constexpr char kFavoriteTitle[] = "favoriteTitle";
    static constexpr char kSettingTitle[] = "settingTitle";
    static constexpr char kPrintHistoryList[] = "printHistoryList";
    static constexpr char kFavoriteList[] = "favoriteList";
    static constexpr char kPrintHistoryDelButton[] = "printHistoryDelButton";
    static constexpr char kFavoriteAddButton[] = "favoriteAddButton";
    static constexpr char kFavoriteLoadButton[] = "favoriteLoadButton";
    static constexpr char kFavoriteSaveButton[] = "favoriteSaveButton";
    static constexpr char kFavoriteDelButton[] = "favoriteDelButton";
    static constexpr char kSettingTab[] = "settingTab";
    static constexpr char kBasicSettingList[] = "basicSettingList";
    static constexpr char kPageSettingList[] = "pageSettingList";
    static constexpr char kColorSettingList[] = "colorSettingList";
    static constexpr char kMaintenanceList[] = "maintenanceList";
    /// The tab of the maintenance settings, which only printers of type 2 have.
    static constexpr char kMaintenanceTab[] = "4";

    explicit kPrintHistory(ui::Port& port);
    ~kPrintHistory() override;

    /// Runs the dialog modally above the key window with the plug-in's texts `bundle` and its
    /// bundle `cfBundle` (neither owned), for the printer `printerShortName` with the capability
    /// record `function` (not owned; may be null), on the lists of the settings model `cData`
    /// (not owned), with the favourites row `selectFavorite` (from 0) selected: 1 when the dialog
    /// ended through OK, 0 through Cancel.
    std::uint8_t show(const ui::Strings& bundle, const cf::Bundle* cfBundle,
                      std::optional<std::string> printerShortName, const PrinterFunction* function,
                      kCommonDataClass_ZORVEX_common_V600_PS* cData, std::int32_t selectFavorite);

  private:
    void setControlString() override;
    void setColumnTitles();
    /// Fills both lists, selects the opener's favourite alone, and details it.
    void initControls() override;
    void requestDefault() override;
    void requestHelp() override;

    // The buttons and the two lists. One entry of the two lists is selected at a time, the one
    // the detail pane shows: choosing a row of one list takes the selection from the other, and
    // the buttons act on the selected entry of their list.
    void requestADDFavorite();
    void requestDelPrintHistory();
    void requestDelFavorite();
    void requestFavoriteFileSave();
    void requestFavoriteFileLoad();
    void requestPrintHistoryList();
    void requestFavoriteList();
    /// A favourite moved by dragging: the moved row is selected; it is detailed.
    void swapFavoriteList();

    void enableDisableButtons();
    /// Shows the selected entry of its list in the detail pane; nothing without a list or a
    /// selected row.
    void loadPrintHistoryData();
    void loadFavoriteData();
    /// Fills the four detail lists from a copy of `entry`; nothing for an entry without settings.
    void showEntry(const SetDataList& entry);
    void makePrintHistoryListView();
    void makeFavoriteListView();
    /// Selects the favourites row alone, shows it, focuses the favourites list, details the
    /// favourite and applies the enable rules.
    void focusFavoriteRow(int row);
    /// The selected print of the history, or null.
    const SetDataList* selectedPrint() const;
    /// The selected favourite, or null.
    const SetDataList* selectedFavorite() const;
    bool hasMaintenanceTab() const;
    /// The history list's cell of `column` at `row`.
    ui::TableCell historyCell(std::string_view column, int row) const;

    const cf::Bundle* m_cfBundle = nullptr;
    const PrinterFunction* m_Func = nullptr;
    kCommonDataClass_ZORVEX_common_V600_PS* cData = nullptr;
    std::int32_t m_selectFavorite = 0;

    history_lists::kBaseListDataSource base_DataSource;
    history_lists::kPageListDataSource page_DataSource;
    history_lists::kColorListDataSource color_DataSource;
    history_lists::kMaintenanceListDataSource maintenance_DataSource;
    kFavoriteArrayController fArrayControl;

    // The history list's columns, one element per entry.
    std::vector<std::string> m_arrayICON_PH;
    std::vector<std::string> m_arrayHistNum_PH;
    std::vector<std::string> m_arrayFileName_PH;
    std::vector<std::string> m_arrayPrintDate_PH;
    std::vector<std::string> m_arrayColorSet_PH;
    std::vector<std::string> m_arrayPrintName_PH;
    std::vector<std::string> m_arrayComment_PH;

    // The rows of the four detail lists.
    DetailRows m_Base;
    DetailRows m_Page;
    DetailRows m_Color;
    DetailRows m_Mainte;

    cf::NotificationCenter::Observer m_swapObserver;
};

}  // namespace subdialogs
