// The vertical pass of the Lanczos-3 filter on 16-bit samples, one kernel per instruction set:
// SSE2 (the baseline), AVX2 and AVX-512. Each sums the six weighted ring rows sample by sample
// in the order of the scalar pass, multiplies and adds apart (never fused), and clamps and
// truncates as it does, so all give the same samples to the bit. FG_ZoomLWS uses the widest the
// processor runs; declared apart from fg_zoom_lws.h so that tests can run each of them.
#pragma once

#include <cstdint>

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

/// True when the processor and the system run AVX2 code.
bool avx2Available();
/// True when the processor and the system run AVX-512 code with 16-bit lanes (F, BW, VL).
bool avx512Available();

/// The kernel of the widest instruction set the processor runs, chosen on the first call.
Interpolate fastestInterpolate();

}  // namespace imaging::lws_kernels
