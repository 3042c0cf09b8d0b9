// Source-over compositing of straight-alpha pixels.
#include "pixels.h"

#include "pixel_samples.h"

namespace layouthost {

// Blends straight-alpha pixels by weighting each colour with its share of the combined alpha; over
// is overAt at full coverage.
Rgba over(Rgba top, Rgba bottom) {
    return overAt(top, bottom, 1.0);
}

Rgba overAt(Rgba top, Rgba bottom, double coverage) {
    const double topAlpha = top.a / kFull * coverage;
    if (topAlpha >= 1.0) {
        return top;
    }
    if (topAlpha <= 0.0) {
        return bottom;
    }
    // Opaque white over opaque black at coverage 0.5 gives both a share of 0.5, hence 127.5,
    // rounded to 128.
    const double bottomAlpha = bottom.a / kFull * (1.0 - topAlpha);
    const double alpha = topAlpha + bottomAlpha;
    auto mix = [&](std::uint8_t t, std::uint8_t b) {
        return toSample((t * topAlpha + b * bottomAlpha) / alpha);
    };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b),
            toSample(alpha * kFull)};
}

}  // namespace layouthost
