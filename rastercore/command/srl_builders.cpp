// The raster language's escape sequences.
#include "command/srl_builders.h"

#include <algorithm>
#include <iterator>

#include "command/command_writer_internal.h"
#include "command/seed_row.h"

using command_detail::CommandWriter;

namespace {

// Spaces with a higher id get no configuration block; `SRL_ConfImageDat` writes nothing for them.
constexpr std::int32_t kMaxConfigurableSpaceId = 5;
// Block sizes in bytes as sent, not plane counts. One plane also uses the four-plane size and
// seven planes the six-plane size, which sizes the block buffer too and so must stay the largest.
constexpr std::uint8_t kThreePlaneBlockBytes = 6;
constexpr std::uint8_t kFourPlaneBlockBytes = 10;
constexpr std::uint8_t kSixPlaneBlockBytes = 12;
// Row transfers: ESC*b<n>V for a plane another plane of the row follows, W for the last.
constexpr char kRasterDataPrefix[] = "*b";
constexpr std::uint8_t kPlaneEnd = 'V';
constexpr std::uint8_t kRowEnd = 'W';

// The byte count goes ahead of the terminator and the raw bytes after it, so a reader knows how
// many bytes to take as data. Prefix "*v", six bytes and 'W' give ESC*v6W and then the six bytes.
std::int32_t dataCommand(CommandCursor* cursor, std::uint32_t* length, const char* prefix,
                         std::uint8_t terminator, const std::uint8_t* data,
                         std::uint32_t dataLength) {
    CommandWriter writer(cursor);
    writer.escape().text(prefix).number(dataLength).byte(terminator).bytes(data, dataLength);
    return writer.finish(length);
}

// The 64-bit `value` holds every caller's signed or unsigned argument unchanged. Prefix "*t",
// value 600 and 'R' give ESC*t600R.
std::int32_t numberCommand(CommandCursor* cursor, std::uint32_t* length, const char* prefix,
                           std::int64_t value, std::uint8_t terminator) {
    CommandWriter writer(cursor);
    return writer.escape().text(prefix).number(value).byte(terminator).finish(length);
}

// `body` is everything after the escape, including the final letter that ends the sequence.
std::int32_t fixedCommand(CommandCursor* cursor, std::uint32_t* length, const char* body) {
    CommandWriter writer(cursor);
    return writer.escape().text(body).finish(length);
}

// Finishes a writer to which nothing was added, so a skipped command reports its result and length
// through the same call as a written one.
std::int32_t nothing(CommandCursor* cursor, std::uint32_t* length) {
    return CommandWriter(cursor).finish(length);
}

// A negative value makes sense only as a relative move: -5 with `relative` 0 writes nothing, while
// with `relative` 1 it is written. Any nonzero `relative` counts as relative.
std::int32_t moveOne(CommandCursor* cursor, std::uint32_t* length, std::int32_t value,
                     std::int32_t relative, std::uint8_t axis) {
    if (relative == 0 && value < 0) {
        return nothing(cursor, length);
    }
    CommandWriter writer(cursor);
    writer.escape().text("*p").number(value, relative != 0).byte(axis);
    return writer.finish(length);
}

}  // namespace

std::int32_t SRL_CompMethod(CommandCursor* cursor, std::uint32_t* length, TARNCompType type) {
    return numberCommand(cursor, length, "*b", type, 'M');
}

std::int32_t SRL_ConfImageDat(CommandCursor* cursor, std::uint32_t* length,
                              const TARNColorSpace& space) {
    // Tested before the narrowing below, since an id of 256 would become 0 as a byte and pass for
    // another space.
    if (space.id > kMaxConfigurableSpaceId) {
        return nothing(cursor, length);
    }
    const auto id = static_cast<std::uint8_t>(space.id);
    const auto count = static_cast<std::uint8_t>(space.planeCount);
    // The blocks pick depths by fixed index, not in plane order; the longest layout reads up to
    // `d[9]`.
    const std::uint8_t* d = space.depth;
    std::uint8_t block[kSixPlaneBlockBytes] = {};
    std::uint8_t size = 0;
    switch (space.planeCount) {
        case 1:
        // One and four planes share a layout and differ only in the count byte, so a single plane
        // still sends `d[3]` to `d[5]`.
        case 4: {
            const std::uint8_t bytes[] = {id, count, 0, 0, 0, 0, d[6], d[3], d[4], d[5]};
            std::copy(std::begin(bytes), std::end(bytes), block);
            size = kFourPlaneBlockBytes;
            break;
        }
        case 3: {
            const std::uint8_t bytes[] = {id, 3, 0, d[0], d[1], d[2]};
            std::copy(std::begin(bytes), std::end(bytes), block);
            size = kThreePlaneBlockBytes;
            break;
        }
        case 6:
        // Here the third byte carries `d[9]`, which is 0 in the shorter layouts, and `d[7]` and
        // `d[8]` are appended after the four depths of the four-plane order.
        case 7: {
            const std::uint8_t bytes[] = {id,   count, d[9], 0,    0,    0,
                                          d[6], d[3],  d[4], d[5], d[7], d[8]};
            std::copy(std::begin(bytes), std::end(bytes), block);
            size = kSixPlaneBlockBytes;
            break;
        }
        // Other plane counts, such as 2 or 5, have no layout and write nothing.
        default:
            return nothing(cursor, length);
    }
    return dataCommand(cursor, length, "*v", 'W', block, size);
}

std::int32_t SRL_EndRasGraph(CommandCursor* cursor, std::uint32_t* length) {
    return fixedCommand(cursor, length, "*rC");
}

