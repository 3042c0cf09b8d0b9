// Unsharp masking of the luminance contrast of a buffer or of one row.
#include "imaging/buffer/unsharp.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>

#include "imaging/buffer/sharpness_table.h"
#include "imaging/buffer/unsharp_kernels.h"
#include "imaging/buffer/unsharp_stages.h"
#include "imaging/buffer/vif_internal.h"

namespace imaging {

namespace {

using namespace vif_internal;
using namespace unsharp_stages;

constexpr std::uint32_t kMinimumSize = 3;
constexpr std::uint32_t kWindowRows = 3;

struct Settings {
    std::int64_t threshold;
    std::int64_t strength;
};

/// Rows of luminance values, one value a pixel; the memory is kept and grown only when more
/// values are needed.
class Luminance {
  public:
    bool reserve(std::size_t width, std::size_t height) {
        const std::size_t count = width * height;
        if (count > capacity_) {
            values_.reset(new (std::nothrow) Luma[count]);
            capacity_ = values_ ? count : 0;
            if (!values_) {
                return false;
            }
        }
        width_ = width;
        return true;
    }
    Luma* row(std::size_t y) { return values_.get() + y * width_; }
    const Luma* row(std::size_t y) const { return values_.get() + y * width_; }

  private:
    std::unique_ptr<Luma[]> values_;
    std::size_t capacity_ = 0;
    std::size_t width_ = 0;
};

/// What the 3 x 3 neighbourhood of a pixel says about it: the sum, the number and the extremes
/// of its neighbours' luminance.
struct Neighbourhood {
    std::int64_t sum = 0;
    std::int64_t count = 0;
    std::int64_t lowest = std::numeric_limits<Luma>::max();
    std::int64_t highest = std::numeric_limits<Luma>::min();

