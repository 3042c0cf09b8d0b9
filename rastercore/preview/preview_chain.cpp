#include "preview/preview_chain.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "color/color_sync.h"

namespace {

using color::Depth;
using color::Layout;
using color::RowForm;

// Pixels a strip of the chain converts at once; a multiple of the eight pixels the vector
// lattice path takes together.
constexpr std::size_t kStripPixels = 4096;
// The most channels a layout between two steps has (CMYK).
constexpr std::size_t kMostChannels = 4;

// The steps that run, each with the row forms it converts between; false when a missing step
// would change the layout.
struct Run {
    color::Transform* transform;
    RowForm from;
    RowForm into;
};

bool runOf(std::span<const ChainStep> steps, Layout from, std::vector<Run>& run) {
    Layout at = from;
    for (const ChainStep& step : steps) {
        if (step.transform == nullptr) {
            if (step.into != at) {
                return false;
            }
            continue;
        }
        run.push_back({step.transform, {at, Depth::Sixteen}, {step.into, Depth::Sixteen}});
        at = step.into;
    }
    if (at != Layout::Rgb) {
        return false;
    }
    if (!run.empty()) {
        run.front().from.depth = Depth::Eight;
        run.back().into.depth = Depth::Eight;
    }
    return true;
}

bool rgbToRgb(const Run& step) {
    return step.from.layout == Layout::Rgb && step.into.layout == Layout::Rgb;
}

std::size_t rowBytes(RowForm form, std::size_t pixels) {
    return pixels * color::bytesPerPixel(form.layout, form.depth);
}

}  // namespace

std::int32_t matchChain(std::span<const ChainStep> steps, const void* source, Layout from,
                        void* destination, std::size_t pixels) {
    std::vector<Run> run;
    if (!runOf(steps, from, run)) {
        return kColorSyncTransformError;
    }
    if (run.empty()) {
        if (destination != source) {
            std::memcpy(destination, source, rowBytes({Layout::Rgb, Depth::Eight}, pixels));
        }
        return 0;
    }
    if (run.size() == 2 && rgbToRgb(run[0]) && rgbToRgb(run[1])) {
        // Each pixel goes through the second step while the first step's result is at hand.
        return run[0].transform->convertThen(*run[1].transform, source, destination, pixels)
                   ? 0
                   : kColorSyncTransformError;
    }
    // Other chains go through a strip at a time, so that the 16-bit samples between two
    // steps stay in the cache and no image-sized buffer is taken for them: two strip buffers, in
    // turn the output of one step and the input of the next, each wide enough for four channels.
    thread_local std::vector<std::uint16_t> between[2];
    for (std::vector<std::uint16_t>& buffer : between) {
        buffer.resize(kStripPixels * kMostChannels);
    }
    const std::size_t sourceBytes = color::bytesPerPixel(from, Depth::Eight);
    const std::size_t destinationBytes = color::bytesPerPixel(Layout::Rgb, Depth::Eight);
    for (std::size_t first = 0; first < pixels; first += kStripPixels) {
        const std::size_t count = std::min(kStripPixels, pixels - first);
        const void* in = static_cast<const std::uint8_t*>(source) + first * sourceBytes;
        for (std::size_t i = 0; i < run.size(); ++i) {
            const bool last = i + 1 == run.size();
            void* out = between[i % 2].data();
            if (last) {
                out = static_cast<std::uint8_t*>(destination) + first * destinationBytes;
            }
            if (!run[i].transform->convert(in, run[i].from, out, run[i].into, count)) {
                return kColorSyncTransformError;
            }
            in = out;
        }
    }
    return 0;
}

bool prepareChain(std::span<const ChainStep> steps, Layout from) {
    std::vector<Run> run;
    if (!runOf(steps, from, run)) {
        return false;
    }
    for (const Run& step : run) {
        if (!step.transform->prepare(step.from, step.into)) {
            return false;
        }
    }
    return true;
}
