// Raster transfer and PackBits in pieces.
#include "command/raster_transfer.h"

#include <algorithm>
#include <array>

#include "command/command_writer_internal.h"
#include "command/plane_layout.h"
#include "command/seed_row.h"
#include "command/srl_builders.h"
#include "compress/packbits.h"
#include "rastercore/result_codes.h"

namespace {

using rastercore::kCommandBadArgument;
using rastercore::kResultOk;

// Where each plane's rows are and how long they are.
struct PlaneRows {
    int count = 0;
    std::array<const std::uint8_t*, kMaxPlanes> start{};
    // May exceed the byte count below for a one-plane space; stepping by the byte count would then
    // drift into the padding.
    std::array<std::uint32_t, kMaxPlanes> stride{};
    std::array<std::uint32_t, kMaxPlanes> bytes{};

    const std::uint8_t* row(int plane, std::uint32_t r) const {
        return start[plane] + static_cast<std::size_t>(r) * stride[plane];
    }
};

// Places the planes one behind another, each taking stride times height bytes. With a stride of 15
// and 4 rows, three planes start at offsets 0, 60 and 120. A false result may leave the rows half
// filled, so they must not be used then.
bool layOut(const TRasDataInfo& info, PlaneRows& rows) {
    const TARNColorSpace& space = *info.colorSpace;
    rows.count = static_cast<int>(planeSlots(space.planeCount).size());
    if (rows.count == 0) {
        return false;
    }
    const std::uint8_t* at = info.planes;
    for (int p = 0; p < rows.count; ++p) {
        if (planeDepth(space, p) == 0) {
            return false;
        }
        rows.start[p] = at;
        rows.stride[p] = planeRowStride(space, p, info.width);
        rows.bytes[p] = planeRowBytes(space, p, info.width);
        at += static_cast<std::size_t>(rows.stride[p]) * info.height;
    }
    return true;
}

// Looks at as many stores as there are planes, so layOut must have set the count first.
bool seedStoresValid(const TRasDataInfo& info, const PlaneRows& rows) {
    return info.seedStores != nullptr &&
           std::all_of(info.seedStores, info.seedStores + rows.count,
                       [](const SeedStore& s) { return s.length == 0 || s.row != nullptr; });
}

// Has to run before layOut, which reads through these pointers. It also limits the compression to
// the three values that the switch in TARNTransferRasterData handles.
bool validArguments(const CommandCursor* cursor, std::uint32_t* count, const TRasDataInfo* info) {
    return cursor != nullptr && cursor->at != nullptr && count != nullptr && info != nullptr &&
           info->planes != nullptr && info->workBuffer != nullptr && info->colorSpace != nullptr &&
           info->width != 0 && info->height != 0 &&
           (info->compression == kCompNone || info->compression == kCompPackBits ||
            info->compression == kCompSeedRow);
}

// Writes the rows of one band at the cursor.
class BandWriter {
  public:
    BandWriter(CommandCursor* cursor, const TRasDataInfo& info, const PlaneRows& rows)
        : cursor_(cursor), info_(info), rows_(rows) {}

    void method(TARNCompType type) {
        std::uint32_t length = 0;
        SRL_CompMethod(cursor_, &length, type);
    }

    void rawRow(std::uint32_t r) {
        for (int p = 0; p < rows_.count; ++p) {
            send(p, rows_.row(p, r), rows_.bytes[p]);
        }
    }

    // Each plane starts again at the front of the work buffer, as the plane before it has already
    // been sent. PackBitsUInt32 advances the local pointers, so the distance from the front is the
    // coded length.
    void packBitsRow(std::uint32_t r) {
        for (int p = 0; p < rows_.count; ++p) {
            const std::uint8_t* source = rows_.row(p, r);
            std::uint8_t* coded = info_.workBuffer;
            PackBitsUInt32(&source, &coded, rows_.bytes[p]);
            send(p, info_.workBuffer, static_cast<std::uint32_t>(coded - info_.workBuffer));
        }
    }

    // Row `r` against row r - 1, or for r = 0 against the seed stores; coded straight into the
    // commands, or through the work buffer when the cursor has no room for the longest coding.
    void seedRow(std::uint32_t r) {
        for (int p = 0; p < rows_.count; ++p) {
            const SeedStore& store = info_.seedStores[p];
            // The reference is the uncoded previous row in the planar band, not its coded form.
            // Row 0 has none in this band and takes the store, which views the last row of the
            // band before.
            const std::uint8_t* seed = r == 0 ? store.row : rows_.row(p, r - 1);
            const std::uint32_t seedLength = r == 0 ? store.length : rows_.bytes[p];
            // True means that the transfer is already at the cursor, so the plane is done. The
            // second argument marks the last plane of the row, the same distinction that send
            // makes.
            if (writeSeedRowTransfer(cursor_, p + 1 == rows_.count, seed, seedLength,
                                     rows_.row(p, r), rows_.bytes[p])) {
                continue;
            }
            std::uint32_t coded = 0;
            // The longest coding may not fit while the actual one does, so the row is coded aside
            // first and send then decides by its real length.
            SeedRow2(seed, seedLength, rows_.row(p, r), rows_.bytes[p], info_.workBuffer, &coded);
            send(p, info_.workBuffer, coded);
        }
    }

    bool full() const { return cursor_->full; }

  private:
    void send(int plane, const std::uint8_t* data, std::uint32_t length) {
        std::uint32_t written = 0;
        if (plane + 1 < rows_.count) {
            SRL_TRasDat_Plane(cursor_, &written, data, length);
        } else {
            SRL_TRasDat_RowBlock(cursor_, &written, data, length);
        }
    }