// The same sequence as `SRL_EndRasGraph` with a number before the final letter: 1 gives ESC*r1C.
std::int32_t SRL_EndRasGraph_Band(CommandCursor* cursor, std::uint32_t* length,
                                  std::int16_t value) {
    return numberCommand(cursor, length, "*r", value, 'C');
}

std::int32_t SRL_EnterTARNMode(CommandCursor* cursor, std::uint32_t* length) {
    return fixedCommand(cursor, length, "%0A");
}

// Shares its prefix with `SRL_V_SetGraphResolution`; only the final X or Y tells the axes apart.
std::int32_t SRL_H_SetGraphResolution(CommandCursor* cursor, std::uint32_t* length,
                                      std::uint16_t dpi) {
    return numberCommand(cursor, length, "$r", dpi, 'X');
}

std::int32_t SRL_MoveCAP_H(CommandCursor* cursor, std::uint32_t* length, std::int32_t x,
                           std::int32_t relative) {
    return moveOne(cursor, length, x, relative, 'X');
}

// The lower-case x keeps the sequence open, so y follows without a second escape, and the capital
// Y ends it: 100 and 200 give ESC*p100x200Y. A negative absolute y drops the whole command, x
// included.
std::int32_t SRL_MoveCAP_HV(CommandCursor* cursor, std::uint32_t* length, std::int32_t x,
                            std::int32_t y, std::int32_t relative) {
    const bool isRelative = relative != 0;
    if (!isRelative && y < 0) {
        return nothing(cursor, length);
    }
    CommandWriter writer(cursor);
    writer.escape().text("*p").number(x, isRelative).byte('x').number(y, isRelative).byte('Y');
    return writer.finish(length);
}

std::int32_t SRL_MoveCAP_V(CommandCursor* cursor, std::uint32_t* length, std::int32_t y,
                           std::int32_t relative) {
    return moveOne(cursor, length, y, relative, 'Y');
}

std::int32_t SRL_NMotion(CommandCursor* cursor, std::uint32_t* length, std::int32_t mode) {
    return numberCommand(cursor, length, "&a", mode, 'N');
}

std::int32_t SRL_Rst(CommandCursor* cursor, std::uint32_t* length) {
    return fixedCommand(cursor, length, "E");
}

std::int32_t SRL_Rst2(CommandCursor* cursor, std::uint32_t* length) {
    return fixedCommand(cursor, length, "$E");
}

std::int32_t SRL_SetGraphResolution(CommandCursor* cursor, std::uint32_t* length,
                                    std::uint16_t dpi) {
    return numberCommand(cursor, length, "*t", dpi, 'R');
}

std::int32_t SRL_StartRas(CommandCursor* cursor, std::uint32_t* length, std::uint8_t mode) {
    return numberCommand(cursor, length, "*r", mode, 'A');
}

// Sends `data` as given, so it must already be coded; `writeSeedRowTransfer` codes the row itself.
std::int32_t SRL_TRasDat_Plane(CommandCursor* cursor, std::uint32_t* length,
                               const std::uint8_t* data, std::uint32_t dataLength) {
    return dataCommand(cursor, length, kRasterDataPrefix, kPlaneEnd, data, dataLength);
}

std::int32_t SRL_TRasDat_RowBlock(CommandCursor* cursor, std::uint32_t* length,
                                  const std::uint8_t* data, std::uint32_t dataLength) {
    return dataCommand(cursor, length, kRasterDataPrefix, kRowEnd, data, dataLength);
}

std::int32_t SRL_TransferGeneralDat(CommandCursor* cursor, std::uint32_t* length,
                                    const std::uint8_t* data, std::uint32_t dataLength) {
    return dataCommand(cursor, length, "$b", 'W', data, dataLength);
}

std::int32_t SRL_UnivExit(CommandCursor* cursor, std::uint32_t* length) {
    return fixedCommand(cursor, length, "%-12345X");
}

std::int32_t SRL_V_SetGraphResolution(CommandCursor* cursor, std::uint32_t* length,
                                      std::uint16_t dpi) {
    return numberCommand(cursor, length, "$r", dpi, 'Y');
}

// Codes the row as part of writing the transfer. The byte count stands before the data but is
// known only after coding, so the writer gets the terminator, an upper bound and the coder
// together.
bool writeSeedRowTransfer(CommandCursor* cursor, bool lastPlane, const std::uint8_t* seed,
                          std::uint32_t seedLength, const std::uint8_t* row,
                          std::uint32_t rowLength) {
    CommandWriter writer(cursor);
    writer.escape().text(kRasterDataPrefix);
    // `SeedRow2` both stores and returns the size, so `count` only fills its parameter.
    const auto code = [&](std::uint8_t* at) {
        std::uint32_t count = 0;
        return SeedRow2(seed, seedLength, row, rowLength, at, &count);
    };
    // The bound for a 100-byte row is 100 + 13 + 0 + 2 = 115 bytes, while a row equal to its seed
    // codes to 0.
    if (!writer.codedBytes(lastPlane ? kRowEnd : kPlaneEnd, seedRowMaxOutput(rowLength), code)) {
        return false;
    }
    std::uint32_t length = 0;
    writer.finish(&length);
    return true;
}

// Shares the "*b" prefix with row transfers and `SRL_CompMethod`; the final Y sets it apart, so 3
// rows give ESC*b3Y.
std::int32_t SRL_YOfset(CommandCursor* cursor, std::uint32_t* length, std::int32_t rows) {
    return numberCommand(cursor, length, "*b", rows, 'Y');
}
