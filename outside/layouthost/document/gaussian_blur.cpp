// The Gaussian blur of the current layer inside the selection: separable, on premultiplied
// samples, with the layer's edge pixels repeated beyond its block.
#include <array>
#include <cmath>

#include "document_codes.h"
#include "document_edits.h"
#include "pixel_samples.h"

namespace layouthost {

namespace {

// The kernel reaches this many standard deviations on each side.
constexpr double kKernelReach = 3.0;

using Premultiplied = std::array<double, 4>;

// Builds 2 * reach + 1 weights with the peak in the middle: sigma 1 gives reach 3 and seven
// weights, centred at index 3. Sigma must be above zero because the exponent divides by its
// square.
std::vector<double> kernelFor(double sigma) {
    const int reach = static_cast<int>(std::ceil(kKernelReach * sigma));
    std::vector<double> kernel(static_cast<std::size_t>(2 * reach + 1));
    double total = 0.0;
    for (int i = -reach; i <= reach; ++i) {
        const double weight = std::exp(-(i * i) / (2.0 * sigma * sigma));
        kernel[static_cast<std::size_t>(i + reach)] = weight;
        total += weight;
    }
    // With weights that sum to one, an evenly coloured area keeps its value; this also makes the
    // constant factor of the Gaussian formula unnecessary above.
    for (double& weight : kernel) {
        weight /= total;
    }
    return kernel;
}

// One pass along rows (step 1) or columns (step width) of a width x height block.
std::vector<Premultiplied> pass(const std::vector<Premultiplied>& in, int width, int height,
                                const std::vector<double>& kernel, bool alongRows) {
    // The kernel length is odd, so halving it finds the centre: 7 / 2 = 3.
    const int reach = static_cast<int>(kernel.size() / 2);
    const int length = alongRows ? width : height;
    std::vector<Premultiplied> out(in.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Premultiplied sum{};
            const int at = alongRows ? x : y;
            for (int k = -reach; k <= reach; ++k) {
                // Positions beyond either end read the nearest edge pixel, so at position 0 an
                // offset of -2 reads 0 again. The length must be at least 1 for the clamp range to
                // be valid.
                const int from = std::clamp(at + k, 0, length - 1);
                const std::size_t source =
                    alongRows ? static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(from)
                              : static_cast<std::size_t>(from) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x);
                const double weight = kernel[static_cast<std::size_t>(k + reach)];
                for (std::size_t c = 0; c < sum.size(); ++c) {
                    sum[c] += in[source][c] * weight;
                }
            }
            // Results go to a separate buffer because later positions still need the unblurred
            // input of this pass.
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)] = sum;
        }
    }
    return out;
}

}  // namespace

HostError gaussianBlur(Document& document, double radius) {
    // Written as a negated comparison so that NaN is refused along with negative radii.
    if (!(radius >= 0.0)) {
        return kHostErrorParameter;
    }
    Layer& layer = document.targetLayer();
    // Radius zero has to leave here, before kernelFor would divide by it.
    if (radius == 0.0 || layer.bounds.empty()) {
        return kHostOk;
    }
    const int width = layer.bounds.width();
    const int height = layer.bounds.height();
    std::vector<Premultiplied> samples;
    samples.reserve(layer.pixels.size());
    for (const Rgba& pixel : layer.pixels) {
        // Colour is weighted by alpha so that transparent pixels don't bleed their hidden colour
        // into the result. Alpha itself stays on the 0 to 255 scale: red 200 with alpha 51 becomes
        // 40 and 51.
        const double alpha = pixel.a / kFull;
        samples.push_back(
            {pixel.r * alpha, pixel.g * alpha, pixel.b * alpha, static_cast<double>(pixel.a)});
    }
    const std::vector<double> kernel = kernelFor(radius);
    // A Gaussian splits into a row pass and a column pass, which costs two kernel lengths per
    // pixel instead of the kernel length squared.
    samples = pass(pass(samples, width, height, kernel, true), width, height, kernel, false);
    // The whole block was blurred, so unselected neighbours still contribute to selected pixels.
    // The block itself doesn't grow, so nothing spreads past its edges.
    for (int y = layer.bounds.top; y < layer.bounds.bottom; ++y) {
        for (int x = layer.bounds.left; x < layer.bounds.right; ++x) {
            if (!document.canvas().contains(x, y) || document.selected(x, y) == 0) {
                continue;
            }
            const Premultiplied& blurred = samples[static_cast<std::size_t>(y - layer.bounds.top) *
                                                       static_cast<std::size_t>(width) +
                                                   static_cast<std::size_t>(x - layer.bounds.left)];
            // Undoes the premultiplication, for example 40 * 255 / 51 = 200; zero alpha takes the
            // transparent branch because it can't be divided by.
            const double alpha = std::clamp(blurred[3], 0.0, kFull);
            const Rgba result = alpha <= 0.0
                                    ? kTransparent
                                    : Rgba{toSample(blurred[0] * kFull / alpha),
                                           toSample(blurred[1] * kFull / alpha),
                                           toSample(blurred[2] * kFull / alpha), toSample(alpha)};
            // A partly selected pixel moves only part of the way to its blurred value: selection
            // 51 gives weight 0.2, which takes a sample from 100 towards 200 to 120.
            const double weight = document.selected(x, y) / kFull;
            Rgba& pixel = layer.at(x, y);
            auto mix = [weight](std::uint8_t from, std::uint8_t to) {
                return toSample(from + (to - from) * weight);
            };
            pixel = {mix(pixel.r, result.r), mix(pixel.g, result.g), mix(pixel.b, result.b),
                     mix(pixel.a, result.a)};
        }
    }
    return kHostOk;
}

}  // namespace layouthost
