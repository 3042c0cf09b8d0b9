// The host's image files: TIFF written and read back in every mode and depth with profile and
// resolution, PNG of every colour type, JPEG of every mode, and the files it refuses: no regular
// file, a header that promises more rows than the file holds (refused before their memory is
// taken), a file cut short or damaged, a profile that is no profile, and memory that is not there.
#include "image_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <tiffio.h>

#include <fstream>
#include <new>
#include <string>

#include "image_file_internal.h"
#include "image_file_memory.h"
#include "image_fixtures.h"
#include "jpeg_writer.h"
#include "png_writer.h"
#include "support/temporary_folder.h"
#include "test_profiles.h"

namespace {

using host::Image;

constexpr const char* kTooShort = "the file is too short for the image size in its header";

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Writes `bytes` at `path`.
void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

Image gradient(std::uint32_t width, std::uint32_t height, int channels, int bits) {
    Image image;
    image.width = width;
    image.height = height;
    image.channels = channels;
    image.bits = bits;
    const std::uint32_t top = bits == 16 ? 65535 : 255;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                image.samples.push_back(
                    static_cast<std::uint16_t>((x * 977 + y * 331 + c * 5003) % (top + 1)));
            }
        }
    }
    return image;
}

TEST(HostImageFile, TiffOfEveryModeAndDepthComesBackWithProfileAndResolution) {
    testsupport::TemporaryFolder folder;
    for (const int channels : {1, 3, 4}) {
        for (const int bits : {8, 16}) {
            Image image = gradient(7, 5, channels, bits);
            image.iccProfile = {1, 2, 3, 4, 5};
            image.resolutionX = 150;
            image.resolutionY = 300;
            const auto path = folder.path() / "image.tif";
            std::string error;
            ASSERT_TRUE(host::writeTiff(image, path, &error)) << error;
            const auto read = host::readImage(path, &error);
            ASSERT_TRUE(read) << error;
            EXPECT_EQ(read->width, 7u);
            EXPECT_EQ(read->height, 5u);
            EXPECT_EQ(read->channels, channels);
            EXPECT_EQ(read->bits, bits);
            EXPECT_EQ(read->samples, image.samples) << channels << " " << bits;
            EXPECT_EQ(read->iccProfile, image.iccProfile);
            EXPECT_DOUBLE_EQ(read->resolutionX, 150);
            EXPECT_DOUBLE_EQ(read->resolutionY, 300);
        }
    }
}

TEST(HostImageFile, PngOfEveryColourTypeDropsAlphaAndKeepsProfileAndResolution) {
    testsupport::TemporaryFolder folder;
    // Larger than an interlaced pass's 8 × 8 block, so that every pass brings pixels of its own.
    constexpr std::uint32_t kPngWidth = 19;
    constexpr std::uint32_t kPngHeight = 13;
    const struct {
        int colorType;
        int bits;
        int fileChannels;
        int channels;
        bool interlaced;
    } cases[] = {
        {PNG_COLOR_TYPE_GRAY, 8, 1, 1, false},       {PNG_COLOR_TYPE_GRAY, 16, 1, 1, false},
        {PNG_COLOR_TYPE_RGB, 8, 3, 3, false},        {PNG_COLOR_TYPE_RGB, 16, 3, 3, false},
        {PNG_COLOR_TYPE_RGB_ALPHA, 16, 4, 3, false}, {PNG_COLOR_TYPE_GRAY_ALPHA, 8, 2, 1, false},
        {PNG_COLOR_TYPE_RGB, 8, 3, 3, true},         {PNG_COLOR_TYPE_GRAY, 16, 1, 1, true},
    };
    // libpng keeps only profiles of the image's colour space.
    const auto greyFile = folder.path() / "grey.icc";
    color_test::writeGreyProfile(greyFile, "grey");
    const std::vector<std::uint8_t> rgbProfile = fileBytes(color_test::kSrgb);
    const std::vector<std::uint8_t> greyProfile = fileBytes(greyFile);
    for (const auto& c : cases) {
        const Image source = gradient(kPngWidth, kPngHeight, c.fileChannels, c.bits);
        const std::vector<std::uint8_t>& profile =
            c.colorType & PNG_COLOR_MASK_COLOR ? rgbProfile : greyProfile;
        hosttest::PngPicture picture{kPngWidth,      kPngHeight, c.colorType, c.bits,
                                     source.samples, profile,    11811,       c.interlaced};
        const auto path = folder.path() / "image.png";
        ASSERT_TRUE(hosttest::writePng(picture, path));
        std::string error;
        const auto read = host::readImage(path, &error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->channels, c.channels);
        EXPECT_EQ(read->bits, c.bits);
        for (std::uint32_t p = 0; p < kPngWidth * kPngHeight; ++p) {
            for (int k = 0; k < c.channels; ++k) {
                ASSERT_EQ(read->samples[p * c.channels + k], source.samples[p * c.fileChannels + k])
                    << c.colorType << " pixel " << p;
            }
        }
        EXPECT_EQ(read->iccProfile, profile);
        EXPECT_NEAR(read->resolutionX, 300, 0.01);
    }
}