    void add(std::int64_t neighbour) {
        sum += neighbour;
        ++count;
        lowest = std::min(lowest, neighbour);
        highest = std::max(highest, neighbour);
    }
};

/// Neighbours of pixel x, which has all eight, in the rows above, at and below it.
inline Neighbourhood interiorNeighbourhood(const Luma* const rows[3], std::size_t x) {
    const Luma above = rows[0][x];
    const Luma below = rows[2][x];
    Neighbourhood around;
    around.count = kInteriorNeighbours;
    around.sum = std::int64_t{above} + below;
    Luma lowest = std::min(above, below);
    Luma highest = std::max(above, below);
    for (const std::size_t column : {x - 1, x + 1}) {
        for (int r = 0; r < 3; ++r) {
            const Luma neighbour = rows[r][column];
            around.sum += neighbour;
            lowest = std::min(lowest, neighbour);
            highest = std::max(highest, neighbour);
        }
    }
    around.lowest = lowest;
    around.highest = highest;
    return around;
}

/// Neighbours of pixel x cut by the image edges: a missing row is null.
Neighbourhood edgeNeighbourhood(const Luma* const rows[3], std::size_t x, std::size_t width) {
    Neighbourhood around;
    for (int r = 0; r < 3; ++r) {
        for (std::size_t column = x == 0 ? 0 : x - 1; column <= x + 1 && column < width; ++column) {
            if (rows[r] != nullptr && (r != 1 || column != x)) {
                around.add(rows[r][column]);
            }
        }
    }
    return around;
}

/// The damping of a pixel's gain: stronger at a strict local extremum, less so the more unequal
/// its differences to the neighbours. Only the neighbours' extremes are needed: at a strict
/// maximum the largest difference is to the lowest neighbour and the smallest to the highest,
/// at a strict minimum the other way round. Worked out without branches, since on a photograph's
/// grain whether a pixel is an extremum cannot be foreseen.
template <typename Wide>
inline Wide damping(Wide centre, Wide lowest, Wide highest) {
    const bool maximum = centre > highest;
    const bool minimum = centre < lowest;
    const Wide largest = maximum ? centre - lowest : highest - centre;
    const Wide smallest = std::min<Wide>(maximum ? centre - highest : lowest - centre,
                                         static_cast<Wide>(kMinimumSearchStart));
    const Wide damped = (largest - smallest) / static_cast<Wide>(kExtremumSpreadDivisor) +
                        static_cast<Wide>(kExtremumFactor);
    return maximum || minimum ? damped : static_cast<Wide>(kUndampedFactor);
}

/// The change of the pixel's samples, of T, worked out in Wide. The divisor is a constant of the
/// sample type, so that the compiler turns every division by a constant into a multiply.
template <typename T, typename Wide>
inline Wide correction(Luma centreValue, const Neighbourhood& around, const Settings& settings) {
    constexpr auto divisor = static_cast<Wide>(kCorrectionDivisor<T>);
    const Wide centre = centreValue;
    const auto sum = static_cast<Wide>(around.sum);
    // Inside the image the mean's divisor is the constant 9.
    const Wide mean = around.count == kInteriorNeighbours
                          ? (centre + sum) / static_cast<Wide>(kInteriorNeighbours + 1)
                          : (centre + sum) / static_cast<Wide>(around.count + 1);
    Wide detail = centre - mean;
    const Wide magnitude = detail < 0 ? -detail : detail;
    const auto strength = static_cast<Wide>(settings.strength);
    const Wide gain =
        magnitude >= static_cast<Wide>(kSharpnessTableSize)
            ? strength
            : (strength * static_cast<Wide>(sharpnessTable[static_cast<std::size_t>(magnitude)])) >>
                  kGainShift;
    if (magnitude < settings.threshold) {
        detail /= static_cast<Wide>(kNoiseDivisor);
    }
    const Wide damp =
        damping<Wide>(centre, static_cast<Wide>(around.lowest), static_cast<Wide>(around.highest));
    return ((gain * damp) / static_cast<Wide>(kUndampedFactor)) * detail / divisor;
}

/// Writes pixel x of `in`, moved by `change` and clamped, to pixel x of `out` (which may be
/// `in`).
template <typename T, typename Wide>
void applyCorrection(const std::uint8_t* in, std::uint8_t* out, std::size_t x, Wide change) {
    constexpr Wide kMax = std::numeric_limits<T>::max();
    for (int channel = 0; channel < kChannels; ++channel) {
        const std::size_t i = x * kChannels + channel;
        storeSample<T>(out, i,
                       static_cast<T>(std::clamp<Wide>(loadSample<T>(in, i) + change, 0, kMax)));
    }
}

/// The largest strength, either way, whose corrections stay within 32 bits: the gain reaches
/// the strength, the damping 3843, the detail 65535, and ((gain x damping) / 3840) x detail must
/// stay below 2^31.
constexpr std::int64_t kNarrowArithmeticStrength = 16384;

/// The interior pixels of a row (1 ... width - 2) for strengths from 0 to
/// kNarrowArithmeticStrength, worked out in stages over whole arrays by the fastest kernel the
/// processor runs, with the results of `correction`. False, with nothing written, when the
/// working memory cannot be had.
template <typename T>
bool sharpenInteriorInStages(const Luma* const rows[3], std::size_t width, const std::uint8_t* in,
                             std::uint8_t* out, const Settings& settings) {
    thread_local InteriorStages stages;
    if (!stages.reserve(width)) {
        return false;
    }
    constexpr std::int64_t kLargestMagnitude = std::numeric_limits<std::uint16_t>::max() + 1;
    const InteriorRow row{{rows[0], rows[1], rows[2]},
                          width,
                          in,
                          out,
                          static_cast<std::uint32_t>(
                              std::clamp<std::int64_t>(settings.threshold, 0, kLargestMagnitude)),
                          static_cast<std::uint32_t>(settings.strength)};
    unsharp_kernels::fastestKernels<T>().interior(row, stages);
    return true;
}

/// Sharpens one row of `width` pixels from `in` into `out`, measured on the luminance of the
/// rows above, at and below it (a missing row is null), with the corrections worked out in Wide.
template <typename T, typename Wide>
void sharpenRowIn(const Luma* const rows[3], std::size_t width, const std::uint8_t* in,
                  std::uint8_t* out, const Settings& settings) {
    const auto edgePixel = [&](std::size_t x) {
        applyCorrection<T, Wide>(
            in, out, x,
            correction<T, Wide>(rows[1][x], edgeNeighbourhood(rows, x, width), settings));
    };
    if (rows[0] == nullptr || rows[2] == nullptr) {
        for (std::size_t x = 0; x < width; ++x) {
            edgePixel(x);
        }
        return;
    }
    edgePixel(0);
    edgePixel(width - 1);
    if constexpr (std::is_same_v<Wide, std::int32_t>) {
        if (settings.strength >= 0 && sharpenInteriorInStages<T>(rows, width, in, out, settings)) {
            return;
        }
    }
    for (std::size_t x = 1; x + 1 < width; ++x) {
        applyCorrection<T, Wide>(
            in, out, x, correction<T, Wide>(rows[1][x], interiorNeighbourhood(rows, x), settings));
    }
}

/// Sharpens one row as sharpenRowIn does, in 32-bit arithmetic when the strength lets every
/// intermediate value fit (the same results, faster), else in 64 bits.
template <typename T>
void sharpenRow(const Luma* const rows[3], std::size_t width, const std::uint8_t* in,
                std::uint8_t* out, const Settings& settings) {
    if (std::abs(settings.strength) <= kNarrowArithmeticStrength) {
        sharpenRowIn<T, std::int32_t>(rows, width, in, out, settings);
    } else {
        sharpenRowIn<T, std::int64_t>(rows, width, in, out, settings);
    }
}

/// Sharpens every row of the buffer, all measured on the luminance before any change.
bool sharpenBuffer(_vif& buffer, Luminance& luminance, const Settings& settings) {
    return withSampleType(buffer.type, [&](auto sample) {
        using T = decltype(sample);
        if (!luminance.reserve(buffer.width, buffer.height)) {
            return false;
        }
        for (std::uint32_t y = 0; y < buffer.height; ++y) {
            unsharp_kernels::fastestKernels<T>().luminance(
                rowAt(buffer, y), buffer.width, isRedFirst(buffer.type), luminance.row(y));
        }
        for (std::uint32_t y = 0; y < buffer.height; ++y) {
            const Luma* rows[3] = {y > 0 ? luminance.row(y - 1) : nullptr, luminance.row(y),
                                   y + 1 < buffer.height ? luminance.row(y + 1) : nullptr};
            std::uint8_t* row = rowAt(buffer, y);
            sharpenRow<T>(rows, buffer.width, row, row, settings);
        }
        return true;
    });
}

bool canSharpen(const _vif* buffer) {
    return buffer != nullptr && isColourType(buffer->type) && buffer->width >= kMinimumSize &&
           buffer->height >= kMinimumSize;
}

}  // namespace

int UnsharpST(_vif* buffer, std::int32_t threshold, std::int32_t strength) {
    if (!canSharpen(buffer)) {
        return 0;
    }
    Luminance luminance;
    return sharpenBuffer(*buffer, luminance, {threshold, strength}) ? 1 : 0;
}

int UnsharpL(std::int32_t strength, void* destinationRow, const void* previousRow,
             const void* currentRow, const void* nextRow, std::uint32_t width, std::uint16_t type) {
    if (destinationRow == nullptr || currentRow == nullptr || !isColourType(type) ||
        (previousRow == nullptr && nextRow == nullptr)) {
        return 0;
    }
    if (width < kMinimumSize) {
        std::memmove(destinationRow, currentRow, std::size_t{pixelSize(type)} * width);
        return 1;
    }
    // The luminance of the three rows is taken before any sample is written, so the destination
    // may be any of them.
    thread_local Luminance luminance;
    if (!luminance.reserve(width, kWindowRows)) {
        return 0;
    }
    const void* window[kWindowRows] = {previousRow != nullptr ? previousRow : nextRow, currentRow,
                                       nextRow != nullptr ? nextRow : previousRow};
    withSampleType(type, [&](auto sample) {
        using T = decltype(sample);
        for (std::uint32_t r = 0; r < kWindowRows; ++r) {
            unsharp_kernels::fastestKernels<T>().luminance(
                static_cast<const std::uint8_t*>(window[r]), width, isRedFirst(type),
                luminance.row(r));
        }
        const Luma* rows[kWindowRows] = {luminance.row(0), luminance.row(1), luminance.row(2)};
        sharpenRow<T>(rows, width, static_cast<const std::uint8_t*>(currentRow),
                      static_cast<std::uint8_t*>(destinationRow), {0, strength});
    });
    return 1;
}

}  // namespace imaging
