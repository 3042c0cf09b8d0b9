// Separable resampling with per-position weight tables.
#include "resample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "pixel_samples.h"

namespace layouthost {

namespace {

// Resizes an image one axis at a time. tapsFor works out which source positions feed each new
// position and with what weight; resample applies the horizontal table to every source row, then
// the vertical table to those results. Samples stay premultiplied doubles between the passes and
// are turned back into 8-bit straight alpha at the end.
constexpr double kCubicSupport = 2.0;
constexpr double kLinearSupport = 1.0;

using Premultiplied = std::array<double, 4>;

// One new position's inputs: a consecutive run of source positions that starts at first, with one
// weight for each.
struct Taps {
    int first = 0;
    std::vector<double> weights;
};

// The curve is 1 at distance 0 and 0 at distances 1 and 2, so resampling to the same size keeps
// the pixels. Between 1 and 2 it is negative, for example -0.0625 at 1.5, which sharpens edges but
// can overshoot.
double catmullRom(double t) {
    t = std::fabs(t);
    if (t < 1.0) {
        return (1.5 * t - 2.5) * t * t + 1.0;
    }
    if (t < 2.0) {
        return ((-0.5 * t + 2.5) * t - 4.0) * t + 2.0;
    }
    return 0.0;
}

double triangle(double t) {
    return std::max(0.0, 1.0 - std::fabs(t));
}

// The weights of the source positions for each of `count` new positions along one axis.
std::vector<Taps> tapsFor(int sourceCount, int count, Interpolation interpolation) {
    // Both counts must be positive, since the source count divides here and the factor divides
    // below.
    const double factor = static_cast<double>(count) / sourceCount;
    std::vector<Taps> all(static_cast<std::size_t>(count));
    if (interpolation == Interpolation::nearest) {
        for (int i = 0; i < count; ++i) {
            // Takes the source pixel under the new pixel's centre: going from 4 to 2, position 0
            // reads 0.5 / 0.5 = 1 and position 1 reads 3. The minimum guards the upper end against
            // rounding.
            const int at = std::min(sourceCount - 1, static_cast<int>((i + 0.5) / factor));
            all[static_cast<std::size_t>(i)] = {at, {1.0}};
        }
        return all;
    }
    const bool cubic = interpolation == Interpolation::bicubic;
    // Shrinking widens the filter so that no source pixel is skipped: from 8 to 2 the stretch is 4
    // and the bicubic support 8. Enlarging leaves it at 1.
    const double stretch = std::max(1.0 / factor, 1.0);
    const double support = (cubic ? kCubicSupport : kLinearSupport) * stretch;
    for (int i = 0; i < count; ++i) {
        const double centre = (i + 0.5) / factor;
        // Pixel j has its centre at j + 0.5. For linear from 4 to 2, position 0 has centre 1 and
        // support 2, so it reads pixels 0 to 2 with raw weights 0.75, 0.75 and 0.25.
        const int first = std::max(static_cast<int>(centre - support + 0.5), 0);
        const int stop = std::min(static_cast<int>(centre + support + 0.5), sourceCount);
        Taps taps{first, {}};
        double total = 0.0;
        for (int j = first; j < stop; ++j) {
            const double t = (j + 0.5 - centre) / stretch;
            const double weight = cubic ? catmullRom(t) : triangle(t);
            taps.weights.push_back(weight);
            total += weight;
        }
        // Brings the sum back to one where the image edge cut taps off or stretching raised it;
        // otherwise brightness and alpha would shift.
        if (total != 0.0) {
            for (double& weight : taps.weights) {
                weight /= total;
            }
        }
        all[static_cast<std::size_t>(i)] = std::move(taps);
    }
    return all;
}

Premultiplied premultiply(Rgba pixel) {
    const double alpha = pixel.a / kFull;
    return {pixel.r * alpha, pixel.g * alpha, pixel.b * alpha, static_cast<double>(pixel.a)};
}

Rgba unpremultiply(const Premultiplied& value) {
    // Negative bicubic weights can push alpha below 0 or above 255, so it is clamped before it
    // divides the colours.
    const double alpha = std::clamp(value[3], 0.0, kFull);
    if (alpha <= 0.0) {
        return kTransparent;
    }
    const double scale = kFull / alpha;
    return {toSample(value[0] * scale), toSample(value[1] * scale), toSample(value[2] * scale),
            toSample(alpha)};
}

}  // namespace

std::vector<Rgba> resample(const std::vector<Rgba>& source, int width, int height, int newWidth,
                           int newHeight, Interpolation interpolation) {
    const std::vector<Taps> across = tapsFor(width, newWidth, interpolation);
    const std::vector<Taps> down = tapsFor(height, newHeight, interpolation);
    const auto w = static_cast<std::size_t>(width);
    const auto nw = static_cast<std::size_t>(newWidth);

    // Holds the new width but still the old height. Keeping doubles here avoids rounding between
    // the passes.
    std::vector<Premultiplied> rows(nw * static_cast<std::size_t>(height));
    for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
        for (std::size_t x = 0; x < nw; ++x) {
            Premultiplied sum{};
            const Taps& taps = across[x];
            for (std::size_t k = 0; k < taps.weights.size(); ++k) {
                const Premultiplied value =
                    premultiply(source[y * w + static_cast<std::size_t>(taps.first) + k]);
                for (std::size_t c = 0; c < sum.size(); ++c) {
                    sum[c] += value[c] * taps.weights[k];
                }
            }
            rows[y * nw + x] = sum;
        }
    }
    std::vector<Rgba> out(nw * static_cast<std::size_t>(newHeight));
    for (std::size_t y = 0; y < static_cast<std::size_t>(newHeight); ++y) {
        const Taps& taps = down[y];
        for (std::size_t x = 0; x < nw; ++x) {
            Premultiplied sum{};
            for (std::size_t k = 0; k < taps.weights.size(); ++k) {
                // The vertical taps pick rows of the intermediate block, hence the stride of the
                // new width.
                const Premultiplied& value =
                    rows[(static_cast<std::size_t>(taps.first) + k) * nw + x];
                for (std::size_t c = 0; c < sum.size(); ++c) {
                    sum[c] += value[c] * taps.weights[k];
                }
            }
            out[y * nw + x] = unpremultiply(sum);
        }
    }
    return out;
}

}  // namespace layouthost