TEST(HostImageFile, RefusesWhatItCannotPrint) {
    testsupport::TemporaryFolder folder;
    std::string error;
    EXPECT_FALSE(host::readImage(folder.path() / "missing.tif", &error));
    EXPECT_EQ(error, "no such file");
    const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_FALSE(host::decodeImage(text, &error));
    EXPECT_EQ(error, "neither a TIFF, a PNG nor a JPEG file");

    // A PNG cut in its image data, and a TIFF cut after its header.
    const Image image = gradient(40, 30, 3, 8);
    hosttest::PngPicture picture{40, 30, PNG_COLOR_TYPE_RGB, 8, image.samples, {}, 0};
    ASSERT_TRUE(hosttest::writePng(picture, folder.path() / "cut.png"));
    std::ifstream png(folder.path() / "cut.png", std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(png), {}};
    bytes.resize(bytes.size() / 2);
    EXPECT_FALSE(host::decodeImage(bytes, &error));
    ASSERT_TRUE(host::writeTiff(image, folder.path() / "cut.tif", &error));
    std::ifstream tif(folder.path() / "cut.tif", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(tif), {});
    bytes.resize(bytes.size() / 3);
    EXPECT_FALSE(host::decodeImage(bytes, &error));

    // A one-bit TIFF is of no depth the stand-in prints.
    TIFF* bilevel = TIFFOpen((folder.path() / "bilevel.tif").c_str(), "w");
    ASSERT_NE(bilevel, nullptr);
    TIFFSetField(bilevel, TIFFTAG_IMAGEWIDTH, 8u);
    TIFFSetField(bilevel, TIFFTAG_IMAGELENGTH, 1u);
    TIFFSetField(bilevel, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(bilevel, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(bilevel, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    std::uint8_t row = 0xA5;
    TIFFWriteScanline(bilevel, &row, 0, 0);
    TIFFClose(bilevel);
    EXPECT_FALSE(host::readImage(folder.path() / "bilevel.tif", &error));
    EXPECT_EQ(error, "TIFF of a kind not printed (8- or 16-bit grey, RGB or CMYK)");

    // Strips of a compression whose unpacked size has no known bound.
    hosttest::writeTiffWithOneStrip(folder.path() / "jpeg.tif", 8, 8, COMPRESSION_JPEG, 64);
    EXPECT_FALSE(host::readImage(folder.path() / "jpeg.tif", &error));
    EXPECT_EQ(error, "TIFF of a compression not read (none, LZW, Deflate or PackBits)");
}

// A smooth 8-bit picture, which JPEG at its best quality keeps within a few levels.
std::vector<std::uint8_t> smoothSamples(std::uint32_t width, std::uint32_t height, int channels) {
    constexpr unsigned kStepAcross = 6;
    constexpr unsigned kStepDown = 3;
    constexpr unsigned kChannelOffset = 20;
    std::vector<std::uint8_t> samples;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                samples.push_back(static_cast<std::uint8_t>(x * kStepAcross + y * kStepDown +
                                                            c * kChannelOffset));
            }
        }
    }
    return samples;
}

hosttest::JpegPicture smoothPicture(std::uint32_t width, std::uint32_t height, int channels) {
    hosttest::JpegPicture picture;
    picture.width = width;
    picture.height = height;
    picture.channels = channels;
    picture.samples = smoothSamples(width, height, channels);
    return picture;
}

// How far JPEG at its best quality, without subsampling, moves a sample of a smooth picture.
constexpr int kJpegRounding = 3;
constexpr std::uint32_t kJpegWidth = 24;  // three blocks across, two down
constexpr std::uint32_t kJpegHeight = 16;

