// A test-pattern sheet printed by the host stand-in through the print core to the test printer,
// read back cell by cell: every cell is its picture, with the cell's adjustment values written
// into a band at its foot.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host_print_fixture.h"
#include "job_record.h"
#include "stream_decoder/page_image.h"

namespace {

using PatternSheetPrint = hostprint::HostPrintTest;

// The image: one even colour, so that every cell is one colour.
constexpr std::uint32_t kEvenWidth = 60;
constexpr std::uint32_t kEvenHeight = 40;
constexpr std::array<std::uint16_t, 3> kImageColour = {77, 153, 115};
constexpr double kImagePpi = 300;

// The sheet's second axis, which the model's settings leave out: two rows of magenta.
constexpr std::int32_t kMagentaItem = 2;
constexpr std::int32_t kRows = 2;
constexpr std::int32_t kRowInterval = 5;
constexpr std::int32_t kCellsSideBySide = 0;  // no spacing: the grid is one block of cells

// Where a cell's value band lies: 5 mm high, its bottom 10 dots above the cell's bottom edge.
constexpr std::int32_t kBandTenths = 50;
constexpr std::int32_t kTenthsPerInch = 254;
constexpr std::int32_t kBandLift = 10;
constexpr std::int32_t kInputResolution300 = 1;
constexpr std::int32_t kDpi300 = 300;
constexpr std::int32_t kDpi600 = 600;
// The layout takes the low byte of a count.
constexpr std::int32_t kCountByte = 0xFF;

// A pixel of a cell's picture differs this much between its channels; texts are neutral.
constexpr int kCellChroma = 24;
constexpr std::uint8_t kWhite = 255;
constexpr std::uint8_t kValueGround = 136;  // the grey the values are drawn on, left out
// Text centred in its caption has its strokes' middle this near the caption's middle, in dots.
constexpr double kCentreTolerance = 4;

struct Box {
    std::int32_t x, y, width, height;
};

class Page {
  public:
    explicit Page(const streamdecoder::PageImage& page) : page_(page) {}

