// The per-row work of the unsharp mask over whole arrays: a row's luminance and the staged
// interior of a sharpened row. Every function here is inlined into its caller, so that the
// kernels of each instruction set (unsharp_kernels*.cpp) compile the same source into their own
// vectors, with the same integer results.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

#include "imaging/buffer/sharpness_table.h"
#include "imaging/buffer/vif_internal.h"

namespace imaging::unsharp_stages {

// Luminance on a 16-bit scale: (306 R + 601 G + 117 B) / 1024 x 256 for 8-bit samples.
inline constexpr std::int64_t kRedWeight = 306;
inline constexpr std::int64_t kGreenWeight = 601;
inline constexpr std::int64_t kBlueWeight = 117;
inline constexpr int kNarrowLuminanceShift = 2;
inline constexpr int kWideLuminanceShift = 10;

inline constexpr std::int64_t kGainShift = 10;  // sharpnessTable is in units of 1/1024
inline constexpr std::int64_t kUndampedFactor = 3840;
inline constexpr std::int64_t kExtremumFactor = 3072;
inline constexpr std::int64_t kExtremumSpreadDivisor = 85;
inline constexpr std::int64_t kMinimumSearchStart = 65280;  // the largest 8-bit luminance
inline constexpr std::int64_t kNoiseDivisor = 10;
// Strength is a percentage; 8-bit samples also leave the 16-bit luminance scale.
inline constexpr std::int64_t kWideCorrectionDivisor = 100;
inline constexpr std::int64_t kNarrowCorrectionDivisor = 100 * 256;
inline constexpr std::int64_t kInteriorNeighbours = 8;

/// The correction divisor of a sample type.
template <typename T>
inline constexpr std::int64_t kCorrectionDivisor = sizeof(T) == 1 ? kNarrowCorrectionDivisor
                                                                  : kWideCorrectionDivisor;

/// Luminance values reach 65535 at most; the corrections are worked out in 64 bits.
using Luma = std::int32_t;

/// Luminance of one row of `width` pixels. The weighted sum stays below 1024 x 65535, so it is
/// formed in 32 bits, which lets the loop vectorise.
template <typename T>
[[gnu::always_inline]] inline void computeLuminance(const std::uint8_t* row, std::size_t width,
                                                    bool redFirst, Luma* out) {
    using vif_internal::kChannels;
    const int red = redFirst ? 0 : 2;
    const int shift = sizeof(T) == 1 ? kNarrowLuminanceShift : kWideLuminanceShift;
    for (std::size_t x = 0; x < width; ++x) {
        const Luma r = vif_internal::loadSample<T>(row, x * kChannels + red);
        const Luma g = vif_internal::loadSample<T>(row, x * kChannels + 1);
        const Luma b = vif_internal::loadSample<T>(row, x * kChannels + 2 - red);
        out[x] = (static_cast<Luma>(kRedWeight) * r + static_cast<Luma>(kGreenWeight) * g +
                  static_cast<Luma>(kBlueWeight) * b) >>
                 shift;
    }
}

/// Working arrays of the staged interior of a row, one value a pixel; the memory is kept and
/// grown only when a wider row comes.
class InteriorStages {
  public:
    // Five of one value a pixel and one of a value a sample.
    static constexpr std::size_t kArrays = 5 + vif_internal::kChannels;
    bool reserve(std::size_t width) {
        if (width > capacity_) {
            values_.reset(new (std::nothrow) std::uint32_t[width * kArrays]);
            capacity_ = values_ ? width : 0;
        }
        return values_ != nullptr;
    }
    std::uint32_t* array(std::size_t index) { return values_.get() + index * capacity_; }