// Whether each sample of `read` lies within JPEG's rounding of `samples`.
::testing::AssertionResult withinJpegRounding(const Image& read,
                                              const std::vector<std::uint8_t>& samples) {
    if (read.samples.size() != samples.size()) {
        return ::testing::AssertionFailure() << read.samples.size() << " samples";
    }
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(int{read.samples[i]} - int{samples[i]}) > kJpegRounding) {
            return ::testing::AssertionFailure()
                   << "sample " << i << ": " << read.samples[i] << " for " << int{samples[i]};
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(HostImageFile, JpegOfEveryModeComesBackWithinItsRoundingWithProfileAndResolution) {
    testsupport::TemporaryFolder folder;
    const auto greyFile = folder / "grey.icc";
    color_test::writeGreyProfile(greyFile, "grey");
    const std::vector<std::uint8_t> greyProfile = fileBytes(greyFile);
    const std::vector<std::uint8_t> rgbProfile = fileBytes(color_test::kSrgb);
    // Longer than one marker holds, so that it comes in pieces.
    constexpr std::size_t kLongProfileBytes = 100000;
    std::vector<std::uint8_t> longProfile(kLongProfileBytes);
    for (std::size_t i = 0; i < longProfile.size(); ++i) {
        longProfile[i] = static_cast<std::uint8_t>(i % 251);
    }
    const struct {
        const char* name;
        int channels;
        bool progressive;
        bool adobeMarker;
        const std::vector<std::uint8_t>& icc;
        std::uint8_t densityUnit;
        std::uint16_t density;
        double resolution;
    } cases[] = {
        {"grey", 1, false, false, greyProfile, 1, 300, 300},
        {"progressive grey, aspect ratio only", 1, true, false, {}, 0, 2, 0},
        {"RGB per centimetre", 3, false, false, rgbProfile, 2, 118, 118 * 2.54},
        {"progressive RGB", 3, true, false, longProfile, 1, 150, 150},
        {"CMYK with Adobe's marker", 4, false, true, longProfile, 0, 1, 0},
        {"progressive CMYK with Adobe's marker", 4, true, true, rgbProfile, 0, 1, 0},
        {"CMYK without Adobe's marker", 4, false, false, rgbProfile, 0, 1, 0},
    };
    for (const auto& c : cases) {
        hosttest::JpegPicture picture = smoothPicture(kJpegWidth, kJpegHeight, c.channels);
        picture.progressive = c.progressive;
        picture.adobeMarker = c.adobeMarker;
        picture.icc = c.icc;
        picture.densityUnit = c.densityUnit;
        picture.density = c.density;
        const std::vector<std::uint8_t> bytes = hosttest::jpegBytes(picture);
        writeBytes(folder / "image.jpg", bytes);
        std::string error;
        for (const auto& read :
             {host::readImage(folder / "image.jpg", &error), host::decodeImage(bytes, &error)}) {
            ASSERT_TRUE(read) << c.name << ": " << error;
            EXPECT_EQ(read->width, kJpegWidth) << c.name;
            EXPECT_EQ(read->height, kJpegHeight) << c.name;
            EXPECT_EQ(read->channels, c.channels) << c.name;
            EXPECT_EQ(read->bits, 8) << c.name;
            EXPECT_TRUE(withinJpegRounding(*read, picture.samples)) << c.name;
            EXPECT_EQ(read->iccProfile, c.icc) << c.name;
            EXPECT_NEAR(read->resolutionX, c.resolution, 0.01) << c.name;
            EXPECT_NEAR(read->resolutionY, c.resolution, 0.01) << c.name;
        }
    }
}

// The fuzz corpus's JPEG files, written by another program: its CMYK file (cyan, magenta and
// yellow from an RGB picture, no black) comes with the host's inks, not turned round.
TEST(HostImageFile, ReadsJpegFilesOfAnotherWriter) {
    const std::filesystem::path corpus(HOST_IMAGE_CORPUS);
    const struct {
        const char* file;
        int channels;
        double resolution;
    } cases[] = {
        {"rgb8.jpg", 3, 300},
        {"rgb8-progressive.jpg", 3, 0},
        {"grey8.jpg", 1, 0},
        {"cmyk8.jpg", 4, 0},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto read = host::readImage(corpus / c.file, &error);
        ASSERT_TRUE(read) << c.file << ": " << error;
        EXPECT_EQ(read->width, kJpegWidth) << c.file;
        EXPECT_EQ(read->height, kJpegHeight) << c.file;
        EXPECT_EQ(read->channels, c.channels) << c.file;
        EXPECT_DOUBLE_EQ(read->resolutionX, c.resolution) << c.file;
    }
    std::string error;
    const auto cmyk = host::readImage(corpus / "cmyk8.jpg", &error);
    ASSERT_TRUE(cmyk) << error;
    constexpr int kBlack = 3;
    constexpr std::uint16_t kLittleInk = 8;
    for (std::uint32_t y = 0; y < cmyk->height; ++y) {
        for (std::uint32_t x = 0; x < cmyk->width; ++x) {
            ASSERT_LE(cmyk->sample(x, y, kBlack), kLittleInk) << x << ", " << y;
        }
    }
    EXPECT_GE(cmyk->sample(0, 0, 0), 255 - kLittleInk);  // the picture's red starts at 0
}

// A JPEG cut short or with damaged data is refused with one line, never read with the grey that
// libjpeg fills in for what is missing; so are one whose profile markers do not fit together and
// those of a kind not printed.
TEST(HostImageFile, RefusesAJpegCutShortOrDamaged) {
    constexpr const char* kJpegNotPrinted = "JPEG of a kind not printed (8-bit grey, RGB or CMYK)";
    testsupport::TemporaryFolder folder;
    hosttest::JpegPicture picture = smoothPicture(kJpegWidth, kJpegHeight, 3);
    const std::vector<std::uint8_t> whole = hosttest::jpegBytes(picture);
    std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + whole.size() * 2 / 3);
    picture.progressive = true;
    const std::vector<std::uint8_t> progressive = hosttest::jpegBytes(picture);
    std::vector<std::uint8_t> progressiveCut(progressive.begin(),
                                             progressive.begin() + progressive.size() * 2 / 3);
    // The bytes changed below are written through at(), which stops the test on a place past the
    // end instead of writing there.
    // The end-of-image marker amid the coded data.
    std::vector<std::uint8_t> endAmidData = whole;
    constexpr std::size_t kCodedBytesBefore = 4;
    const std::size_t endAt = hosttest::codedDataAt(whole) + kCodedBytesBefore;
    endAmidData.at(endAt) = 0xFF;
    endAmidData.at(endAt + 1) = 0xD9;
    // A frame of no components.
    std::vector<std::uint8_t> noComponents = whole;
    constexpr std::size_t kComponentCountAt = 5;
    noComponents.at(hosttest::frameHeaderAt(whole) + kComponentCountAt) = 0;
    // Samples of 12 bits.
    std::vector<std::uint8_t> twelveBits = whole;
    constexpr std::uint8_t kTwelveBits = 12;
    twelveBits.at(hosttest::frameHeaderAt(whole)) = kTwelveBits;
    const std::vector<std::uint8_t> twoComponents =
        hosttest::jpegBytes(smoothPicture(kJpegWidth, kJpegHeight, 2));
    // The second of one profile marker.
    const std::vector<std::uint8_t> iccSignature = {'I', 'C', 'C', '_', 'P', 'R',
                                                    'O', 'F', 'I', 'L', 'E', 0};
    picture.progressive = false;
    picture.app2Marker = iccSignature;
    picture.app2Marker.insert(picture.app2Marker.end(), {2, 1, 'a', 'c', 's', 'p'});
    const std::vector<std::uint8_t> strayProfilePiece = hosttest::jpegBytes(picture);

    const struct {
        const char* name;
        const std::vector<std::uint8_t>& bytes;
        const char* error;
    } cases[] = {
        {"cut", cut, "JPEG file cut short"},
        {"progressive cut", progressiveCut, "JPEG file cut short"},
        {"header cut", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 40),
         "JPEG file cut short"},
        {"end amid the data", endAmidData, "damaged JPEG file"},
        {"no components", noComponents, "damaged JPEG file"},
        {"stray profile piece", strayProfilePiece, host::kProfileUnreadable},
        {"12 bits", twelveBits, kJpegNotPrinted},
        {"two components", twoComponents, kJpegNotPrinted},
    };
    for (const auto& c : cases) {
        writeBytes(folder / "image.jpg", c.bytes);
        std::string error;
        EXPECT_FALSE(host::readImage(folder / "image.jpg", &error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        error.clear();
        EXPECT_FALSE(host::decodeImage(c.bytes, &error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

// Only regular files are read: whatever else stands at the name is refused at once, without
// waiting for a writer or reading without end.
TEST(HostImageFile, RefusesWhatIsNoRegularFileWithoutWaiting) {
    testsupport::TemporaryFolder folder;
    const auto fifo = folder / "fifo.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "folder.tif");
    std::filesystem::create_directory_symlink(folder / "folder.tif", folder / "link.tif");
    for (const std::filesystem::path& path :
         {folder / "folder.tif", folder / "link.tif", fifo, std::filesystem::path("/dev/zero")}) {
        std::string error;
        EXPECT_FALSE(host::readImage(path, &error)) << path;
        EXPECT_EQ(error, "not a regular file") << path;
    }
}

// Asks for nothing from the heap: a reader that asks for the samples' memory is noted, and refused
// so that a faulty one never takes the memory of a huge image.
class SampleRequests {
  public:
    int count() const { return count_; }

  private:
    int count_ = 0;
    host::SampleMemory memory_{[this](std::vector<std::uint16_t>&, std::size_t) {
        ++count_;
        throw std::bad_alloc();
    }};
    seam::ScopedOverride<host::SampleMemory> override_{host::sampleMemory(), memory_};
};

// A TIFF whose one strip holds `stripBytes` bytes of `compression` data, as bytes.
std::vector<std::uint8_t> tiffWithOneStrip(const std::filesystem::path& path, std::uint32_t width,
                                           std::uint32_t height, std::uint16_t compression,
                                           std::size_t stripBytes) {
    hosttest::writeTiffWithOneStrip(path, width, height, compression, stripBytes);
    return fileBytes(path);
}

// The images of these files would take gigabytes; the files hold a few bytes of their rows. Each
// is refused, from a file and from memory, before the memory of its samples is asked for.
TEST(HostImageFile, RefusesAHeaderPromisingMoreRowsThanTheFileHoldsBeforeTakingTheirMemory) {
    testsupport::TemporaryFolder folder;
    hosttest::JpegPicture picture = smoothPicture(64, 64, 3);
    const std::vector<std::uint8_t> smallJpeg = hosttest::jpegBytes(picture);
    picture.progressive = true;
    const std::vector<std::uint8_t> smallProgressiveJpeg = hosttest::jpegBytes(picture);
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"32768 x 32768 PNG", hosttest::pngWithOneRow(32768, 32768)},
        {"100000 x 10000 PNG", hosttest::pngWithOneRow(100000, 10000)},
        {"32768 x 32768 TIFF",
         tiffWithOneStrip(folder / "a.tif", 32768, 32768, COMPRESSION_NONE, 16)},
        {"100000 x 10000 TIFF",
         tiffWithOneStrip(folder / "b.tif", 100000, 10000, COMPRESSION_NONE, 16)},
        {"Deflate TIFF",
         tiffWithOneStrip(folder / "c.tif", 32768, 32768, COMPRESSION_ADOBE_DEFLATE, 4096)},
        {"LZW TIFF", tiffWithOneStrip(folder / "d.tif", 32768, 32768, COMPRESSION_LZW, 4096)},
        {"PackBits TIFF",
         tiffWithOneStrip(folder / "e.tif", 32768, 32768, COMPRESSION_PACKBITS, 4096)},
        {"32768 x 32768 JPEG", hosttest::jpegClaimingSides(smallJpeg, 32768, 32768)},
        {"65500 x 16384 progressive JPEG",
         hosttest::jpegClaimingSides(smallProgressiveJpeg, 65500, 16384)},
        // The fuzzer's finding: a 156-byte TIFF whose rows the reader took 2.4 GB for.
        {"fuzz finding", fileBytes(HOST_IMAGE_CORPUS "/rows-past-the-file.tif")},
    };
    for (const auto& c : cases) {
        const auto path = folder / "image";
        writeBytes(path, c.bytes);
        const SampleRequests requests;
        std::string error;
        EXPECT_FALSE(host::readImage(path, &error)) << c.name;
        EXPECT_EQ(error, kTooShort) << c.name;
        error.clear();
        EXPECT_FALSE(host::decodeImage(c.bytes, &error)) << c.name;
        EXPECT_EQ(error, kTooShort) << c.name;
        EXPECT_EQ(requests.count(), 0) << c.name;
    }
}

// What the bound lets through: images that their compression packs as tightly as it can are read.
TEST(HostImageFile, ReadsImagesPackedAsTightlyAsTheirCompressionAllows) {
    testsupport::TemporaryFolder folder;
    constexpr std::uint32_t kSide = 2000;
    for (const std::uint16_t compression :
         {COMPRESSION_NONE, COMPRESSION_PACKBITS, COMPRESSION_LZW, COMPRESSION_ADOBE_DEFLATE}) {
        const auto path = folder / "white.tif";
        TIFF* tiff = TIFFOpen(path.c_str(), "w");
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, kSide);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, kSide);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, kSide);
        if (compression == COMPRESSION_ADOBE_DEFLATE) {
            TIFFSetField(tiff, TIFFTAG_ZIPQUALITY, 9);
        }
        const std::vector<std::uint8_t> row(kSide, 0xFF);
        for (std::uint32_t y = 0; y < kSide; ++y) {
            TIFFWriteScanline(tiff, const_cast<std::uint8_t*>(row.data()), y, 0);
        }
        TIFFClose(tiff);
        std::string error;
        const auto read = host::readImage(path, &error);
        ASSERT_TRUE(read) << compression << ": " << error;
        EXPECT_EQ(read->samples, std::vector<std::uint16_t>(std::size_t{kSide} * kSide, 0xFF));
    }
    const auto png =
        hosttest::assemblePng({kSide * 2,
                               kSide * 2,
                               8,
                               PNG_COLOR_TYPE_GRAY,
                               std::vector<std::uint8_t>(std::size_t{kSide * 2} * (1 + kSide * 2)),
                               {}});
    std::string error;
    const auto read = host::decodeImage(png, &error);
    ASSERT_TRUE(read) << png.size() << " bytes: " << error;
    EXPECT_EQ(read->samples, std::vector<std::uint16_t>(std::size_t{kSide} * kSide * 4, 0));
    // JPEG with Huffman tables made for the image, sequential and progressive.
    for (const bool progressive : {false, true}) {
        hosttest::JpegPicture white = smoothPicture(kSide, kSide, 1);
        white.samples.assign(std::size_t{kSide} * kSide, 0xFF);
        white.progressive = progressive;
        white.optimized = true;
        const std::vector<std::uint8_t> jpeg = hosttest::jpegBytes(white);
        const auto whiteRead = host::decodeImage(jpeg, &error);
        ASSERT_TRUE(whiteRead) << jpeg.size() << " bytes: " << error;
        EXPECT_EQ(whiteRead->samples, std::vector<std::uint16_t>(std::size_t{kSide} * kSide, 0xFF));
    }
}