    CommandCursor* cursor_;
    // Held by reference, as are the rows below: both must outlive the writer.
    const TRasDataInfo& info_;
    const PlaneRows& rows_;
};

// With empty stores a band of 3 rows goes out as one PackBits row and two seed rows; a later band
// goes out as three seed rows.
void transferSeedRows(BandWriter& writer, const TRasDataInfo& info, const PlaneRows& rows) {
    // A single filled store is enough to start with a seed row. A plane whose store is empty then
    // passes a seed length of 0.
    const bool storesEmpty = std::all_of(info.seedStores, info.seedStores + rows.count,
                                         [](const SeedStore& s) { return s.length == 0; });
    std::uint32_t r = 0;
    if (storesEmpty) {
        writer.method(kCompPackBits);
        writer.packBitsRow(r++);
    }
    for (; r < info.height; ++r) {
        // Repeated before each row, even when the method has not changed; rasterCommandBound
        // counts these commands.
        writer.method(kCompSeedRow);
        writer.seedRow(r);
    }
    if (writer.full()) {
        return;  // the band fails; the stores keep the rows the printer last received
    }
    for (int p = 0; p < rows.count; ++p) {
        // Stores a pointer into the planar band, not a copy, along with the sent length rather
        // than the stride. That pointer is why the generator swaps its buffers after a seed-row
        // band.
        info.seedStores[p] = SeedStore{rows.row(p, info.height - 1), rows.bytes[p]};
    }
}

}  // namespace

std::int32_t PackBitsUInt32(const std::uint8_t** source, std::uint8_t** destination,
                            std::uint32_t length) {
    if (source == nullptr || destination == nullptr || *source == nullptr ||
        *destination == nullptr || length == 0) {
        return kCommandBadArgument;
    }
    const auto piece = static_cast<std::uint32_t>(kPackBitsMaxPiece);
    // The strict comparison leaves at least one byte for the final call: 300 bytes go out as 127,
    // 127 and 46, and 254 as 127 and 127. It also keeps the last length small enough for the
    // 16-bit cast.
    while (length > piece) {
        RLE_Compression_PackBits(source, destination, kPackBitsMaxPiece);
        length -= piece;
    }
    RLE_Compression_PackBits(source, destination, static_cast<std::int16_t>(length));
    return kResultOk;
}

std::uint32_t packBitsRowMaxOutput(std::uint32_t length) {
    const auto piece = static_cast<std::uint32_t>(kPackBitsMaxPiece);
    // Follows the split in PackBitsUInt32: 300 bytes count as two whole pieces and a rest of 46.
    const std::uint32_t whole = length / piece;
    const std::uint32_t rest = length % piece;
    return whole * static_cast<std::uint32_t>(kPackBitsMaxOutput) +
           static_cast<std::uint32_t>(packBitsMaxOutput(static_cast<std::int16_t>(rest)));
}

std::uint64_t rasterCommandBound(const TARNColorSpace& space, std::uint32_t width,
                                 std::uint32_t height) {
    // Every command is ESC, two prefix characters, a number and its final letter; a row
    // transfer adds its coded bytes, whose worst case is the largest of the three codings.
    constexpr std::uint64_t kFrame = 4 + command_detail::kNumberChars;
    std::uint64_t row = 0;
    const int planes = static_cast<int>(planeSlots(space.planeCount).size());
    for (int p = 0; p < planes; ++p) {
        const std::uint32_t bytes = planeRowBytes(space, p, width);
        // Takes the longest coding for each plane separately, so the bound holds whichever method
        // is chosen later. The sum is 64 bits wide, and M1XX_Initialize checks it before narrowing
        // it.
        row += kFrame + std::max({bytes, packBitsRowMaxOutput(bytes), seedRowMaxOutput(bytes)});
    }
    // Seed-row bands add one method command per row to the first one.
    return row * height + kFrame * (std::uint64_t{height} + 1);
}

std::int32_t TARNTransferRasterData(CommandCursor* cursor, std::uint32_t* count,
                                    const TRasDataInfo* info) {
    PlaneRows rows;
    // The order matters: the pointers are checked first, then the layout gives the plane count,
    // and only then can the stores be checked against it.
    if (!validArguments(cursor, count, info) || !layOut(*info, rows) ||
        (info->compression == kCompSeedRow && !seedStoresValid(*info, rows))) {
        if (count != nullptr) {
            *count = 0;
        }
        return kCommandBadArgument;
    }
    // Kept because the cursor moves with each command; the band's byte count is the distance from
    // here.
    std::uint8_t* const begin = cursor->at;
    BandWriter writer(cursor, *info, rows);
    switch (info->compression) {
        case kCompNone:
        case kCompPackBits:
            // One method command serves the whole band here, since these codings do not look at
            // the previous row.
            writer.method(info->compression);
            for (std::uint32_t r = 0; r < info->height; ++r) {
                if (info->compression == kCompNone) {
                    writer.rawRow(r);
                } else {
                    writer.packBitsRow(r);
                }
            }
            break;
        case kCompSeedRow:
            transferSeedRows(writer, *info, rows);
            break;
    }
    // The writer does not stop at the first command that fails to fit, so the flag is tested here,
    // once for the whole band.
    if (writer.full()) {
        *count = 0;
        return kCommandBadArgument;
    }
    *count = static_cast<std::uint32_t>(cursor->at - begin);
    return kResultOk;
}
