// The vertical pass of the Lanczos-3 filter on 16-bit samples with AVX2 and with AVX-512, and its
// horizontal pass of three-sample pixels with AVX-512, built function by function so that the
// rest of the program stays on the baseline instruction set.
#include "imaging/zoom/fg_zoom_lws_kernels.h"

#include <cstddef>
#include <type_traits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace imaging::lws_kernels {

#if defined(__x86_64__)

namespace {

constexpr float kLargest = ZoomSample<std::uint16_t>::kMax;

/// Six weighted ring rows at samples i … i + 7, summed in the scalar order (AVX2 alone has no
/// fused multiply-add for GCC to form).
[[gnu::target("avx2")]] inline __m256 weightedSum(const Weights& weight, const RingRows& rows,
                                                  int i) {
    __m256 sum = _mm256_mul_ps(_mm256_set1_ps(weight[0]), _mm256_loadu_ps(rows[0] + i));
    for (int k = 1; k < kLanczos3Taps; ++k) {
        sum = _mm256_add_ps(sum,
                            _mm256_mul_ps(_mm256_set1_ps(weight[k]), _mm256_loadu_ps(rows[k] + i)));
    }
    return sum;
}

/// Six weighted ring rows at the samples i … i + 15 that `lanes` selects (the others read
/// nothing and sum to 0), summed in the scalar order. AVX-512 has fused multiply-adds, which GCC
/// forms from plain vector multiplies and adds, rounding once where the scalar pass rounds twice;
/// it never fuses the masked multiplies and adds with a rounding mode used here.
[[gnu::target("avx512f")]] inline __m512 weightedSum(const Weights& weight, const RingRows& rows,
                                                     int i, __mmask16 lanes) {
    constexpr int kRounding = _MM_FROUND_CUR_DIRECTION;
    __m512 sum = _mm512_maskz_mul_round_ps(lanes, _mm512_set1_ps(weight[0]),
                                           _mm512_maskz_loadu_ps(lanes, rows[0] + i), kRounding);
    for (int k = 1; k < kLanczos3Taps; ++k) {
        sum = _mm512_maskz_add_round_ps(
            lanes, sum,
            _mm512_maskz_mul_round_ps(lanes, _mm512_set1_ps(weight[k]),
                                      _mm512_maskz_loadu_ps(lanes, rows[k] + i), kRounding),
            kRounding);
    }
    return sum;
}

// The horizontal pass takes four destination pixels at a time, one in each 128-bit lane of a
// vector: the lane's four values are the pixel's three samples and the next padded value, as
// expandPixels<3> sums them.
constexpr int kLanePixels = 4;
constexpr int kRgb = 3;
constexpr __mmask16 kAllLanes = 0xFFFF;
constexpr __mmask16 kRgbValues = 0x0FFF;  // the 4 x 3 samples of four pixels, packed

// The taps of four pixels as 32-bit words: the first tap's index and the six weights of each.
static_assert(sizeof(Lanczos3Taps) == (1 + kLanczos3Taps) * sizeof(float));
static_assert(std::is_standard_layout_v<Lanczos3Taps> && offsetof(Lanczos3Taps, weight) == 4);
constexpr int kTapWords = 1 + kLanczos3Taps;
constexpr int kVectorWords = 16;
// The words of the four pixels' taps past the first vector's.
constexpr __mmask16 kSecondTapWords = (1U << (kLanePixels * kTapWords - kVectorWords)) - 1U;

/// The vector of source values at tap k of the four pixels whose first values are at `in`.
[[gnu::target("avx512f")]] inline __m512 tapValues(const float* const (&in)[kLanePixels], int k) {
    __m512 values = _mm512_zextps128_ps512(_mm_loadu_ps(in[0] + k * kRgb));
    values = _mm512_insertf32x4(values, _mm_loadu_ps(in[1] + k * kRgb), 1);
    values = _mm512_insertf32x4(values, _mm_loadu_ps(in[2] + k * kRgb), 2);
    return _mm512_insertf32x4(values, _mm_loadu_ps(in[3] + k * kRgb), 3);
}

}  // namespace

