// Plane slot order and row lengths of the colour spaces.
#include "command/plane_layout.h"

#include <array>

#include "util/units.h"

namespace {

constexpr std::uint8_t kTenBits = 10;
constexpr std::uint8_t kTwelveBits = 12;
constexpr std::uint32_t kTenBitGroupBytes = 5;     // 4 samples of 10 bits
constexpr std::uint32_t kTwelveBitGroupBytes = 3;  // 2 samples of 12 bits

// These numbers index the depth array of the colour space, not positions in the band: the planes
// lie in the band in list order. The single plane uses the slot that comes first in the four-plane
// and six-plane lists.
constexpr std::array<std::uint8_t, 1> kOnePlane{6};
constexpr std::array<std::uint8_t, 3> kThreePlanes{0, 1, 2};
constexpr std::array<std::uint8_t, 4> kFourPlanes{6, 3, 4, 5};
constexpr std::array<std::uint8_t, 6> kSixPlanes{6, 3, 7, 4, 8, 5};
constexpr std::array<std::uint8_t, 7> kSevenPlanes{9, 6, 3, 7, 4, 8, 5};

}  // namespace

// The returned span views a constant with static lifetime, so callers may keep it.
std::span<const std::uint8_t> planeSlots(std::int32_t planeCount) {
    switch (planeCount) {
        case 1:
            return kOnePlane;
        case 3:
            return kThreePlanes;
        case 4:
            return kFourPlanes;
        case 6:
            return kSixPlanes;
        case 7:
            return kSevenPlanes;
        default:
            return {};
    }
}

std::uint32_t rowByteMultiple(std::uint32_t bits) {
    if (bits == kTenBits) {
        return kTenBitGroupBytes;
    }
    return bits == kTwelveBits ? kTwelveBitGroupBytes : 1;
}

std::uint8_t planeDepth(const TARNColorSpace& space, int plane) {
    // The plane must be below the size of the slot list. A plane count without a layout has an
    // empty list, so callers have to rule it out first.
    return space.depth[planeSlots(space.planeCount)[static_cast<std::size_t>(plane)]];
}

// Ten samples of 10 bits pack into 13 bytes, which a three-plane space rounds to 15; three samples
// of 12 bits pack into 5 bytes, rounded to 6.
std::uint32_t planeRowBytes(const TARNColorSpace& space, int plane, std::uint32_t width) {
    const std::uint32_t bytes = packedRowBytes(width, planeDepth(space, plane));
    // Slot 0 belongs to the three-plane layout only, so this depth means something only together
    // with the plane count test below.
    const std::uint8_t firstDepth = space.depth[0];
    if (space.planeCount != 3 || firstDepth == kBitsPerByte) {
        return bytes;
    }
    // Three-plane rows: 10-bit spaces round to 5 bytes, every other depth to 3.
    return roundUpBytes(bytes, firstDepth == kTenBits ? kTenBitGroupBytes : kTwelveBitGroupBytes);
}

// With one 10-bit plane of ten samples the stride is 15 while planeRowBytes gives 13; the last two
// bytes are padding that is not sent.
std::uint32_t planeRowStride(const TARNColorSpace& space, int plane, std::uint32_t width) {
    if (space.planeCount != 1) {
        return planeRowBytes(space, plane, width);
    }
    const std::uint8_t bits = planeDepth(space, plane);
    return roundUpBytes(packedRowBytes(width, bits), rowByteMultiple(bits));
}

TARNColorSpace uniformSpace(std::int32_t id, std::int32_t planeCount, std::uint8_t bits) {
    // Slots outside the layout keep a depth of 0.
    TARNColorSpace space{id, planeCount, {}};
    for (const std::uint8_t slot : planeSlots(planeCount)) {
        space.depth[slot] = bits;
    }
    return space;
}
