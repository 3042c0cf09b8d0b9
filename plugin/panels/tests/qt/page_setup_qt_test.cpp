// The page setup panel on real widgets, offscreen, in the main window's page tab with the
// plug-in's English texts, in millimetres and in inches: every control whole and inside the panel
// at the window's default and smallest size, and the titles in one right-aligned column.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>

#include "page_setup_qt_fixture.h"

namespace page_setup_qt_test {
namespace {

constexpr const char* kControls[] = {
    Panel::kInputImageSizeTitle,  Panel::kInputImageSize,       Panel::kPaperSourceTitle,
    Panel::kPaperSourcePopup,     Panel::kRollOptionButton,     Panel::kOutputSizeTitle,
    Panel::kOutputSizePopup,      Panel::kNoFrameChk,           Panel::kExpansionReductionChk,
    Panel::kFitPaperSizeRadio,    Panel::kFitRollWidthRadio,    Panel::kFitMagnificationRadio,
    Panel::kMagnificationEText,   Panel::kMagnificationStepper, Panel::kMagnificationPerText,
    Panel::kOutputImageSizeTitle, Panel::kOutputImageSize,      Panel::kPrintDirectionBox,
    Panel::kPrintLengthRadio,     Panel::kPrintSideRadio,       Panel::kPrintLayoutTitle,
    Panel::kPrintLayoutPopup,     Panel::kTopLayoutTitle,       Panel::kTopLayoutEText,
    Panel::kTopLayoutRange,       Panel::kLeftLayoutTitle,      Panel::kLeftLayoutEText,
    Panel::kLeftLayoutRange,      Panel::kCustomSizeButton,     Panel::kDefaultButton,
};
constexpr int kUsablePopUpWidth = 100;  // long paper names are cut short with an ellipsis
constexpr const char* kTitles[] = {Panel::kInputImageSizeTitle, Panel::kPaperSourceTitle,
                                   Panel::kOutputSizeTitle,     Panel::kOutputImageSizeTitle,
                                   Panel::kPrintLayoutTitle,    Panel::kTopLayoutTitle,
                                   Panel::kLeftLayoutTitle};

constexpr panels_qt_test::PanelLayout kLayout{kControls, kTitles, kUsablePopUpWidth};

class QtPageSetupPanel : public testing::TestWithParam<std::uint16_t> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(s.machine.ready());
        ASSERT_TRUE(s.open(basic_setup_test::kInkChangePrinter, GetParam()));
        s.showMainWindow();
    }
    void TearDown() override { s.d.port.closeWindow(kMainWindow); }

    QtPageSetup s;
};

TEST_P(QtPageSetupPanel, ShowsItsTextsAndCutsNothingAtTheWindowsSizes) {
    EXPECT_EQ(qobject_cast<QLabel*>(s.widget(Panel::kPaperSourceTitle))->text(), "Paper source:");
    EXPECT_EQ(qobject_cast<QAbstractButton*>(s.widget(Panel::kDefaultButton))->text(), "Defaults");
    panels_qt_test::expectNothingCutAtTheWindowsSizes(s, kLayout);
}

INSTANTIATE_TEST_SUITE_P(Units, QtPageSetupPanel, testing::Values(2, 4),
                         [](const auto& unit) { return unit.param == 2 ? "mm" : "inch"; });

}  // namespace
}  // namespace page_setup_qt_test
