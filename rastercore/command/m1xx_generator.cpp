// Printer family 1: set-up, page and image commands, bands and tear-down.
#include "command/m1xx_generator.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <utility>

#include "command/color_format.h"
#include "command/image_sequence.h"
#include "command/plane_layout.h"
#include "command/raster_modes.h"
#include "command/raster_transfer.h"
#include "command/srl_builders.h"
#include "rastercore/result_codes.h"
#include "util/memory.h"

namespace {

using rastercore::kCommandBadArgument;
using rastercore::kResultOk;

// Shares its index with kConverters, so the two tables must keep the same order: code 1 gives 10
// bits here and the 10-bit converter there.
constexpr std::uint8_t kDepthBits[] = {8, 10, 12};  // by output depth code

using Converter = std::int32_t (*)(const TARNColorSpace*, const std::uint8_t*, std::uint8_t*,
                                   std::uint32_t, std::uint32_t);
constexpr Converter kConverters[] = {ChangeColorFormat_8BITSOUT, ChangeColorFormat_10BITSOUT,
                                     ChangeColorFormat_12BITSOUT};

// Guards the index into both depth tables; a code that has not passed this test must not reach
// them.
bool depthKnown(std::int32_t code) {
    return code >= kDepth8 && code <= kDepth12;
}

// The output space for the job's colour component count at `bits`; false for another count.
bool deriveOutputSpace(std::int32_t components, std::uint8_t bits, TARNColorSpace& space) {
    constexpr std::int32_t kRgbSpaceId = 2;
    constexpr std::int32_t kFourColourSpaceId = 3;
    if (components != 1 && components != 3 && components != 4) {
        return false;
    }
    // One and three components share a space id; the plane count tells them apart. Four components
    // get their own.
    space = uniformSpace(components == 4 ? kFourColourSpaceId : kRgbSpaceId, components, bits);
    return true;
}

// Planar band bytes: every row of every plane at the stride the converters write it with.
std::uint64_t conversionBytes(const Cmd_Info& info) {
    const TARNColorSpace& space = info.outputColorSpace;
    std::uint64_t total = 0;
    for (int p = 0; p < space.planeCount; ++p) {
        // The stride is widened to 64 bits before the multiplication, so a huge band cannot wrap
        // and slip past the size limit in M1XX_Initialize. Three 10-bit planes 1001 pixels wide
        // take 1252 bytes a row, rounded to 1255; 100 rows make 376500 bytes in total.
        total += std::uint64_t{planeRowStride(space, p, info.imageWidth)} * info.bandHeight;
    }
    return total;
}

// The bytes written from `buffer` on, or 12010 with a length of 0 when a command did not fit.
std::int32_t finish(const std::uint8_t* buffer, const CommandCursor& cursor,
                    std::uint32_t* length) {
    // Tested after the last command, so a caller gets either the complete sequence or a length of
    // 0.
    if (cursor.full) {
        *length = 0;
        return kCommandBadArgument;
    }
    *length = static_cast<std::uint32_t>(cursor.at - buffer);
    return kResultOk;
}

}  // namespace

// An unknown choice is not an error: the job goes out uncompressed.
TARNCompType compressionForChoice(std::int32_t choice) {
    switch (choice) {
        case 1:
        case 3:
        case 4:
            return kCompPackBits;
        case 2:
            return kCompSeedRow;
        default:
            return kCompNone;
    }
}

std::int32_t M1XX_BeginImage(const Cmd_Info& info, std::uint8_t* buffer, std::uint32_t capacity,
                             std::uint32_t* length) {
    CommandCursor at(buffer, capacity);
    // Moves to the image origin in absolute coordinates, so the position does not depend on where
    // the cursor was left.
    writeImageBegin(info, &at, info.imageX, info.imageY, kAbsoluteMove);
    return finish(buffer, at, length);
}

std::int32_t M1XX_BeginPage(const Cmd_Info& info, std::uint8_t* buffer, std::uint32_t capacity,
                            std::uint32_t* length) {
    CommandCursor at(buffer, capacity);
    std::uint32_t written = 0;
    SRL_NMotion(&at, &written, info.drawMode);
    return finish(buffer, at, length);
}

std::int32_t M1XX_EndImage(const Cmd_Info& info, std::uint8_t* buffer, std::uint32_t capacity,
                           std::uint32_t* length) {
    CommandCursor at(buffer, capacity);
    writeImageEnd(info, &at);
    return finish(buffer, at, length);
}

// Sends the same universal exit that opens the header in M1XX_BeginJob.
std::int32_t M1XX_EndJob(const Cmd_Info&, std::uint8_t* buffer, std::uint32_t capacity,
                         std::uint32_t* length) {
    CommandCursor at(buffer, capacity);
    std::uint32_t written = 0;
    SRL_UnivExit(&at, &written);
    return finish(buffer, at, length);
}

std::int32_t M1XX_EndPage(const Cmd_Info&, std::uint8_t* buffer, std::uint32_t capacity,
                          std::uint32_t* length) {
    CommandCursor at(buffer, capacity);
    std::uint32_t written = 0;
    SRL_Rst(&at, &written);
    return finish(buffer, at, length);
}

