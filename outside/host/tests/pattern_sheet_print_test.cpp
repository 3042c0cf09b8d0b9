// A test-pattern sheet printed by the host stand-in through the print core to the test printer,
// read back cell by cell: every cell is its picture, with the cell's adjustment values written
// into a band at its foot as labels of their own (white over a black shadow on grey), from 8- and
// 16-bit pictures alike, each cell's values a pair of its own, clear of its neighbours'. The
// sheet of narrow cells is also written as a PNG into the build folder's screenshots/
// (SCREENSHOT_DIR), for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host_print_fixture.h"
#include "job_record.h"
#include "png_writer.h"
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
constexpr std::uint8_t kValueGround = 136;  // the grey the values are drawn on
// Around a value's strokes and shadow, most of its label is its grey.
constexpr double kGroundShare = 0.4;
constexpr std::uint32_t kSixteenBits = 16;
// Sixteen bits a sample through the sheet: the medium that takes 16-bit input at 300 ppi
// (Coated Paper), printed at 10 bits.
constexpr std::int16_t kSixteenBitMedium = 102;
constexpr std::int32_t kTenBitOutput = 1;
// The gap between a cell's values lies this near the cell's middle, in dots: the glyphs' own
// side bearings shift it.
constexpr double kCentreTolerance = 6;
// The shadow lies a dot down and right of the white text, its smoothed edge a dot further.
constexpr std::int32_t kShadowRoom = 2;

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

/// A picture of one colour, `width` × `height`, of 8 or 16 bits a sample.
host::Image evenImage(std::uint32_t width = kEvenWidth, std::uint32_t height = kEvenHeight,
                      std::uint32_t bits = 8) {
    constexpr std::uint16_t kEightToSixteen = 257;
    host::Image image;
    image.width = width;
    image.height = height;
    image.channels = 3;
    image.bits = bits;
    image.resolutionX = kImagePpi;
    image.resolutionY = kImagePpi;
    for (std::uint32_t i = 0; i < width * height; ++i) {
        for (const std::uint16_t sample : kImageColour) {
            image.samples.push_back(bits == kSixteenBits ? sample * kEightToSixteen : sample);
        }
    }
    return image;
}

/// The words written on a sheet: boxes around its white text, the strokes of one word (a value)
/// joined when they lie within `joinDistance` dots of each other.
class Words {
  public:
    Words(const Page& page, const Box& within, std::int32_t joinDistance) {
        std::vector<Box> strokes = whiteStrokes(page, within);
        // Strokes closer than the join distance belong to one word: join them until none are.
        for (bool joined = true; joined;) {
            joined = false;
            for (std::size_t i = 0; i < strokes.size() && !joined; ++i) {
                for (std::size_t j = i + 1; j < strokes.size() && !joined; ++j) {
                    if (gap(strokes[i], strokes[j]) <= joinDistance) {
                        strokes[i] = around(strokes[i], strokes[j]);
                        strokes.erase(strokes.begin() + static_cast<std::ptrdiff_t>(j));
                        joined = true;
                    }
                }
            }
        }
        boxes_ = std::move(strokes);
    }

    const std::vector<Box>& boxes() const { return boxes_; }

    /// The dots between two boxes, the larger of the distances across and down; 0 when they
    /// touch or overlap.
    static std::int32_t gap(const Box& a, const Box& b) {
        const std::int32_t across =
            std::max({a.x - (b.x + b.width), b.x - (a.x + a.width), std::int32_t{0}});
        const std::int32_t down =
            std::max({a.y - (b.y + b.height), b.y - (a.y + a.height), std::int32_t{0}});
        return std::max(across, down);
    }

  private:
    static Box around(const Box& a, const Box& b) {
        const std::int32_t left = std::min(a.x, b.x);
        const std::int32_t top = std::min(a.y, b.y);
        return {left, top, std::max(a.x + a.width, b.x + b.width) - left,
                std::max(a.y + a.height, b.y + b.height) - top};
    }

    // The 8-connected runs of white pixels in `within`, each as its box.
    static std::vector<Box> whiteStrokes(const Page& page, const Box& within) {
        std::vector<std::uint8_t> seen(static_cast<std::size_t>(within.width) * within.height);
        const auto index = [&](std::int32_t x, std::int32_t y) {
            return static_cast<std::size_t>(y - within.y) * within.width + (x - within.x);
        };
        std::vector<Box> strokes;
        std::vector<std::array<std::int32_t, 2>> stack;
        for (std::int32_t y = within.y; y < within.y + within.height; ++y) {
            for (std::int32_t x = within.x; x < within.x + within.width; ++x) {
                if (seen[index(x, y)] != 0 || !page.isWhite(x, y)) {
                    continue;
                }
                Box box{x, y, 1, 1};
                seen[index(x, y)] = 1;
                stack.push_back({x, y});
                while (!stack.empty()) {
                    const auto [px, py] = stack.back();
                    stack.pop_back();
                    box = around(box, {px, py, 1, 1});
                    for (std::int32_t ny = py - 1; ny <= py + 1; ++ny) {
                        for (std::int32_t nx = px - 1; nx <= px + 1; ++nx) {
                            if (nx >= within.x && nx < within.x + within.width && ny >= within.y &&
                                ny < within.y + within.height && seen[index(nx, ny)] == 0 &&
                                page.isWhite(nx, ny)) {
                                seen[index(nx, ny)] = 1;
                                stack.push_back({nx, ny});
                            }
                        }
                    }
                }
                strokes.push_back(box);
            }
        }
        return strokes;
    }