    const std::uint8_t* at(std::int32_t x, std::int32_t y) const {
        return &page_
                    .rgb[(static_cast<std::size_t>(y) * page_.width + static_cast<std::size_t>(x)) *
                         3];
    }
    bool isWhite(std::int32_t x, std::int32_t y) const {
        const std::uint8_t* p = at(x, y);
        return p[0] == kWhite && p[1] == kWhite && p[2] == kWhite;
    }
    /// A neutral pixel darker than the values' ground: the shadow shows in it.
    bool isShadow(std::int32_t x, std::int32_t y) const {
        const std::uint8_t* p = at(x, y);
        return p[0] == p[1] && p[1] == p[2] && p[0] < kValueGround;
    }
    bool isGround(std::int32_t x, std::int32_t y) const {
        const std::uint8_t* p = at(x, y);
        return p[0] == kValueGround && p[1] == kValueGround && p[2] == kValueGround;
    }
    bool inPicture(std::int32_t x, std::int32_t y) const {
        const std::uint8_t* p = at(x, y);
        return *std::max_element(p, p + 3) - *std::min_element(p, p + 3) >= kCellChroma;
    }
    /// The smallest box around every pixel of a picture.
    Box pictures() const {
        std::int32_t left = width(), top = height(), right = 0, bottom = 0;
        for (std::int32_t y = 0; y < height(); ++y) {
            for (std::int32_t x = 0; x < width(); ++x) {
                if (inPicture(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x + 1);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
            }
        }
        return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
    }
    std::int32_t width() const { return static_cast<std::int32_t>(page_.width); }
    std::int32_t height() const { return static_cast<std::int32_t>(page_.height); }

  private:
    const streamdecoder::PageImage& page_;
};

/// Where the pixels of one kind lie in a box: how many, their mean place and the columns they
/// span.
struct Ink {
    std::int32_t count = 0;
    double meanX = 0;
    double meanY = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;  ///< past the last
};

using PixelKind = bool (Page::*)(std::int32_t, std::int32_t) const;

Ink inkOf(const Page& page, const Box& box, PixelKind kind) {
    Ink ink;
    ink.left = box.x + box.width;
    for (std::int32_t y = box.y; y < box.y + box.height; ++y) {
        for (std::int32_t x = box.x; x < box.x + box.width; ++x) {
            if ((page.*kind)(x, y)) {
                ++ink.count;
                ink.meanX += x;
                ink.meanY += y;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x + 1);
            }
        }
    }
    if (ink.count > 0) {
        ink.meanX /= ink.count;
        ink.meanY /= ink.count;
    }
    return ink;
}

host::Image evenImage() {
    host::Image image;
    image.width = kEvenWidth;
    image.height = kEvenHeight;
    image.channels = 3;
    image.bits = 8;
    image.resolutionX = kImagePpi;
    image.resolutionY = kImagePpi;
    for (std::uint32_t i = 0; i < kEvenWidth * kEvenHeight; ++i) {
        image.samples.insert(image.samples.end(), kImageColour.begin(), kImageColour.end());
    }
    return image;
}

// Each cell of a sheet of the model's columns and two rows shows its picture, and in the band at
// its foot its values: the Y value in the left half, the X value in the right half, each centred,
// in white over a black shadow one dot down and right. The grey they are drawn on is left out, so
// the picture shows around them; above the band the cell is its picture alone.
TEST_F(PatternSheetPrint, EachCellShowsItsValuesInTheBandAtItsFoot) {
    host::JobChoices choices;
    choices.pattern = true;
    const std::unique_ptr<host::JobRecord> job = fill(choices, "pattern sheet", evenImage());
    ASSERT_NE(job, nullptr);
    // The second axis and the spacing go into the record, from which the core lays the sheet out.
    CoreCommonInfoTbl& record = *job->record();
    record.patternYItem = kMagentaItem;
    record.patternYCount = kRows;
    record.patternYInterval = kRowInterval;
    record.patternSpacing = kCellsSideBySide;
    const std::int32_t columns = record.patternXCount & kCountByte;
    const std::int32_t dpi = record.inputResolution == kInputResolution300 ? kDpi300 : kDpi600;
    const std::int32_t band = kBandTenths * dpi / kTenthsPerInch;

    const streamdecoder::PageImage printed = print(*job, "pattern sheet");
    ASSERT_FALSE(printed.rgb.empty());
    const Page page(printed);
    const Box grid = page.pictures();
    ASSERT_GT(columns, 0);
    ASSERT_EQ(grid.width % columns, 0) << grid.width << " dots for " << columns << " columns";
    ASSERT_EQ(grid.height % kRows, 0) << grid.height << " dots for " << kRows << " rows";
    const std::int32_t cellWidth = grid.width / columns;
    const std::int32_t cellHeight = grid.height / kRows;
    ASSERT_GT(cellHeight, band + kBandLift);

    for (std::int32_t row = 0; row < kRows; ++row) {
        for (std::int32_t column = 0; column < columns; ++column) {
            SCOPED_TRACE(testing::Message() << "cell " << column << ", " << row);
            const Box cell{grid.x + column * cellWidth, grid.y + row * cellHeight, cellWidth,
                           cellHeight};
            const std::int32_t bandTop = cell.y + cell.height - kBandLift - band;
            const Box above{cell.x, cell.y, cell.width, bandTop - cell.y};
            const Box below{cell.x, bandTop + band, cell.width, kBandLift};
            for (const Box& plain : {above, below}) {
                EXPECT_EQ(inkOf(page, plain, &Page::isWhite).count, 0);
                EXPECT_EQ(inkOf(page, plain, &Page::isShadow).count, 0);
            }
            // The picture's colour above the band is its colour between the values' strokes.
            const std::uint8_t* colour = page.at(cell.x, cell.y);
            std::int32_t pictureInBand = 0;
            for (std::int32_t y = bandTop; y < bandTop + band; ++y) {
                for (std::int32_t x = cell.x; x < cell.x + cell.width; ++x) {
                    pictureInBand += std::equal(colour, colour + 3, page.at(x, y)) ? 1 : 0;
                }
            }
            EXPECT_GT(pictureInBand, cell.width * band / 2);
            EXPECT_EQ(inkOf(page, {cell.x, bandTop, cell.width, band}, &Page::isGround).count, 0);

            const std::int32_t half = cell.width / 2;
            for (const Box& caption :
                 {Box{cell.x, bandTop, half, band}, Box{cell.x + half, bandTop, half, band}}) {
                const Ink white = inkOf(page, caption, &Page::isWhite);
                const Ink shadow = inkOf(page, caption, &Page::isShadow);
                ASSERT_GT(white.count, 0) << "no value at " << caption.x;
                ASSERT_GT(shadow.count, 0) << "no shadow at " << caption.x;
                EXPECT_NEAR((white.left + white.right) / 2.0, caption.x + caption.width / 2.0,
                            kCentreTolerance);
                EXPECT_GT(shadow.meanX, white.meanX);
                EXPECT_GT(shadow.meanY, white.meanY);
            }
        }
    }
}

}  // namespace
