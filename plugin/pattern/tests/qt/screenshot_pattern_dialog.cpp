// Opens the test-pattern dialog on a private X server over a settings model of the shipped printer
// whose host image is a real photograph, and writes PNGs into the build folder's screenshots/
// (SCREENSHOT_DIR), for a person to look at: the dialog with the preview of a cyan × magenta sheet
// of 5 × 3 cells, set apart and touching, at its size and enlarged, the part selection with a
// part chosen, the notice before another cell becomes
// the reference, and the three alerts about full-size cells that do not fit the sheet; and the
// dialog on a custom paper of the longest name, measured as drawn.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "helpers/kmenu.h"
#include "main_dialog_fixture.h"
#include "pattern/part_select.h"
#include "pattern/pattern_axes.h"
#include "pattern/pattern_center_check.h"
#include "pattern/pattern_dialog.h"
#include "pattern_qt_fixture.h"
#include "plugin_windows.h"
#include "popup_title_ink.h"
#include "qt_fixture.h"
#include "screenshot_pictures.h"
#include "screenshot_session.h"
#include "support/missing_environment.h"

namespace {

using dialogs_qt_test::expectPicture;
using dialogs_qt_test::savePicture;
using pattern::kPatternUI;
using Mode = kPatternUI::FullSizeMode;

constexpr char kMainWindow[] = "SampleControls";

/// An alert about full-size cells: how the dialog is asked, and the picture's file.
struct AlertShot {
    Mode mode;
    bool ask;
    const char* file;
};

TEST(Screenshots, PatternDialogWithAPhotoItsPartSelectionItsNoticeAndTheFullSizeAlerts) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_pattern_dialog", SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    const QImage photo(PHOTO_PREVIEW);
    ASSERT_FALSE(photo.isNull()) << PHOTO_PREVIEW;
    const std::filesystem::path& folder = session.folder();
    plugin_windows::registerPlugInWindows();
    // Asked with Cancel, so that the cells stay full size for the last one.
    const std::vector<AlertShot> alerts = {
        {Mode::sizeChosen, false, "PLPattern_alert_full_size_refused.png"},
        {Mode::otherChoice, true, "PLPattern_alert_full_size_asked.png"},
        {Mode::partChosen, false, "PLPattern_alert_full_size_part.png"},
    };
    {
        const main_dialog_test::DialogEnvironment env;
        ASSERT_TRUE(env.ready());
        dialogs_qt_test::QtDialogs d;
        d.port.loadWindow(kMainWindow);
        d.port.showWindow(kMainWindow);
        d.port.makeKey(kMainWindow);
        // A small print of the photograph, so that full-size cells fit the roll at first.
        pattern_qt_test::PictureModel host(photo, 1);
        host.model.setPatternUISettingsColor(pattern_test::sheetSettings(5, 3));
        kPatternUI dialog(d.port);
        dialog.setCData(&host.model);
        bool overflows = false;
        dialog.setOverflowCheck([&](const PatternUISettings&) { return overflows; });
        int saved = 0;
        pattern_qt_test::whenCellsMade(dialog, [&](QWidget* window) {
            saved += savePicture(window, folder / "PLPatternUI.png") ? 1 : 0;

            // The cells touching, at the dialog's size and enlarged: each cell's values a pair of
            // its own at its foot.
            d.port.selectMenuTag(pattern::kPatternUILayout, kPatternUI::kSpacePopup,
                                 pattern::kSpaceTouching);
            dialog.requestPatternSpace();
            EXPECT_TRUE(pattern_qt_test::waitForCells(d, dialog, window));
            saved += savePicture(window, folder / "PLPatternUI_touching.png") ? 1 : 0;
            QTest::mouseClick(window->findChild<QAbstractButton*>(kPatternUI::kMaxWindowButton),
                              Qt::LeftButton);
            d.settle(300);
            EXPECT_TRUE(pattern_qt_test::waitForCells(d, dialog, window));
            saved += savePicture(window, folder / "PLPatternUI_touching_enlarged.png") ? 1 : 0;
            QTest::mouseClick(window->findChild<QAbstractButton*>(kPatternUI::kMaxWindowButton),
                              Qt::LeftButton);
            d.settle(300);
            EXPECT_TRUE(pattern_qt_test::waitForCells(d, dialog, window));

            // The part selection with the middle of the photograph chosen.
            const ExportImageData& image = host.model.getExportImageData();
            pattern::kPatternSelect select(d.port);
            pattern_qt_test::whenWindowRuns(pattern::kPatternSelectLayout, [&](QWidget* part) {
                d.settle(200);
                saved += savePicture(part, folder / "PLPatternSelect.png") ? 1 : 0;
                QTest::mouseClick(part->findChild<QAbstractButton*>(subdialogs::kCancelButton),
                                  Qt::LeftButton);
            });
            select.show(d.strings, &host.model, 1,
                        PlgRect{image.width * 0.3, image.height * 0.25, image.width * 0.35,
                                image.height * 0.45});

            // The notice before another cell becomes the reference.
            host.model.setCenterMSGNoDisplay(0);
            pattern_qt_test::whenWindowRuns(
                pattern::kPatternCenterCheckLayout, [&](QWidget* notice) {
                    saved += savePicture(notice, folder / "PLPatternCenterCheck.png") ? 1 : 0;
                    QTest::mouseClick(
                        notice->findChild<QAbstractButton*>(subdialogs::kCancelButton),
                        Qt::LeftButton);
                });
            dialog.checkCenterMove();

            // Full-size cells on the medium's roll, then too many of them for the sheet.
            d.port.selectMenuTag(pattern::kPatternUILayout, kPatternUI::kSizePopup,
                                 pattern::kSizeFull);
            dialog.requestPatternSize();
            ASSERT_EQ(dialog.patternSetting().patternSize, pattern::kSizeFull);
            EXPECT_TRUE(pattern_qt_test::waitForCells(d, dialog, window));
            overflows = true;
            for (const AlertShot& shot : alerts) {
                pattern_qt_test::whenAlertRuns([&](QMessageBox* alert) {
                    d.settle(100);
                    saved += savePicture(alert, folder / shot.file) ? 1 : 0;
                    // Closed as Cancel where there is one.
                    alert->reject();
                });
                dialog.checkFullSizeErr(shot.mode, shot.ask);
            }
            overflows = false;
            QTest::mouseClick(window->findChild<QAbstractButton*>(subdialogs::kOkButton),
                              Qt::LeftButton);
        });
        dialog.show(d.strings, d.bundle.get(), std::nullopt);
        EXPECT_EQ(saved, 8);
    }

