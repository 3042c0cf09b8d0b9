// Opens the print dialog on a private X server on a real photograph, with the plug-in's own parts,
// for the shipped model over the driver root's media databases, and writes PNGs of its preview
// into the build folder's screenshots/ (SCREENSHOT_DIR), for a person to look at: the layout
// preview with captions, mirrored, with proof preview, the image preview while a crop range is
// drawn and after it, the layout preview printing that range, and the roll preview along and
// across the roll.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/dialog_notifications.h"
#include "main_dialog/main_dialog.h"
#include "main_dialog/plugin_parts.h"
#include "main_dialog_fixture.h"
#include "paper/paper_source.h"
#include "plugin_windows.h"
#include "preview/preview_image_view.h"
#include "qt/packed_rgb.h"
#include "qt_fixture.h"
#include "screenshot_pictures.h"
#include "screenshot_session.h"

namespace {

using dialogs_qt_test::expectPicture;
using dialogs_qt_test::QtDialogs;
using dialogs_qt_test::savePicture;
using UIMain = UIMain_ZORVEX_common_V600_PS;

constexpr int kPollMilliseconds = 5;
constexpr int kSettle = 300;
constexpr std::int32_t kHostRows = 2;
constexpr std::int32_t kImageScale = 4;    // image pixels per preview pixel
constexpr std::int32_t kResolution = 300;  // pixels per inch of the image
constexpr std::int32_t kFixedPointOne = 1 << 16;
constexpr std::int32_t kLayoutPreview = 0;
constexpr std::int32_t kImagePreview = 1;
constexpr std::int32_t kRollPreview = 2;
constexpr std::int32_t kAlongTheRoll = 0;
constexpr std::int32_t kAcrossTheRoll = 1;
constexpr std::uint8_t kOn = 1;
constexpr std::uint8_t kOff = 0;
constexpr std::int32_t kCaptionAbove = 1;

/// The photograph's profile, as the image editor hands it over with the image.
constexpr char kPhotoProfile[] = "file:///usr/share/color/icc/colord/sRGB.icc";

/// The photograph as the host hands its preview over: 8-bit RGB rows, and the image it stands
/// for, kImageScale times larger, at 300 pixels per inch, in sRGB.
class PhotoHost {
  public:
    explicit PhotoHost(const QImage& photo) : host_(kHostTypeImageEditor, kHostRows) {
        pixels_ = qttest::packedRgb(photo);
        table_ = *host_.table();
        table_.imageWidth = photo.width() * kImageScale;
        table_.imageHeight = photo.height() * kImageScale;
        table_.horizontalResolution = kResolution * kFixedPointOne;
        table_.verticalResolution = kResolution * kFixedPointOne;
        table_.preview.data = pixels_.data();
        table_.preview.size = pixels_.size();
        table_.preview.rowBytes =
            static_cast<std::int32_t>(photo.width() * qttest::kPackedRgbBytes);
        table_.preview.width = photo.width();
        table_.preview.height = photo.height();
        table_.profile.fileUrl = &profile_;
    }

    CommonInfoTable* table() { return &table_; }

  private:
    main_dialog_test::PreviewHost host_;  // the host's callbacks and names
    std::vector<std::uint8_t> pixels_;
    cf::Value profile_{kPhotoProfile};
    CommonInfoTable table_{};
};

/// Runs `act` on the window `name` once it is the modal widget, once.
void whenWindowRuns(const char* name, std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, name, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->objectName() == QLatin1String(name)) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start(kPollMilliseconds);
}

/// Answers every alert that runs from now on (the dialog shows them modally) and keeps its text,
/// so that a failure the dialog reports shows up as the test's failure instead of a stopped run.
class AlertWatch {
  public:
    AlertWatch() {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            auto* alert = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (alert != nullptr && alert->objectName() == QLatin1String("alert")) {
                texts_.push_back(alert->text().toStdString());
                alert->accept();
            }
        });
        timer_.start(kPollMilliseconds);
    }
    const std::vector<std::string>& texts() const { return texts_; }

  private:
    QTimer timer_;
    std::vector<std::string> texts_;
};

/// Closes the window with its close button and confirms the closing.
void closeWindow(QWidget* window) {
    whenWindowRuns("PLCloseCheck", [](QWidget* check) {
        QTest::mouseClick(check->findChild<QAbstractButton*>("okButton"), Qt::LeftButton);
    });
    QTest::mouseClick(window->findChild<QAbstractButton*>(UIMain::kCloseButton), Qt::LeftButton);
}

void post(const char* name) {
    cf::NotificationCenter::defaultCenter().post(name);
}

/// What a panel posts after a change of the preview's frame or of what it shows.
void refreshFrame() {
    post(dialogs::kChangePreviewFrameSizeNotification);
}

/// What a panel posts after a change of the preview's colours or pixels.
void refreshImage() {
    post(dialogs::kImageUpdateNotification);
    post(dialogs::kChangePreviewFrameSizeNotification);
}

/// Where the drawing view lies in its window, so that the mouse reaches it as a person's does.
QPoint inWindow(QWidget* view, QWidget* window, QPoint point) {
    return view->mapTo(window, point);
}

TEST(Screenshots, ThePreviewOfARealPhotograph) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_preview", SCREENSHOT_DIR);
    if (!session.ready()) {
        GTEST_SKIP() << "Xvfb did not start";
    }
    const QImage photo(PHOTO_PREVIEW);
    ASSERT_FALSE(photo.isNull()) << PHOTO_PREVIEW;
    const std::filesystem::path& folder = session.folder();
    plugin_windows::registerPlugInWindows();
    std::vector<std::string> pictures;
    {
        const main_dialog_test::DialogEnvironment env;
        ASSERT_TRUE(env.ready());
        main_dialog_test::rememberPrinter(kHostTypeImageEditor);
        PhotoHost host(photo);
        QtDialogs d;
        const AlertWatch alerts;
        const std::unique_ptr<main_dialog::MainDialogParts> parts = main_dialog::makePlugInParts();
        UIMain dialog(d.port, d.strings, env.bundle(), *parts);
        bool shown = false;
        whenWindowRuns(UIMain::kWindow, [&](QWidget* window) {
            shown = true;
            auto& model = dialog.commonData();
            QWidget* scroll = d.port.controlWidget(preview::kPreviewPanel, preview::kPreviewScroll);
            QWidget* view = d.port.controlWidget(preview::kPreviewPanel, preview::kPreviewView);
            if (scroll == nullptr || view == nullptr) {
                ADD_FAILURE() << "the preview is not in the main window";
                closeWindow(window);
                return;
            }
            const auto save = [&](const std::string& name) {
                d.settle(kSettle);
                const QImage shown = scroll->grab().toImage();
                EXPECT_TRUE(shown.save(QString::fromStdString((folder / name).string()), "PNG"));
                pictures.push_back(name);
                return shown;
            };
            d.settle(kSettle);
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
            auto* proof = d.port.controlWidget("PLPreviewControl", "previewProof");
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
            d.settle(kSettle);
            const QPoint from = inWindow(view, window, {view->width() / 3, view->height() / 4});
            const QPoint to =
                inWindow(view, window, {view->width() * 2 / 3, view->height() * 3 / 5});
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
            closeWindow(window);
        });
        dialog.show(host.table());
        ASSERT_TRUE(shown) << "the main window did not run";
        EXPECT_EQ(alerts.texts(), std::vector<std::string>());
    }
    expectPicture(folder / "PLMainUI_preview.png", {880, 600});
    for (const std::string& name : pictures) {
        expectPicture(folder / name, {200, 160});
    }
}

}  // namespace
