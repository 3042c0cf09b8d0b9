// Shows the main window on a private X server at its default size on the page tab, with the page
// setup panel set up for a shipped printer (an 80 % image at a custom position), and writes it as
// PNGs into the build folder's screenshots/ (SCREENSHOT_DIR), in millimetres ("PLPageSetup.png")
// and in inches ("PLPageSetup_inch.png"), for a person to look at; and again on a custom paper
// of the longest name ("PLPageSetup_long_paper.png"), measured as drawn.
#include <gtest/gtest.h>

#include <filesystem>

#include "helpers/kmenu.h"
#include "main_window_shot.h"
#include "page_setup_qt_fixture.h"
#include "popup_title_ink.h"
#include "screenshot_session.h"
#include "support/missing_environment.h"
#include "ui/popup_button.h"

namespace page_setup_qt_test {
namespace {

using dialogs_qt_test::expectPicture;
using panels_qt_test::kMainWindowWidth;

TEST(Screenshots, PageSetupTabInMillimetresAndInches) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_page_setup", SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    struct Shot {
        std::uint16_t unit;
        const char* file;
    };
    for (const Shot& shot : {Shot{2, "PLPageSetup.png"}, Shot{4, "PLPageSetup_inch.png"}}) {
        const std::filesystem::path file = session.folder() / shot.file;
        {
            QtPageSetup s;
            ASSERT_TRUE(s.machine.ready());
            ASSERT_TRUE(s.open(basic_setup_test::kInkChangePrinter, shot.unit));
            s.d.port.setTitle(kMainWindow, "Stratoline Print");  // the host's title
            EXPECT_TRUE(panels_qt_test::showAndSave(s.d, kMainWindow, file));
            s.d.port.closeWindow(kMainWindow);
        }
        expectPicture(file, {kMainWindowWidth, 0});
    }
}

/// The preview of the roll, as the dialog opens on a roll: the roll's position title, the
/// longest of the panel's titles, narrows the column of the buttons.
void showTheRoll(basic_setup_test::Model& model) {
    constexpr std::int32_t kRollPreview = 2;
    model.setPreviewSelect(kRollPreview);
}

/// A custom paper named as long as names go, A4 sized, made the model's paper, on the roll's
/// preview.
void chooseLongCustomPaper(basic_setup_test::Model& model) {
    showTheRoll(model);
    constexpr std::int32_t kCustomPaperID = 30000;
    constexpr std::int32_t kA4Width = 2100;  // tenths of a millimetre
    constexpr std::int32_t kA4Height = 2970;
    model.createCustomPaper();
    KMenu::AddMenuData(model.getCustomPaper(), dialogs_qt_test::kLongestPaperName, kCustomPaperID,
                       kA4Width, kA4Height, 1);
    model.setOutputPaper(kCustomPaperID, dialogs_qt_test::kLongestPaperName, kA4Width, kA4Height);
}

// The page tab on a custom paper of a 63-byte name keeps the width it has on a standard paper,
// where the paper size box shows every standard paper's title whole: the box shows the name cut
// short inside its field, ending in an ellipsis (three dots on the baseline, no glyph's full
// height), and the panel beside the preview stays as wide.
TEST(Screenshots, PageSetupTabKeepsItsWidthOnALongCustomPaperName) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_page_setup_long_paper",
                                                     SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    constexpr std::uint16_t kMillimetres = 2;
    const std::filesystem::path file = session.folder() / "PLPageSetup_long_paper.png";
    int standardWidth = 0;
    {
        QtPageSetup s;
        ASSERT_TRUE(s.machine.ready());
        ASSERT_TRUE(s.open(basic_setup_test::kInkChangePrinter, kMillimetres, showTheRoll));
        EXPECT_TRUE(panels_qt_test::showAndSave(s.d, kMainWindow, file));
        standardWidth = s.panelWidget()->width();
        auto* standard = dynamic_cast<ui::PopUpButton*>(s.widget(Panel::kOutputSizePopup));
        ASSERT_NE(standard, nullptr);
        EXPECT_GE(standard->width(), standard->sizeHint().width())
            << "the standard papers' titles are cut";
        s.d.port.closeWindow(kMainWindow);
    }
    QtPageSetup s;
    ASSERT_TRUE(s.open(basic_setup_test::kInkChangePrinter, kMillimetres, chooseLongCustomPaper));
    EXPECT_TRUE(panels_qt_test::showAndSave(s.d, kMainWindow, file));
    auto* popUp = dynamic_cast<ui::PopUpButton*>(s.widget(Panel::kOutputSizePopup));
    ASSERT_NE(popUp, nullptr);
    ASSERT_GE(popUp->selected(), 0);
    EXPECT_TRUE(
        popUp->items()[popUp->selected()].title.starts_with(dialogs_qt_test::kLongestPaperName));
    EXPECT_EQ(s.panelWidget()->width(), standardWidth) << "the panel widened";

    dialogs_qt_test::expectTitleCutShortInItsField(popUp);
    s.d.port.closeWindow(kMainWindow);
    expectPicture(file, {kMainWindowWidth, 0});
}

}  // namespace
}  // namespace page_setup_qt_test
