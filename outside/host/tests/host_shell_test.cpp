// The image editor's row callback hands out the requested rectangle in the image's own mode:
// 16-bit samples on the editor's 0 ... 32768 scale, 8-bit ones as they are, CMYK counting from
// full ink down. An image file without a profile is handed out in the host's working space.
#include "host_shell.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "png_writer.h"
#include "support/temporary_folder.h"
#include "test_profiles.h"

namespace {

// Small synthetic images are opened in host shells, and the tests then drive those shells through
// the same table a plug-in would see. A request writes its rectangle into the table and calls the
// advance callback. Row size, data pointer and profile are then read back from that table, so
// pixel data is looked at only after a request has returned 0. Expected pixels are computed
// separately from the source image, or taken from a second shell that holds the samples itself.
// The remaining tests look at the profile a shell supplies, or its refusal, when the image brings
// none.
constexpr std::int32_t kAdvanceToRequest = 2;
// Width and height differ, so mixing up columns and rows changes the result.
constexpr std::uint32_t kWidth = 5;
constexpr std::uint32_t kHeight = 4;
constexpr double kEditorWhite16 = 32768;

// A file that cannot be opened gives an empty vector and no error, so a caller that depends on the
// content has to check for that.
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

std::vector<std::uint8_t> cmykProfile() {
    const testsupport::TemporaryFolder folder;
    const auto path = folder / "cmyk.icc";
    color_test::writeCmykPrinterProfile(path, "CMYK printer");
    // The bytes are in the returned vector before `folder` is destroyed, so the result does not
    // depend on the file staying there.
    return fileBytes(path);
}

// Samples that reach both ends of the range and odd values between.
host::Image patternImage(int channels, int bits) {
    host::Image image;
    image.width = kWidth;
    image.height = kHeight;
    image.channels = channels;
    image.bits = bits;
    image.resolutionX = image.resolutionY = 300;
    const std::uint32_t top = bits == 16 ? 65535 : 255;
    const std::size_t count = std::size_t{kWidth} * kHeight * static_cast<std::size_t>(channels);
    for (std::size_t i = 0; i < count; ++i) {
        // 7919 is odd and so shares no factor with 256 or 65536. The formula therefore gives no
        // value twice within the at most 80 samples of an image, and a misplaced sample shows. For
        // i = 2 it gives 15851, which stays as it is at 16 bits and becomes 235 at 8 bits.
        image.samples.push_back(static_cast<std::uint16_t>(i == 0   ? 0
                                                           : i == 1 ? top
                                                                    : (i * 7919 + 13) % (top + 1)));
    }
    // The shell refuses four channels without a profile, while grey and RGB images open with
    // `iccProfile` left empty.
    if (channels == 4) {
        image.iccProfile = cmykProfile();
    }
    return image;
}

// What the editor hands out for one sample of the image.
std::uint32_t editorValue(std::uint32_t sample, int channels, int bits) {
    // Sample 15851 at 16 bits scales to 7925.62 and rounds to 7926; 65535 gives exactly 32768. An
    // 8-bit 235 stays 235.
    const std::uint32_t value =
        bits == 16 ? static_cast<std::uint32_t>(std::lround(sample * kEditorWhite16 / 65535.0))
                   : sample;
    if (channels != 4) {
        return value;
    }
    // Scaled values do not exceed the white value, so the unsigned subtraction cannot wrap. The
    // 16-bit 7926 becomes 24842 for CMYK, and the 8-bit 235 becomes 20.
    return (bits == 16 ? static_cast<std::uint32_t>(kEditorWhite16) : 255) - value;
}

// Returns the callback's own result, where the tests take 0 as served and anything else as
// refused. The rectangle is left, top, width and height in pixels, not two corners, and must be in
// the table before the call.
std::int32_t request(host::HostShell& shell, double left, double top, double width, double height) {
    CommonInfoTable* table = shell.table();
    const double rect[4] = {left, top, width, height};
    std::memcpy(table->print.rect, rect, sizeof rect);
    return table->advanceStateProc(table, kAdvanceToRequest, table->hostReference);
}

TEST(ImageEditorRows, TheRectangleComesInTheImagesModeAndTheEditorsScale) {
    struct Case {
        int channels;
        int bits;
    };
    const Case cases[] = {{3, 16}, {3, 8}, {1, 16}, {1, 8}, {4, 16}, {4, 8}};
    // The rectangle starts away from the origin and is narrower than the image, so a forgotten
    // offset or a row step of the full image width would be noticed.
    constexpr std::uint32_t kLeft = 1, kTop = 1, kRectWidth = 3, kRectHeight = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels, " + std::to_string(c.bits) + " bits");
        const host::Image image = patternImage(c.channels, c.bits);
        std::string error;
        const auto shell =
            host::HostShell::create(image, host::HostType::ImageEditor, "pattern.tif", &error);
        ASSERT_NE(shell, nullptr) << error;
        ASSERT_EQ(request(*shell, kLeft, kTop, kRectWidth, kRectHeight), 0);

        const CommonInfoTable& table = *shell->table();
        const std::size_t bytes = static_cast<std::size_t>(c.bits / 8);
        const std::size_t rowBytes = kRectWidth * static_cast<std::size_t>(c.channels) * bytes;
        // Rows must be packed without padding: three 16-bit RGB pixels take 18 bytes. The unary
        // plus makes a temporary for the macro's reference to bind to instead of the table's
        // field.
        ASSERT_EQ(+table.print.rowBytes, rowBytes);
        const void* data = table.print.data;
        ASSERT_NE(data, nullptr);
        const auto* delivered = static_cast<const std::uint8_t*>(data);
        for (std::uint32_t y = 0; y < kRectHeight; ++y) {
            for (std::uint32_t x = 0; x < kRectWidth; ++x) {
                for (int channel = 0; channel < c.channels; ++channel) {
                    // For 16-bit RGB, channel 1 of pixel 2 in row 1 lies at 18 + (2 * 3 + 1) * 2 =
                    // 32.
                    const std::size_t at =
                        y * rowBytes + (x * static_cast<std::size_t>(c.channels) +
                                        static_cast<std::size_t>(channel)) *
                                           bytes;
                    // 16-bit samples are put together from single bytes, low byte first, so the
                    // data needs no particular alignment.
                    const std::uint32_t got =
                        bytes == 2 ? delivered[at] | delivered[at + 1] << 8 : delivered[at];
                    // Delivered pixels count from the rectangle's corner, the image's from its
                    // own, hence the added left and top.
                    EXPECT_EQ(got, editorValue(image.sample(kLeft + x, kTop + y, channel),
                                               c.channels, c.bits))
                        << "pixel " << x << "," << y << " channel " << channel;
                }
            }
        }
    }
}

