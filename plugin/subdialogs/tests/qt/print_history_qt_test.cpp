// The history and favourites dialog and its favourite name and comment dialogs on real widgets,
// offscreen, with their own layouts and the plug-in's English texts: the lists filled and the
// opener's favourite selected and focused, nothing cut (no column's header or fixed-width cells), a
// print chosen with the mouse shown in the details, the keys: Return for OK, Escape for Cancel,
// Tab through the fields, and the lists' cells probed as pixels: the marks at their sizes and the
// texts in the colour of their row's selection, focus and enabling.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "laid_out_check.h"
#include "print_history_qt_fixture.h"
#include "qt/table_cell_pixels.h"
#include "sub_dialog_qt_fixture.h"
#include "subdialogs/add_favorite.h"
#include "subdialogs/comment_edit.h"
#include "subdialogs/print_history_dialog.h"

namespace {

using subdialogs::kAddFavorite;
using subdialogs::kCommentEdit;
using subdialogs::kPrintHistory;
using subdialogs_qt_test::child;
using subdialogs_qt_test::QtSubDialogTest;

constexpr std::int32_t kNotType2 = 7440;
constexpr std::int32_t kType2 = 2400;
/// The smallest desktop the dialog opens whole on.
constexpr QSize kSmallScreen(1280, 800);

/// The text of `table`'s cell at `row` and `column`.
QString cellText(QWidget* window, const char* table, int row, int column) {
    QTableView* view = child<QTableView>(window, table);
    return view->model()->index(row, column).data().toString();
}

/// The content shown beside the item `item` of the basic settings.
QString basicValue(QWidget* window, const QString& item) {
    QTableView* view = child<QTableView>(window, kPrintHistory::kBasicSettingList);
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        if (view->model()->index(row, 0).data().toString() == item) {
            return view->model()->index(row, 1).data().toString();
        }
    }
    return {};
}

class QtPrintHistory : public QtSubDialogTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(env.ready());
        model = subdialogs_qt_test::historyModel(env, kNotType2);
        ASSERT_NE(model->getMediaData(), nullptr);
    }
    std::uint8_t show(std::int32_t favorite) {
        kPrintHistory dialog(d.port);
        const PrinterFunctionPtr function(GetPrinterFunctionInfo(model->getPrinterID()));
        return dialog.show(d.strings, d.bundle.get(), model->getPrinterShortName(), function.get(),
                           model.get(), favorite);
    }

    modeltest::ModelEnvironment env;
    std::unique_ptr<modeltest::Model> model;
};

TEST_F(QtPrintHistory, OpensFilledAndWholeAndReturnEndsWithOk) {
    bool seen = false;
    whenUp([&](QDialog* window) {
        seen = true;
        QTableView* history = child<QTableView>(window, kPrintHistory::kPrintHistoryList);
        QTableView* favorites = child<QTableView>(window, kPrintHistory::kFavoriteList);
        EXPECT_EQ(history->model()->rowCount(), 4);
        EXPECT_EQ(favorites->model()->rowCount(), 4);
        EXPECT_EQ(cellText(window, kPrintHistory::kPrintHistoryList, 1, 2), "market_street.psd");
        EXPECT_EQ(cellText(window, kPrintHistory::kFavoriteList, 2, 0), "Gallery A3");
        EXPECT_EQ(favorites->currentIndex().row(), 2);
        EXPECT_EQ(QApplication::focusWidget(), favorites);
        // The favourite is the one entry selected: the history has none.
        EXPECT_TRUE(history->selectionModel()->selectedRows().isEmpty());
        EXPECT_EQ(favorites->selectionModel()->selectedRows().size(), 1);
        EXPECT_EQ(basicValue(window, "Copies"), "2");
        EXPECT_EQ(child<QTabWidget>(window, kPrintHistory::kSettingTab)->count(), 3);
        for (const char* name :
             {kPrintHistory::kPrintHistoryList, kPrintHistory::kFavoriteList,
              kPrintHistory::kPrintHistoryDelButton, kPrintHistory::kFavoriteAddButton,
              kPrintHistory::kFavoriteLoadButton, kPrintHistory::kFavoriteSaveButton,
              kPrintHistory::kFavoriteDelButton, kPrintHistory::kSettingTab,
              kPrintHistory::kBasicSettingList, kPrintHistory::kPrintHistoryTitle,
              kPrintHistory::kFavoriteTitle, kPrintHistory::kSettingTitle, subdialogs::kHelpButton,
              subdialogs::kCancelButton, subdialogs::kOkButton}) {
            QWidget* control = child<QWidget>(window, name);
            EXPECT_TRUE(control != nullptr && control->isVisible()) << name;
        }
        dialogs_qt_test::expectLaidOutForAPerson(window, dialogs_qt_test::kStringKeyPrefixes);
        dialogs_qt_test::expectEveryWidgetWhole(window);
        EXPECT_LE(window->frameGeometry().width(), kSmallScreen.width());
        EXPECT_LE(window->frameGeometry().height(), kSmallScreen.height());
        for (const char* table : {kPrintHistory::kPrintHistoryList, kPrintHistory::kFavoriteList,
                                  kPrintHistory::kBasicSettingList}) {
            subdialogs_qt_test::expectColumnsWhole(child<QTableView>(window, table));
        }

        // A print chosen with the mouse is detailed.
        const QRect row = history->visualRect(history->model()->index(3, 2));
        QTest::mouseClick(history->viewport(), Qt::LeftButton, {}, row.center());
        QCoreApplication::processEvents();
        EXPECT_EQ(history->currentIndex().row(), 3);
        EXPECT_EQ(basicValue(window, "Copies"), "3");
        QTest::keyClick(window, Qt::Key_Return);
    });
    EXPECT_EQ(show(2), 1);
    EXPECT_TRUE(seen);
}

