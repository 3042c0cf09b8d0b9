// The vector kernels of the Lanczos-3 passes against the scalar passes, to the bit.
#include "imaging/zoom/fg_zoom_lws_kernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace imaging;
using namespace imaging::lws_kernels;

struct LwsKernel {
    const char* name;
    Interpolate interpolate;
    bool (*available)();
};

bool always() {
    return true;
}

// The taps of a 250 % enlargement at a few phases, and weights far from any filter's: equal
// thirds (sums that fall between two floats), one tap alone, and signs that cancel.
std::vector<std::vector<float>> tapWeights() {
    std::vector<std::vector<float>> weights;
    constexpr int kSource = 40;
    constexpr int kDestination = 100;
    for (const int j : {0, 1, 2, 3, 50, 99}) {
        S_Lanczos3Param param;
        FG_ZoomLWS_CalcParam(param, j, kSource, kDestination);
        weights.emplace_back(std::begin(param.weight), std::end(param.weight));
    }
    weights.push_back({1.0F / 3, 1.0F / 3, 1.0F / 3, 1.0F / 3, 1.0F / 3, 1.0F / 3});
    weights.push_back({0, 0, 1, 0, 0, 0});
    weights.push_back({-0.25F, 1.5F, -0.25F, 0.125F, -0.0625F, 0.0001F});
    return weights;
}

// Ring values of a photograph's range with fractions, overshoot either way, and the edges of
// the clamp: just below 0, 0, 65535, just above it, and far beyond both.
std::vector<float> ringValues(std::mt19937& random, int count) {
    static const float kEdges[] = {-1e9F,     -70000.5F, -0.75F,   -0.0F,    0.0F,       0.5F,
                                   65534.99F, 65535.0F,  65535.5F, 65536.0F, 140000.25F, 1e9F};
    std::uniform_real_distribution<float> photo(0.0F, 65535.0F);
    std::uniform_real_distribution<float> wide(-20000.0F, 90000.0F);
    std::vector<float> values(static_cast<std::size_t>(count));
    for (float& value : values) {
        switch (random() % 4) {
            case 0:
                value = kEdges[random() % std::size(kEdges)];
                break;
            case 1:
                value = wide(random);
                break;
            default:
                value = photo(random);
                break;
        }
    }
    return values;
}

class LwsKernels : public testing::TestWithParam<LwsKernel> {};

TEST_P(LwsKernels, EqualTheScalarPassToTheBit) {
    const LwsKernel& kernel = GetParam();
    if (!kernel.available()) {
        GTEST_SKIP() << "the processor does not run " << kernel.name;
    }
    // Lengths around the vector widths (4, 8 and 16 samples) and a whole row.
    const int lengths[] = {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 23, 24, 31, 32, 33, 47, 5001};
    constexpr std::uint16_t kUntouched = 0xBEEF;
    std::mt19937 random(2024);
    for (const std::vector<float>& weights : tapWeights()) {
        float weight[kLanczos3Taps];
        std::copy(weights.begin(), weights.end(), weight);
        for (const int samples : lengths) {
            // Each row exactly as long as the destination row, so a read past it shows under
            // AddressSanitizer.
            std::vector<std::vector<float>> ring;
            const float* rows[kLanczos3Taps];
            for (int k = 0; k < kLanczos3Taps; ++k) {
                ring.push_back(ringValues(random, samples));
                rows[k] = ring.back().data();
            }
            std::vector<std::uint16_t> expected(samples + 1, kUntouched);
            interpolateRest(weight, rows, 0, samples, expected.data());
            std::vector<std::uint16_t> actual(samples + 1, kUntouched);
            const int done = kernel.interpolate(weight, rows, samples, actual.data());
            ASSERT_GE(done, 0);
            ASSERT_LE(done, samples);
            interpolateRest(weight, rows, done, samples, actual.data());
            for (int i = 0; i <= samples; ++i) {
                ASSERT_EQ(actual[i], expected[i]) << kernel.name << ", sample " << i << " of "
                                                  << samples << ", weight " << weight[0];
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, LwsKernels,
                         testing::Values(LwsKernel{"baseline", interpolateBaseline, always},
                                         LwsKernel{"AVX2", interpolateAvx2, avx2Available},
                                         LwsKernel{"AVX512", interpolateAvx512, avx512Available}),
                         [](const testing::TestParamInfo<LwsKernel>& info) {
                             return std::string(info.param.name);
                         });

struct ExpandKernel {
    const char* name;
    ExpandRgb expand;
    bool (*available)();
};

// The taps of every destination pixel of an axis growing from `source` to `destination`
// pixels, with the filter's weights or, `scrambled`, with weights drawn at random.
std::vector<Lanczos3Taps> axisTaps(int source, int destination, bool scrambled,
                                   std::mt19937& random) {
    std::uniform_real_distribution<float> anyWeight(-1.5F, 1.5F);
    std::vector<Lanczos3Taps> taps(static_cast<std::size_t>(destination));
    for (int j = 0; j < destination; ++j) {
        S_Lanczos3Param param;
        FG_ZoomLWS_CalcParam(param, j, source, destination);
        taps[j].first = param.first;
        for (int k = 0; k < kLanczos3Taps; ++k) {
            taps[j].weight[k] = scrambled ? anyWeight(random) : static_cast<float>(param.weight[k]);
        }
    }
    return taps;
}

class ExpandKernels : public testing::TestWithParam<ExpandKernel> {};

TEST_P(ExpandKernels, EqualTheScalarPassToTheBit) {
    const ExpandKernel& kernel = GetParam();
    if (!kernel.available()) {
        GTEST_SKIP() << "the processor does not run " << kernel.name;
    }
    // Destination widths around the kernels' four pixels, from sources of one pixel on.
    const std::pair<int, int> axes[] = {{1, 2},    {1, 4},    {2, 5},      {3, 7},   {4, 8},
                                        {5, 13},   {7, 17},   {8, 20},     {10, 25}, {16, 33},
                                        {40, 100}, {41, 103}, {1000, 2500}};
    constexpr int kBefore = 2;        // padded pixels before source pixel 0
    constexpr int kAfterAndRoom = 4;  // three after the last, and one of room
    constexpr int kRgb = 3;
    std::mt19937 random(7);
    for (const auto& [source, destination] : axes) {
        for (const bool scrambled : {false, true}) {
            const std::vector<Lanczos3Taps> taps = axisTaps(source, destination, scrambled, random);
            const std::vector<float> padded =
                ringValues(random, (kBefore + source + kAfterAndRoom) * kRgb);
            const float* origin = padded.data() + kBefore * kRgb;
            // A ring row and its spare value, which either pass may fill with anything.
            const std::size_t values = static_cast<std::size_t>(destination) * kRgb;
            std::vector<float> expected(values + 1);
            expandPixels<kRgb>(taps.data(), 0, destination, origin, expected.data());
            std::vector<float> actual(values + 1);
            const int done = kernel.expand(taps.data(), destination, origin, actual.data());
            ASSERT_GE(done, 0);
            ASSERT_LE(done, destination);
            expandPixels<kRgb>(taps.data(), done, destination, origin, actual.data());
            EXPECT_EQ(std::memcmp(actual.data(), expected.data(), values * sizeof(float)), 0)
                << kernel.name << ", " << source << " → " << destination << " pixels"
                << (scrambled ? ", scrambled weights" : "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, ExpandKernels,
                         testing::Values(ExpandKernel{"baseline", expandRgbBaseline, always},
                                         ExpandKernel{"AVX512", expandRgbAvx512, avx512Available}),
                         [](const testing::TestParamInfo<ExpandKernel>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
