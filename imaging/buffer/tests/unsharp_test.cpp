// Unsharp mask: flat images, refusals, hand-computed corrections, the three-row window and whole
// images against the mask written out pixel by pixel.
#include "imaging/buffer/unsharp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "imaging/buffer/sharpness_table.h"
#include "vif_fixture.h"

using namespace imaging;

namespace {

using vif_test::Pixel;

// Tests UnsharpST, which sharpens an image in place, and UnsharpL, which sharpens one row between
// its neighbours. Small grey images with one odd pixel pin down single corrections worked out by
// hand. UnsharpL is then held against UnsharpST on a three-row image, and UnsharpST against a slow
// 64-bit reference on whole images, so the row function rests on the image function and that one
// on the reference. Random content comes from fixed seeds, so failures repeat.
constexpr std::int32_t kStrength = 100;

// On one colour a pixel's luminance equals the mean around it, so the detail and with it the
// correction are zero. The three channels differ to show that this holds for colours too, not just
// for greys.
TEST(UnsharpST, FlatImageIsUnchanged) {
    for (std::uint16_t type : {kVifBgr8, kVifBgr16, kVifRgb8, kVifRgb16}) {
        const Pixel colour{200, 17, 90};
        VifPtr buffer = vif_test::filled(type, 6, 5, colour);
        ASSERT_TRUE(buffer);
        // The copy has to be taken before the call, because UnsharpST overwrites the buffer.
        VifPtr before(DuplicateVif(buffer.get()));
        ASSERT_EQ(UnsharpST(buffer.get(), 0, kStrength), 1);
        EXPECT_TRUE(vif_test::samePixels(*buffer, *before)) << type;
    }
}

TEST(UnsharpST, TooSmallOrUnfilterableImagesAreRefusedAndUnchanged) {
    // One side of 2 is enough for a refusal, in either direction.
    for (auto [width, height] : {std::pair{2u, 7u}, std::pair{7u, 2u}}) {
        VifPtr buffer = vif_test::filled(kVifRgb8, width, height, {0, 0, 0});
        ASSERT_TRUE(buffer);
        // A white pixel on black gives the mask something to change, so a filter that ran after
        // all would be noticed.
        vif_test::setGrey(*buffer, 1, 1, 255);
        VifPtr before(DuplicateVif(buffer.get()));
        EXPECT_EQ(UnsharpST(buffer.get(), 0, kStrength), 0);
        EXPECT_TRUE(vif_test::samePixels(*buffer, *before));
    }
    VifPtr opaque(PrepareVifP(kVifOpaque8, 5, 5));
    EXPECT_EQ(UnsharpST(opaque.get(), 0, kStrength), 0);
    EXPECT_EQ(UnsharpST(nullptr, 0, kStrength), 0);
}

// One image of a single grey with one odd pixel, the parameters to sharpen it with, and the grey
// expected afterwards at one place, which need not be the odd pixel.
struct GreyCase {
    const char* what;
    std::uint16_t type;
    std::uint32_t width, height;
    std::uint32_t ground;
    std::uint32_t x, y, value;  // the one pixel that differs from the ground
    std::int32_t threshold, strength;
    std::uint32_t checkX, checkY, expected;
};

class UnsharpGrey : public testing::TestWithParam<GreyCase> {};

// Grey pixels in 8 bits have luminance 256 v (1024 v >> 2), in 16 bits v.
TEST_P(UnsharpGrey, CorrectionEqualsTheHandComputedValue) {
    const GreyCase c = GetParam();
    VifPtr buffer = vif_test::filled(c.type, c.width, c.height, {c.ground, c.ground, c.ground});
    ASSERT_TRUE(buffer);
    vif_test::setGrey(*buffer, c.x, c.y, c.value);
    ASSERT_EQ(UnsharpST(buffer.get(), c.threshold, c.strength), 1);
    // The short name keeps the pixel on one line; a grey stays grey because its three samples get
    // the same correction.
    const std::uint32_t e = c.expected;
    EXPECT_EQ(vif_test::pixelAt(*buffer, c.checkX, c.checkY), (Pixel{e, e, e}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnsharpGrey,
    testing::Values(
        // Strict maximum, 8 equal differences of 25600: M = 140800 / 9 = 15644, D = 22756,
        // F = 3072: C = (100 x 3072 / 3840) x 22756 / 25600 = 80 x 22756 / 25600 = 71.
        GreyCase{"bright", kVifRgb8, 5, 5, 50, 2, 2, 150, 0, kStrength, 2, 2, 221},
        // Strict minimum, 50 on 100: M = 217600 / 9 = 24177, D = -11377, C = 80 x -11377 / 25600 =
        // -35.
        GreyCase{"dark", kVifBgr8, 5, 5, 100, 2, 2, 50, 0, kStrength, 2, 2, 15},
        // 100 on 50: D = 11378, C = 80 x 11378 / 25600 = 35.
        GreyCase{"isolated", kVifRgb8, 5, 5, 50, 2, 2, 100, 0, kStrength, 2, 2, 135},
        // Beside it on the luminance edge (one brighter neighbour, the rest equal): F = 3840,
        // M = 128000 / 9 = 14222, D = -1422: C = 100 x -1422 / 25600 = -5.
        GreyCase{"edge", kVifRgb8, 5, 5, 50, 2, 2, 100, 0, kStrength, 1, 2, 45},
        GreyCase{"edge diagonal", kVifRgb8, 5, 5, 50, 2, 2, 100, 0, kStrength, 3, 3, 45},
        // Far from it nothing changes.
        GreyCase{"far", kVifRgb8, 6, 6, 50, 1, 1, 100, 0, kStrength, 4, 4, 50},
        // Corner: 3 neighbours, M = 64000 / 4 = 16000, D = 9600, C = 80 x 9600 / 25600 = 30.
        GreyCase{"corner", kVifBgr8, 3, 3, 50, 0, 0, 100, 0, kStrength, 0, 0, 130},
        // Image edge: 5 neighbours, M = 89600 / 6 = 14933, D = 10667, C = 33.
        GreyCase{"image edge", kVifBgr8, 3, 3, 50, 1, 0, 100, 0, kStrength, 1, 0, 133},
        // Overshoot is clamped.
        GreyCase{"clamped", kVifRgb8, 3, 3, 50, 1, 1, 250, 0, kStrength, 1, 1, 255},
        // 16 bits, a detail of 256: M = 9288 / 9 = 1032, gain (100 x 133) >> 10 = 12,
        // C = (12 x 3072 / 3840) x 256 / 100 = 9 x 256 / 100 = 23.
        GreyCase{"table", kVifBgr16, 3, 3, 1000, 1, 1, 1288, 0, kStrength, 1, 1, 1311},
        // The same detail below the threshold counts a tenth: C = 9 x 25 / 100 = 2.
        GreyCase{"noise", kVifRgb16, 3, 3, 1000, 1, 1, 1288, 300, kStrength, 1, 1, 1290},
        // Strengths far outside the percentages: a detail of 1 on 30000, M = 270001 / 9 = 30000,
        // gain (16384 x 41) >> 10 = 656, C = (656 x 3072 / 3840) x 1 / 100 = 524 / 100 = 5, and
        // negated -5, rounded towards zero.
        GreyCase{"strongest", kVifRgb16, 3, 3, 30000, 1, 1, 30001, 0, 16384, 1, 1, 30006},
        GreyCase{"strongest negative", kVifRgb16, 3, 3, 30000, 1, 1, 30001, 0, -16384, 1, 1, 29996},
        // gain (20000000 x 41) >> 10 = 800781, whose product with F = 3072 needs more than 32
        // bits: C = (800781 x 3072 / 3840) x 1 / 100 = 640624 / 100 = 6406.
        GreyCase{"huge", kVifRgb16, 3, 3, 1000, 1, 1, 1001, 0, 20000000, 1, 1, 7407}),
    [](const testing::TestParamInfo<GreyCase>& info) {
        // Test names may hold letters, digits and underscores, so "edge diagonal" becomes
        // "edge_diagonal".
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(UnsharpST, UnequalDifferencesOfAnExtremumSpreadTheDamping) {
    // Centre 3000, seven neighbours 1000 and one 2150: differences 2000 and 850, so
    // F = 1150 / 85 + 3072 = 3085; M = 12150 / 9 = 1350, D = 1650 (full strength 1000):
    // C = (1000 x 3085 / 3840) x 1650 / 100 = 803 x 1650 / 100 = 13249.
    VifPtr buffer = vif_test::filled(kVifBgr16, 3, 3, {1000, 1000, 1000});
    ASSERT_TRUE(buffer);
    vif_test::setGrey(*buffer, 1, 1, 3000);
    vif_test::setGrey(*buffer, 2, 2, 2150);
    ASSERT_EQ(UnsharpST(buffer.get(), 0, 1000), 1);
    // 3000 + 13249 = 16249.
    EXPECT_EQ(vif_test::pixelAt(*buffer, 1, 1), (Pixel{16249, 16249, 16249}));
}

TEST(UnsharpST, LuminanceWeighsRedAboveBlueInEitherOrder) {
    // Bytes {255, 0, 0} in the middle of black: as red, L = 306 x 255 >> 2 = 19507, D = 17340,
    // C = 80 x 17340 / 25600 = 54; as blue, L = 117 x 255 >> 2 = 7458, D = 6630, C = 20.
    for (auto [type, change] : {std::pair{kVifRgb8, 54u}, std::pair{kVifBgr8, 20u}}) {
        VifPtr buffer = vif_test::filled(type, 3, 3, {0, 0, 0});
        ASSERT_TRUE(buffer);
        vif_test::setPixel(*buffer, 1, 1, {255, 0, 0});
        ASSERT_EQ(UnsharpST(buffer.get(), 0, kStrength), 1);
        // The correction is added to all three samples: the first is already 255 and is clamped
        // there, while the two black ones rise from 0 to the correction itself.
        EXPECT_EQ(vif_test::pixelAt(*buffer, 1, 1), (Pixel{255, change, change})) << type;
    }
}

/// Three random rows of one type.
struct Rows {
    std::vector<std::uint8_t> previous, current, next;
    Rows(std::uint16_t type, std::uint32_t width, unsigned seed) {
        std::mt19937 random(seed);
        // The length is in bytes, so the same code fills 8-bit and 16-bit rows; in the latter two
        // random bytes make up a sample.
        const std::size_t bytes = std::size_t{vif_internal::pixelSize(type)} * width;
        for (auto* row : {&previous, &current, &next}) {
            row->resize(bytes);
            for (auto& byte : *row) {
                byte = static_cast<std::uint8_t>(random());
            }
        }
    }
};

/// Row 1 of an explicit three-row buffer sharpened by UnsharpST.
std::vector<std::uint8_t> middleOfWindow(std::uint16_t type, std::uint32_t width,
                                         const std::vector<std::uint8_t>& above,
                                         const std::vector<std::uint8_t>& middle,
                                         const std::vector<std::uint8_t>& below) {
    VifPtr window(PrepareVifP(type, width, 3));
    // An empty result marks a failure. It cannot equal a sharpened row, so the caller's comparison
    // fails too.
    if (!window) {
        return {};
    }
    std::memcpy(vif_internal::rowAt(*window, 0), above.data(), above.size());
    std::memcpy(vif_internal::rowAt(*window, 1), middle.data(), middle.size());
    std::memcpy(vif_internal::rowAt(*window, 2), below.data(), below.size());
    // The threshold is 0 because UnsharpL takes none; with any other value the two functions would
    // not be comparable.
    if (UnsharpST(window.get(), 0, kStrength) != 1) {
        return {};
    }
    const std::uint8_t* row = vif_internal::rowAt(*window, 1);
    // The row is copied out, since the window is released on return.
    return {row, row + middle.size()};
}

TEST(UnsharpL, EqualsTheExplicitThreeRowWindowWithTheMissingSideMirrored) {
    constexpr std::uint32_t kWidth = 53;
    for (std::uint16_t type : {kVifBgr8, kVifBgr16, kVifRgb8, kVifRgb16}) {
        // The seed follows the type, so the formats are tried on different content.
        const Rows rows(type, kWidth, type + 1);
        std::vector<std::uint8_t> out(rows.current.size());

        // With no row above, the row below has to stand in for it, hence rows.next on both sides
        // of the expected window.
        ASSERT_EQ(UnsharpL(kStrength, out.data(), nullptr, rows.current.data(), rows.next.data(),
                           kWidth, type),
                  1);
        EXPECT_EQ(out, middleOfWindow(type, kWidth, rows.next, rows.current, rows.next))
            << "first " << type;

        // At the bottom the row above is used twice in the same way.
        ASSERT_EQ(UnsharpL(kStrength, out.data(), rows.previous.data(), rows.current.data(),
                           nullptr, kWidth, type),
                  1);
        EXPECT_EQ(out, middleOfWindow(type, kWidth, rows.previous, rows.current, rows.previous))
            << "last " << type;

        ASSERT_EQ(UnsharpL(kStrength, out.data(), rows.previous.data(), rows.current.data(),
                           rows.next.data(), kWidth, type),
                  1);
        EXPECT_EQ(out, middleOfWindow(type, kWidth, rows.previous, rows.current, rows.next))
            << "middle " << type;
        // Guards against an empty success: if neither function changed anything, the comparisons
        // above would still pass.
        EXPECT_NE(out, rows.current);
    }
}

// Source and destination are the same row here. A pixel's correction depends on its left and right
// neighbours as they were before sharpening, so an implementation that read back its own output
// would fail.
TEST(UnsharpL, SharpensInPlace) {
    const Rows rows(kVifRgb16, 20, 3);
    std::vector<std::uint8_t> row = rows.current;
    ASSERT_EQ(UnsharpL(kStrength, row.data(), rows.previous.data(), row.data(), rows.next.data(),
                       20, kVifRgb16),
              1);
    EXPECT_EQ(row, middleOfWindow(kVifRgb16, 20, rows.previous, rows.current, rows.next));
}

// Below three pixels UnsharpL reports success and copies the row, unlike UnsharpST, which returns
// 0 for an image that narrow.
TEST(UnsharpL, NarrowRowsComeBackUnchanged) {
    for (std::uint32_t width : {1u, 2u}) {
        const Rows rows(kVifBgr8, width, width);
        // Starting from zeros shows that the row is really written, not just left alone.
        std::vector<std::uint8_t> out(rows.current.size(), 0);
        ASSERT_EQ(UnsharpL(kStrength, out.data(), rows.previous.data(), rows.current.data(),
                           rows.next.data(), width, kVifBgr8),
                  1);
        EXPECT_EQ(out, rows.current);
    }
}

TEST(UnsharpL, RefusalsWriteNothing) {
    const Rows rows(kVifRgb8, 8, 9);
    // The filler makes a write visible; one comparison at the end covers all the refused calls.
    std::vector<std::uint8_t> out(rows.current.size(), 0xEE);
    const auto untouched = out;
    const void* p = rows.previous.data();
    const void* c = rows.current.data();
    const void* n = rows.next.data();
    EXPECT_EQ(UnsharpL(kStrength, nullptr, p, c, n, 8, kVifRgb8), 0);
    EXPECT_EQ(UnsharpL(kStrength, out.data(), p, nullptr, n, 8, kVifRgb8), 0);
    EXPECT_EQ(UnsharpL(kStrength, out.data(), p, c, n, 8, kVifOpaque8), 0);
    EXPECT_EQ(UnsharpL(kStrength, out.data(), p, c, n, 8, 1), 0);
    // One missing neighbour is replaced by the other, but with both missing there is nothing to
    // mirror.
    EXPECT_EQ(UnsharpL(kStrength, out.data(), nullptr, c, nullptr, 8, kVifRgb8), 0);
    EXPECT_EQ(out, untouched);
}

}  // namespace

namespace {

/// The unsharp mask written out pixel by pixel in 64 bits from its description, as the
/// reference for UnsharpST on whole images.
struct ReferenceMask {
    std::int64_t threshold;
    std::int64_t strength;

    static std::int64_t luminance(const Pixel& p, bool redFirst, bool narrow) {
        const std::int64_t red = redFirst ? p[0] : p[2];
        const std::int64_t blue = redFirst ? p[2] : p[0];
        // The weights add up to 1024. Shifting by 10 keeps a 16-bit grey at its own value, while
        // shifting by 2 lifts an 8-bit one to 256 times its value, so both share one scale: 255
        // becomes 65280.
        return (306 * red + 601 * std::int64_t{p[1]} + 117 * blue) >> (narrow ? 2 : 10);
    }

    std::int64_t change(const std::vector<std::vector<std::int64_t>>& lum, std::uint32_t x,
                        std::uint32_t y, bool narrow) const {
        const std::int64_t centre = lum[y][x];
        std::int64_t sum = 0, count = 0;
        std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
        std::int64_t highest = std::numeric_limits<std::int64_t>::min();
        for (std::int64_t dy = -1; dy <= 1; ++dy) {
            for (std::int64_t dx = -1; dx <= 1; ++dx) {
                // The sums are signed 64-bit, so a step left of or above the image gives -1 rather
                // than a huge unsigned number.
                const std::int64_t ny = y + dy, nx = x + dx;
                // Leaves out the pixel itself and places beyond the border: 8 neighbours remain
                // inside, 5 on an edge, 3 in a corner.
                if ((dx == 0 && dy == 0) || ny < 0 || nx < 0 ||
                    ny >= static_cast<std::int64_t>(lum.size()) ||
                    nx >= static_cast<std::int64_t>(lum[0].size())) {
                    continue;
                }
                const std::int64_t v = lum[ny][nx];
                sum += v;
                ++count;
                lowest = std::min(lowest, v);
                highest = std::max(highest, v);
            }
        }
        // The mean includes the centre, hence count + 1, and is truncated before it is subtracted.
        std::int64_t detail = centre - (centre + sum) / (count + 1);
        const std::int64_t magnitude = std::abs(detail);
        // The size test also keeps the index inside the table's 1280 entries. For negative
        // strengths the shift rounds down, not towards zero: -1 x 41 >> 10 is -1.
        const std::int64_t gain =
            magnitude >= 1280 ? strength : (strength * sharpnessTable[magnitude]) >> 10;
        // Comes after the gain is looked up, so noise keeps the gain of its full size: a detail of
        // 256 under a threshold of 300 counts as 25 but still uses entry 256. A negative threshold
        // affects no detail.
        if (magnitude < threshold) {
            detail /= 10;
        }
        // 3840 stands for no damping, as the product is divided by 3840 below.
        std::int64_t damping = 3840;
        // For a strict maximum, the smallest difference to a neighbour is taken from the largest.
        // Equal differences leave 3072, or 80 percent; a spread of 65280 adds 65280 / 85 = 768 and
        // so reaches 3840 again. A centre equal to its highest neighbour is not damped.
        if (centre > highest) {
            damping =
                (centre - lowest - std::min<std::int64_t>(centre - highest, 65280)) / 85 + 3072;
        } else if (centre < lowest) {
            damping =
                (highest - centre - std::min<std::int64_t>(lowest - centre, 65280)) / 85 + 3072;
        }
        // Each division truncates before the next step: with gain 12, damping 3072 and detail 256,
        // 36864 / 3840 = 9 and 2304 / 100 = 23, where dividing once at the end would give 24. The
        // 8-bit divisor is 100 x 256, which takes the luminance scale back out.
        return ((gain * damping) / 3840) * detail / (narrow ? 25600 : 100);
    }

    // The image sharpened, every change measured on the image before any change.
    std::vector<Pixel> apply(const _vif& image) const {
        const bool narrow = image.type == kVifRgb8 || image.type == kVifBgr8;
        const bool redFirst = image.type == kVifRgb8 || image.type == kVifRgb16;
        const std::int64_t largest = narrow ? 255 : 65535;
        // All luminances are stored before any pixel is changed, so corrections do not feed into
        // one another.
        std::vector<std::vector<std::int64_t>> lum(image.height,
                                                   std::vector<std::int64_t>(image.width));
        for (std::uint32_t y = 0; y < image.height; ++y) {
            for (std::uint32_t x = 0; x < image.width; ++x) {
                lum[y][x] = luminance(vif_test::pixelAt(image, x, y), redFirst, narrow);
            }
        }
        std::vector<Pixel> out;
        for (std::uint32_t y = 0; y < image.height; ++y) {
            for (std::uint32_t x = 0; x < image.width; ++x) {
                const std::int64_t moved = change(lum, x, y, narrow);
                Pixel p = vif_test::pixelAt(image, x, y);
                for (auto& sample : p) {
                    sample = static_cast<std::uint32_t>(
                        std::clamp<std::int64_t>(sample + moved, 0, largest));
                }
                // Pixels are appended row by row, so the one at x, y ends up at index y x width +
                // x.
                out.push_back(p);
            }
        }
        return out;
    }
};

}  // namespace

TEST(UnsharpST, WholeImagesEqualTheMaskWrittenOutPixelByPixel) {
    // Photograph-like grain on smooth ramps, at strengths from none to far outside the
    // percentages and either way, with and without a noise threshold.
    constexpr std::uint32_t kWidth = 37;
    constexpr std::uint32_t kHeight = 9;
    const std::int32_t strengths[] = {0, 1, 60, 100, 1000, 16384, 16385, 20000000, -1, -60};
    // No magnitude is below 0 or -5, so just the threshold of 300 damps noise.
    const std::int32_t thresholds[] = {0, 300, -5};
    for (std::uint16_t type : {kVifRgb8, kVifBgr8, kVifRgb16, kVifBgr16}) {
        const bool narrow = type == kVifRgb8 || type == kVifBgr8;
        std::mt19937 random(type);
        VifPtr image = vif_test::filled(type, kWidth, kHeight, {0, 0, 0});
        ASSERT_TRUE(image);
        for (std::uint32_t y = 0; y < kHeight; ++y) {
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                Pixel p;
                for (std::size_t c = 0; c < p.size(); ++c) {
                    // The ramp wraps at 256, which puts hard edges among the smooth slopes: x =
                    // 36, y = 0, c = 2 gives 352, so 96.
                    const std::uint32_t ramp = (x * 7 + y * 11 + c * 50) % 256;
                    const std::uint32_t grain = random() % 24;
                    const std::uint32_t value = std::min<std::uint32_t>(ramp + grain, 255);
                    p[c] = narrow ? value : value * 257 + random() % 257;
                }
                vif_test::setPixel(*image, x, y, p);
            }
        }
        for (const std::int32_t strength : strengths) {
            for (const std::int32_t threshold : thresholds) {
                // A fresh buffer for each combination, because UnsharpST works in place and the
                // reference needs the unsharpened image. Type and size match, so the rows can be
                // copied as one block.
                VifPtr sharpened = vif_test::filled(type, kWidth, kHeight, {0, 0, 0});
                ASSERT_TRUE(sharpened);
                std::memcpy(sharpened->data, image->data,
                            std::size_t{image->rowBytes} * image->height);
                ASSERT_EQ(UnsharpST(sharpened.get(), threshold, strength), 1);
                const std::vector<Pixel> expected =
                    ReferenceMask{threshold, strength}.apply(*image);
                std::size_t wrong = 0;
                for (std::uint32_t y = 0; y < kHeight; ++y) {
                    for (std::uint32_t x = 0; x < kWidth; ++x) {
                        // Mismatches are counted, so a broken format reports one line per
                        // combination instead of up to 37 x 9 = 333.
                        wrong += vif_test::pixelAt(*sharpened, x, y) != expected[y * kWidth + x];
                    }
                }
                EXPECT_EQ(wrong, 0U)
                    << "type " << type << ", strength " << strength << ", threshold " << threshold;
            }
        }
    }
}
