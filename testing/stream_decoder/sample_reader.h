// Samples of 1 to 16 bits read MSB first from the bytes of a plane row.
#pragma once

#include <cstddef>
#include <cstdint>

namespace streamdecoder {

/// Whether `bytes` bytes hold `width` samples of `depth` bits.
inline bool holdsSamples(std::size_t bytes, int depth, std::uint32_t width) {
    return std::uint64_t{width} * static_cast<unsigned>(depth) <= bytes * std::uint64_t{8};
}

/// Where a reading of samples ended.
struct SamplesEnd {
    const std::uint8_t* unread;  ///< the first byte not read
    bool restOfByteIsOnes;       ///< the bits of the last byte read that no sample took are all 1
};

/// Calls `take(x, sample)` for each sample `x` of the `width` samples of `depth` bits at `bytes`,
/// which the caller has checked hold them all (holdsSamples).
template <class Take>
SamplesEnd readSamples(const std::uint8_t* bytes, int depth, std::uint32_t width, Take&& take) {
    const std::uint32_t sampleMask = (1u << depth) - 1;
    // The bytes are read one at a time into `held`, whose lowest `count` bits are still unread
    // (at most 16 + 7 of them; its higher bits are shifted out unread).
    std::uint32_t held = 0;
    int count = 0;
    for (std::uint32_t x = 0; x < width; ++x) {
        while (count < depth) {
            held = (held << 8) | *bytes++;
            count += 8;
        }
        count -= depth;
        take(x, (held >> count) & sampleMask);
    }
    const std::uint32_t rest = (1u << count) - 1;
    return {bytes, (held & rest) == rest};
}

}  // namespace streamdecoder
