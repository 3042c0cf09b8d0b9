// Shows the printer selection (three printers, the second chosen) and the image information (a
// photo-like thumbnail) on a private X server and writes each as a PNG into the build folder's
// screenshots/ (SCREENSHOT_DIR), for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <cmath>
#include <filesystem>
#include <memory>

#include "plugin_windows.h"
#include "printers/make_printer_list.h"
#include "qt_fixture.h"
#include "screenshot_pictures.h"
#include "screenshot_session.h"
#include "subdialogs/input_image_info.h"
#include "subdialogs/printer_select.h"
#include "support/missing_environment.h"

namespace {

using dialogs_qt_test::QtDialogs;
using dialogs_qt_test::saveWhenUp;

// Two dialogs are pictured from made-up data: a printer list supplied through a replaced source,
// and image details with a computed thumbnail. Both files are then read back and rejected if
// isPlain finds them blank. It compares every third pixel of every third row with the top left one
// and stops at the first difference, so detail falling between the samples can be missed. The
// image must not be null, because the first pixel is read unconditionally.
bool isPlain(const QImage& image) {
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if (image.pixel(x, y) != first) {
                return false;
            }
        }
    }
    return true;
}

// A sky over hills as RGB rows of `width` × `height` pixels (up to 120 × 80).
std::vector<std::uint8_t> landscape(int width, int height) {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The horizon is a wave around 60% of the height: for 80 rows it starts at row 48 and
            // swings by 9.6, between 38.4 and 57.6.
            const double hill = height * (0.6 + 0.12 * std::sin(x * 0.08));
            if (y < hill) {
                // At 120 × 80 the lowest sky row is 57, giving 147 and 178, so the sums fit a
                // byte.
                rgb.insert(rgb.end(), {static_cast<std::uint8_t>(90 + y),
                                       static_cast<std::uint8_t>(150 + y / 2), 230});
            } else {
                // Green darkens downwards, from 121 at row 39 to 81 at row 79, and red reaches 69
                // at the right edge; larger sizes could leave the byte range.
                rgb.insert(rgb.end(), {static_cast<std::uint8_t>(40 + x / 4),
                                       static_cast<std::uint8_t>(120 - (y - height / 2)), 50});
            }
        }
    }
    return rgb;
}

TEST(Screenshots, PrinterSelectAndImageInformation) {
    const dialogs_qt_test::ScreenshotSession session("screenshot_printer_select", SCREENSHOT_DIR);
    if (!session.ready()) {
        SKIP_OR_FAIL_IN_CI() << session.failure();
    }
    const std::filesystem::path& folder = session.folder();
    plugin_windows::registerPlugInWindows();
    {
        QtDialogs d;
        // All three entries share one model and number and differ in name and connection, so the
        // name passed to showPrinterSelect is what tells the second one apart.
        const subdialogs::PrinterListSource printers{[](MenuDataArray array, const char*) {
            KMenu::AddMenuData2(array, "Studio SL-7440", "SL-7440", "SL-7440", 7440, kConnectUsb,
                                1);
            KMenu::AddMenuData2(array, "Print Room (second floor)", "SL-7440", "SL-7440", 7440,
                                kConnectIp, 1);
            KMenu::AddMenuData2(array, "Proofing", "SL-7440", "SL-7440", 7440, kConnectBonjour, 1);
            return 0;
        }};
        // Must be in place before the selection is shown; it lasts until the block ends, so it
        // covers the second dialog too.
        seam::ScopedOverride<subdialogs::PrinterListSource> override(
            subdialogs::printerListSource(), printers);
        bool saved = false;
        subdialogs::kPrinterSelect select(d.port);
        saveWhenUp(folder / "PLPrinterSelect.png", &saved);
        select.showPrinterSelect(d.strings, "SL-7440", "Print Room (second floor)");
        EXPECT_TRUE(saved);

        ExportImageData image;
        image.width = 6000;
        image.height = 4000;
        image.imageHRes = image.imageVRes = 300;
        image.bytesPerRow = 16;
        image.colorSpaceName = "Adobe RGB (1998)";
        // Same 3:2 shape as the 6000 × 4000 image, so the thumbnail is not distorted.
        image.previewWidth = 120;
        image.previewHeight = 80;
        // Rows are packed without padding: 120 × 80 × 3 gives 28800 bytes.
        image.previewData = landscape(image.previewWidth, image.previewHeight);
        kCommonDataClass_ZORVEX_common_V600_PS model;
        model.setUnit(2);
        // Cleared so that the first dialog's success cannot hide a failure of the second.
        saved = false;
        subdialogs::kInputImageInfo information(d.port);
        saveWhenUp(folder / "PLInputImageInfo.png", &saved);
        information.show(d.strings, &model, image);
        EXPECT_TRUE(saved);
    }

    for (const char* name : {"PLPrinterSelect.png", "PLInputImageInfo.png"}) {
        SCOPED_TRACE(name);
        const QImage image(QString::fromStdString((folder / name).string()));
        // Stops here on a missing or unreadable file, before isPlain reads a pixel.
        ASSERT_FALSE(image.isNull());
        EXPECT_GE(image.width(), 300);
        EXPECT_GE(image.height(), 100);
        EXPECT_FALSE(isPlain(image));
    }
}

}  // namespace
