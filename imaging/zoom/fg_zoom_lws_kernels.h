// The passes of the Lanczos-3 filter, one kernel per instruction set: the vertical pass of 16-bit
// samples with SSE2 (the baseline), AVX2 and AVX-512, the horizontal pass of three-sample pixels
// with AVX-512. Each kernel sums the six weighted taps sample by sample in the order of the
// scalar pass, multiplies and adds apart (never fused), and clamps and truncates as it does, so
// all give the same values to the bit. FG_ZoomLWS uses the widest the processor runs; declared
// apart from fg_zoom_lws.h so that tests can run each of them.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "imaging/buffer/instruction_sets.h"
#include "imaging/zoom/fg_zoom_lws.h"
#include "imaging/zoom/zoom_sample.h"

namespace imaging::lws_kernels {

using Weights = float[kLanczos3Taps];
using RingRows = const float* const[kLanczos3Taps];

/// Samples `from` ... `samples` − 1 of a destination row, one at a time: the six ring rows
/// weighted, summed from the first tap to the last, truncated toward zero and clamped to T.
template <class T>
inline void interpolateRest(const Weights& weight, const RingRows& rows, int from, int samples,
                            T* out) {
    // Local copies: the stores to `out` could otherwise alias the weights and stop the loop
    // from vectorising.
    const float w0 = weight[0];
    const float w1 = weight[1];
    const float w2 = weight[2];
    const float w3 = weight[3];
    const float w4 = weight[4];
    const float w5 = weight[5];
    const float* r0 = rows[0];
    const float* r1 = rows[1];
    const float* r2 = rows[2];
    const float* r3 = rows[3];
    const float* r4 = rows[4];
    const float* r5 = rows[5];
    for (int i = from; i < samples; ++i) {
        const float sum =
            w0 * r0[i] + w1 * r1[i] + w2 * r2[i] + w3 * r3[i] + w4 * r4[i] + w5 * r5[i];
        out[i] = truncateToSample<T>(sum);
    }
}

/// A vector kernel: writes the first samples of a destination row of `samples` 16-bit samples
/// as interpolateRest would, whole vectors at a time, and returns how many it wrote (the rest is
/// interpolateRest's).
using Interpolate = int (*)(const Weights& weight, const RingRows& rows, int samples,
                            std::uint16_t* out);

/// Eight samples at a time with SSE2; writes none on other processors.
int interpolateBaseline(const Weights& weight, const RingRows& rows, int samples,
                        std::uint16_t* out);
/// Eight samples at a time with AVX2; only to be called when avx2Available().
int interpolateAvx2(const Weights& weight, const RingRows& rows, int samples, std::uint16_t* out);
/// Sixteen samples at a time with AVX-512, the last ones masked, so it writes them all; only to
/// be called when avx512Available().
int interpolateAvx512(const Weights& weight, const RingRows& rows, int samples, std::uint16_t* out);

/// Destination pixels `from` ... `pixels` − 1 of the horizontal pass, one at a time: each the
/// weighted sum of the six source pixels of `Channels` samples from its first tap on, read from
/// `origin`, source pixel 0 of the padded row, into the ring row.
template <int Channels>
inline void expandPixels(const Lanczos3Taps* taps, int from, int pixels, const float* origin,
                         float* ringRow) {
    for (int x = from; x < pixels; ++x) {
        const float(&weight)[kLanczos3Taps] = taps[x].weight;
        const float* in = origin + static_cast<std::ptrdiff_t>(taps[x].first) * Channels;
        float* out = ringRow + static_cast<std::size_t>(x) * Channels;
#if defined(__SSE2__)
        if constexpr (Channels == 3 || Channels == 4) {
            // All samples of the pixel at once. With three samples the fourth lane reads the next
            // padded pixel (or the room pixel) and writes the next destination pixel's first
            // sample, which that pixel then overwrites, or the ring row's spare value after the
            // last pixel. Each lane sums in the scalar order below, so the results are the same.
            __m128 sum = _mm_mul_ps(_mm_set1_ps(weight[0]), _mm_loadu_ps(in));
            for (int k = 1; k < kLanczos3Taps; ++k) {
                sum = _mm_add_ps(
                    sum, _mm_mul_ps(_mm_set1_ps(weight[k]), _mm_loadu_ps(in + k * Channels)));
            }
            _mm_storeu_ps(out, sum);
            continue;
        }
#endif
        for (int ch = 0; ch < Channels; ++ch) {
            float sum = weight[0] * in[ch];
            for (int k = 1; k < kLanczos3Taps; ++k) {
                sum += weight[k] * in[k * Channels + ch];
            }
            out[ch] = sum;
        }
    }
}

/// A vector kernel of the horizontal pass of three-sample pixels: writes the first destination
/// pixels of a ring row as expandPixels<3> would (the padded row has a pixel of room after its
/// last), and returns how many it wrote (the rest is expandPixels').
using ExpandRgb = int (*)(const Lanczos3Taps* taps, int pixels, const float* origin,
                          float* ringRow);

/// Writes none: the baseline leaves every pixel to expandPixels.
int expandRgbBaseline(const Lanczos3Taps* taps, int pixels, const float* origin, float* ringRow);
/// Four pixels at a time with AVX-512; only to be called when avx512Available().
int expandRgbAvx512(const Lanczos3Taps* taps, int pixels, const float* origin, float* ringRow);

/// The kernels of the widest instruction set the processor runs, chosen on the first call.
Interpolate fastestInterpolate();
ExpandRgb fastestExpandRgb();

}  // namespace imaging::lws_kernels