TEST(ImageEditorRows, ARectangleOutsideTheImageIsRefused) {
    std::string error;
    const auto shell =
        host::HostShell::create(patternImage(3, 16), host::HostType::ImageEditor, "p.tif", &error);
    ASSERT_NE(shell, nullptr) << error;
    EXPECT_NE(request(*shell, 3, 0, 3, 1), 0);  // one pixel past the right edge
    EXPECT_NE(request(*shell, 0, 3, 1, 2), 0);  // one row past the bottom
    EXPECT_NE(request(*shell, -1, 0, 1, 1), 0);
    EXPECT_NE(request(*shell, 0, 0, 0, 1), 0);
    // The full image touches all four edges and must still pass, so the limits are inclusive. It
    // also shows that the shell goes on serving after refusals.
    EXPECT_EQ(request(*shell, 0, 0, kWidth, kHeight), 0);
}

// An image its host keeps elsewhere: it notes each band it is asked for, and fails when told to.
class NotedRows : public host::ImageRows {
  public:
    // The fields follow the order of read()'s parameters, and the defaulted comparison lets a
    // whole list of bands be compared at once.
    struct Band {
        std::uint32_t left, top, width, rows;
        bool operator==(const Band&) const = default;
    };

    // `held_` gets a pointer to the samples without their count, so `image` must outlive this
    // object and keep its samples unchanged.
    explicit NotedRows(const host::Image& image)
        : held_(image.samples.data(), image.width, image.channels) {}

    bool read(std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t rows,
              std::uint16_t* out) const override {
        // The band is noted before the failure flag is looked at, so failed reads are listed too.
        // When the flag is set, `out` is left untouched.
        bands->push_back({left, top, width, rows});
        return !*failing && held_.read(left, top, width, rows, out);
    }

    // Both are shared so that a test can keep its own copies after the object has moved into a
    // shell, and so that the const read() can still add to the list.
    std::shared_ptr<std::vector<Band>> bands = std::make_shared<std::vector<Band>>();
    std::shared_ptr<bool> failing = std::make_shared<bool>(false);

