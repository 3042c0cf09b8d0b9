// The image information through the scripted port: the size in the settings model's unit (cut,
// not rounded, after rounding the finer value half up) with the interface's decimal mark, the
// resolution, depth and colour space, the thumbnail, and the close button.
#include "subdialogs/input_image_info.h"

#include <gtest/gtest.h>

#include "scripted_port.h"
#include "window_names.h"

namespace {

using dialogs_test::ScriptedPort;
using dialogs_test::TableStrings;
using subdialogs::kInputImageInfo;
using subdialogs_test::kMainWindow;

// The layout name under which the port keeps the dialog's window and controls.
constexpr char kInfoDialog[] = "PLInputImageInfo";
// Unit codes for `setUnit`. A code that is neither of these two, such as 0, is shown in inches.
constexpr std::uint16_t kMillimetres = 2;
constexpr std::uint16_t kInches = 4;

// Gives an image without a preview; tests that need one fill in the preview fields themselves.
ExportImageData imageOf(std::int32_t width, std::int32_t height, std::int32_t hRes,
                        std::int32_t vRes) {
    ExportImageData image;
    image.width = width;
    image.height = height;
    image.imageHRes = hRes;
    image.imageVRes = vRes;
    // This is the number the dialog shows as the bit depth: 16 here appears as "16" before the
    // channel text.
    image.bytesPerRow = 16;
    image.colorSpaceName = "Adobe RGB (1998)";
    return image;
}

class InputImageInfo : public testing::Test {
  protected:
    InputImageInfo() {
        port.layouts.insert(kInfoDialog);
        port.layouts.insert(kMainWindow);
        port.loadWindow(kMainWindow);
        port.key = kMainWindow;
        // The view needs a size before the dialog opens, since the thumbnail's rectangle is worked
        // out inside these 160 by 120 points.
        port.control(kInfoDialog, kInputImageInfo::kImageView).size = {160, 120};
    }
    /// Shows `image` and closes the dialog; what the size field showed.
    std::string shownSize(const ExportImageData& image, std::uint16_t unit,
                          const ui::Strings& texts) {
        // The model is shared by all showings of a test, so the unit is set anew each time.
        model.setUnit(unit);
        kInputImageInfo dialog(port);
        port.userDuringModalRun = [this] {
            port.runPosted();
            port.click(kInfoDialog, subdialogs::kOkButton);
        };
        dialog.show(texts, &model, image);
        // The port keeps the control's text after the dialog has closed, so it can be read here.
        return text(kInputImageInfo::kImageSize);
    }
    std::string text(const char* control) { return port.control(kInfoDialog, control).text; }

