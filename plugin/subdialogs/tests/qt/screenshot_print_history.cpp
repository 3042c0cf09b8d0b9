// Shows the history and favourites dialog of a shipped printer with a history and favourites on
// each of its tabs (the maintenance tab on a printer of type 2), and the favourite name and
// comment dialogs, on a private X server, and writes each as a PNG into the build folder's
// screenshots/ (SCREENSHOT_DIR), for a person to look at; the two lists, with prints of a day
// of the widest date, are measured as drawn: one font in both, every date whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTabWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "plugin_windows.h"
#include "print_history_qt_fixture.h"
#include "qt/table_cell_pixels.h"
#include "qt_fixture.h"
#include "screenshot_pictures.h"
#include "screenshot_session.h"
#include "subdialogs/add_favorite.h"
#include "subdialogs/comment_edit.h"
#include "subdialogs/print_history_dialog.h"
#include "support/missing_environment.h"

namespace {

using dialogs_qt_test::expectPicture;
using dialogs_qt_test::QtDialogs;
using dialogs_qt_test::saveWhenUp;
using subdialogs::kPrintHistory;

/// A picture of the history dialog on one of its tabs (by position).
struct TabShot {
    int tab;
    std::string file;
};

/// Saves the history dialog once on each tab of `shots`, then cancels.
void saveTabsWhenUp(const std::filesystem::path& folder, std::vector<TabShot> shots, int* saved) {
    dialogs_qt_test::whenModalAppears([folder, shots, saved](QWidget* modal) {
        QCoreApplication::processEvents();
        auto* tabs = modal->findChild<QTabWidget*>(kPrintHistory::kSettingTab);
        for (const TabShot& shot : shots) {
            if (shot.tab < tabs->count()) {
                tabs->setCurrentIndex(shot.tab);
                QCoreApplication::processEvents();
                *saved += dialogs_qt_test::savePicture(modal, folder / shot.file) ? 1 : 0;
            }
        }
        static_cast<QDialog*>(modal)->reject();
    });
}

std::uint8_t showHistory(QtDialogs& d, modeltest::Model& model, std::int32_t favorite) {
    kPrintHistory dialog(d.port);
    const PrinterFunctionPtr function(GetPrinterFunctionInfo(model.getPrinterID()));
    return dialog.show(d.strings, d.bundle.get(), model.getPrinterShortName(), function.get(),
                       &model, favorite);
}

TEST(Screenshots, PrintHistoryAndItsSmallDialogs) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_print_history", SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    const std::filesystem::path& folder = session.folder();
    modeltest::ModelEnvironment env;
    ASSERT_TRUE(env.ready());
    plugin_windows::registerPlugInWindows();
    const std::vector<TabShot> tabs = {{0, "PLPrintHistory_basic.png"},
                                       {1, "PLPrintHistory_page.png"},
                                       {2, "PLPrintHistory_colour.png"}};
    {
        QtDialogs d;
        const auto model = subdialogs_qt_test::historyModel(env, 7440);
        int saved = 0;
        saveTabsWhenUp(folder, tabs, &saved);
        showHistory(d, *model, 2);
        EXPECT_EQ(saved, 3);

        const auto legacy = subdialogs_qt_test::historyModel(env, 2400);
        saved = 0;
        saveTabsWhenUp(folder, {{3, "PLPrintHistory_maintenance.png"}}, &saved);
        showHistory(d, *legacy, 1);
        EXPECT_EQ(saved, 1);

        bool shot = false;
        SetDataList print = model->getPrintHistoryData()->entries[0];
        subdialogs::kAddFavorite addFavorite(d.port);
        saveWhenUp(folder / "PLAddFavorite.png", &shot);
        addFavorite.show(d.strings, model->getFavoriteData(), &print);
        EXPECT_TRUE(shot);

        shot = false;
        subdialogs::kCommentEdit comment(d.port);
        saveWhenUp(folder / "PLICommentEdit.png", &shot);
        comment.show(d.strings, "Proof for the gallery");
        EXPECT_TRUE(shot);
    }
    for (const TabShot& shot : tabs) {
        expectPicture(folder / shot.file, {900, 450});
    }
    expectPicture(folder / "PLPrintHistory_maintenance.png", {900, 450});
    expectPicture(folder / "PLAddFavorite.png", {400, 150});
    expectPicture(folder / "PLICommentEdit.png", {400, 100});
}

// The lists of the dialog at its default size, with prints of a day whose date is as wide as
// dates come (two-digit month, day and hour): both lists write in one font, so that a file name
// both show is drawn the same size in each, and every column but the comment shows its texts
// whole, the dates among them; the texts sit at one height in the rows of both.
TEST(Screenshots, PrintHistoryListsInOneFontWithEveryDateWhole) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_print_history_lists",
                                                     SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    constexpr ModelDate kWidestDate{2026, 12, 12, 21, 45};
    // "market_street.psd": the second print, and the file of the favourite "Poster 44in"; both
    // rows are not selected when the dialog opens.
    constexpr int kHistoryRow = 1;
    constexpr int kHistoryFileColumn = 2;
    constexpr int kFavoriteRow = 3;
    constexpr int kFavoriteFileColumn = 1;
    const std::filesystem::path file = session.folder() / "PLPrintHistory_lists.png";
    modeltest::ModelEnvironment env;
    ASSERT_TRUE(env.ready());
    plugin_windows::registerPlugInWindows();
    QtDialogs d;
    const auto model = subdialogs_qt_test::historyModel(env, 7440, kWidestDate);
    bool seen = false;
    dialogs_qt_test::whenModalAppears([&](QWidget* modal) {
        QCoreApplication::processEvents();
        seen = true;
        EXPECT_TRUE(dialogs_qt_test::savePicture(modal, file));
        auto* history = modal->findChild<QTableView*>(kPrintHistory::kPrintHistoryList);
        auto* favorites = modal->findChild<QTableView*>(kPrintHistory::kFavoriteList);
        ASSERT_TRUE(history != nullptr && favorites != nullptr);
        const auto drawnText = [](QTableView* view, int row, int column) {
            const QImage cells = qttest::paintedCells(view);
            return qttest::markedArea(cells, qttest::cellFrame(view, row, column),
                                      qttest::cellGround(cells, view, row, column));
        };
        const QRect inHistory = drawnText(history, kHistoryRow, kHistoryFileColumn);
        const QRect inFavorites = drawnText(favorites, kFavoriteRow, kFavoriteFileColumn);
        EXPECT_FALSE(inHistory.isEmpty());
        EXPECT_EQ(inHistory.size(), inFavorites.size())
            << "the history writes " << inHistory.width() << " x " << inHistory.height()
            << ", the favourites " << inFavorites.width() << " x " << inFavorites.height();
        const auto rowTop = [](QTableView* view, int row) {
            return view->visualRect(view->model()->index(row, 0)).top();
        };
        EXPECT_NEAR(inHistory.top() - rowTop(history, kHistoryRow),
                    inFavorites.top() - rowTop(favorites, kFavoriteRow), 1)
            << "the lists set their texts at other heights in their rows";
        EXPECT_EQ(history->font(), favorites->font());
        for (QTableView* list : {history, favorites}) {
            subdialogs_qt_test::expectColumnsWhole(list);
        }
        static_cast<QDialog*>(modal)->reject();
    });
    showHistory(d, *model, 1);
    EXPECT_TRUE(seen);
    expectPicture(file, {900, 450});
}

}  // namespace