// A profile that is no profile is refused in a PNG as in a TIFF (where the host's shell refuses
// it): libpng would drop it and the image would print in a colour space it does not have. A sound
// profile of the other kind of image is dropped, as libpng does, and the image read without it.
TEST(HostImageFile, RefusesAPngWhoseProfileIsNoProfile) {
    std::string error;
    EXPECT_FALSE(host::decodeImage(hosttest::pngWithProfile(hosttest::garbageProfile()), &error));
    EXPECT_EQ(error, "the image's embedded profile cannot be read");

    const std::vector<std::uint8_t> srgb = fileBytes(color_test::kSrgb);
    const auto read = host::decodeImage(hosttest::pngWithProfile(srgb), &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->iccProfile, srgb);

    const auto grey = host::decodeImage(
        hosttest::assemblePng({2, 2, 8, PNG_COLOR_TYPE_GRAY, std::vector<std::uint8_t>(6), srgb}),
        &error);
    ASSERT_TRUE(grey) << error;
    EXPECT_EQ(grey->channels, 1);
    EXPECT_TRUE(grey->iccProfile.empty());
}

// Memory that cannot be had for the samples is reported as such, from files and from memory.
TEST(HostImageFile, ReportsSamplesWithoutMemoryAsOutOfMemory) {
    testsupport::TemporaryFolder folder;
    const Image image = gradient(8, 6, 3, 16);
    ASSERT_TRUE(host::writeTiff(image, folder / "image.tif", nullptr));
    writeBytes(folder / "image.jpg", hosttest::jpegBytes(smoothPicture(8, 6, 3)));
    ASSERT_TRUE(hosttest::writePng({8, 6, PNG_COLOR_TYPE_RGB, 16, image.samples, {}, 0},
                                   folder / "image.png"));
    for (const char* name : {"image.tif", "image.png", "image.jpg"}) {
        const SampleRequests requests;
        std::string error;
        EXPECT_FALSE(host::readImage(folder / name, &error)) << name;
        EXPECT_EQ(error, "out of memory for the image") << name;
        error.clear();
        EXPECT_FALSE(host::decodeImage(fileBytes(folder / name), &error)) << name;
        EXPECT_EQ(error, "out of memory for the image") << name;
        EXPECT_EQ(requests.count(), 2) << name;
    }
}

}  // namespace