    std::vector<Box> boxes_;
};

bool holds(const Box& outer, const Box& inner) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The distance under which the strokes of a sheet's text belong to one value, 1 mm at `dpi`: the
// digits of a value lie closer, and values that lie closer read as one.
std::int32_t joinDistance(std::int32_t dpi) {
    constexpr double kJoinMillimetres = 1.0;
    constexpr double kMillimetresPerInch = 25.4;
    return static_cast<std::int32_t>(std::lround(kJoinMillimetres * dpi / kMillimetresPerInch));
}

// Each cell of a sheet of the model's columns and two rows shows its picture, and in the band at
// its foot its values: the Y value and then the X value either side of the cell's middle, each a
// label of its own, white over a black shadow one dot down and right on its grey, which reads on
// any picture; beside the labels and above the band the cell is its picture. So from an 8-bit
// picture and from a 16-bit one printed at 10 bits.
TEST_F(PatternSheetPrint, EachCellShowsItsValuesAsLabelsInTheBandAtItsFoot) {
    struct Kind {
        const char* what;
        std::uint32_t bits;
        std::optional<std::int16_t> medium;
        std::optional<std::int32_t> outputBits;
    };
    for (const Kind& kind :
         {Kind{"8-bit picture", 8, std::nullopt, std::nullopt},
          Kind{"16-bit picture at 10 bits", kSixteenBits, kSixteenBitMedium, kTenBitOutput}}) {
        SCOPED_TRACE(kind.what);
        host::JobChoices choices;
        choices.pattern = true;
        choices.medium = kind.medium;
        choices.inputBit = kind.outputBits;
        const std::unique_ptr<host::JobRecord> job =
            fill(choices, kind.what, evenImage(kEvenWidth, kEvenHeight, kind.bits));
        ASSERT_NE(job, nullptr);
        // The second axis and the spacing go into the record, from which the core lays the
        // sheet out.
        CoreCommonInfoTbl& record = *job->record();
        record.patternYItem = kMagentaItem;
        record.patternYCount = kRows;
        record.patternYInterval = kRowInterval;
        record.patternSpacing = kCellsSideBySide;
        const std::int32_t columns = record.patternXCount & kCountByte;
        const std::int32_t dpi = record.inputResolution == kInputResolution300 ? kDpi300 : kDpi600;
        const std::int32_t band = kBandTenths * dpi / kTenthsPerInch;

        const streamdecoder::PageImage printed = print(*job, kind.what);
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
                    EXPECT_EQ(inkOf(page, plain, &Page::isGround).count, 0);
                }
                // The picture's colour above the band is its colour beside the labels.
                const std::uint8_t* colour = page.at(cell.x, cell.y);
                std::int32_t pictureInBand = 0;
                for (std::int32_t y = bandTop; y < bandTop + band; ++y) {
                    for (std::int32_t x = cell.x; x < cell.x + cell.width; ++x) {
                        pictureInBand += std::equal(colour, colour + 3, page.at(x, y)) ? 1 : 0;
                    }
                }
                EXPECT_GT(pictureInBand, cell.width * band / 2);
                const Box inBand{cell.x, bandTop, cell.width, band};

                std::vector<Box> values = Words(page, inBand, joinDistance(dpi)).boxes();
                ASSERT_EQ(values.size(), 2u) << "the cell's two values, apart";
                std::sort(values.begin(), values.end(),
                          [](const Box& a, const Box& b) { return a.x < b.x; });
                for (const Box& value : values) {
                    const Box label{value.x - kShadowRoom, value.y - kShadowRoom,
                                    value.width + 2 * kShadowRoom, value.height + 2 * kShadowRoom};
                    const Ink white = inkOf(page, label, &Page::isWhite);
                    const Ink shadow = inkOf(page, label, &Page::isShadow);
                    const Ink ground = inkOf(page, label, &Page::isGround);
                    EXPECT_GT(shadow.meanX, white.meanX);
                    EXPECT_GT(shadow.meanY, white.meanY);
                    EXPECT_GT(ground.count, kGroundShare * label.width * label.height)
                        << "the value's grey is missing";
                }
                // The gap between the Y value and the X value lies in the cell's middle.
                const Box& y = values[0];
                const Box& x = values[1];
                EXPECT_NEAR((y.x + y.width + x.x) / 2.0, cell.x + cell.width / 2.0,
                            kCentreTolerance);
            }
        }
    }
}