  private:
    host::HeldRows held_;
};

// The editor that reads its rows when asked hands out the same bytes as the one holding the
// image, reads only the band asked for, and a band it cannot read fails the request.
TEST(ImageEditorRows, AnImageReadBandByBandGivesTheBytesOfTheHeldImage) {
    for (const int bits : {8, 16}) {
        SCOPED_TRACE(std::to_string(bits) + " bits");
        const host::Image image = patternImage(3, bits);
        std::string error;
        const auto held =
            host::HostShell::create(image, host::HostType::ImageEditor, "p.tif", &error);
        auto rows = std::make_unique<NotedRows>(image);
        // These copies have to be taken before `rows` is moved into the shell below.
        const auto bands = rows->bands;
        const auto failing = rows->failing;
        host::Image description = image;
        // Without samples in the description, the editor's pixels can come only from `rows`.
        description.samples.clear();
        const auto editor =
            host::HostShell::createEditor(description, std::move(rows), "p.tif", &error);
        ASSERT_NE(held, nullptr) << error;
        ASSERT_NE(editor, nullptr) << error;
        ASSERT_EQ(request(*held, 1, 2, 4, 2), 0);
        ASSERT_EQ(request(*editor, 1, 2, 4, 2), 0);
        // One request must cause exactly one read, of exactly the requested rectangle and not the
        // whole image.
        EXPECT_EQ(*bands, (std::vector<NotedRows::Band>{{1, 2, 4, 2}}));
        const CommonInfoTable& a = *held->table();
        const CommonInfoTable& b = *editor->table();
        ASSERT_EQ(+a.print.rowBytes, +b.print.rowBytes);
        const auto* heldBytes = static_cast<const std::uint8_t*>(a.print.data);
        const auto* editorBytes = static_cast<const std::uint8_t*>(b.print.data);
        // Two rows were requested, so at 16 bits 2 * 24 = 48 bytes are compared. The equal row
        // sizes asserted above make the same length valid for both buffers.
        EXPECT_TRUE(
            std::equal(heldBytes, heldBytes + std::size_t{a.print.rowBytes} * 2, editorBytes));
        EXPECT_EQ(+b.imageMode, +a.imageMode);

        *failing = true;
        // This rectangle lies inside the image, so the failing read is what makes the request
        // fail.
        EXPECT_NE(request(*editor, 0, 0, 1, 1), 0);
    }
}

enum class FileKind { Png, Tiff };

// A small ramp of `channels` and `bits`, written without a profile as `kind`.
std::filesystem::path untaggedFile(const testsupport::TemporaryFolder& folder, FileKind kind,
                                   int channels, int bits) {
    constexpr std::uint32_t kSide = 16;
    const std::uint32_t top = bits == 16 ? 65535 : 255;
    host::Image image;
    image.width = image.height = kSide;
    image.channels = channels;
    image.bits = bits;
    for (std::uint32_t i = 0; i < kSide * kSide * static_cast<std::uint32_t>(channels); ++i) {
        // At 8 bits the ramp wraps after sample 36 (252), going on with 3; at 16 bits it ends at
        // 5369 without wrapping.
        image.samples.push_back(static_cast<std::uint16_t>(i * 7 % (top + 1)));
    }
    const auto file = folder / (kind == FileKind::Png ? "untagged.png" : "untagged.tif");
    if (kind == FileKind::Tiff) {
        std::string error;
        // ASSERT_TRUE needs a function returning void, so a failed write is recorded here and the
        // path is returned all the same.
        EXPECT_TRUE(host::writeTiff(image, file, &error)) << error;
        return file;
    }
    hosttest::PngPicture picture;
    picture.width = picture.height = kSide;
    picture.colorType = channels == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB;
    picture.bits = bits;
    picture.samples = image.samples;
    EXPECT_TRUE(hosttest::writePng(picture, file));
    return file;
}

