// The baseline kernels of the Lanczos-3 filter and the choice of the fastest ones.
#include "imaging/zoom/fg_zoom_lws_kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace imaging::lws_kernels {

namespace {

#if defined(__SSE2__)
/// Six weighted ring rows at samples i … i + 3, summed in the scalar order.
inline __m128 weightedSum(const Weights& weight, const RingRows& rows, int i) {
    __m128 sum = _mm_mul_ps(_mm_set1_ps(weight[0]), _mm_loadu_ps(rows[0] + i));
    for (int k = 1; k < kLanczos3Taps; ++k) {
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(weight[k]), _mm_loadu_ps(rows[k] + i)));
    }
    return sum;
}

/// Clamps four sums to 0 … 65535 and truncates them to 32-bit integers.
inline __m128i truncateWide(__m128 sum) {
    const __m128 clamped =
        _mm_min_ps(_mm_max_ps(sum, _mm_setzero_ps()), _mm_set1_ps(ZoomSample<std::uint16_t>::kMax));
    return _mm_cvttps_epi32(clamped);
}
#endif

}  // namespace

int interpolateBaseline([[maybe_unused]] const Weights& weight,
                        [[maybe_unused]] const RingRows& rows, [[maybe_unused]] int samples,
                        [[maybe_unused]] std::uint16_t* out) {
    int i = 0;
#if defined(__SSE2__)
    // SSE2 packs only signed 16-bit values, so the values 0 … 65535 are moved down by 32768
    // before packing and back after, which is exact.
    constexpr int kVector = 8;
    const __m128i bias32 = _mm_set1_epi32(0x8000);
    const __m128i bias16 = _mm_set1_epi16(static_cast<short>(0x8000));
    for (; i + kVector <= samples; i += kVector) {
        const __m128i low = _mm_sub_epi32(truncateWide(weightedSum(weight, rows, i)), bias32);
        const __m128i high = _mm_sub_epi32(truncateWide(weightedSum(weight, rows, i + 4)), bias32);
        const __m128i packed = _mm_xor_si128(_mm_packs_epi32(low, high), bias16);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), packed);
    }
#endif
    return i;
}

int expandRgbBaseline(const Lanczos3Taps* /*taps*/, int /*pixels*/, const float* /*origin*/,
                      float* /*ringRow*/) {
    return 0;
}

ExpandRgb fastestExpandRgb() {
    static const ExpandRgb fastest = avx512Available() ? expandRgbAvx512 : expandRgbBaseline;
    return fastest;
}

Interpolate fastestInterpolate() {
    static const Interpolate fastest = avx512Available() ? interpolateAvx512
                                       : avx2Available() ? interpolateAvx2
                                                         : interpolateBaseline;
    return fastest;
}

}  // namespace imaging::lws_kernels
