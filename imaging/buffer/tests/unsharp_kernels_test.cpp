// The unsharp mask's kernels of each instruction set against the baseline ones, to the bit.
#include "imaging/buffer/unsharp_kernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace imaging;
using namespace imaging::unsharp_kernels;
using unsharp_stages::InteriorRow;
using unsharp_stages::InteriorStages;
using unsharp_stages::Luma;

// Feeds identical random rows to the baseline kernels and to those of a wider instruction set, and
// demands equal output. The luminance kernels are compared first; the baseline's luminance then
// serves as input to both interior kernels, so a mismatch there comes from the interior step
// itself. A parameterised test repeats this for the listed sets, with 8-bit and 16-bit samples,
// and skips a set the processor cannot run.
constexpr int kSamplesPerPixel = 3;

// Holds functions rather than the kernels themselves, so a set's kernels are fetched after
// available() has said yes.
struct UnsharpKernelSet {
    const char* name;
    const Kernels<std::uint8_t>& (*narrow)();
    const Kernels<std::uint16_t>& (*wide)();
    bool (*available)();
};

// How the samples of a row are drawn: across the whole range, grain on a level (small details,
// many below the noise threshold), or only the two extremes (the largest details and dampings).
enum class Samples { kAny, kGrain, kExtremes };

template <typename T>
std::vector<T> rowOf(std::mt19937& random, std::uint32_t width, Samples kind) {
    constexpr std::uint32_t kMax = std::numeric_limits<T>::max();
    std::vector<T> row(std::size_t{width} * kSamplesPerPixel);
    for (T& sample : row) {
        switch (kind) {
            case Samples::kAny:
                // kMax is 32 bits wide, so kMax + 1 is 256 or 65536 and does not wrap to zero.
                sample = static_cast<T>(random() % (kMax + 1));
                break;
            case Samples::kGrain:
                // For 8 bits this gives 127 to 130, for 16 bits 32767 to 33790.
                sample = static_cast<T>(kMax / 2 + random() % (kMax / 64 + 1));
                break;
            case Samples::kExtremes:
                sample = random() % 2 == 0 ? T{0} : static_cast<T>(kMax);
                break;
        }
    }
    return row;
}

template <typename T>
const std::uint8_t* bytesOf(const std::vector<T>& row) {
    return reinterpret_cast<const std::uint8_t*>(row.data());
}

// Runs both kernels of `kernels` and of the baseline on rows of every width and kind and
// compares the luminance and the sharpened rows.
template <typename T>
void expectSameAsBaseline(const Kernels<T>& kernels, const char* name) {
    // With the baseline as the yardstick, an error shared by both sides goes unseen here;
    // unsharp_test.cpp checks the values themselves.
    const Kernels<T>& baseline = baselineKernels<T>();
    // Widths around the vector widths of 4, 8 and 16 lanes, plus the two edge pixels.
    const std::uint32_t widths[] = {3, 4, 5, 6, 9, 10, 11, 17, 18, 19, 33, 34, 35, 1001};
    // Full white has a luminance of 65280 in 8 bits and 65535 in 16, so the limit 65536 lies above
    // any detail, while 0 lies above none.
    const std::uint32_t noiseLimits[] = {0, 300, 65536};
    const std::uint32_t strengths[] = {0, 1, 100, 16384};
    // The fixed seed, 1 for 8-bit and 2 for 16-bit samples, makes a failure repeatable.
    std::mt19937 random(sizeof(T));
    InteriorStages stages;
    for (const std::uint32_t width : widths) {
        // The work space has to be reserved for the width before the interior kernels run; both
        // sides then use the same one in turn.
        ASSERT_TRUE(stages.reserve(width));
        for (const Samples kind : {Samples::kAny, Samples::kGrain, Samples::kExtremes}) {
            std::vector<T> pixels[3];
            std::vector<Luma> luma[3];
            for (int r = 0; r < 3; ++r) {
                pixels[r] = rowOf<T>(random, width, kind);
                // Both channel orders are compared, as red and blue carry different weights.
                for (const bool redFirst : {true, false}) {
                    std::vector<Luma> expected(width), actual(width);
                    baseline.luminance(bytesOf(pixels[r]), width, redFirst, expected.data());
                    kernels.luminance(bytesOf(pixels[r]), width, redFirst, actual.data());
                    ASSERT_EQ(actual, expected) << name << ", width " << width;
                }
                luma[r].resize(width);
                // This third row of luminance, always red first, is what both interior kernels
                // read below.
                baseline.luminance(bytesOf(pixels[r]), width, true, luma[r].data());
            }
            for (const std::uint32_t noiseBelow : noiseLimits) {
                for (const std::uint32_t strength : strengths) {
                    // Both outputs start as copies of the source row, so samples that neither
                    // kernel writes compare equal, and a stray write by one of them shows up.
                    std::vector<T> expected = pixels[1];
                    std::vector<T> actual = pixels[1];
                    // Builds the two calls' arguments from the same inputs, so they differ in the
                    // output row alone.
                    auto row = [&](std::vector<T>& out) {
                        return InteriorRow{{luma[0].data(), luma[1].data(), luma[2].data()},
                                           width,
                                           bytesOf(pixels[1]),
                                           reinterpret_cast<std::uint8_t*>(out.data()),
                                           noiseBelow,
                                           strength};
                    };
                    baseline.interior(row(expected), stages);
                    kernels.interior(row(actual), stages);
                    ASSERT_EQ(actual, expected) << name << ", width " << width << ", noise below "
                                                << noiseBelow << ", strength " << strength;
                }
            }
        }
    }
}

class UnsharpKernels : public testing::TestWithParam<UnsharpKernelSet> {};

TEST_P(UnsharpKernels, EqualTheBaselineToTheBit) {
    const UnsharpKernelSet& set = GetParam();
    if (!set.available()) {
        // The skip also leaves the test body, so the kernels below are not run on a processor
        // without the instructions.
        GTEST_SKIP() << "the processor does not run " << set.name;
    }
    // A failed assertion in the helper returns from the helper alone, so the 16-bit kernels are
    // still compared after an 8-bit mismatch.
    expectSameAsBaseline(set.narrow(), set.name);
    expectSameAsBaseline(set.wide(), set.name);
}

INSTANTIATE_TEST_SUITE_P(
    Kernels, UnsharpKernels,
    testing::Values(UnsharpKernelSet{"AVX2", avx2Kernels<std::uint8_t>, avx2Kernels<std::uint16_t>,
                                     avx2Available},
                    UnsharpKernelSet{"AVX512", avx512Kernels<std::uint8_t>,
                                     avx512Kernels<std::uint16_t>, avx512Available}),
    [](const testing::TestParamInfo<UnsharpKernelSet>& info) {
        return std::string(info.param.name);
    });

}  // namespace
