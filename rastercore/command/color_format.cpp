// Interleaved band to bit-packed planes.
#include "command/color_format.h"

#include "bytes/byte_order.h"
#include "command/bit_map.h"
#include "command/color_format_internal.h"
#include "command/plane_layout.h"
#include "rastercore/result_codes.h"
#include "util/units.h"

namespace {

// Samples of both input depths are brought to this width first, so one right shift by 16 minus the
// output depth serves either.
constexpr std::uint32_t kWideBits = 16;
constexpr std::uint32_t kWideFromNarrow = 257;  // 0xAB becomes 0xABAB
constexpr std::uint32_t kPairHighShift = 20;    // the first of a pair in the top 12 of 32 bits
// Sizes the per-plane arrays in `convertBand`; `inputDepth` lets no larger count through.
constexpr std::uint32_t kMaxInputPlanes = 4;

enum class InputDepth { kBad, k8, k16 };

// Only the slots that the plane count puts in use are compared, so depths left in the other slots
// don't matter. Mixed depths are refused because one sample reader serves the whole band.
InputDepth inputDepth(const TARNColorSpace& input) {
    const auto slots = planeSlots(input.planeCount);
    if (input.planeCount != 1 && input.planeCount != 3 && input.planeCount != 4) {
        return InputDepth::kBad;
    }
    const std::uint8_t first = input.depth[slots[0]];
    for (const std::uint8_t slot : slots) {
        if (input.depth[slot] != first) {
            return InputDepth::kBad;
        }
    }
    if (first == kBitsPerByte) {
        return InputDepth::k8;
    }
    return first == kWideBits ? InputDepth::k16 : InputDepth::kBad;
}

struct Narrow {
    static constexpr std::uint32_t kBytes = 1;
    // Multiplying by 257 keeps full scale at full scale: 255 becomes 65535, which is 0xFFF after
    // the 12-bit shift. At 8 bits out the sample returns unchanged, as 0xABAB >> 8 is 0xAB.
    static std::uint32_t wide(const std::uint8_t* p) { return *p * kWideFromNarrow; }
};
struct Wide {
    static constexpr std::uint32_t kBytes = 2;
    static std::uint32_t wide(const std::uint8_t* p) { return bytes::loadLE16(p); }
};

// Packs one plane row of `width` samples MSB first and leaves the last byte's spare bits 0;
// the caller fills them.
template <typename In, std::uint32_t Bits>
void packRow(const std::uint8_t* in, std::uint32_t step, std::uint32_t width, std::uint8_t* out) {
    constexpr std::uint32_t kShift = kWideBits - Bits;
    // Eight-bit samples fill whole bytes, so they need no accumulator and leave no spare bits.
    if constexpr (Bits == kBitsPerByte) {
        for (std::uint32_t x = 0; x < width; ++x, in += step) {
            out[x] = static_cast<std::uint8_t>(In::wide(in) >> kShift);
        }
    } else {
        // Bits already written are not cleared from `pending`: the cast to a byte drops them, and
        // later shifts push them out at the top. At most 6 bits wait between 10-bit samples, so 16
        // live bits are the most held. A first sample of 0x2AE writes 0xAB and keeps its low two
        // bits; four samples fill five bytes exactly.
        std::uint64_t pending = 0;
        std::uint32_t pendingBits = 0;
        for (std::uint32_t x = 0; x < width; ++x, in += step) {
            pending = (pending << Bits) | (In::wide(in) >> kShift);
            pendingBits += Bits;
            while (pendingBits >= kBitsPerByte) {
                pendingBits -= kBitsPerByte;
                *out++ = static_cast<std::uint8_t>(pending >> pendingBits);
            }
        }
        // The leftover bits move to the top of a final byte. For a single 10-bit sample 0x2AE, two
        // bits are left and the byte becomes 0x80.
        if (pendingBits != 0) {
            *out = static_cast<std::uint8_t>(pending << (kBitsPerByte - pendingBits));
        }
    }
}

// Twelve-bit rows of all `Count` planes in one pass over the pixels, two samples to three bytes
// per plane. The input is read once rather than once per plane, and each pair but a row's last
// goes out as one four-byte store whose last byte the next pair overwrites; the last pair, and a
// lone last sample with its spare bits 0, go out byte by byte so nothing past the row is
// touched.
template <typename In, std::uint32_t Count>
void packTwelveBitRowsOf(const std::uint8_t* in, std::uint32_t width, std::uint8_t* const* outs) {
    constexpr std::uint32_t kShift = kWideBits - kTwelveBits;
    constexpr std::uint32_t kPixelBytes = Count * In::kBytes;
    const auto sample = [](const std::uint8_t* pixel, std::uint32_t plane) {
        return In::wide(pixel + plane * In::kBytes) >> kShift;
    };
    // Local copies advance by three bytes a pair, so the caller's row pointers stay at the row
    // starts.
    std::uint8_t* out[Count];
    for (std::uint32_t c = 0; c < Count; ++c) {
        out[c] = outs[c];
    }
    const std::uint32_t pairs = width / 2;
    // Written as `pair + 1 < pairs` because `pairs - 1` would wrap for a row of one pixel, where
    // `pairs` is 0.
    for (std::uint32_t pair = 0; pair + 1 < pairs; ++pair, in += 2 * kPixelBytes) {
        for (std::uint32_t c = 0; c < Count; ++c) {
            // Samples 0xABC and 0xDEF give 0xABCDEF00, stored as AB CD EF 00. The pointer moves on
            // by three, so the next pair starts on the 00.
            const std::uint32_t bits = sample(in, c) << kPairHighShift | sample(in + kPixelBytes, c)
                                                                             << kBitsPerByte;
            bytes::storeBE32(out[c], bits);
            out[c] += kTwelveBitPairBytes;
        }
    }
    // The same three bytes without the fourth: 0xABC and 0xDEF become AB, then C0 | 0D = CD, then
    // EF. A four-byte store here could overwrite the first byte of the row or plane that follows.
    if (pairs != 0) {
        for (std::uint32_t c = 0; c < Count; ++c) {
            const std::uint32_t first = sample(in, c);
            const std::uint32_t second = sample(in + kPixelBytes, c);
            out[c][0] = static_cast<std::uint8_t>(first >> (kTwelveBits - kBitsPerByte));
            out[c][1] = static_cast<std::uint8_t>(first << (kTwelveBits - kBitsPerByte) |
                                                  second >> kBitsPerByte);
            out[c][2] = static_cast<std::uint8_t>(second);
            out[c] += kTwelveBitPairBytes;
        }
        in += 2 * kPixelBytes;
    }
    // A lone 0xABC goes out as AB C0; the low four bits stay 0 until `convertBand` fills them.
    if (width % 2 != 0) {
        for (std::uint32_t c = 0; c < Count; ++c) {
            const std::uint32_t last = sample(in, c);
            out[c][0] = static_cast<std::uint8_t>(last >> (kTwelveBits - kBitsPerByte));
            out[c][1] = static_cast<std::uint8_t>(last << (kTwelveBits - kBitsPerByte));
        }
    }
}

// Turns the run-time count into a template argument, so the per-plane loops have constant bounds.
// Any count other than 1 or 3 is packed as 4, so callers must pass a supported one.
template <typename In>
void packTwelveBitRowsOf(std::uint32_t count, const std::uint8_t* in, std::uint32_t width,
                         std::uint8_t* const* outs) {
    switch (count) {
        case 1:
            packTwelveBitRowsOf<In, 1>(in, width, outs);
            break;
        case 3:
            packTwelveBitRowsOf<In, 3>(in, width, outs);
            break;
        default:
            packTwelveBitRowsOf<In, 4>(in, width, outs);
            break;
    }
}

// The twelve-bit packer this processor runs fastest, chosen once.
void packTwelve(std::uint32_t sampleBytes, std::uint32_t count, const std::uint8_t* in,
                std::uint32_t width, std::uint8_t* const* outs) {
    // A function-local static is initialised once even when several threads arrive together; later
    // rows only call through the pointer.
    static const auto pack =
        twelveBitRowsVbmiAvailable() ? packTwelveBitRowsVbmi : ::packTwelveBitRows;
    pack(sampleBytes, count, in, width, outs);
}

template <typename In, std::uint32_t Bits>
void convertBand(const TARNColorSpace& input, const std::uint8_t* band, std::uint8_t* planes,
                 std::uint32_t width, std::uint32_t height) {
    const auto count = static_cast<std::uint32_t>(input.planeCount);
    const std::uint32_t pixelBytes = count * In::kBytes;
    const TARNColorSpace output = uniformSpace(input.id, input.planeCount, Bits);
    // Four-plane rows are never rounded; one- and three-plane rows to whole sample groups.
    const std::uint32_t multiple = count == 4 ? 1 : rowByteMultiple(Bits);
    // The planes lie one after another in the output. `planeRowStride` decides where the next
    // plane starts, while rows within a plane step by the map's own stride, so the two must agree
    // or planes would overlap or leave gaps.
    Map maps[kMaxInputPlanes]{};
    std::uint8_t* at = planes;
    for (std::uint32_t plane = 0; plane < count; ++plane) {
        const std::uint32_t stride = planeRowStride(output, static_cast<int>(plane), width);
        initMapStructure_ByteBound(at, width, height, Bits, multiple, &maps[plane]);
        at += static_cast<std::size_t>(height) * stride;
    }
    for (std::uint32_t row = 0; row < height; ++row) {
        // The cast comes first so that the product is formed in `size_t` and does not wrap at 32
        // bits on a 64-bit build.
        const std::uint8_t* in = band + static_cast<std::size_t>(row) * width * pixelBytes;
        std::uint8_t* outs[kMaxInputPlanes] = {};
        for (std::uint32_t plane = 0; plane < count; ++plane) {
            outs[plane] = maps[plane].buffer + static_cast<std::size_t>(row) * maps[plane].stride;
        }
        if constexpr (Bits == kTwelveBits) {
            packTwelve(In::kBytes, count, in, width, outs);
        } else {
            // Each plane takes its own pass over the row, starting at its component and stepping a
            // whole pixel: with three 16-bit planes, plane 2 starts at byte 4 and steps by 6.
            for (std::uint32_t plane = 0; plane < count; ++plane) {
                packRow<In, Bits>(in + plane * In::kBytes, pixelBytes, width, outs[plane]);
            }
        }
        // This must follow the packing, which writes a row's last byte whole with zero spare bits
        // and would undo an earlier fill. `width - 1` is the last sample's column and relies on
        // `convert` having refused a zero width.
        for (std::uint32_t plane = 0; plane < count; ++plane) {
            remainBitSet(maps[plane], width - 1, row, 1);
        }
    }
}

template <std::uint32_t Bits>
std::int32_t convert(const TARNColorSpace* input, const std::uint8_t* band, std::uint8_t* planes,
                     std::uint32_t width, std::uint32_t height) {
    // These checks come before `input` is dereferenced and before any output is touched, so a
    // refused call leaves `planes` as it was.
    if (input == nullptr || band == nullptr || planes == nullptr || width == 0 || height == 0) {
        return rastercore::kCommandBadArgument;
    }
    switch (inputDepth(*input)) {
        case InputDepth::k8:
            convertBand<Narrow, Bits>(*input, band, planes, width, height);
            return rastercore::kResultOk;
        case InputDepth::k16:
            convertBand<Wide, Bits>(*input, band, planes, width, height);
            return rastercore::kResultOk;
        case InputDepth::kBad:
            break;
    }
    return rastercore::kCommandBadArgument;
}

}  // namespace

