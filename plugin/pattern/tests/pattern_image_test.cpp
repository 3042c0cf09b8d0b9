// The cells' own work: the quarter turn against numpy's rot90, each cell's adjustment set and the
// values written back into the settings model, the cell image without a profile set or with a
// failing core, and the order of the cells.
#include "pattern/pattern_image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "common_data.h"

namespace {

using pattern::RgbPixels;

// Two lower-case digits for each byte, with a leading zero, so the byte 7 becomes "07" and the
// text is exactly twice as long as the input. Python's fromhex then reads the same bytes back. The
// buffer holds the two digits and the terminator.
std::string hex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    char pair[3];
    for (std::uint8_t byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

/// numpy's clockwise quarter turn of the pixels (rot90 with k = -1), as bytes.
std::vector<std::uint8_t> numpyTurn(const RgbPixels& pixels) {
    // The shape puts height before width, because numpy counts rows first and the bytes lie row by
    // row with three channels to a pixel. The pixels travel as a hex argument, which contains
    // nothing the shell would interpret.
    std::ostringstream command;
    command << "/usr/bin/python3 -c 'import numpy as np, sys; "
            << "a = np.frombuffer(bytes.fromhex(sys.argv[1]), dtype=np.uint8).reshape("
            << pixels.height << ", " << pixels.width << ", 3); "
            << "sys.stdout.write(np.ascontiguousarray(np.rot90(a, k=-1)).tobytes().hex())' "
            << hex(pixels.bytes);
    // If the pipe can't be opened, the pointer is null, the reading loop is skipped and the result
    // is empty. The caller's comparison then fails instead of the test crashing.
    std::unique_ptr<FILE, decltype(&pclose)> pipe(popen(command.str().c_str(), "r"), &pclose);
    std::string text;
    char buffer[256];
    // A read takes at most 255 characters and can end in the middle of a hex pair, so the pieces
    // are joined first and decoded only afterwards.
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
        text += buffer;
    }
    std::vector<std::uint8_t> bytes;
    // The bound i + 1 < size needs a whole pair for each step, so empty output gives no bytes and
    // a single trailing character is ignored.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// Test pixels whose bytes run 1, 8, 15, 22 and so on, modulo 256. The step 7 is odd, so a value
// comes back only after 256 bytes. The largest image here has 5 × 4 × 3 = 60 bytes, so its bytes
// all differ and a misplaced one shows.
RgbPixels numbered(std::uint32_t width, std::uint32_t height) {
    RgbPixels pixels{{}, width, height};
    for (std::uint32_t i = 0; i < width * height * 3; ++i) {
        pixels.bytes.push_back(static_cast<std::uint8_t>(i * 7 + 1));
    }
    return pixels;
}

TEST(PatternCellTurn, MatchesNumpysClockwiseQuarterTurn) {
    // Two ordinary shapes, then a single column and a single row, where the turn reduces to
    // reversing or keeping the pixel order and a mix-up of width and height would show in the
    // sizes.
    for (const auto& [width, height] : {std::pair{3u, 2u}, {5u, 4u}, {1u, 6u}, {7u, 1u}}) {
        const RgbPixels source = numbered(width, height);
        const RgbPixels turned = pattern::turnQuarterClockwise(source);
        EXPECT_EQ(turned.width, height);
        EXPECT_EQ(turned.height, width);
        EXPECT_EQ(turned.bytes, numpyTurn(source)) << width << " x " << height;
    }
    // 3 × 2 with pixels a b c / d e f: the first row of the turn is the first column bottom-up.
    const RgbPixels source = numbered(3, 2);
    const RgbPixels turned = pattern::turnQuarterClockwise(source);
    const std::vector<std::uint8_t> firstRow(turned.bytes.begin(), turned.bytes.begin() + 6);
    // Pixel d opens the second row at byte 3 × 3 = 9 and pixel a is at byte 0, so the turned row
    // of two pixels, 6 bytes, must be d then a. This expectation does not depend on numpy's
    // answer.
    std::vector<std::uint8_t> expected(source.bytes.begin() + 9, source.bytes.begin() + 12);
    expected.insert(expected.end(), source.bytes.begin(), source.bytes.begin() + 3);
    EXPECT_EQ(firstRow, expected);
}

TEST(PatternCellTurn, OnlyRotationsOneAndTwoTurn) {
    // The values just outside the turning range, 0 and 3, are tried along with a negative and a
    // large one, so a test such as "not zero" in turnsCells would fail.
    for (const std::int32_t rotate : {-1, 0, 1, 2, 3, 16}) {
        EXPECT_EQ(pattern::turnsCells(rotate), rotate == 1 || rotate == 2) << rotate;
    }
}

// The adjustment set of a cell and the values written back, by colour mode and axis items.
struct AdjustCase {
    const char* name;
    std::int32_t colorMode;
    std::int32_t xItem;
    std::int32_t yItem;
    std::int32_t x;
    std::int32_t y;
    ColorAdjustValues expected;  ///< from the model's values of ModelValues()
};

// The 17 fields hold 17 different values, so a field that is copied to the wrong place, or changed
// without being named by an axis, shows up in the comparison.
ColorAdjustValues modelValues() {
    ColorAdjustValues v;
    v.cr = 1;
    v.mg = 2;
    v.yb = 3;
    v.contrast = 4;
    v.gray = 5;
    v.saturation = 6;
    v.brightness = 7;
    v.gamma = 8;
    v.grayX = 9;
    v.grayY = 10;
    v.grayBrightness = 11;
    v.grayContrast = 12;
    v.grayHighlight = 13;
    v.grayShadow = 14;
    v.grayPreset = 15;
    v.grayGradation = 16;
    v.whiteFog = 17;
    return v;
}

// Starts from the model's values and applies only the case's change, so the expected set also
// states that the remaining fields keep their old values.
template <typename Change>
ColorAdjustValues changed(Change change) {
    ColorAdjustValues v = modelValues();
    change(v);
    return v;
}

TEST(PatternCellAdjustments, AxesReplaceTheirFieldsInTheCellAndTheModel) {
    constexpr std::int32_t kColour = 1;
    constexpr std::int32_t kMono = color_modes::kMonochromePhoto;
    // Item numbers mean something only within their colour mode: 9 and 12 change nothing in colour
    // mode, 1 and 7 nothing in monochrome. When both axes name the same field, Y is applied last,
    // so 11 and 22 on brightness leave 22.
    const AdjustCase cases[] = {
        {"cyan x magenta", kColour, 1, 2, -10, 20, changed([](auto& v) {
             v.cr = -10;
             v.mg = 20;
         })},
        {"yellow x grey", kColour, 3, 4, 5, -5, changed([](auto& v) {
             v.yb = 5;
             v.gray = -5;
         })},
        {"contrast x saturation", kColour, 6, 7, 3, 4, changed([](auto& v) {
             v.contrast = 3;
             v.saturation = 4;
         })},
        {"both brightness: Y wins", kColour, 5, 5, 11, 22,
         changed([](auto& v) { v.brightness = 22; })},
        {"Y none leaves the rest", kColour, 2, pattern::kAdjustItemNone, -7, 99,
         changed([](auto& v) { v.mg = -7; })},
        {"mono items in colour mode change nothing", kColour, 9, 12, 1, 2, modelValues()},
        {"gradation at 0 stores 2", kMono, pattern::kAdjustItemGradation, pattern::kAdjustItemNone,
         0, 5, changed([](auto& v) { v.grayGradation = 2; })},
        {"mono X x Y", kMono, 8, 9, -3, 3, changed([](auto& v) {
             v.grayX = -3;
             v.grayY = 3;
         })},
        {"mono tones", kMono, 13, 14, 6, -6, changed([](auto& v) {
             v.grayHighlight = 6;
             v.grayShadow = -6;
         })},
        {"mono brightness x white fog", kMono, 11, 15, 1, 2, changed([](auto& v) {
             v.grayBrightness = 1;
             v.whiteFog = 2;
         })},
        {"mono contrast x gradation", kMono, 12, pattern::kAdjustItemGradation, 4, -1,
         changed([](auto& v) {
             // The gradation is stored two above the axis value, so -1 gives 1 here and 0 gives 2
             // in the case further up. The contrast beside it is stored as it is.
             v.grayContrast = 4;
             v.grayGradation = 1;
         })},
        {"colour items in mono mode change nothing", kMono, 1, 7, 1, 2, modelValues()},
        {"unknown items change nothing", kColour, 0, 17, 1, 2, modelValues()},
    };
    for (const AdjustCase& c : cases) {
        // A fresh model for each case, since setColorAdjust writes into it and the values of one
        // case would otherwise be the starting point of the next.
        kCommonDataClass_ZORVEX_common_V600_PS model;
        model.setColorAdjustValues(modelValues());
        model.setColorMode(c.colorMode);
        PatternUISettings settings;
        settings.xAdjustItem = c.xItem;
        settings.yAdjustItem = c.yItem;

        // The cell's set carries no grey preset.
        ColorAdjustValues cellExpected = c.expected;
        // The model's preset of 15 reads 0 in the cell's set, but the write-back below must leave
        // the 15 in the model. This is the one field where the two expectations differ.
        cellExpected.grayPreset = 0;
        // The cell's set is taken before the write-back, while the model still holds its original
        // values, so this check can't pass merely because setColorAdjust has already stored the
        // axis values.
        EXPECT_EQ(pattern::makeColorAdjustsValues(model, settings, c.x, c.y), cellExpected)
            << c.name;

        pattern::setColorAdjust(model, settings, c.x, c.y);
        ColorAdjustValues written;
        model.getColorAdjustValues(&written);
        EXPECT_EQ(written, c.expected) << c.name;
    }
}

/// Counts the core's colour calls of the cells and answers `answer`.
struct CountingCore {
    int calls = 0;
    std::int32_t answer = 0;
    // Copies the production table and replaces the colour call alone. The lambda keeps a pointer
    // to this object, so the CountingCore must outlive every use of the returned table.
    pattern::CellCore table() {
        pattern::CellCore core = pattern::cellCoreSeam().production();
        core.colorManage = [this](const CoreCommonInfoTbl&, ColorDataRec& data,
                                  const PtnProfileInfoTbl*) {
            ++calls;
            if (answer == 0) {
                // On success the destination is filled with 9, a mark that tells core output from
                // source pixels. With another answer the destination is left untouched.
                std::fill_n(static_cast<std::uint8_t*>(data.destination), data.destinationSize, 9);
            }
            return answer;
        };
        return core;
    }
};

TEST(PatternCellImage, WithoutAProfileSetTheCoreIsNotAskedAndThePixelsStay) {
    CountingCore counting;
    const pattern::CellCore core = counting.table();
    // Declared after the counter, so it is destroyed first and the counter is still alive for as
    // long as the override is.
    seam::ScopedOverride<pattern::CellCore> replaced(pattern::cellCoreSeam(), core);
    pattern::CellRecord record;
    // The record counts as filled, which leaves the missing profile set as the only reason for not
    // calling the core.
    record.filled = true;
    const RgbPixels source = numbered(3, 2);
    pattern::PatternImage cell;
    cell.setImage(source, 0, record, nullptr);
    EXPECT_EQ(counting.calls, 0);
    EXPECT_EQ(cell.m_errCode, pattern::kCellColorManagementFailed);
    ASSERT_NE(cell.m_image, nullptr);
    EXPECT_EQ(cell.m_image->pixels, source.bytes);
}

TEST(PatternCellImage, AFailingCoreLeavesTheTurnedPixelsAndItsCode) {
    CountingCore counting;
    counting.answer = 0x430142;
    const pattern::CellCore core = counting.table();
    seam::ScopedOverride<pattern::CellCore> replaced(pattern::cellCoreSeam(), core);
    pattern::CellRecord record;
    record.filled = true;
    PtnProfileInfoTbl profiles{};
    const RgbPixels source = numbered(3, 2);
    pattern::PatternImage cell;
    // Rotation 1 turns the 3 × 2 source into 2 × 3. The turned pixels must be there even though
    // the colour call fails, and the core's code must arrive in m_errCode unchanged.
    cell.setImage(source, 1, record, &profiles);
    EXPECT_EQ(counting.calls, 1);
    EXPECT_EQ(cell.m_errCode, 0x430142u);
    ASSERT_NE(cell.m_image, nullptr);
    EXPECT_EQ(cell.m_image->width, 2);
    EXPECT_EQ(cell.m_image->height, 3);
    EXPECT_EQ(cell.m_image->pixels, pattern::turnQuarterClockwise(source).bytes);

    // A record that could not be filled is not handed to the core either.
    record.filled = false;
    cell.setImage(source, 0, record, &profiles);
    EXPECT_EQ(counting.calls, 1);
    EXPECT_EQ(cell.m_errCode, pattern::kCellColorManagementFailed);

    // The same cell is used again after two failures, so this also shows that a success resets the
    // error code to 0 and replaces the image. All 3 × 2 × 3 = 18 bytes must carry the core's mark.
    counting.answer = 0;
    record.filled = true;
    cell.setImage(source, 0, record, &profiles);
    EXPECT_EQ(cell.m_errCode, 0u);
    EXPECT_EQ(cell.m_image->pixels, std::vector<std::uint8_t>(source.bytes.size(), 9));
}

TEST(PatternCellOrder, LowerIndexFirstAndMissingCellsCompareEqual) {
    pattern::PatternImage low;
    low.m_index = 1;
    pattern::PatternImage high;
    high.m_index = 4;
    // The result has the sign convention of a sort comparator. A null on either side gives 0, so
    // the comparison does not read an index through it.
    EXPECT_EQ(pattern::indexSort(&low, &high), -1);
    EXPECT_EQ(pattern::indexSort(&high, &low), 1);
    EXPECT_EQ(pattern::indexSort(&low, &low), 0);
    EXPECT_EQ(pattern::indexSort(nullptr, &low), 0);
    EXPECT_EQ(pattern::indexSort(&high, nullptr), 0);
}

}  // namespace