TEST_F(QtPrintHistory, ListCellsDrawTheirMarksAndTextsByTheirRowsState) {
    constexpr int kDefaultRow = 0;
    constexpr int kPlainRow = 1;
    constexpr int kSelectedRow = 2;
    constexpr int kUnfinishedPrintRow = 2;
    constexpr int kNameColumn = 0;
    constexpr int kFileColumn = 1;
    constexpr int kMarkColumn = 0;
    constexpr int kIconMargin = 3;
    constexpr int kStarSide = 16;
    constexpr int kPrintMarkSide = 11;
    constexpr int kInkTolerance = 40;  // the darkest pixel of a glyph, smoothed at its edges
    const QColor kGrey(128, 128, 128);
    const QColor kLightGrey(170, 170, 170);
    // A favourite on a medium the printer lacks, which cannot be applied.
    constexpr std::int16_t kUnknownMedium = 9999;
    auto favorites = std::make_unique<PrintJobs>(*model->getFavoriteData());
    SetDataList canvas = favorites->entries.back();
    canvas.NameString = "Canvas (old roll)";
    canvas.settings->MediaType = kUnknownMedium;
    canvas.settings->MediaTypeName.reset();
    favorites->entries.push_back(canvas);
    const int disabledRow = static_cast<int>(favorites->entries.size()) - 1;
    model->setFavoriteData(std::move(favorites));

    whenUp([&](QDialog* window) {
        QTableView* history = child<QTableView>(window, kPrintHistory::kPrintHistoryList);
        QTableView* favorites = child<QTableView>(window, kPrintHistory::kFavoriteList);
        const QPalette& palette = favorites->palette();
        const auto inkOf = [](QTableView* view, const QImage& cells, int row, int column) {
            return qttest::inkIn(cells, qttest::cellFrame(view, row, column),
                                 qttest::cellGround(cells, view, row, column));
        };
        const auto expectInk = [&](const QColor& ink, const QColor& expected) {
            EXPECT_LT(qttest::colourDistance(ink, expected), kInkTolerance)
                << ink.name().toStdString() << " for " << expected.name().toStdString();
        };

        // The default favourite's star at the frame's top left, 3 points in, 16 x 16 points.
        QImage cells = qttest::paintedCells(favorites);
        const QRect name = qttest::cellFrame(favorites, kDefaultRow, kNameColumn);
        EXPECT_TRUE(
            qttest::showsIcon(cells, QRect(name.x() + kIconMargin, name.y(), kStarSide, kStarSide),
                              favorites->model()
                                  ->index(kDefaultRow, kNameColumn)
                                  .data(Qt::DecorationRole)
                                  .value<QIcon>(),
                              qttest::cellGround(cells, favorites, kDefaultRow, kNameColumn)));

        // With the focus in the favourites: the selected row on the selection's colour, the
        // others in the text colour, the favourite that cannot be applied in grey.
        expectInk(inkOf(favorites, cells, kSelectedRow, kNameColumn),
                  palette.color(QPalette::Active, QPalette::HighlightedText));
        expectInk(inkOf(favorites, cells, kSelectedRow, kFileColumn),
                  palette.color(QPalette::Active, QPalette::HighlightedText));
        expectInk(inkOf(favorites, cells, kPlainRow, kFileColumn),
                  palette.color(QPalette::Active, QPalette::Text));
        expectInk(inkOf(favorites, cells, disabledRow, kNameColumn), kGrey);
        favorites->selectRow(disabledRow);
        cells = qttest::paintedCells(favorites);
        expectInk(inkOf(favorites, cells, disabledRow, kFileColumn), kLightGrey);

        // The print that did not finish: its mark alone, within 11 x 11 points at the top left.
        const QImage marks = qttest::paintedCells(history);
        const QRect mark = qttest::cellFrame(history, kUnfinishedPrintRow, kMarkColumn);
        const QRect drawn = qttest::markedArea(
            marks, mark, qttest::cellGround(marks, history, kUnfinishedPrintRow, kMarkColumn));
        EXPECT_TRUE(
            QRect(mark.x() + kIconMargin, mark.y(), kPrintMarkSide, kPrintMarkSide).contains(drawn))
            << drawn.x() - mark.x() << "," << drawn.y() - mark.y() << " " << drawn.width() << "x"
            << drawn.height();
        EXPECT_GT(drawn.width(), kPrintMarkSide / 2);

        // The focus in the history: the favourites' selected row in the text colour again.
        favorites->selectRow(kSelectedRow);
        history->setFocus();
        cells = qttest::paintedCells(favorites);
        expectInk(inkOf(favorites, cells, kSelectedRow, kFileColumn),
                  palette.color(QPalette::Active, QPalette::Text));
        QTest::keyClick(window, Qt::Key_Escape);
    });
    EXPECT_EQ(show(kSelectedRow), 0);
}

