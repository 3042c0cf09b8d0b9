// The host's preview image as the main dialog reads it under a progress window, on the main
// thread for the image editor and on a worker for the photo application, and what it hands the
// settings model and the preview afterwards.
#include "cf/notification_center.h"
#include "dialogs/error_codes.h"
#include "main_dialog_fixture.h"
#include "plugin_error_codes.h"

namespace main_dialog_test {
namespace {

using MainDialogPreviewLoad = MainDialogTest;
using Progress = kProgress_ZORVEX_common_V600_PS;

// Runs both host types against 0, 1 and 37 rows. The end call is expected even at 0 rows, so it
// does not hang on a row having been read. The two hosts show the same progress window
// differently: the photo application runs it modally, the image editor only begins it, which is
// why the two counts are mirror images.
TEST_F(MainDialogPreviewLoad, EveryRowIsReadThenTheEndIsCalledOnce) {
    for (const std::uint8_t hostType : kHostTypes) {
        for (const std::int32_t rows : {0, 1, 37}) {
            SCOPED_TRACE(hostName(hostType) + ", " + std::to_string(rows) + " rows");
            // The port is shared by the six passes, so its log and alerts are emptied before the
            // counts of exactly 0 or 1 below.
            port.log.clear();
            port.alerts.clear();
            rememberPrinter(hostType);
            PreviewHost host(hostType, rows);
            acts[kProgressWindow] = [this] { serveProgressRun(); };
            dialog = std::make_unique<UIMain>(port, strings, env.bundle(), parts);
            open(host.table());
            EXPECT_EQ(host.rowsRead(), rows);
            EXPECT_EQ(host.endCalls(), 1);
            // The photo application's rows come on a worker; no window is touched there.
            EXPECT_EQ(host.readOffMainThread(), hostType == kHostTypePhotoApplication);
            EXPECT_EQ(port.offThreadCalls, 0);
            EXPECT_EQ(modalRuns(kProgressWindow), hostType == kHostTypePhotoApplication ? 1 : 0);
            EXPECT_EQ(std::count(port.log.begin(), port.log.end(), "begin PLProgress"),
                      hostType == kHostTypeImageEditor ? 1 : 0);
            EXPECT_EQ(alertMessages(), std::vector<std::string>{});
            // Without preview rows there is no preview: the dialog ends without its window.
            EXPECT_EQ(modalRuns(UIMain::kWindow), rows > 0 ? 1 : 0);
        }
    }
}

TEST_F(MainDialogPreviewLoad, AFailingRowIsShownAndOpensNothing) {
    // The same code is given to the host as its failure and to the alert look-up, so the test
    // follows whatever message key that code is mapped to. The code must have an alert, because
    // the result is dereferenced.
    constexpr std::int32_t kFailure = plugin_error_codes::kErrHostImage;
    const std::string message = dialogs::ErrorAlertForCode(kFailure)->messageKey;
    for (const std::uint8_t hostType : kHostTypes) {
        SCOPED_TRACE(hostName(hostType));
        port.log.clear();
        port.alerts.clear();
        rememberPrinter(hostType);
        PreviewHost host(hostType, 20);
        host.failAtRow = 5;
        host.failure = kFailure;
        acts[kProgressWindow] = [this] { serveProgressRun(); };
        dialog = std::make_unique<UIMain>(port, strings, env.bundle(), parts);
        open(host.table());
        // Reading stops at the failure: 5 of 20 rows, with the remaining 15 not asked for. The end
        // call is still owed to the host, once, on this path too.
        EXPECT_EQ(host.rowsRead(), 5);
        EXPECT_EQ(host.endCalls(), 1);
        EXPECT_EQ(alertMessages(), std::vector<std::string>{message});
        EXPECT_EQ(modalRuns(UIMain::kWindow), 0);
    }
}

TEST_F(MainDialogPreviewLoad, AHostWithoutRowCallbackIsRefusedNotCalled) {
    const std::string message =
        dialogs::ErrorAlertForCode(plugin_error_codes::kErrHostImage)->messageKey;
    for (const std::uint8_t hostType : kHostTypes) {
        SCOPED_TRACE(hostName(hostType));
        port.alerts.clear();
        rememberPrinter(hostType);
        PreviewHost host(hostType, 20);
        // Cleared in the host's table before the dialog opens. The refusal gives the same alert as
        // a row that fails with the host image code, and the end callback is still called.
        host.table()->readPreviewProc = nullptr;
        acts[kProgressWindow] = [this] { serveProgressRun(); };
        dialog = std::make_unique<UIMain>(port, strings, env.bundle(), parts);
        open(host.table());
        EXPECT_EQ(host.endCalls(), 1);
        EXPECT_EQ(alertMessages(), std::vector<std::string>{message});
    }
}

TEST_F(MainDialogPreviewLoad, ThePhotoApplicationsReadingEndsWhenNoWindowCanShow) {
    // The worker waits for a window that never comes up: it must not wait for ever, and the
    // opening ends as after a cancel.
    rememberPrinter(kHostTypePhotoApplication);
    // Without its layout the window cannot come up, so the worker gets no signal to begin. The
    // expected 0 rows show that it waits before the first row, not after it.
    port.layouts.erase(kProgressWindow);
    PreviewHost host(kHostTypePhotoApplication, 20);
    open(host.table());
    EXPECT_EQ(host.rowsRead(), 0);
    EXPECT_EQ(host.endCalls(), 1);
    EXPECT_EQ(alertMessages(), std::vector<std::string>{});
    EXPECT_EQ(modalRuns(UIMain::kWindow), 0);
}

// Covers both ways a cancel arrives: through the events processed while the image editor reads on
// the main thread, and through the modal run of the photo application's window.
TEST_F(MainDialogPreviewLoad, TheUsersCancelEndsReadingSilently) {
    constexpr std::int32_t kRows = 400;
    for (const std::uint8_t hostType : kHostTypes) {
        SCOPED_TRACE(hostName(hostType));
        port.log.clear();
        rememberPrinter(hostType);
        PreviewHost host(hostType, kRows);
        // At 1 ms a row, 400 rows take at least 0.4 s, which leaves time for a cancel to land in
        // the middle of the reading.
        host.rowDelay = std::chrono::milliseconds(1);
        bool cancelled = false;
        const auto cancelAfterAFewRows = [&] {
            // Waiting for three rows puts the cancel inside the reading and not before it. The
            // flag keeps this to one click, since the function is called again and again.
            if (!cancelled && host.rowsRead() >= 3) {
                cancelled = true;
                port.click(kProgressWindow, Progress::kCancelButton);
            }
        };
        port.userDuringProcessEvents = cancelAfterAFewRows;
        acts[kProgressWindow] = [&] { serveProgressRun(cancelAfterAFewRows); };
        dialog = std::make_unique<UIMain>(port, strings, env.bundle(), parts);
        open(host.table());
        // The callback holds references to this pass's host and flag, so it is taken off the port
        // before they go out of scope.
        port.userDuringProcessEvents = nullptr;
        EXPECT_GE(host.rowsRead(), 3);
        // The exact number is left open, because further rows may be read between the click and
        // the moment the cancel is noticed.
        EXPECT_LT(host.rowsRead(), kRows);
        EXPECT_EQ(host.endCalls(), 1);
        EXPECT_EQ(alertMessages(), std::vector<std::string>{});
        EXPECT_EQ(modalRuns(UIMain::kWindow), 0);
    }
}

TEST_F(MainDialogPreviewLoad, NoPreviewEndsTheOpeningWithoutAMessage) {
    rememberPrinter(kHostTypeImageEditor);
    PreviewHost host(kHostTypeImageEditor, 4);
    // A missing data pointer counts as having no preview, not as an error: no alert, no main
    // window, no image handed over, yet the preview part is still terminated.
    host.table()->preview.data = nullptr;
    open(host.table());
    EXPECT_EQ(alertMessages(), std::vector<std::string>{});
    EXPECT_EQ(modalRuns(UIMain::kWindow), 0);
    EXPECT_TRUE(parts.log.has("preview.terminate"));
    EXPECT_FALSE(parts.log.has("preview.setPreviewImageData 16x4"));
}

struct SelectionCase {
    double width, height;
    // Expected value of three model flags at once: range print, crop and first select. It is 1 as
    // soon as either side is not zero, so 0 x 5 counts as a selection and only 0 x 0 does not.
    std::uint8_t rangePrint;
};

TEST_F(MainDialogPreviewLoad, TheImageGoesToTheModelAndThePreviewWithItsSelection) {
    const SelectionCase cases[] = {{0, 0, 0}, {0, 5, 1}, {5, 0, 1}, {120, 80, 1}};
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "selection " << c.width << " x " << c.height);
        rememberPrinter(kHostTypeImageEditor);
        PreviewHost host(kHostTypeImageEditor, 4);
        CommonInfoTable& table = *host.table();
        // The order is left, top, width, height, as the comparison with the model's select box
        // shows.
        table.selection[0] = 10;
        table.selection[1] = 20;
        table.selection[2] = c.width;
        table.selection[3] = c.height;
        // 300.5 ppi rounds up, just under 299.5 down.
        table.horizontalResolution = (300 << 16) + 0x8000;
        // The values are 16.16 fixed point. 0x8000 is exactly one half, so 300.5 becomes 301;
        // 0x7FFF is 32767/65536, about 0.49998, so 299.49998 becomes 299.
        table.verticalResolution = (299 << 16) + 0x7FFF;
        std::optional<ExportImageData> image;
        // 0xFF is neither expected value, so a main window that never ran cannot pass as a flag of
        // 0 or 1.
        std::uint8_t rangePrint = 0xFF, crop = 0xFF, firstSelect = 0xFF;
        int previewErrors = 0;
        const auto errors = cf::NotificationCenter::defaultCenter().addObserver(
            UIMain::kGetPreviewErrorNotification, nullptr,
            [&](const cf::Notification&) { ++previewErrors; });
        acts[UIMain::kWindow] = [&] {
            const auto& model = dialog->commonData();
            // Taken as a copy while the window is open, so the image can still be compared after
            // open() has returned.
            image = model.getExportImageData();
            rangePrint = model.selRangePrint();
            crop = model.clopFlag();
            firstSelect = model.firstSelect();
            // The preview's error check comes a second after the hand-over.
            EXPECT_EQ(previewErrors, 0);
            // Walks a copy of the timers, because firing one may add or remove entries in the
            // port's own map.
            for (const auto& [timer, fire] : std::map(port.timers)) {
                port.tick(timer);
            }
            EXPECT_EQ(previewErrors, 1);
            port.click(UIMain::kWindow, UIMain::kCloseButton);
        };
        dialog = std::make_unique<UIMain>(port, strings, env.bundle(), parts);
        open(&table);

