// The page setup panel on real widgets, offscreen, in the main window's page tab with the
// plug-in's English texts, in millimetres and in inches: every control whole and inside the panel
// at the window's default and smallest size, and the titles in one right-aligned column.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QLabel>

#include "page_setup_qt_fixture.h"
#include "ui/popup_button.h"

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
constexpr int kUsablePopUpWidth = 100;
constexpr const char* kTitles[] = {Panel::kInputImageSizeTitle, Panel::kPaperSourceTitle,
                                   Panel::kOutputSizeTitle,     Panel::kOutputImageSizeTitle,
                                   Panel::kPrintLayoutTitle,    Panel::kTopLayoutTitle,
                                   Panel::kLeftLayoutTitle};

class QtPageSetupPanel : public testing::TestWithParam<std::uint16_t> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(s.machine.ready());
        ASSERT_TRUE(s.open(basic_setup_test::kInkChangePrinter, GetParam()));
        s.d.port.showWindow(kMainWindow);
        s.d.settle(50);
    }
    void TearDown() override { s.d.port.closeWindow(kMainWindow); }

    /// Fails unless every control is shown whole inside the panel, and the titles' right edges
    /// line up.
    void expectNothingCut() const {
        QWidget* panel = s.d.port.windowWidget(Panel::kLayout);
        const QRect area = panel->rect();
        for (const char* name : kControls) {
            SCOPED_TRACE(name);
            QWidget* control = s.widget(name);
            ASSERT_NE(control, nullptr);
            EXPECT_TRUE(control->isVisible());
            const QRect placed(control->mapTo(panel, QPoint(0, 0)), control->size());
            EXPECT_TRUE(area.contains(placed));
            EXPECT_GE(control->height(), control->minimumSizeHint().height());
            if (dynamic_cast<ui::PopUpButton*>(control) != nullptr) {
                // Long paper names are cut short with an ellipsis.
                EXPECT_GE(control->width(), kUsablePopUpWidth);
            } else if (qobject_cast<QAbstractSpinBox*>(control) == nullptr) {  // arrows only
                EXPECT_GE(control->width(), control->minimumSizeHint().width());
            }
            if (qobject_cast<QLabel*>(control) != nullptr ||
                qobject_cast<QAbstractButton*>(control) != nullptr) {
                EXPECT_GE(control->width(), control->sizeHint().width());
            }
        }
        const int right = s.widget(kTitles[0])->geometry().right();
        for (const char* title : kTitles) {
            SCOPED_TRACE(title);
            EXPECT_EQ(s.widget(title)->geometry().right(), right);
            EXPECT_TRUE(qobject_cast<QLabel*>(s.widget(title))->alignment() & Qt::AlignRight);
        }
    }

    QtPageSetup s;
};

TEST_P(QtPageSetupPanel, ShowsItsTextsAndCutsNothingAtTheWindowsSizes) {
    EXPECT_EQ(qobject_cast<QLabel*>(s.widget(Panel::kPaperSourceTitle))->text(), "Paper source:");
    EXPECT_EQ(qobject_cast<QAbstractButton*>(s.widget(Panel::kDefaultButton))->text(), "Defaults");
    QWidget* window = s.d.port.windowWidget(kMainWindow);
    for (const QSize size : {window->size(), window->minimumSize()}) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        window->resize(size);
        s.d.settle(50);
        expectNothingCut();
    }
}

INSTANTIATE_TEST_SUITE_P(Units, QtPageSetupPanel, testing::Values(2, 4),
                         [](const auto& unit) { return unit.param == 2 ? "mm" : "inch"; });

}  // namespace
}  // namespace page_setup_qt_test
