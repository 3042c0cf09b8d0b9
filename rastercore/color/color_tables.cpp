/*
 * Gathers the tables a print job needs from the media database and leaves each in its own numbered
 * data block. Four steps run in a fixed order over one shared helper, which reads a medium's whole
 * table, cuts out a named part with the colour framework and gives the buffer to the block. A
 * monochrome photo job may then turn its curve into grey tables, for which the record must already
 * hold the monochrome objects. The blocks own their data until released, so they must be empty or
 * validly filled at the start.
 */
#include "color/color_tables.h"

#include <cstring>

#include "band/core_buffer.h"
#include "color/color_codes.h"
#include "color/color_frameworks.h"
#include "color/framework_objects.h"
#include "command/cmd_info.h"
#include "record/color_info.h"
#include "record/job_context.h"
#include "record/model_flags.h"
#include "tonara2/tonara2.h"

namespace {

using colorcode::TableCodes;

// Block numbers of the general data blocks.
enum Block : int {
    kInputGammaBlock = 0,
    kCsc2Block = 1,
    kMonochromeTableBlock = 2,
    kOutputGammaBlock = 3,
    kDitherBlock = 4,
    kErrorDiffusionBlock = 5,
    kResolutionConversionBlock = 6,
    kIndexDataBlock = 7,
};

constexpr std::uint32_t kHalftoneErrorDiffusion = 1;
constexpr std::uint32_t kHalftoneDither = 16;
constexpr char kStandardPart[] = "x_std";
constexpr char kMonochromePart[] = "x_mono_photo";
constexpr char kMonochromePhotoPart[] = "h_mono_photo";
constexpr std::int32_t kFollowingTable = 1;

using TableFunction = std::uint32_t(std::uint8_t*, std::uint16_t, const DEF_QUALITY*,
                                    std::uint8_t*);

// The block holds its data as const, hence the cast before freeing. Length and pointer are reset
// together, because a stale length would make appendMonochromeTable copy from a null pointer.
void emptyBlock(GeneralDataBlock& block) {
    void* data = const_cast<std::uint8_t*>(block.data);
    Dispose_MemoryClear(&data, kUnusedKind);
    block = {};
}

// Fetches a medium's table with `fetch` and cuts the part `name` out of it into `block`.
std::int32_t fetchPart(const Color_Info& info, TableFunction* fetch, const char* name,
                       const TableCodes& codes, GeneralDataBlock& block) {
    // Both framework calls run twice: with a null destination to learn the size, then with a
    // buffer of that size. A function that was not found counts as size 0, so neither pointer is
    // null at its second call.
    const auto cut = BIND_FRAMEWORK_FUNCTION(info.colorBundle, tnr2_log);
    const std::uint32_t tableSize =
        fetch != nullptr ? fetch(info.mediaDatabase, info.mediumID, &info.quality, nullptr) : 0;
    if (tableSize == 0) {
        return codes.noTable;
    }
    CoreBuffer table;
    if (table.allocate(tableSize) != 0) {
        return codes.tableMemory;
    }
    fetch(info.mediaDatabase, info.mediumID, &info.quality, table.data());
    const std::uint32_t partSize = cut != nullptr ? cut(table.data(), nullptr, name) : 0;
    if (partSize == 0) {
        return codes.cutFailed;
    }
    CoreBuffer part;
    if (part.allocate(partSize) != 0) {
        return codes.partMemory;
    }
    // A second cut that reports another size than the first counts as failed. The block still has
    // its earlier content then, as it is replaced only below.
    if (cut(table.data(), part.data(), name) != partSize) {
        return codes.cutFailed;
    }
    emptyBlock(block);
    block = {partSize, part.take()};
    return 0;
}

// Appends to `block` the printer's grey table of one monochrome object.
std::int32_t appendMonochromeTable(const Color_Info& info, const void* monochrome,
                                   const GeneralDataBlock& curve, std::int32_t follows,
                                   GeneralDataBlock& block) {
    // The block grows by copying into a fresh buffer, so an error leaves the tables gathered so
    // far untouched. With 100 bytes present and a new table of 40, the new one starts at offset
    // 100 and the length becomes 140.
    const auto generate = BIND_FRAMEWORK_FUNCTION(info.colorBundle, tnr2_gen_monochrome_table2);
    const std::uint32_t size =
        generate != nullptr ? generate(monochrome, curve.data, curve.length, nullptr, follows) : 0;
    if (size == 0) {
        return colorcode::kCsc2.cutFailed;
    }
    CoreBuffer grown;
    if (grown.allocate(std::size_t{block.length} + size) != 0) {
        return colorcode::kCsc2.partMemory;
    }
    // An empty block has a null data pointer, which memcpy must not be given even for zero bytes.
    if (block.length != 0) {
        std::memcpy(grown.data(), block.data, block.length);
    }
    if (generate(monochrome, curve.data, curve.length, grown.data() + block.length, follows) !=
        size) {
        return colorcode::kCsc2.cutFailed;
    }
    // Taken before emptyBlock sets block.length to 0.
    const std::uint32_t length = block.length + size;
    emptyBlock(block);
    block = {length, grown.take()};
    return 0;
}

std::int32_t inputGamma(const Color_Info& info, GeneralDataBlock* blocks) {
    const bool wanted =
        info.context->modelTable.IngammaTbl_bit == kModelYes || info.outputDepth == kOutput8Bit;
    // Deeper output on a model without the flag leaves the block as it was and still succeeds.
    if (!wanted) {
        return 0;
    }
    static constexpr const char* kNames[] = {"x_08", "x_10", "x_12"};
    // A depth above kOutput12Bit takes the 8-bit name instead of indexing past the end.
    const char* name = kNames[info.outputDepth <= kOutput12Bit ? info.outputDepth : kOutput8Bit];
    return fetchPart(info, BIND_FRAMEWORK_FUNCTION(info.mediaBundle, mdb3InputGamma), name,
                     colorcode::kInputGamma, blocks[kInputGammaBlock]);
}

std::int32_t csc2(const Color_Info& info, GeneralDataBlock* blocks) {
    const bool monochrome = info.colorMode == kColorModeMonochromePhoto;
    const bool generated = monochrome && info.context->modelTable.h_mono_photo == kModelYes;
    const char* name =
        !monochrome ? kStandardPart : (generated ? kMonochromePhotoPart : kMonochromePart);
    std::int32_t result = fetchPart(info, BIND_FRAMEWORK_FUNCTION(info.mediaBundle, mdb3TableCSC2),
                                    name, colorcode::kCsc2, blocks[kCsc2Block]);
    if (result != 0 || !generated) {
        return result;
    }
    // The monochrome curve becomes the generated grey tables: the job's, then each cell's.
    GeneralDataBlock& curve = blocks[kCsc2Block];
    GeneralDataBlock& table = blocks[kMonochromeTableBlock];
    // The job's table goes first with follows 0, the cells' tables with 1. A 2 by 3 pattern with
    // six entries ends as seven tables in one block; without a pattern the job's table stands
    // alone.
    result = appendMonochromeTable(info, info.monochromeObject, curve, 0, table);
    for (std::uint32_t cell = 0; result == 0 && cell < patternCells(info); ++cell) {
        result = appendMonochromeTable(info, info.adjustEntries[cell].monochromeObject, curve,
                                       kFollowingTable, table);
    }
    // The curve is input for each generated table, so it goes only after the last one. On an error
    // it stays in its block for the release function.
    if (result == 0) {
        emptyBlock(curve);
    }
    return result;
}

std::int32_t outputGamma(const Color_Info& info, GeneralDataBlock* blocks) {
    // Monochrome photo jobs use x_mono_photo here, even where csc2 cut h_mono_photo.
    const char* name =
        info.colorMode == kColorModeMonochromePhoto ? kMonochromePart : kStandardPart;
    return fetchPart(info, BIND_FRAMEWORK_FUNCTION(info.mediaBundle, mdb3TableOutputGamma), name,
                     colorcode::kOutputGamma, blocks[kOutputGammaBlock]);
}

std::int32_t halftone(const Color_Info& info, GeneralDataBlock* blocks) {
    const auto halftoneHint = BIND_FRAMEWORK_FUNCTION(info.mediaBundle, mdb3HalftoneHint);
    std::uint32_t method = 0;
    if (halftoneHint == nullptr ||
        halftoneHint(info.mediaDatabase, info.mediumID, &info.quality, &method) == 0) {
        return colorcode::kNoHalftone;
    }
    std::int32_t result = 0;
    // Method 1 fills the error-diffusion and resolution blocks, 16 the dither block. Another value
    // fills none of them and is no error: the index data is still fetched.
    if (method == kHalftoneErrorDiffusion) {
        result = fetchPart(info, BIND_FRAMEWORK_FUNCTION(info.mediaBundle, mdb3EDTable),
                           kStandardPart, colorcode::kErrorDiffusion, blocks[kErrorDiffusionBlock]);
        if (result == 0) {
            result = fetchPart(info, BIND_FRAMEWORK_FUNCTION(info.mediaBundle, mdb3ResolutionConv),
                               kStandardPart, colorcode::kResolutionConversion,
                               blocks[kResolutionConversionBlock]);
        }
    } else if (method == kHalftoneDither) {
        result = fetchPart(info, BIND_FRAMEWORK_FUNCTION(info.mediaBundle, mdb3DitherParam),
                           kStandardPart, colorcode::kDither, blocks[kDitherBlock]);
    }
    if (result != 0) {
        return result;
    }
    return fetchPart(info, BIND_FRAMEWORK_FUNCTION(info.mediaBundle, mdb3TableIndexData),
                     kStandardPart, colorcode::kIndexData, blocks[kIndexDataBlock]);
}

}  // namespace

std::int32_t tarn_Color_CreateTable_ForMXXXR(Color_Info* info, GeneralDataBlock* blocks) {
    if (info == nullptr || blocks == nullptr || info->context == nullptr) {
        return colorcode::kBadArgument;
    }
    for (auto step : {inputGamma, csc2, outputGamma, halftone}) {
        if (const std::int32_t result = step(*info, blocks); result != 0) {
            return result;
        }
    }
    return 0;
}

std::int32_t tarn_Color_ReleseTable(GeneralDataBlock* blocks) {
    if (blocks == nullptr) {
        return 0;
    }
    for (int i = 0; i < kGeneralDataBlocks; ++i) {
        emptyBlock(blocks[i]);
    }
    return 0;
}