        EXPECT_EQ(rangePrint, c.rangePrint);
        EXPECT_EQ(crop, c.rangePrint);
        EXPECT_EQ(firstSelect, c.rangePrint);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->dataFileName, "Lake.tif");
        EXPECT_EQ(image->colorSpaceName, "TEST sRGB");  // the host gave no profile
        EXPECT_EQ(image->imageHRes, 301);
        EXPECT_EQ(image->imageVRes, 299);
        EXPECT_EQ(image->width, 3000);
        EXPECT_EQ(image->height, 2000);
        EXPECT_EQ(image->bytesPerRow, 8);
        // Four rows at three bytes a pixel, with no padding between the rows.
        EXPECT_EQ(image->previewData.size(), 4u * PreviewHost::kPreviewWidth * 3);
        EXPECT_EQ(image->selectBox, (PlgRect{10, 20, c.width, c.height}));

        // These two are fatal because the lines after them dereference the part and its image.
        ASSERT_NE(parts.preview, nullptr);
        const auto& shown = parts.preview->lastImage();
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->previewWidth, PreviewHost::kPreviewWidth);
        EXPECT_EQ(shown->previewHeight, 4);
        EXPECT_EQ(shown->imageWidth, 3000);
        EXPECT_EQ(shown->horizontalResolution, 301);
        EXPECT_EQ(shown->verticalResolution, 299);
        EXPECT_EQ(shown->data.size(), image->previewData.size());
        EXPECT_EQ(shown->selection[3], c.height);
    }
}

}  // namespace
}  // namespace main_dialog_test
