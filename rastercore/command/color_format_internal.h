// Twelve-bit plane rows from interleaved samples: the baseline packer and its AVX-512 twin,
// which ChangeColorFormat_12BITSOUT picks between once, by what the processor runs.
#pragma once

#include <cstdint>

/// A plane's sample in bits, and the bytes two of them take.
inline constexpr std::uint32_t kTwelveBits = 12;
inline constexpr std::uint32_t kTwelveBitPairBytes = 3;

/// Packs one row of `width` (> 0) interleaved pixels of `count` (1, 3 or 4) samples of
/// `sampleBytes` (1 or 2) bytes into `count` 12-bit plane rows, MSB first, row k at `outs[k]`.
/// An 8-bit sample s counts as s × 257, a 16-bit one (host byte order) keeps its top 12 bits. The
/// last byte's spare bits are left 0, and nothing past a row's last byte is touched.
void packTwelveBitRows(std::uint32_t sampleBytes, std::uint32_t count, const std::uint8_t* in,
                       std::uint32_t width, std::uint8_t* const* outs);

/// Whether the processor runs `packTwelveBitRowsVbmi` (AVX-512 F, BW and VBMI).
bool twelveBitRowsVbmiAvailable();

/// `packTwelveBitRows` to the bit, 32 pixels a step; only where `twelveBitRowsVbmiAvailable()`.
void packTwelveBitRowsVbmi(std::uint32_t sampleBytes, std::uint32_t count, const std::uint8_t* in,
                           std::uint32_t width, std::uint8_t* const* outs);
