// The history tab on real widgets, offscreen, in the main window: every control whole at the
// window's default and smallest sizes, the presets by name, and the caption's controls disabled
// with borderless printing.
#include <gtest/gtest.h>

#include <QAbstractItemView>

#include "history_setup_qt_fixture.h"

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

}  // namespace
}  // namespace history_setup_qt_test