TEST_F(QtPrintHistory, APrinterOfType2ShowsItsMaintenanceTabWhole) {
    model = subdialogs_qt_test::historyModel(env, kType2);
    bool seen = false;
    whenUp([&](QDialog* window) {
        seen = true;
        EXPECT_EQ(child<QTabWidget>(window, kPrintHistory::kSettingTab)->count(), 4);
        dialogs_qt_test::expectEveryWidgetWhole(window);
        QTest::keyClick(window, Qt::Key_Escape);
    });
    EXPECT_EQ(show(1), 0);
    EXPECT_TRUE(seen);
}

TEST_F(QtPrintHistory, EscapeEndsWithCancel) {
    whenUp([](QDialog* window) { QTest::keyClick(window, Qt::Key_Escape); });
    EXPECT_EQ(show(0), 0);
}

TEST_F(QtPrintHistory, TheNameDialogByTheKeyboard) {
    SetDataList print = model->getPrintHistoryData()->entries[0];
    whenUp([&](QDialog* window) {
        QLineEdit* name = child<QLineEdit>(window, kAddFavorite::kNameField);
        EXPECT_EQ(QApplication::focusWidget(), name);
        EXPECT_EQ(child<QLineEdit>(window, kAddFavorite::kFileNameField)->text(),
                  "harbour_dawn.tif");
        // The print's number stands in the field, selected: the name typed replaces it.
        EXPECT_FALSE(name->text().isEmpty());
        EXPECT_EQ(name->selectedText(), name->text());
        QTest::keyClicks(name, "Harbour matte");
        QTest::keyClick(name, Qt::Key_Tab);
        QLineEdit* comment = child<QLineEdit>(window, kAddFavorite::kCommentField);
        EXPECT_EQ(QApplication::focusWidget(), comment);
        comment->selectAll();
        QTest::keyClicks(comment, "For the 24 in roll");
        QTest::keyClick(comment, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(),
                  child<QPushButton>(window, subdialogs::kCancelButton));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(window, subdialogs::kOkButton));
        QTest::keyClick(window, Qt::Key_Return);
    });
    kAddFavorite dialog(d.port);
    EXPECT_EQ(dialog.show(d.strings, model->getFavoriteData(), &print), kAddFavorite::kEndAdd);
    EXPECT_EQ(print.NameString, "Harbour matte");
    EXPECT_EQ(print.CommentString, "For the 24 in roll");
}

TEST_F(QtPrintHistory, TheCommentDialogByTheKeyboard) {
    whenUp([](QDialog* window) {
        QLineEdit* field = child<QLineEdit>(window, kCommentEdit::kEditField);
        EXPECT_EQ(field->text(), "Proof");
        EXPECT_EQ(QApplication::focusWidget(), field);
        field->selectAll();
        QTest::keyClicks(field, "Gallery proof, 2nd run");
        QTest::keyClick(window, Qt::Key_Return);
    });
    kCommentEdit dialog(d.port);
    EXPECT_EQ(dialog.show(d.strings, "Proof"), 1);
    EXPECT_EQ(dialog.getComment(), "Gallery proof, 2nd run");

    whenUp([](QDialog* window) { QTest::keyClick(window, Qt::Key_Escape); });
    kCommentEdit cancelled(d.port);
    EXPECT_EQ(cancelled.show(d.strings, std::nullopt), 0);
}

}  // namespace