    expectPicture(folder / "PLPatternUI.png", {900, 600});
    expectPicture(folder / "PLPatternUI_touching.png", {900, 600});
    expectPicture(folder / "PLPatternUI_touching_enlarged.png", {900, 600});
    expectPicture(folder / "PLPatternSelect.png", {500, 450});
    expectPicture(folder / "PLPatternCenterCheck.png", {400, 120});
    for (const AlertShot& shot : alerts) {
        expectPicture(folder / shot.file, {200, 80});
    }
}

/// The width of the dialog over the photograph once its cells are made, on a custom paper of the
/// longest name when `longPaper` holds; the dialog is saved into `file` when one is given.
int patternDialogWidth(const QImage& photo, bool longPaper, const std::filesystem::path& file) {
    constexpr std::int32_t kCustomPaperID = 30000;
    const main_dialog_test::DialogEnvironment env;
    EXPECT_TRUE(env.ready());
    dialogs_qt_test::QtDialogs d;
    d.port.loadWindow(kMainWindow);
    d.port.showWindow(kMainWindow);
    d.port.makeKey(kMainWindow);
    pattern_qt_test::PictureModel host(photo, 1);
    PatternUISettings settings = pattern_test::sheetSettings(5, 3);
    if (longPaper) {
        host.model.createCustomPaper();
        KMenu::AddMenuData(host.model.getCustomPaper(), dialogs_qt_test::kLongestPaperName,
                           kCustomPaperID, pattern_test::kA4Width, pattern_test::kA4Height, 1);
        settings.useWidth = kCustomPaperID;
        settings.paperSizeName = dialogs_qt_test::kLongestPaperName;
    }
    host.model.setPatternUISettingsColor(settings);
    kPatternUI dialog(d.port);
    dialog.setCData(&host.model);
    int width = 0;
    pattern_qt_test::whenCellsMade(dialog, [&](QWidget* window) {
        width = window->width();
        if (!file.empty()) {
            EXPECT_TRUE(savePicture(window, file));
        }
        // Checked without leaving early, so that the dialog is closed whatever they find.
        auto* popUp = window->findChild<ui::PopUpButton*>(kPatternUI::kUseWidthPopup);
        EXPECT_NE(popUp, nullptr);
        if (popUp != nullptr && !longPaper) {
            EXPECT_GE(popUp->width(), popUp->sizeHint().width())
                << "the standard papers' titles are cut";
        } else if (popUp != nullptr) {
            EXPECT_GE(popUp->selected(), 0);
            EXPECT_TRUE(popUp->selected() >= 0 &&
                        popUp->items()[popUp->selected()].title.starts_with(
                            dialogs_qt_test::kLongestPaperName));
            dialogs_qt_test::expectTitleCutShortInItsField(popUp);
        }
        QTest::mouseClick(window->findChild<QAbstractButton*>(subdialogs::kOkButton),
                          Qt::LeftButton);
    });
    dialog.show(d.strings, d.bundle.get(), std::nullopt);
    return width;
}

// On a custom paper of a 63-byte name the dialog keeps the width it has on a standard paper, where
// the output paper button shows every standard paper's title whole, and the button shows the name
// cut short with an ellipsis inside its field.
TEST(Screenshots, PatternDialogKeepsItsWidthOnALongCustomPaperName) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_pattern_dialog_long_paper",
                                                     SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    const QImage photo(PHOTO_PREVIEW);
    ASSERT_FALSE(photo.isNull()) << PHOTO_PREVIEW;
    plugin_windows::registerPlugInWindows();
    const std::filesystem::path file = session.folder() / "PLPatternUI_long_paper.png";
    const int standardWidth = patternDialogWidth(photo, false, {});
    EXPECT_GT(standardWidth, 0);
    EXPECT_EQ(patternDialogWidth(photo, true, file), standardWidth) << "the dialog widened";
    expectPicture(file, {900, 600});
}

}  // namespace