    ScriptedPort port;
    kCommonDataClass_ZORVEX_common_V600_PS model;
    // `STEXT_PRIOD` holds the decimal mark; `commaStrings` differs from this table in that entry
    // alone.
    TableStrings strings{{"STEXT_WIDTH", "W"},    {"STEXT_HEIGHT", "H"},     {"STEXT_X", "x"},
                         {"STEXT_UNIT_MM", "mm"}, {"STEXT_UNIT_INCH", "in"}, {"STEXT_PRIOD", "."}};
    TableStrings commaStrings{{"STEXT_WIDTH", "W"},      {"STEXT_HEIGHT", "H"},
                              {"STEXT_X", "x"},          {"STEXT_UNIT_MM", "mm"},
                              {"STEXT_UNIT_INCH", "in"}, {"STEXT_PRIOD", ","}};
};

TEST_F(InputImageInfo, TheSizeInTheModelsUnit) {
    struct Case {
        const char* name;
        ExportImageData image;
        std::uint16_t unit;
        const char* shown;
    };
    // 2000 dots at 300 per inch are 6.6667 in, which becomes 6.667 and is cut to 6.66; in
    // millimetres 169.33 is cut to 169.3. Without the first rounding, the two half-up cases would
    // read 0.1mm and 0.00in. The largest image has 2147483647000 thousandths of an inch, more than
    // 32 bits can hold.
    const Case cases[] = {
        {"millimetres", imageOf(3000, 2000, 300, 300), kMillimetres, "W 254.0mm x H 169.3mm"},
        {"inches", imageOf(3000, 2000, 300, 300), kInches, "W 10.00in x H 6.66in"},
        {"any other unit shows inches", imageOf(3000, 2000, 300, 300), 0, "W 10.00in x H 6.66in"},
        // Each side by its own resolution.
        {"two resolutions", imageOf(3000, 2000, 300, 200), kMillimetres, "W 254.0mm x H 254.0mm"},
        // 0.59 mm and 0.017 in are cut, not rounded.
        {"cut in millimetres", imageOf(7, 7, 300, 300), kMillimetres, "W 0.5mm x H 0.5mm"},
        {"cut in inches", imageOf(5, 5, 300, 300), kInches, "W 0.01in x H 0.01in"},
        // 19.5 hundredths of a millimetre and 9.5 thousandths of an inch round up first.
        {"half up in millimetres", imageOf(39, 39, 5080, 5080), kMillimetres, "W 0.2mm x H 0.2mm"},
        {"half up in inches", imageOf(19, 19, 2000, 2000), kInches, "W 0.01in x H 0.01in"},
        {"the largest image", imageOf(INT32_MAX, 1, 1, 1), kInches, "W 2147483647.00in x H 1.00in"},
        // An image without a resolution has no printed size.
        {"no resolution", imageOf(3000, 2000, 0, 300), kMillimetres, ""},
        {"negative resolution", imageOf(3000, 2000, 300, -300), kInches, ""},
        {"negative side", imageOf(-3000, 2000, 300, 300), kInches, ""},
    };
    for (const Case& each : cases) {
        // The cases share one port, so the empty texts at the end are expected although earlier
        // cases showed a size in the same field.
        EXPECT_EQ(shownSize(each.image, each.unit, strings), each.shown) << each.name;
    }
}

TEST_F(InputImageInfo, TheSizeTakesTheInterfacesDecimalMark) {
    // Both units are tried because they print a different number of decimals, one for millimetres
    // and two for inches.
    const ExportImageData image = imageOf(3000, 2000, 300, 300);
    EXPECT_EQ(shownSize(image, kMillimetres, commaStrings), "W 254,0mm x H 169,3mm");
    EXPECT_EQ(shownSize(image, kInches, commaStrings), "W 10,00in x H 6,66in");
}

TEST_F(InputImageInfo, ShowsTheImagesPropertiesAndThumbnail) {
    // The two resolutions differ so that the test can tell which one is shown. The height also
    // depends on the second: 2000 / 240 gives 8.33 in.
    ExportImageData image = imageOf(3000, 2000, 300, 240);
    image.previewWidth = 3;
    image.previewHeight = 2;
    // Three bytes for each pixel: 3 x 2 x 3 makes these 18.
    image.previewData = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9, 90, 90, 90, 200, 200, 200};
    kInputImageInfo dialog(port);
    // Shows that the modal run took place; the texts checked below mean nothing without it.
    bool ran = false;
    port.userDuringModalRun = [&] {
        ran = true;
        port.runPosted();
        // The dialog is made key here, so finding the main window key at the end proves that
        // closing gave the status back.
        port.key = kInfoDialog;
        port.click(kInfoDialog, subdialogs::kOkButton);
    };
    dialog.show(strings, nullptr, image);
    ASSERT_TRUE(ran);
    EXPECT_EQ(port.windows[kInfoDialog].title, "STEXT_IMAGE_PROPERTY_CAP");
    EXPECT_EQ(text(subdialogs::kOkButton), "STEXT_CLOSE_BUTTON");
    EXPECT_EQ(text(kInputImageInfo::kImageSizeTitle), "STEXT_IMAGESIZE_TITLE");
    EXPECT_EQ(text(kInputImageInfo::kImageResolutionTitle), "STEXT_IMAGERESOLUTION_TITLE");
    EXPECT_EQ(text(kInputImageInfo::kImageBitTitle), "STEXT_IMAGEBIT_TITLE");
    EXPECT_EQ(text(kInputImageInfo::kImageColorSpaceTitle), "STEXT_IMAGECOLORSPACE_TITLE");
    // Without a settings model the size is in inches; the vertical resolution is not shown.
    EXPECT_EQ(text(kInputImageInfo::kImageSize), "W 10.00in x H 8.33in");
    EXPECT_EQ(text(kInputImageInfo::kImageResolution), "300STEXT_IMAGERESOLUTION_DPI");
    EXPECT_EQ(text(kInputImageInfo::kImageBit), "16STEXT_IMAGEBIT_BIT_CHANNEL");
    EXPECT_EQ(text(kInputImageInfo::kImageColorSpace), "Adobe RGB (1998)");

    const ScriptedPort::Control& view = port.control(kInfoDialog, kInputImageInfo::kImageView);
    EXPECT_EQ(view.picture.width, 3);
    EXPECT_EQ(view.picture.height, 2);
    EXPECT_EQ(view.picture.pixels, image.previewData);
    // The expected place comes from the same helper, given the view's bounds and the preview's
    // size.
    EXPECT_EQ(view.where, dialogs::ThumbnailRect({0, 0, 160, 120}, 3, 2));
    EXPECT_EQ(port.key, kMainWindow);
    EXPECT_FALSE(port.isVisible(kInfoDialog));
}

TEST_F(InputImageInfo, WithoutAUsablePreviewOrProfileNameTheirPlacesStayEmpty) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::int32_t width, height;
    };
    // Two negative sides have a positive product, so a test of the product's sign alone would let
    // -1 by -3 through. A preview of 3 by 1 needs nine bytes and gets two.
    const Case cases[] = {
        {"no preview", {}, 0, 0},
        {"negative size", {1, 2, 3}, -1, -3},
        {"too few bytes", {1, 2}, 3, 1},
    };
    for (const Case& each : cases) {
        ExportImageData image = imageOf(10, 10, 72, 72);
        // Leaves the image with no profile name at all, which must show as an empty text.
        image.colorSpaceName.reset();
        image.previewData = each.bytes;
        image.previewWidth = each.width;
        image.previewHeight = each.height;
        kInputImageInfo dialog(port);
        port.userDuringModalRun = [this] { port.click(kInfoDialog, subdialogs::kOkButton); };
        dialog.show(strings, &model, image);
        const ScriptedPort::Control& view = port.control(kInfoDialog, kInputImageInfo::kImageView);
        EXPECT_TRUE(view.picture.pixels.empty()) << each.name;
        EXPECT_EQ(text(kInputImageInfo::kImageColorSpace), "") << each.name;
    }
}

}  // namespace