[[gnu::target("avx2")]] int interpolateAvx2(const Weights& weight, const RingRows& rows,
                                            int samples, std::uint16_t* out) {
    constexpr int kVector = 8;
    int i = 0;
    for (; i + kVector <= samples; i += kVector) {
        const __m256 clamped =
            _mm256_min_ps(_mm256_max_ps(weightedSum(weight, rows, i), _mm256_setzero_ps()),
                          _mm256_set1_ps(kLargest));
        const __m256i wide = _mm256_cvttps_epi32(clamped);
        // The values are 0 … 65535, which the unsigned pack keeps as they are.
        const __m128i packed =
            _mm_packus_epi32(_mm256_castsi256_si128(wide), _mm256_extracti128_si256(wide, 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), packed);
    }
    return i;
}

[[gnu::target("avx512f,avx512bw,avx512vl")]] int interpolateAvx512(const Weights& weight,
                                                                   const RingRows& rows,
                                                                   int samples,
                                                                   std::uint16_t* out) {
    constexpr int kVector = 16;
    const __mmask16 all = static_cast<__mmask16>(~0U);
    for (int i = 0; i < samples; i += kVector) {
        const int left = samples - i;
        const __mmask16 lanes = left >= kVector ? all : static_cast<__mmask16>((1U << left) - 1U);
        // Zero-masked throughout: lanes past the row stay 0.
        const __m512 clamped = _mm512_maskz_min_ps(
            lanes,
            _mm512_maskz_max_ps(lanes, weightedSum(weight, rows, i, lanes), _mm512_setzero_ps()),
            _mm512_set1_ps(kLargest));
        // The values are 0 … 65535: keeping the low 16 bits of each is exact.
        _mm512_mask_cvtepi32_storeu_epi16(out + i, lanes,
                                          _mm512_maskz_cvttps_epi32(lanes, clamped));
    }
    return samples;
}

[[gnu::target("avx512f")]] int expandRgbAvx512(const Lanczos3Taps* taps, int pixels,
                                               const float* origin, float* ringRow) {
    // Lane l of the weights of tap k reads word 7 (l / 4) + 1 + k of the four pixels' taps.
    const __m512i firstWeight =
        _mm512_setr_epi32(1, 1, 1, 1, 8, 8, 8, 8, 15, 15, 15, 15, 22, 22, 22, 22);
    // The three samples of each lane, packed.
    const __m512i packed = _mm512_setr_epi32(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 0, 0, 0, 0);
    constexpr int kRounding = _MM_FROUND_CUR_DIRECTION;
    int x = 0;
    for (; x + kLanePixels <= pixels; x += kLanePixels) {
        const auto* words = reinterpret_cast<const float*>(taps + x);
        const __m512 low = _mm512_loadu_ps(words);
        const __m512 high = _mm512_maskz_loadu_ps(kSecondTapWords, words + kVectorWords);
        const float* in[kLanePixels];
        for (int p = 0; p < kLanePixels; ++p) {
            in[p] = origin + static_cast<std::ptrdiff_t>(taps[x + p].first) * kRgb;
        }
        __m512 sum = _mm512_maskz_mul_round_ps(
            kAllLanes, _mm512_permutex2var_ps(low, firstWeight, high), tapValues(in, 0), kRounding);
        for (int k = 1; k < kLanczos3Taps; ++k) {
            const __m512 weight = _mm512_permutex2var_ps(
                low, _mm512_add_epi32(firstWeight, _mm512_set1_epi32(k)), high);
            sum = _mm512_maskz_add_round_ps(
                kAllLanes, sum,
                _mm512_maskz_mul_round_ps(kAllLanes, weight, tapValues(in, k), kRounding),
                kRounding);
        }
        _mm512_mask_storeu_ps(ringRow + static_cast<std::size_t>(x) * kRgb, kRgbValues,
                              _mm512_maskz_permutexvar_ps(kRgbValues, packed, sum));
    }
    return x;
}

#else

int expandRgbAvx512(const Lanczos3Taps* taps, int pixels, const float* origin, float* ringRow) {
    return expandRgbBaseline(taps, pixels, origin, ringRow);
}

int interpolateAvx2(const Weights& weight, const RingRows& rows, int samples, std::uint16_t* out) {
    return interpolateBaseline(weight, rows, samples, out);
}

int interpolateAvx512(const Weights& weight, const RingRows& rows, int samples,
                      std::uint16_t* out) {
    return interpolateBaseline(weight, rows, samples, out);
}

#endif

}  // namespace imaging::lws_kernels