// How the values of a sheet's cells lie, by the cells' size.
enum class ValuesLie {
    sideBySide,  ///< the Y value, then the X value, at the cell's foot
    stacked,     ///< the Y value over the X value
    none,        ///< the cell is too narrow for its values
};

// Sheets of 7 × 7 touching cells of a picture in three proportions, with values of up to three
// characters ("-30"): square cells carry each cell's values side by side, narrower cells stack
// them, the narrowest carry none (the axes' labels still give them). Every value is a word of its
// own inside its cell, the cell's two nearer to each other than to any value of another cell. The
// sheet of stacked values is written into screenshots/.
TEST_F(PatternSheetPrint, EachCellsValuesStayAPairClearOfItsNeighbours) {
    constexpr std::int32_t kCells = 7;
    constexpr std::int32_t kInterval = 10;
    struct Case {
        const char* what;
        std::uint32_t width, height;  // of the picture
        ValuesLie lie;
        const char* shot;
    };
    const Case cases[] = {
        {"square cells", 100, 100, ValuesLie::sideBySide, nullptr},
        {"narrow cells", 60, 100, ValuesLie::stacked, "pattern_sheet_narrow_cells.png"},
        {"narrowest cells", 40, 120, ValuesLie::none, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::JobChoices choices;
        choices.pattern = true;
        const std::unique_ptr<host::JobRecord> job =
            fill(choices, c.what, evenImage(c.width, c.height));
        ASSERT_NE(job, nullptr);
        CoreCommonInfoTbl& record = *job->record();
        record.patternXCount = kCells;
        record.patternXInterval = kInterval;
        record.patternYItem = kMagentaItem;
        record.patternYCount = kCells;
        record.patternYInterval = kInterval;
        record.patternSpacing = kCellsSideBySide;
        const std::int32_t dpi = record.inputResolution == kInputResolution300 ? kDpi300 : kDpi600;

        const streamdecoder::PageImage printed = print(*job, c.what);
        ASSERT_FALSE(printed.rgb.empty());
        if (c.shot != nullptr) {
            hosttest::PngPicture shot;
            shot.width = printed.width;
            shot.height = printed.height;
            shot.samples.assign(printed.rgb.begin(), printed.rgb.end());
            const std::filesystem::path shots = SCREENSHOT_DIR;
            std::filesystem::create_directories(shots);
            EXPECT_TRUE(hosttest::writePng(shot, shots / c.shot));
        }

        const Page page(printed);
        const Box grid = page.pictures();
        ASSERT_EQ(grid.width % kCells, 0) << grid.width << " dots for " << kCells << " columns";
        ASSERT_EQ(grid.height % kCells, 0) << grid.height << " dots for " << kCells << " rows";
        const std::int32_t cellWidth = grid.width / kCells;
        const std::int32_t cellHeight = grid.height / kCells;
        const Words words(page, grid, joinDistance(dpi));
        std::vector<std::vector<Box>> cellWords(static_cast<std::size_t>(kCells * kCells));
        for (const Box& word : words.boxes()) {
            const std::int32_t column = (word.x + word.width / 2 - grid.x) / cellWidth;
            const std::int32_t row = (word.y + word.height / 2 - grid.y) / cellHeight;
            cellWords[static_cast<std::size_t>(row * kCells + column)].push_back(word);
        }
        for (std::int32_t row = 0; row < kCells; ++row) {
            for (std::int32_t column = 0; column < kCells; ++column) {
                SCOPED_TRACE(testing::Message() << "cell " << column << ", " << row);
                const Box cell{grid.x + column * cellWidth, grid.y + row * cellHeight, cellWidth,
                               cellHeight};
                std::vector<Box> own = cellWords[static_cast<std::size_t>(row * kCells + column)];
                if (c.lie == ValuesLie::none) {
                    EXPECT_TRUE(own.empty()) << "values where none fit";
                    continue;
                }
                ASSERT_EQ(own.size(), 2u) << "the values run into each other or out";
                const bool sideBySide = c.lie == ValuesLie::sideBySide;
                std::sort(own.begin(), own.end(), [sideBySide](const Box& a, const Box& b) {
                    return sideBySide ? a.x < b.x : a.y < b.y;
                });
                EXPECT_LT(sideBySide ? own[0].x + own[0].width : own[0].y + own[0].height,
                          sideBySide ? own[1].x : own[1].y)
                    << "the values do not lie as the cell's size has them";
                const std::int32_t pairGap = Words::gap(own[0], own[1]);
                for (const Box& value : own) {
                    EXPECT_TRUE(holds(cell, value)) << "a value runs out of its cell";
                    for (const Box& other : words.boxes()) {
                        const bool ownValue =
                            std::any_of(own.begin(), own.end(), [&](const Box& mine) {
                                return mine.x == other.x && mine.y == other.y;
                            });
                        if (!ownValue) {
                            EXPECT_GT(Words::gap(value, other), pairGap)
                                << "a value lies nearer to another cell's than to its pair";
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
