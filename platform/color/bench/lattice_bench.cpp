// 16-bit rows of 10,000 pixels through an uneven lattice, with each kernel the processor runs and
// with the one applyLattice picks. The lattice's grid crowds its nodes towards one end of each
// axis, as grids placed for a real conversion's bends do, and the row is photograph-like: smooth
// gradients with a little grain, so that neighbouring pixels share most of their grid points.
// Reports megapixels per second (Mpx/s); the median of the repetitions is the figure to quote.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "color/lattice.h"
#include "color/lattice_kernels.h"

namespace {

constexpr std::size_t kPixels = 10000;
constexpr std::size_t kSamples = 3;
constexpr double kLargest16 = 65535.0;
constexpr std::uint32_t kGrainSeed = 12345;

// Nodes on each axis at t^power of the range, every inner one on the node step and above the
// one before.
color::LatticeGrid crowdedGrid() {
    constexpr double kPowers[kSamples] = {2.0, 0.5, 1.5};
    color::LatticeGrid grid{};
    for (std::size_t axis = 0; axis < kSamples; ++axis) {
        for (std::size_t i = 1; i + 1 < color::kLatticePoints; ++i) {
            const double t = static_cast<double>(i) / (color::kLatticePoints - 1);
            const auto steps = static_cast<std::uint32_t>(
                std::lround(std::pow(t, kPowers[axis]) * kLargest16 / color::kLatticeNodeStep));
            grid[axis][i] = static_cast<std::uint16_t>(std::max<std::uint32_t>(
                steps * color::kLatticeNodeStep, grid[axis][i - 1] + color::kLatticeNodeStep));
        }
        grid[axis].back() = static_cast<std::uint16_t>(kLargest16);
    }
    return grid;
}

// A conversion that mixes the samples and bends them, as printer profiles do.
bool mixed(const std::uint16_t* in, std::uint16_t* out, std::size_t pixels) {
    for (std::size_t p = 0; p < pixels * kSamples; p += kSamples) {
        const double r = in[p] / kLargest16;
        const double g = in[p + 1] / kLargest16;
        const double b = in[p + 2] / kLargest16;
        const double mixes[kSamples] = {0.8 * r + 0.15 * g + 0.05 * b,
                                        0.1 * r + 0.85 * g + 0.05 * b,
                                        0.05 * r + 0.1 * g + 0.85 * b};
        for (std::size_t c = 0; c < kSamples; ++c) {
            out[p + c] = static_cast<std::uint16_t>(std::lround(std::sqrt(mixes[c]) * kLargest16));
        }
    }
    return true;
}

// The row's samples: three slow waves with grain.
std::vector<std::uint16_t> photographRow() {
    std::vector<std::uint16_t> row(kSamples * kPixels);
    std::uint32_t grain = kGrainSeed;
    for (std::size_t i = 0; i < kPixels; ++i) {
        const double t = static_cast<double>(i) / kPixels;
        const double base[kSamples] = {0.5 + 0.4 * std::sin(6.0 * t),
                                       0.45 + 0.35 * std::sin(9.0 * t + 1),
                                       0.4 + 0.3 * std::cos(4.0 * t)};
        for (std::size_t c = 0; c < kSamples; ++c) {
            grain = grain * 1664525U + 1013904223U;
            const double noise = ((grain >> 16) & 0xFF) / 255.0 * 0.02 - 0.01;
            row[kSamples * i + c] = static_cast<std::uint16_t>(
                std::lround(std::clamp(base[c] + noise, 0.0, 1.0) * kLargest16));
        }
    }
    return row;
}

using Kernel = void (*)(const std::uint16_t*, const color::LatticeAxes&, const std::uint16_t*,
                        std::uint16_t*, std::size_t);

void unevenRow(benchmark::State& state, Kernel kernel, bool available) {
    if (!available) {
        state.SkipWithError("the processor lacks the kernel's instructions");
        return;
    }
    const color::LatticeGrid grid = crowdedGrid();
    auto axes = std::make_unique<color::LatticeAxes>();
    std::vector<std::uint16_t> words(color::kLatticeWords);
    if (!color::fillLatticeAxes(*axes, grid) || !color::sampleLattice(words, grid, mixed)) {
        state.SkipWithError("the lattice could not be made");
        return;
    }
    const std::vector<std::uint16_t> source = photographRow();
    std::vector<std::uint16_t> destination(source.size());
    for (auto _ : state) {
        kernel(words.data(), *axes, source.data(), destination.data(), kPixels);
        benchmark::DoNotOptimize(destination.data());
    }
    state.counters["Mpx/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kPixels / 1e6, benchmark::Counter::kIsRate);
}

void applyLatticeRow(const std::uint16_t* words, const color::LatticeAxes& axes,
                     const std::uint16_t* in, std::uint16_t* out, std::size_t pixels) {
    color::applyLattice(words, axes, in, out, pixels);
}

BENCHMARK_CAPTURE(unevenRow, baseline, color::kernels::applyUnevenWideRow, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(unevenRow, avx2, color::kernels::applyUnevenWideRowAvx2,
                  color::kernels::avx2Available())
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(unevenRow, chosen, applyLatticeRow, true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