// The 8-bit sRGB samples of the 8-bit greys `greys` through the grey profile `profile`.
std::vector<std::uint8_t> greysInSrgb(const void* profile, std::uint32_t size,
                                      const std::vector<std::uint8_t>& greys) {
    cmsHPROFILE grey = cmsOpenProfileFromMem(profile, size);
    cmsHPROFILE srgb = cmsOpenProfileFromFile(color_test::kSrgb.c_str(), "r");
    cmsHTRANSFORM transform = grey != nullptr && srgb != nullptr
                                  ? cmsCreateTransform(grey, TYPE_GRAY_8, srgb, TYPE_RGB_8,
                                                       INTENT_RELATIVE_COLORIMETRIC, 0)
                                  : nullptr;
    // Starts as zeros and stays so if a profile or the transform cannot be made; the caller's
    // comparison then fails from grey 10 upwards.
    std::vector<std::uint8_t> rgb(greys.size() * 3);
    if (transform != nullptr) {
        // The length counts pixels, not bytes: each grey reads one byte and writes three.
        cmsDoTransform(transform, greys.data(), rgb.data(),
                       static_cast<cmsUInt32Number>(greys.size()));
        cmsDeleteTransform(transform);
    }
    for (cmsHPROFILE open : {grey, srgb}) {
        if (open != nullptr) {
            cmsCloseProfile(open);
        }
    }
    return rgb;
}

// An RGB PNG or TIFF without a profile is handed out with the desktop's sRGB profile, a grey one
// with a grey of sRGB's tone curve: each grey is the same grey in sRGB.
TEST(HostRecord, AnImageFileWithoutAProfileIsInTheWorkingSpace) {
    struct Case {
        const char* label;
        FileKind kind;
        int channels;
        int bits;
    };
    const Case cases[] = {
        {"8-bit RGB PNG", FileKind::Png, 3, 8},    {"16-bit RGB TIFF", FileKind::Tiff, 3, 16},
        {"8-bit grey PNG", FileKind::Png, 1, 8},   {"16-bit grey PNG", FileKind::Png, 1, 16},
        {"8-bit grey TIFF", FileKind::Tiff, 1, 8},
    };
    // Dark greys are where a tone curve of gamma 2.2 parts most from sRGB's: 30 becomes 24.
    const std::vector<std::uint8_t> greys = {0, 10, 30, 64, 128, 200, 255};
    const std::vector<std::uint8_t> srgb = fileBytes(color_test::kSrgb);
    // An unreadable sRGB file would otherwise compare as equal to an empty profile.
    ASSERT_FALSE(srgb.empty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const testsupport::TemporaryFolder folder;
        std::string error;
        std::optional<host::Image> image =
            host::readImage(untaggedFile(folder, c.kind, c.channels, c.bits), &error);
        ASSERT_TRUE(image.has_value()) << error;
        // The reader must report no profile, so that the one found in the table below was supplied
        // by the shell.
        ASSERT_TRUE(image->iccProfile.empty());
        const auto shell =
            host::HostShell::create(std::move(*image), host::HostType::ImageEditor, "u", &error);
        ASSERT_NE(shell, nullptr) << error;
        const void* profile = shell->table()->profile.bytes;
        const std::uint32_t profileSize = shell->table()->profile.byteCount;
        ASSERT_NE(profile, nullptr);
        const auto* bytes = static_cast<const std::uint8_t*>(profile);
        if (c.channels == 3) {
            // With both ends given, std::equal also requires equal lengths, so a profile cut short
            // does not pass.
            EXPECT_TRUE(std::equal(bytes, bytes + profileSize, srgb.begin(), srgb.end()));
            continue;
        }
        const std::vector<std::uint8_t> rgb = greysInSrgb(profile, profileSize, greys);
        for (std::size_t i = 0; i < greys.size(); ++i) {
            for (std::size_t channel = 0; channel < 3; ++channel) {
                // A gamma 2.2 curve would turn 30 into 24, six levels off and well outside the
                // tolerance of 1. Checking all three channels also catches a tint.
                EXPECT_NEAR(rgb[i * 3 + channel], greys[i], 1) << "grey " << +greys[i];
            }
        }
    }
}

// No working space stands for the inks of a CMYK image without a profile: it is refused.
TEST(HostRecord, ACmykImageWithoutAProfileIsRefused) {
    host::Image image = patternImage(4, 8);
    // patternImage() attaches a profile to four channels. Clearing it leaves the missing profile
    // as the only difference from the 8-bit CMYK image accepted above.
    image.iccProfile.clear();
    std::string error;
    EXPECT_EQ(host::HostShell::create(image, host::HostType::ImageEditor, "c.tif", &error),
              nullptr);
    EXPECT_EQ(error, "a CMYK image needs its embedded profile");
}

}  // namespace
