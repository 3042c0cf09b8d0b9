// Twelve-bit plane rows with AVX-512 VBMI, 32 pixels a step.
//
// A step loads the 32 pixels' interleaved bytes (at most 256) into up to four registers and, for
// each plane, gathers the plane's 32 samples into 16-bit lanes with byte permutes across two
// registers at a time (an 8-bit sample into both bytes of its lane, which makes s × 257). Each
// 32-bit lane then holds a pair of samples, which a shift or two turn into the pair's 24 bits, and
// a last permute lays the lanes' three bytes out big-endian, 48 bytes for the 32 samples. A row's
// last pixels take the same step with the loads and the store cut to the bytes there are, so that
// nothing past the row is read or written; the missing samples load as zeros, which leaves the
// last byte's spare bits 0 as the baseline packer does. Built for AVX-512 function by function,
// so that the rest of the program stays on the baseline instruction set.
#include <array>
#include <cstddef>
#include <cstdint>

#include "command/avx512_intrinsics.h"
#include "command/color_format_internal.h"
#include "util/units.h"

#if defined(__x86_64__)

namespace {

constexpr std::uint32_t kBlockPixels = 32;
constexpr std::uint32_t kVectorBytes = 64;
constexpr std::uint32_t kBlockOutBytes = kBlockPixels / 2 * kTwelveBitPairBytes;
// A two-register byte permute reaches 128 bytes; a step's input spans one or two such chunks.
constexpr std::uint32_t kChunkBytes = 2 * kVectorBytes;
constexpr std::uint32_t kMaxChunks = 2;

using Table = std::array<std::uint8_t, kVectorBytes>;

// Where a plane's samples sit in one step's input: for byte j of the gathered vector (byte j % 2
// of sample j / 2), its offset within its chunk, and in `fromSecond` bit j when that chunk is
// the second.
template <std::uint32_t Count, std::uint32_t SampleBytes>
struct Gather {
    static constexpr std::uint32_t kBlockBytes = kBlockPixels * Count * SampleBytes;
    static constexpr std::uint32_t kChunks = (kBlockBytes + kChunkBytes - 1) / kChunkBytes;
    static_assert(kChunks <= kMaxChunks);

    std::array<Table, Count> index{};
    std::array<std::uint64_t, Count> fromSecond{};

    constexpr Gather() {
        for (std::uint32_t plane = 0; plane < Count; ++plane) {
            for (std::uint32_t j = 0; j < kVectorBytes; ++j) {
                const std::uint32_t sample = j / 2;
                const std::uint32_t at = SampleBytes == 1
                                             ? sample * Count + plane
                                             : (sample * Count + plane) * SampleBytes + j % 2;
                index[plane][j] = static_cast<std::uint8_t>(at % kChunkBytes);
                if (at >= kChunkBytes) {
                    fromSecond[plane] |= std::uint64_t{1} << j;
                }
            }
        }
    }
};

// Output byte j is byte 2 - j % 3 (big-endian) of 32-bit lane j / 3.
constexpr Table packIndex() {
    Table index{};
    for (std::uint32_t j = 0; j < kBlockOutBytes; ++j) {
        index[j] = static_cast<std::uint8_t>(j / kTwelveBitPairBytes * 4 +
                                             (kTwelveBitPairBytes - 1 - j % kTwelveBitPairBytes));
    }
    return index;
}
constexpr Table kPackIndex = packIndex();

// A pair's 24 bits from its lane (first sample in the low half): the first sample's top 12 bits
// shifted up by 8 and masked to bits 12-23, or-ed with the second's top 12 shifted down by 20.
// The ternary-logic truth table of (A & C) | B, from the operands' canonical patterns.
constexpr int kTernaryA = 0xF0;
constexpr int kTernaryB = 0xCC;
constexpr int kTernaryC = 0xAA;
constexpr int kMaskedOr = (kTernaryA & kTernaryC) | kTernaryB;
constexpr int kFirstShift = 8;
constexpr int kSecondShift = 20;
constexpr int kFirstBits = 0xFFF000;

// The first `bytes` bits from bit `from` on, at most 64.
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] inline __mmask64 bytesMask(std::uint32_t bytes,
                                                                          std::uint32_t from) {
    const std::uint32_t count = bytes > from ? bytes - from : 0;
    return count >= kVectorBytes ? ~__mmask64{0} : (__mmask64{1} << count) - 1;
}

