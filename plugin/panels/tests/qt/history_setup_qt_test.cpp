// The history tab on real widgets, offscreen, in the main window: every control whole at the
// window's default and smallest sizes, the presets by name, drawn in the colour of their row's
// selection, focus and enabling, and the caption's controls disabled with borderless printing.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTableView>

#include "history_setup_qt_fixture.h"
#include "qt/table_cell_pixels.h"

namespace history_setup_qt_test {
namespace {

constexpr const char* kControls[] = {
    Panel::kHistoryPresetTitle,     Panel::kHistoryPresetList,     Panel::kPresetAPPButton,
    Panel::kPresetDetailButton,     Panel::kInfoPrintChk,          Panel::kInfoPrintPositonTitle,
    Panel::kInfoPrintPositonMenu,   Panel::kPrintHistoryNumChk,    Panel::kPrintFileNameChk,
    Panel::kPrintDateTimeChk,       Panel::kPrintColorAdjustChk,   Panel::kPrintPrinterNameChk,
    Panel::kPrintCommentChk,        Panel::kPrintCommentListTitle, Panel::kPrintCommentTextView,
    Panel::kPrintCommentEditButton,
};
constexpr const char* kTitles[] = {Panel::kInfoPrintPositonTitle};
/// The position pop-up shows its longest item whole from this width.
constexpr int kUsablePopUpWidth = 140;
/// How far a text's darkest pixel may be from its colour, smoothed at a glyph's edges.
constexpr int kInkTolerance = 40;
const QColor kGrey(128, 128, 128);
const QColor kLightGrey(170, 170, 170);

TEST(HistorySetupQt, ShowsEveryControlWholeAtTheWindowsSizes) {
    QtHistorySetup s;
    ASSERT_TRUE(s.machine.ready());
    ASSERT_TRUE(s.open(basic_setup_test::kInkChangePrinter));
    s.showMainWindow();
    panels_qt_test::expectNothingCutAtTheWindowsSizes(
        s, {.controls = kControls, .titles = kTitles, .usablePopUpWidth = kUsablePopUpWidth});
}

TEST(HistorySetupQt, ListsThePresetsAndGreysTheCaptionForBorderlessPrinting) {
    QtHistorySetup s;
    ASSERT_TRUE(s.machine.ready());
    ASSERT_TRUE(s.open(basic_setup_test::kInkChangePrinter));
    s.showMainWindow();
    auto* list = qobject_cast<QAbstractItemView*>(s.widget(Panel::kHistoryPresetList));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->model()->rowCount(), 4);
    EXPECT_EQ(list->model()->index(1, 0).data().toString(), "Gallery A3");
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), "Default settings");

    s.model.setNoFrame(1);
    s.panel->setEnableDisable();
    for (const char* control : {Panel::kInfoPrintChk, Panel::kInfoPrintPositonMenu,
                                Panel::kPrintFileNameChk, Panel::kPrintCommentEditButton}) {
        EXPECT_FALSE(s.widget(control)->isEnabled()) << control;
    }
    EXPECT_TRUE(s.widget(Panel::kPresetDetailButton)->isEnabled());
}

TEST(HistorySetupQt, PresetNamesTakeTheColourOfTheirRowsState) {
    constexpr int kDefaultRow = 0;
    constexpr int kGalleryRow = 1;
    constexpr int kOldCanvasRow = 3;  // its medium is missing: it cannot be applied
    QtHistorySetup s;
    ASSERT_TRUE(s.machine.ready());
    ASSERT_TRUE(s.open(basic_setup_test::kInkChangePrinter));
    s.showMainWindow();
    auto* list = dynamic_cast<QTableView*>(s.widget(Panel::kHistoryPresetList));
    ASSERT_NE(list, nullptr);
    list->window()->activateWindow();
    list->setFocus();
    const QPalette& palette = list->palette();
    const auto expectInk = [list](int row, const QColor& expected) {
        const QImage cells = qttest::paintedCells(list);
        const QColor ink = qttest::inkIn(cells, qttest::cellFrame(list, row, 0),
                                         qttest::cellGround(cells, list, row, 0));
        EXPECT_LT(qttest::colourDistance(ink, expected), kInkTolerance)
            << "row " << row << ": " << ink.name().toStdString() << " for "
            << expected.name().toStdString();
    };

    list->selectRow(kGalleryRow);
    expectInk(kGalleryRow, palette.color(QPalette::Active, QPalette::HighlightedText));
    expectInk(kDefaultRow, palette.color(QPalette::Active, QPalette::Text));
    expectInk(kOldCanvasRow, kGrey);
    list->selectRow(kOldCanvasRow);
    expectInk(kOldCanvasRow, kLightGrey);
    list->clearFocus();
    expectInk(kOldCanvasRow, kGrey);
}

}  // namespace
}  // namespace history_setup_qt_test