// Converts the band to planes, then codes the planes into commands. In seed-row mode the two
// conversion buffers take turns, because the next band is coded against the last rows of this one.
std::int32_t M1XX_ImageBand(Cmd_Info& info, std::uint8_t* buffer, std::uint32_t capacity,
                            std::uint32_t* length, const std::uint8_t* band, const TARNRect& rect) {
    *length = 0;
    // Widened before the subtraction, so rectangle edges far apart cannot overflow; an inverted
    // rectangle gives a negative width and is rejected below.
    const std::int64_t width = static_cast<std::int64_t>(rect.right) - rect.left;
    const std::int64_t height = static_cast<std::int64_t>(rect.bottom) - rect.top;
    // The buffers were sized for imageWidth × bandHeight; a wider or taller band would run past
    // them.
    if (width <= 0 || height <= 0 || width > info.imageWidth || height > info.bandHeight ||
        info.conversionBuffer == nullptr ||
        (info.compression == kCompSeedRow && info.heldConversionBuffer == nullptr) ||
        !depthKnown(info.outputDepth)) {
        return kCommandBadArgument;
    }
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    const std::int32_t converted =
        kConverters[info.outputDepth](&info.inputColorSpace, band, info.conversionBuffer, w, h);
    // A failed conversion ends here with a length of 0 and no command written; the seed stores are
    // still those of the previous band.
    if (converted != kResultOk) {
        return converted;
    }
    // The layout follows the width of this band, not imageWidth. A narrower band therefore has
    // shorter strides and its planes lie closer together in the same buffer.
    const TRasDataInfo transfer{info.conversionBuffer,
                                info.transferBuffer,
                                &info.outputColorSpace,
                                w,
                                h,
                                static_cast<TARNCompType>(info.compression),
                                info.seedStores};
    CommandCursor at(buffer, capacity);
    const std::int32_t result = TARNTransferRasterData(&at, length, &transfer);
    // M1XX_Initialize derived this size from the worst case for a full band, and the checks above
    // keep the band within it.
    assert(*length <= info.bandCommandSize);
    // The swap happens only on success. After a failure the stores still view the held buffer, so
    // the next band may overwrite conversionBuffer without destroying the rows it is compared
    // with.
    if (result == kResultOk && info.compression == kCompSeedRow) {
        // The seed stores now view this band: the next one goes into the other buffer.
        std::swap(info.conversionBuffer, info.heldConversionBuffer);
    }
    return result;
}

std::int32_t M1XX_Initialize(Cmd_Info& info) {
    // Replaces the job's choice with the method in the same field, so this must run once per
    // choice: a second pass would read method 2, made from choice 1, as choice 2 and turn PackBits
    // into seed row.
    info.compression = compressionForChoice(info.compression);
    if (!depthKnown(info.outputDepth) || info.imageWidth == 0 || info.bandHeight == 0) {
        return kCommandBadArgument;
    }
    const std::uint8_t bits = kDepthBits[info.outputDepth];
    // Must come before the size calculations, which read the plane count and depths it sets.
    if (!deriveOutputSpace(info.inputColorSpace.planeCount, bits, info.outputColorSpace)) {
        return kCommandBadArgument;
    }
    // The transfer buffer is twice the planar band, so both must fit in 32 bits.
    const std::uint64_t size = conversionBytes(info);
    // Halving the limit keeps the doubling for transferSize below from overflowing.
    if (size > std::numeric_limits<std::uint32_t>::max() / 2) {
        return kCommandBadArgument;
    }
    // The command size has a floor of kImageRestartMax, so a tiny band with a smaller bound still
    // gets that much room.
    const std::uint64_t commands = std::max<std::uint64_t>(
        rasterCommandBound(info.outputColorSpace, info.imageWidth, info.bandHeight),
        kImageRestartMax);
    if (commands > std::numeric_limits<std::uint32_t>::max()) {
        return kCommandBadArgument;
    }
    info.bandCommandSize = static_cast<std::uint32_t>(commands);
    info.conversionSize = static_cast<std::uint32_t>(size);
    info.transferSize = info.conversionSize * 2;
    // Each allocation runs only if the one before it succeeded. On a failure the buffers already
    // obtained stay in the info until M1XX_Terminate disposes of them.
    std::int32_t result =
        Get_MemoryClear(info.conversionSize, 1, kUnusedKind, &info.conversionBuffer);
    if (result == kResultOk) {
        result = Get_MemoryClear(info.transferSize, 1, kUnusedKind, &info.transferBuffer);
    }
    // Only seed-row coding looks back at the previous band, so only it pays for a second
    // conversion buffer. The emptied stores make the first band open with a PackBits row.
    if (result == kResultOk && info.compression == kCompSeedRow) {
        emptySeedStores(info);
        result = Get_MemoryClear(info.conversionSize, 1, kUnusedKind, &info.heldConversionBuffer);
    }
    return result;
}

// Both conversion buffers are disposed of, so it does not matter which way round the swaps left
// them. The stores are cleared as well, because their row pointers lead into those buffers.
void M1XX_Terminate(Cmd_Info& info) {
    Dispose_MemoryClear(&info.conversionBuffer, kUnusedKind);
    Dispose_MemoryClear(&info.heldConversionBuffer, kUnusedKind);
    Dispose_MemoryClear(&info.transferBuffer, kUnusedKind);
    for (SeedStore& store : info.seedStores) {
        store = SeedStore{};
    }
}
