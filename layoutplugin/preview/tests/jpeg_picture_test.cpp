// The preview's JPEG reader on small files encoded here whose frame header may claim other sides
// than the scan holds: sides within the limit are read, larger ones are refused at once, before
// any memory for the picture is taken.
#include <cstddef>
#include <cstdio>
// libjpeg needs size_t and FILE declared before its header.
#include <jpeglib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "preview/jpeg_picture.h"
#include "support/bounded_call.h"
#include "support/temporary_folder.h"

namespace layout {
namespace {

constexpr int kComponents = 3;
constexpr int kEncodedSide = 16;
constexpr int kLargestSide = 8192;
constexpr int kLargestJpegSide = 65500;
constexpr unsigned char kGrey = 128;
// A refused file is given up in far less time than this.
constexpr std::chrono::seconds kRefusalTime{10};

// The marker byte, the frame markers' range (without the Huffman table marker in it) and where
// the sides are kept after the frame marker.
constexpr unsigned char kMarker = 0xFF;
constexpr unsigned char kFirstFrameMarker = 0xC0;
constexpr unsigned char kLastFrameMarker = 0xC2;
constexpr std::size_t kHeightOffset = 5;
constexpr std::size_t kWidthOffset = 7;
constexpr unsigned kByteBits = 8;
constexpr unsigned kByteMask = 0xFF;

// A flat grey RGB picture of kEncodedSide pixels a side, coded baseline or progressive.
std::string encoded(bool progressive) {
    jpeg_compress_struct info{};
    jpeg_error_mgr error{};
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kEncodedSide;
    info.image_height = kEncodedSide;
    info.input_components = kComponents;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    if (progressive) {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(kEncodedSide) * kComponents, kGrey);
    while (info.next_scanline < info.image_height) {
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

void putSide(std::string& bytes, std::size_t at, int side) {
    bytes[at] = static_cast<char>((static_cast<unsigned>(side) >> kByteBits) & kByteMask);
    bytes[at + 1] = static_cast<char>(static_cast<unsigned>(side) & kByteMask);
}

// The file with its frame header claiming `width` x `height`.
std::string claiming(std::string bytes, int width, int height) {
    for (std::size_t at = 0; at + kWidthOffset + 1 < bytes.size(); ++at) {
        const auto kind = static_cast<unsigned char>(bytes[at + 1]);
        if (static_cast<unsigned char>(bytes[at]) == kMarker && kind >= kFirstFrameMarker &&
            kind <= kLastFrameMarker) {
            putSide(bytes, at + kHeightOffset, height);
            putSide(bytes, at + kWidthOffset, width);
            return bytes;
        }
    }
    ADD_FAILURE() << "no frame header";
    return bytes;
}

struct ClaimCase {
    const char* name;
    bool progressive;
    int width;
    int height;
    bool read;
};

class JpegPictureClaims : public ::testing::TestWithParam<ClaimCase> {
  protected:
    testsupport::TemporaryFolder folder;
};

TEST_P(JpegPictureClaims, SidesWithinTheLimitAreReadAndLargerOnesRefusedAtOnce) {
    const ClaimCase& c = GetParam();
    const std::filesystem::path file = folder / "claim.jpg";
    std::ofstream(file, std::ios::binary) << claiming(encoded(c.progressive), c.width, c.height);

    // Run apart, so that a reader that first takes the memory of the claimed picture fails the
    // test in bounded time instead of holding it.
    const auto asExpected = [&] {
        const std::optional<ui::RgbImage> picture = readJpegPicture(file);
        if (!c.read) {
            return !picture.has_value();
        }
        return picture.has_value() && picture->width == c.width && picture->height == c.height &&
               picture->pixels.size() == static_cast<std::size_t>(c.width) *
                                             static_cast<std::size_t>(c.height) * kComponents;
    };
    EXPECT_EQ(testsupport::runBounded(asExpected, kRefusalTime),
              testsupport::BoundedOutcome::kTrue);
}

TEST(JpegPicture, APipeADeviceOrAFolderAtThePicturesNameIsRefusedAtOnce) {
    testsupport::TemporaryFolder folder;
    ASSERT_EQ(::mkfifo((folder / "pipe.jpg").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "folder.jpg");
    for (const std::filesystem::path& path :
         {folder / "pipe.jpg", std::filesystem::path("/dev/zero"), folder / "folder.jpg"}) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(testsupport::runBounded([&] { return !readJpegPicture(path).has_value(); },
                                          kRefusalTime),
                  testsupport::BoundedOutcome::kTrue);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Claims, JpegPictureClaims,
    ::testing::Values(ClaimCase{"BaselineAsEncoded", false, kEncodedSide, kEncodedSide, true},
                      ClaimCase{"ProgressiveAsEncoded", true, kEncodedSide, kEncodedSide, true},
                      ClaimCase{"ProgressiveAtTheLimit", true, kLargestSide, kEncodedSide, true},
                      ClaimCase{"BaselineTooWide", false, kLargestSide + 1, kEncodedSide, false},
                      ClaimCase{"ProgressiveTooHigh", true, kEncodedSide, kLargestSide + 1, false},
                      ClaimCase{"ProgressiveAtJpegsLargest", true, kLargestJpegSide,
                                kLargestJpegSide, false}),
    [](const ::testing::TestParamInfo<ClaimCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace layout
