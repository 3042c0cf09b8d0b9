// Units the core's modules count in: bits in a byte, and the tenths of a millimetre that the job
// record gives its lengths in.
#pragma once

#include <cstdint>

/// Bits in one byte.
inline constexpr std::uint32_t kBitsPerByte = 8;

/// Tenths of a millimetre in one inch.
inline constexpr double kTenthsPerInch = 254.0;