// Packs the `inBytes` bytes at `in` (a whole step or a row's last pixels) into `outBytes` bytes
// of each plane from `at` on.
template <std::uint32_t Count, std::uint32_t SampleBytes>
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] inline void packStep(const std::uint8_t* in,
                                                                    std::uint32_t inBytes,
                                                                    std::uint8_t* const* outs,
                                                                    std::size_t at,
                                                                    std::uint32_t outBytes) {
    using Layout = Gather<Count, SampleBytes>;
    static constexpr Layout kGather{};
    __m512i data[2 * Layout::kChunks];
    for (std::uint32_t v = 0; v < 2 * Layout::kChunks; ++v) {
        data[v] =
            _mm512_maskz_loadu_epi8(bytesMask(inBytes, v * kVectorBytes), in + v * kVectorBytes);
    }
    const __m512i pack = _mm512_loadu_si512(kPackIndex.data());
    const __mmask64 store = bytesMask(outBytes, 0);
    for (std::uint32_t plane = 0; plane < Count; ++plane) {
        const __m512i index = _mm512_loadu_si512(kGather.index[plane].data());
        __m512i samples = _mm512_permutex2var_epi8(data[0], index, data[1]);
        if constexpr (Layout::kChunks == kMaxChunks) {
            samples = _mm512_mask_blend_epi8(kGather.fromSecond[plane], samples,
                                             _mm512_permutex2var_epi8(data[2], index, data[3]));
        }
        const __m512i pairs = _mm512_ternarylogic_epi32(_mm512_slli_epi32(samples, kFirstShift),
                                                        _mm512_srli_epi32(samples, kSecondShift),
                                                        _mm512_set1_epi32(kFirstBits), kMaskedOr);
        _mm512_mask_storeu_epi8(outs[plane] + at, store, _mm512_permutexvar_epi8(pack, pairs));
    }
}

template <std::uint32_t Count, std::uint32_t SampleBytes>
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] void packRows(const std::uint8_t* in,
                                                             std::uint32_t width,
                                                             std::uint8_t* const* outs) {
    constexpr std::uint32_t kBlockBytes = Gather<Count, SampleBytes>::kBlockBytes;
    std::uint32_t x = 0;
    std::size_t at = 0;
    for (; x + kBlockPixels <= width; x += kBlockPixels, in += kBlockBytes, at += kBlockOutBytes) {
        packStep<Count, SampleBytes>(in, kBlockBytes, outs, at, kBlockOutBytes);
    }
    if (x < width) {
        const std::uint32_t rest = width - x;
        packStep<Count, SampleBytes>(in, rest * Count * SampleBytes, outs, at,
                                     (rest * kTwelveBits + kBitsPerByte - 1) / kBitsPerByte);
    }
}

template <std::uint32_t SampleBytes>
[[gnu::target("avx512f,avx512bw,avx512vbmi")]] void packRows(std::uint32_t count,
                                                             const std::uint8_t* in,
                                                             std::uint32_t width,
                                                             std::uint8_t* const* outs) {
    switch (count) {
        case 1:
            packRows<1, SampleBytes>(in, width, outs);
            break;
        case 3:
            packRows<3, SampleBytes>(in, width, outs);
            break;
        default:
            packRows<4, SampleBytes>(in, width, outs);
            break;
    }
}

}  // namespace

bool twelveBitRowsVbmiAvailable() {
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi");
}

[[gnu::target("avx512f,avx512bw,avx512vbmi")]] void packTwelveBitRowsVbmi(
    std::uint32_t sampleBytes, std::uint32_t count, const std::uint8_t* in, std::uint32_t width,
    std::uint8_t* const* outs) {
    if (sampleBytes == 1) {
        packRows<1>(count, in, width, outs);
    } else {
        packRows<2>(count, in, width, outs);
    }
}

#else

bool twelveBitRowsVbmiAvailable() {
    return false;
}

void packTwelveBitRowsVbmi(std::uint32_t sampleBytes, std::uint32_t count, const std::uint8_t* in,
                           std::uint32_t width, std::uint8_t* const* outs) {
    packTwelveBitRows(sampleBytes, count, in, width, outs);
}

#endif