  private:
    std::unique_ptr<std::uint32_t[]> values_;
    std::size_t capacity_ = 0;
};

/// The interior of one row to sharpen: the luminance of the rows above, at and below it, its
/// `width` (≥ 3) pixels of samples from `in` into `out` (which may be `in`), the detail below
/// which it is noise and the strength (0 ... kNarrowArithmeticStrength).
struct InteriorRow {
    const Luma* rows[3];
    std::size_t width;
    const std::uint8_t* in;
    std::uint8_t* out;
    std::uint32_t noiseBelow;
    std::uint32_t strength;
};

/// The first stage of the staged interior: for pixels 1 ... count of the rows (luminance values
/// of the rows above, at and below them), the detail's magnitude, that magnitude after the noise
/// cut below `noiseBelow`, whether the detail is negative, and the damping. Element i is pixel
/// i + 1, whose neighbours are columns i to i + 2. The arrays never overlap, which the compiler
/// is told so that it vectorises the loop.
[[gnu::always_inline]] inline void detailsAndDampings(
    const std::uint32_t* __restrict above, const std::uint32_t* __restrict at,
    const std::uint32_t* __restrict below, std::size_t count, std::uint32_t noiseBelow,
    std::uint32_t* __restrict magnitude, std::uint32_t* __restrict size,
    std::uint32_t* __restrict negative, std::uint32_t* __restrict damp) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t centre = at[i + 1];
        const std::uint32_t a = above[i], b = above[i + 1], c = above[i + 2];
        const std::uint32_t d = at[i], e = at[i + 2];
        const std::uint32_t f = below[i], g = below[i + 1], h = below[i + 2];
        const std::uint32_t lowest = std::min(std::min(std::min(a, b), std::min(c, d)),
                                              std::min(std::min(e, f), std::min(g, h)));
        const std::uint32_t highest = std::max(std::max(std::max(a, b), std::max(c, d)),
                                               std::max(std::max(e, f), std::max(g, h)));
        const std::uint32_t mean = (centre + a + b + c + d + e + f + g + h) /
                                   static_cast<std::uint32_t>(kInteriorNeighbours + 1);
        const std::uint32_t m = centre < mean ? mean - centre : centre - mean;
        magnitude[i] = m;
        size[i] = m < noiseBelow ? m / static_cast<std::uint32_t>(kNoiseDivisor) : m;
        negative[i] = centre < mean ? 1 : 0;
        const bool maximum = centre > highest;
        const bool minimum = centre < lowest;
        const std::uint32_t largest = maximum ? centre - lowest : highest - centre;
        const std::uint32_t smallest = std::min(maximum ? centre - highest : lowest - centre,
                                                static_cast<std::uint32_t>(kMinimumSearchStart));
        const std::uint32_t damped =
            (largest - smallest) / static_cast<std::uint32_t>(kExtremumSpreadDivisor) +
            static_cast<std::uint32_t>(kExtremumFactor);
        damp[i] = maximum || minimum ? damped : static_cast<std::uint32_t>(kUndampedFactor);
    }
}

/// The interior pixels of a row (1 ... width - 2, all with eight neighbours) worked out in
/// stages over whole arrays that the compiler turns into vector code: details and dampings,
/// gains from the table, changes, samples. Every value stays unsigned within 32 bits; a signed
/// division's quotient, rounded towards zero, is that of the magnitude with the sign put back,
/// so the results are those of the mask worked out pixel by pixel. `stages` holds room for the
/// row's width.
template <typename T>
[[gnu::always_inline]] inline void sharpenInterior(const InteriorRow& row, InteriorStages& stages) {
    using vif_internal::kChannels;
    constexpr auto divisor = static_cast<std::uint32_t>(kCorrectionDivisor<T>);
    std::uint32_t* magnitude = stages.array(0);
    std::uint32_t* size = stages.array(1);  // the detail's magnitude after the noise cut
    std::uint32_t* negative = stages.array(2);
    std::uint32_t* damp = stages.array(3);
    std::uint32_t* gain = stages.array(4);
    const std::size_t count = row.width - 2;
    const std::uint32_t strength = row.strength;
    detailsAndDampings(reinterpret_cast<const std::uint32_t*>(row.rows[0]),
                       reinterpret_cast<const std::uint32_t*>(row.rows[1]),
                       reinterpret_cast<const std::uint32_t*>(row.rows[2]), count, row.noiseBelow,
                       magnitude, size, negative, damp);
    for (std::size_t i = 0; i < count; ++i) {
        gain[i] = magnitude[i] >= kSharpnessTableSize
                      ? strength
                      : (strength * static_cast<std::uint32_t>(sharpnessTable[magnitude[i]])) >>
                            kGainShift;
    }
    // The changes, signed, one for each sample of a pixel, so that the samples then move in one
    // plain loop over the row.
    std::int32_t* change = reinterpret_cast<std::int32_t*>(stages.array(5));
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t factor =
            gain[i] * damp[i] / static_cast<std::uint32_t>(kUndampedFactor);
        const auto moved = static_cast<std::int32_t>(factor * size[i] / divisor);
        const std::int32_t signedMove = negative[i] != 0 ? -moved : moved;
        for (int channel = 0; channel < kChannels; ++channel) {
            change[i * kChannels + channel] = signedMove;
        }
    }
    constexpr std::int32_t kMax = std::numeric_limits<T>::max();
    const std::uint8_t* in = row.in + kChannels * sizeof(T);
    std::uint8_t* out = row.out + kChannels * sizeof(T);
    for (std::size_t s = 0; s < count * kChannels; ++s) {
        vif_internal::storeSample<T>(out, s,
                                     static_cast<T>(std::clamp<std::int32_t>(
                                         vif_internal::loadSample<T>(in, s) + change[s], 0, kMax)));
    }
}

}  // namespace imaging::unsharp_stages