// Any `sampleBytes` other than 1 is read as two-byte samples; the value is not checked here.
void packTwelveBitRows(std::uint32_t sampleBytes, std::uint32_t count, const std::uint8_t* in,
                       std::uint32_t width, std::uint8_t* const* outs) {
    if (sampleBytes == Narrow::kBytes) {
        packTwelveBitRowsOf<Narrow>(count, in, width, outs);
    } else {
        packTwelveBitRowsOf<Wide>(count, in, width, outs);
    }
}

std::int32_t ChangeColorFormat_10BITSOUT(const TARNColorSpace* input, const std::uint8_t* band,
                                         std::uint8_t* planes, std::uint32_t width,
                                         std::uint32_t height) {
    return convert<10>(input, band, planes, width, height);
}

std::int32_t ChangeColorFormat_12BITSOUT(const TARNColorSpace* input, const std::uint8_t* band,
                                         std::uint8_t* planes, std::uint32_t width,
                                         std::uint32_t height) {
    return convert<kTwelveBits>(input, band, planes, width, height);
}

std::int32_t ChangeColorFormat_8BITSOUT(const TARNColorSpace* input, const std::uint8_t* band,
                                        std::uint8_t* planes, std::uint32_t width,
                                        std::uint32_t height) {
    return convert<kBitsPerByte>(input, band, planes, width, height);
}
