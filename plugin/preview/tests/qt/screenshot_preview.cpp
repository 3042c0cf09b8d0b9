// Opens the print dialog on a private X server on a real photograph, with the plug-in's own parts,
// for the shipped model over the driver root's media databases, and writes PNGs of its preview
// into the build folder's screenshots/ (SCREENSHOT_DIR), for a person to look at: the layout
// preview with captions, mirrored, with proof preview, the image preview while a crop range is
// drawn and after it, the layout preview printing that range, the roll preview along and across
// the roll, in the wider place of the page setup tab, with an image larger than the roll and with
// one longer than the area, and the layout preview after that.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QImage>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "paper/paper_source.h"
#include "photo_dialog.h"
#include "screenshot_pictures.h"
#include "screenshot_session.h"
#include "support/missing_environment.h"

namespace {

using dialogs_qt_test::expectPicture;
using dialogs_qt_test::savePicture;
using preview_qt_test::OpenedDialog;
using preview_qt_test::refreshFrame;
using preview_qt_test::refreshImage;

constexpr int kSettle = 300;
constexpr std::int32_t kLayoutPreview = 0;
constexpr std::int32_t kImagePreview = 1;
constexpr std::int32_t kRollPreview = 2;
constexpr std::int32_t kAlongTheRoll = 0;
constexpr std::int32_t kAcrossTheRoll = 1;
constexpr std::uint8_t kOn = 1;
constexpr std::uint8_t kOff = 0;
constexpr std::int32_t kCaptionAbove = 1;
constexpr int kPageTab = 1;
constexpr std::int32_t kFitToRollWidth = 1;
constexpr std::int32_t kFitToMagnification = 2;
constexpr double kLargestMagnification = 600;

/// Where the drawing view lies in its window, so that the mouse reaches it as a person's does.
QPoint inWindow(QWidget* view, QWidget* window, QPoint point) {
    return view->mapTo(window, point);
}

TEST(Screenshots, ThePreviewOfARealPhotograph) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_preview", SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    const QImage photo(PHOTO_PREVIEW);
    ASSERT_FALSE(photo.isNull()) << PHOTO_PREVIEW;
    const std::filesystem::path& folder = session.folder();
    std::vector<std::string> pictures;
    preview_qt_test::runPhotoDialog(photo, [&](OpenedDialog& opened) {
        auto& model = opened.dialog.commonData();
        QWidget* window = opened.window;
        QWidget* view = opened.view;
        const auto save = [&](const std::string& name) {
            opened.d.settle(kSettle);
            const QImage shown = opened.scroll->grab().toImage();
            EXPECT_TRUE(shown.save(QString::fromStdString((folder / name).string()), "PNG"));
            pictures.push_back(name);
            return shown;
        };
        opened.d.settle(kSettle);
        EXPECT_TRUE(savePicture(window, folder / "PLMainUI_preview.png"));

        // The layout preview with the caption above the image.
        model.setPreviewSelect(kLayoutPreview);
        model.setCaption(kOn);
        model.setInfoPosition(kCaptionAbove);
        refreshFrame();
        save("preview_layout_captions.png");

        model.setMirror(kOn);
        refreshImage();
        save("preview_layout_mirrored.png");
        model.setMirror(kOff);
        model.setCaption(kOff);
        refreshImage();
        const QImage plain = save("preview_layout.png");

        // Proof preview: the strip's check box, as a person switches it on.
        auto* proof = opened.d.port.controlWidget("PLPreviewControl", "previewProof");
        if (proof != nullptr && proof->isEnabled()) {
            QTest::mouseClick(static_cast<QAbstractButton*>(proof), Qt::LeftButton);
            // The print simulated on the proof's device shows other colours.
            EXPECT_NE(save("preview_layout_proof.png"), plain);
            QTest::mouseClick(static_cast<QAbstractButton*>(proof), Qt::LeftButton);
        } else {
            ADD_FAILURE() << "the proof preview cannot be switched on";
        }

        // The image preview: a crop range drawn with the mouse, seen while it is drawn and
        // after.
        model.setPreviewSelect(kImagePreview);
        refreshFrame();
        opened.d.settle(kSettle);
        const QPoint from = inWindow(view, window, {view->width() / 3, view->height() / 4});
        const QPoint to = inWindow(view, window, {view->width() * 2 / 3, view->height() * 3 / 5});
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, from);
        QTest::mouseMove(window->windowHandle(), (from + to) / 2);
        QTest::mouseMove(window->windowHandle(), to);
        save("preview_image_crop_drawn.png");
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, to);
        save("preview_image_cropped.png");

        // The layout preview printing the range.
        model.setPreviewSelect(kLayoutPreview);
        model.setSelRangePrint(kOn);
        refreshFrame();
        save("preview_layout_range.png");
        model.setSelRangePrint(kOff);

        // The roll preview, along and across the roll.
        model.setPaperSource(kPaperSourceRollPaper);
        model.setPreviewSelect(kRollPreview);
        model.setCaption(kOn);
        refreshFrame();
        save("preview_roll.png");
        model.setPrintDirection(kAcrossTheRoll);
        refreshImage();
        save("preview_roll_across.png");
        model.setPrintDirection(kAlongTheRoll);
        EXPECT_TRUE(savePicture(window, folder / "PLMainUI_preview_roll.png"));

        // The roll in the page setup tab's wider place, and an image larger than the roll.
        model.setCaption(kOff);
        refreshImage();
        preview_qt_test::clickTab(window, kPageTab);
        save("preview_roll_page_tab.png");
        model.setExpansionReduction(kOn);
        model.setFitType(kFitToMagnification);
        model.setMagnification(kLargestMagnification);
        refreshImage();
        save("preview_roll_larger_image.png");
        EXPECT_TRUE(savePicture(window, folder / "PLMainUI_preview_roll_page_tab.png"));

        // A roll longer than the area, scrolled, and the layout preview after it, in the whole
        // area again.
        model.setFitType(kFitToRollWidth);
        model.setPrintDirection(kAcrossTheRoll);
        refreshImage();
        save("preview_roll_scrolled.png");
        model.setPreviewSelect(kLayoutPreview);
        refreshFrame();
        save("preview_layout_after_scrolled_roll.png");
    });
    expectPicture(folder / "PLMainUI_preview.png", {880, 600});
    for (const std::string& name : pictures) {
        expectPicture(folder / name, {200, 160});
    }
}

}  // namespace
