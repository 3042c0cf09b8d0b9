// The media database framework's exported functions over MediaImage.
#include "medab2/medab2.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bytes/byte_order.h"
#include "media_image.h"

// Answers queries about a media database held in one caller-owned byte block. mdb3GetMediaData
// must run first, once for the size and once to fill the block; the other calls wrap that block in
// a short-lived MediaImage, look up a medium and copy out a field, name or table. Filters are
// written into the block itself, so they last between calls and are shared by whoever uses the
// same block. Apart from the block, the only state kept here is the per-thread map of answered
// sizes.
#define MEDAB2_EXPORT __attribute__((visibility("default")))

namespace {

using medab2::MediaImage;
using medab2::Medium;
using medab2::TableKind;

// 16u << 20 is 16777216 bytes; a file of exactly that size is still accepted. The limit also keeps
// sizes well inside the signed 32-bit answer.
constexpr std::uint32_t kLargestImage = 16u << 20;
constexpr std::uint32_t kOptimizeModeBoth = 1;
constexpr std::int16_t kDone = 1;

// An empty vector stands for a file that is missing, empty, too large or not fully read.
std::vector<std::uint8_t> readFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {};
    }
    file.seekg(0, std::ios::end);
    // tellg answers -1 when the seek failed, which the size <= 0 test below also catches.
    const std::streamoff size = file.tellg();
    if (size <= 0 || size > kLargestImage) {
        return {};
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), size);
    // The read fails the stream if fewer bytes arrive than were asked for, so a file that shrinks
    // meanwhile is dropped, not returned half filled.
    return file ? bytes : std::vector<std::uint8_t>{};
}

// The size that this thread's last size query answered for each database path. The caller sizes
// its block by that answer, so the fill that follows copies a database only when it fits: the file
// may have grown in between. The framework stays loaded once loaded (it is linked so), so that
// the answers outlive the unloading between a caller's two calls.
std::map<std::string, std::uint32_t>& answeredSizes() {
    // One map per thread needs no lock, and one thread's fill cannot use up an answer given to
    // another.
    thread_local std::map<std::string, std::uint32_t> sizes;
    return sizes;
}

// Mode 1 selects the second set of words and any other mode the first. The caller copies the whole
// of DEF_RESOLUTION::words from the answer, so both sets must hold five words.
const std::uint16_t* wordsOf(const MediaImage& image, const Medium& medium,
                             const medab2::Resolution& resolution) {
    return image.optimizeMode(medium) == kOptimizeModeBoth ? resolution.wordsMode1
                                                           : resolution.words;
}

// A medium's table at a quality, by the size-then-fill protocol.
std::uint32_t tableOf(std::uint8_t* db, std::uint16_t id, const DEF_QUALITY* quality,
                      std::uint8_t* buffer, TableKind kind) {
    const MediaImage image(db);
    // These exports take the id unsigned while the others take it signed. The cast makes both name
    // the same medium: 65535 is looked up as -1.
    const auto medium = image.find(static_cast<std::int16_t>(id));
    if (!medium || quality == nullptr) {
        return 0;
    }
    // The quality only has to be present; the medium and the kind alone choose the table.
    const auto table = image.table(*medium, kind);
    // The buffer's size is not known here, so the caller must have sized it by an earlier call
    // without a buffer. Both calls answer the same size.
    if (buffer != nullptr && !table.empty()) {
        std::memcpy(buffer, table.data(), table.size());
    }
    return static_cast<std::uint32_t>(table.size());
}

// Shared body of the hint exports: field picks the value out of the medium found. The output is
// cleared before the lookup, so an unknown medium leaves 0 there, and the answer of 1 tells a true
// hint of 0 from a failure.
template <typename Field>
std::int16_t hintOf(std::uint8_t* db, std::int32_t id, std::uint32_t* out, Field field) {
    if (out == nullptr) {
        return 0;
    }
    *out = 0;
    const MediaImage image(db);
    const auto medium = image.find(id);
    if (!medium) {
        return 0;
    }
    *out = field(*medium);
    return kDone;
}

}  // namespace

extern "C" {

MEDAB2_EXPORT std::int32_t mdb3GetMediaData(const char* path, std::uint8_t* buffer) {
    if (path == nullptr) {
        return 0;
    }
    // A fill uses up the answer it follows; one without an answer has no block size to keep to.
    std::uint32_t blockSize = 0;
    if (buffer != nullptr) {
        // The answer is taken out before the file is read, so a fill that fails later has also
        // used it up and the caller must ask for the size again.
        const auto answered = answeredSizes().extract(path);
        if (answered.empty()) {
            return 0;
        }
        blockSize = answered.mapped();
    }
    std::vector<std::uint8_t> file = readFile(path);
    // The file is read and checked anew on both calls, because it may have been replaced between
    // them.
    if (!MediaImage::validate(file)) {
        return 0;
    }
    const auto size = static_cast<std::uint32_t>(file.size());
    if (buffer == nullptr) {
        // A repeated query replaces the earlier answer. The key is the path's exact text, so the
        // fill must spell the path as the query did.
        answeredSizes()[path] = size;
        return static_cast<std::int32_t>(size);
    }
    // With an answered size of 1000, a file now of 1200 bytes is refused, while one of 900 is
    // copied and 900 returned.
    if (size > blockSize) {
        return 0;  // grown since the size was asked: the block stays as it was
    }
    // Later calls receive only the block's address, so its length has to be stored inside it.
    // Writing it before the copy means the block receives it together with the rest.
    bytes::storeLE32(file.data() + medab2::kImageSizeOffset, size);
    std::memcpy(buffer, file.data(), size);
    return static_cast<std::int32_t>(size);
}

MEDAB2_EXPORT std::int16_t mdb3GetHeaderPart(std::uint8_t* db, DEF_HEADERPART* header) {
    const MediaImage image(db);
    if (!image.valid() || header == nullptr) {
        return 0;
    }
    // The record is the image's first 36 bytes unchanged, so the header's offsets apply to both.
    std::memcpy(header->bytes, image.bytes(), sizeof header->bytes);
    return kDone;
}

MEDAB2_EXPORT std::int16_t mdb3FilterMediumHint(std::uint8_t* db, std::uint32_t hintMask,
                                                std::uint16_t mode) {
    MediaImage image(db);
    if (!image.valid()) {
        return 0;
    }
    // A mode other than 1 stores 0 and so discards an earlier mask. A new mask replaces the old
    // one; the two are not combined.
    image.store32(medab2::kHiddenHintMaskOffset, mode == 1 ? hintMask : 0);
    return kDone;
}

MEDAB2_EXPORT std::int16_t mdb3FilterInkSystem(std::uint8_t* db, std::uint32_t inkSystem,
                                               std::uint16_t value) {
    MediaImage image(db);
    if (!image.valid()) {
        return 0;
    }
    image.store32(medab2::kInkSystemFilterOffset, inkSystem);
    image.store16(medab2::kInkValueOffset, value);
    return kDone;
}

MEDAB2_EXPORT std::int16_t mdb3DBFilterOptimizeMode(std::uint8_t* db, std::uint32_t mode) {
    MediaImage image(db);
    // The mode is stored in 16 bits. Without this check 65536 would be cut to 0 and stored as a
    // different mode.
    if (!image.valid() || mode > UINT16_MAX) {
        return 0;
    }
    image.store16(medab2::kOptimizeModeOffset, static_cast<std::uint16_t>(mode));
    return kDone;
}

MEDAB2_EXPORT std::int16_t mdb3FilterOptimizeMode(std::uint8_t* db, std::int16_t id,
                                                  std::uint32_t mode) {
    MediaImage image(db);
    const auto medium = image.find(id);
    if (!medium || mode > UINT16_MAX) {
        return 0;
    }
    // The medium's offset counts from the start of the image, so this changes that medium's own
    // mode and leaves the database-wide one as it was.
    image.store16(medium->offset + medab2::kMediumOptimizeModeOffset,
                  static_cast<std::uint16_t>(mode));
    return kDone;
}

MEDAB2_EXPORT std::int16_t mdb3MediumCount(std::uint8_t* db) {
    const MediaImage image(db);
    // The count follows the filters stored in the image, so a caller must count again after
    // changing one.
    return static_cast<std::int16_t>(image.shownCount());
}

MEDAB2_EXPORT std::int16_t mdb3MediumID(std::uint8_t* db, std::int16_t index, std::int16_t* id) {
    if (id == nullptr) {
        return 0;
    }
    *id = 0;
    const MediaImage image(db);
    // The index runs over the shown media only. A filter change can make the same index name
    // another medium, so callers should hold on to ids, not indexes.
    const auto medium = image.shownMedium(index);
    if (!medium) {
        return 0;
    }
    *id = static_cast<std::int16_t>(medium->id);
    return kDone;
}

MEDAB2_EXPORT std::int16_t mdb3MediumHint(std::uint8_t* db, std::int16_t id, std::uint32_t* hint) {
    return hintOf(db, id, hint, [](const Medium& m) { return m.hint; });
}

MEDAB2_EXPORT std::int16_t mdb3OptimizeModeHint(std::uint8_t* db, std::int16_t id,
                                                std::uint32_t* hint) {
    return hintOf(db, id, hint, [](const Medium& m) { return m.optimizeHint; });
}

MEDAB2_EXPORT std::int16_t mdb3QdxaID(std::uint8_t* db, std::int16_t id, DEF_QDXAID* ids) {
    if (ids == nullptr) {
        return 0;
    }
    *ids = {};
    const MediaImage image(db);
    const auto medium = image.find(id);
    if (!medium) {
        return 0;
    }
    *ids = {medium->qdxa1, medium->qdxa2};
    return kDone;
}

MEDAB2_EXPORT std::int32_t mdb3GetInkSystem(std::uint8_t* db, std::int16_t id) {
    const MediaImage image(db);
    const auto medium = image.find(id);
    return medium ? static_cast<std::int32_t>(medium->inkSystem) : 0;
}

MEDAB2_EXPORT std::int16_t mdb3SupportedInkSystem(std::uint8_t* db, std::uint32_t* inkSystems) {
    if (inkSystems == nullptr) {
        return 0;
    }
    *inkSystems = 0;
    const MediaImage image(db);
    if (!image.valid()) {
        return 0;
    }
    // The loop goes by the count of all media, not of those shown. Ink systems are bits: media
    // with 1 and 4 together give 5.
    for (std::uint32_t i = 0; i < image.mediaCount(); ++i) {
        if (const auto medium = image.mediumAt(i)) {
            *inkSystems |= medium->inkSystem;
        }
    }
    return kDone;
}

MEDAB2_EXPORT std::int16_t mdb3MediumString(std::uint8_t* db, std::int16_t id, const char* locale,
                                            char* name) {
    if (name == nullptr) {
        return 0;
    }
    name[0] = '\0';
    const MediaImage image(db);
    const auto medium = image.find(id);
    if (!medium) {
        return 0;
    }
    // A null locale is looked up as an empty one. A medium without a name answers -1, which keeps
    // it apart from the 0 of an unknown medium.
    const auto text = image.name(*medium, locale == nullptr ? "" : locale);
    if (!text || text->empty()) {
        return -1;
    }
    // A name of 300 bytes is cut to 255, with the terminator in the last of the buffer's 256
    // bytes. The answer is the length after the cut.
    const std::size_t length = std::min<std::size_t>(text->size(), kMdbNameBytes - 1);
    std::memcpy(name, text->data(), length);
    name[length] = '\0';
    return static_cast<std::int16_t>(length);
}

MEDAB2_EXPORT std::uint16_t mdb3PaperSource(std::uint8_t* db, std::int16_t id, std::uint16_t mode) {
    const MediaImage image(db);
    const auto medium = image.find(id);
    if (!medium) {
        return 0;
    }
    // Mode 1 asks for the medium's sources, any other value for its default source.
    return mode == 1 ? medium->sources : medium->defaultSource;
}

MEDAB2_EXPORT std::uint16_t mdb3SupportedPrintMethod(std::uint8_t* db, std::int16_t id) {
    const MediaImage image(db);
    const auto medium = image.find(id);
    if (!medium) {
        return 0;
    }
    std::uint16_t methods = 0;
    // Method ids are single bits, tried one by one: a medium with methods 1 and 4 answers 5.
    for (const std::int32_t bit : {1, 2, 4}) {
        if (image.method(*medium, bit)) {
            methods |= static_cast<std::uint16_t>(bit);
        }
    }
    return methods;
}

MEDAB2_EXPORT std::uint16_t mdb3SupportedResolution(std::uint8_t* db, std::int16_t id,
                                                    std::int16_t methodBit) {
    const MediaImage image(db);
    const auto medium = image.find(id);
    // An unknown medium and an unknown method both end as an empty optional, so one test below
    // covers both.
    const auto method = medium ? image.method(*medium, methodBit) : std::nullopt;
    if (!method) {
        return 0;
    }
    std::uint16_t ids = 0;
    for (const std::int32_t bit : {1, 2, 4}) {
        if (image.resolution(*method, bit)) {
            ids |= static_cast<std::uint16_t>(bit);
        }
    }
    return ids;
}

MEDAB2_EXPORT std::uint16_t mdb3SupportedResoParam(std::uint8_t* db, std::int16_t id,
                                                   std::int16_t methodBit, std::int16_t resolution,
                                                   DEF_RESOLUTION* record) {
    if (record == nullptr) {
        return 0;
    }
    *record = {};
    const MediaImage image(db);
    const auto medium = image.find(id);
    const auto method = medium ? image.method(*medium, methodBit) : std::nullopt;
    const auto found = method ? image.resolution(*method, resolution) : std::nullopt;
    if (!found) {
        return 0;
    }
    // The words depend on the image's optimize mode, so the same resolution can answer differently
    // after a mode filter.
    std::memcpy(record->words, wordsOf(image, *medium, *found), sizeof record->words);
    return kDone;
}

MEDAB2_EXPORT std::uint16_t mdb3SupportedHalfTone(std::uint8_t* db, std::int16_t id,
                                                  std::int16_t methodBit, std::int16_t resolution) {
    const MediaImage image(db);
    const auto medium = image.find(id);
    const auto method = medium ? image.method(*medium, methodBit) : std::nullopt;
    // The resolution is only checked for existence; the halftones belong to the method and are the
    // same for each of its resolutions.
    if (!method || !image.resolution(*method, resolution)) {
        return 0;
    }
    return method->halftones;
}

MEDAB2_EXPORT std::uint16_t mdb3ResolutionHint(std::uint8_t* db, std::int16_t id,
                                               std::int16_t methodBit, std::int16_t resolution,
                                               std::uint16_t* hint) {
    if (hint == nullptr) {
        return 0;
    }
    *hint = 0;
    const MediaImage image(db);
    const auto medium = image.find(id);
    const auto method = medium ? image.method(*medium, methodBit) : std::nullopt;
    if (!method) {
        return 0;
    }
    // Here the resolution is a mask, not one id: 3 merges the hints of resolutions 1 and 2. Bits
    // the method does not have add nothing.
    for (const std::int32_t bit : {1, 2, 4}) {
        if ((resolution & bit) == 0) {
            continue;
        }
        if (const auto found = image.resolution(*method, bit)) {
            *hint |= found->hint;
        }
    }
    // The answer is the merged hint itself, not 1, so 0 can also mean that the resolutions found
    // carry no hint.
    return *hint;
}

// The mode has no influence: a medium has one default method and resolution, answered for every
// mode.
MEDAB2_EXPORT std::int16_t mdb3OptimizeModeDefParam(std::uint8_t* db, std::int16_t id,
                                                    std::uint32_t /*mode*/, DEF_QUALITY* quality) {
    if (quality == nullptr) {
        return 0;
    }
    *quality = {};
    const MediaImage image(db);
    const auto medium = image.find(id);
    if (!medium) {
        return 0;
    }
    *quality = {medium->defaultMethod, medium->defaultResolution};
    return kDone;
}

MEDAB2_EXPORT std::int32_t mdb3OutputICC(std::uint8_t* db, std::int16_t id,
                                         const DEF_QUALITY* quality, std::uint32_t* modelID,
                                         char* fileName) {
    if (modelID == nullptr || fileName == nullptr || quality == nullptr) {
        return 0;
    }
    *modelID = 0;
    fileName[0] = '\0';
    const MediaImage image(db);
    const auto medium = image.find(id);
    const auto file = medium ? image.poolString(medium->iccName) : std::nullopt;
    // A file name must fit whole, since a shortened one would name another file. The longest
    // accepted is 255 bytes, which leaves room for the terminator.
    if (!file || file->size() >= static_cast<std::size_t>(kMdbNameBytes)) {
        return 0;
    }
    std::memcpy(fileName, file->data(), file->size());
    fileName[file->size()] = '\0';
    *modelID = medium->modelID;
    // The model id doubles as the success value. Both outputs were cleared first, so a failed
    // lookup leaves an id of 0 and an empty name.
    return static_cast<std::int32_t>(medium->modelID);
}

MEDAB2_EXPORT std::int16_t mdb3PreprocHint(std::uint8_t* db, std::uint16_t id,
                                           const DEF_QUALITY* quality, std::uint32_t* hint) {
    // The quality must be given but does not affect the hint, which is stored per medium.
    if (quality == nullptr) {
        return 0;
    }
    return hintOf(db, static_cast<std::int16_t>(id), hint,
                  [](const Medium& m) { return m.preprocHint; });
}

MEDAB2_EXPORT std::int16_t mdb3MonoHint(std::uint8_t* db, std::uint16_t id,
                                        const DEF_QUALITY* quality, std::uint32_t* hint) {
    if (quality == nullptr) {
        return 0;
    }
    return hintOf(db, static_cast<std::int16_t>(id), hint,
                  [](const Medium& m) { return m.monoHint; });
}

MEDAB2_EXPORT std::int16_t mdb3CSC1Hint(std::uint8_t* db, std::uint16_t id,
                                        const DEF_QUALITY* quality, std::uint32_t* hint) {
    if (quality == nullptr) {
        return 0;
    }
    return hintOf(db, static_cast<std::int16_t>(id), hint,
                  [](const Medium& m) { return m.csc1Hint; });
}

MEDAB2_EXPORT std::int16_t mdb3HalftoneHint(std::uint8_t* db, std::uint16_t id,
                                            const DEF_QUALITY* quality, std::uint32_t* method) {
    if (quality == nullptr) {
        return 0;
    }
    // The braces widen the halftone field to the 32 bits that hintOf writes, and would not compile
    // if the field were ever made wider than that.
    return hintOf(db, static_cast<std::int16_t>(id), method,
                  [](const Medium& m) { return std::uint32_t{m.halftone}; });
}

// Defines one exported table function with the signature that medab2.h declares. It must be used
// inside the extern "C" block, so that the names are exported unmangled.
#define MEDAB2_TABLE(name, kind)                                                         \
    MEDAB2_EXPORT std::uint32_t name(std::uint8_t* db, std::uint16_t id,                 \
                                     const DEF_QUALITY* quality, std::uint8_t* buffer) { \
        return tableOf(db, id, quality, buffer, kind);                                   \
    }

// The eight table exports differ only in the kind they pass on, so a change to the size-then-fill
// behaviour belongs in tableOf. A new table needs a TableKind, a line here and a declaration in
// the header.
MEDAB2_TABLE(mdb3TableCSC1, TableKind::Csc1)
MEDAB2_TABLE(mdb3InputGamma, TableKind::InputGamma)
MEDAB2_TABLE(mdb3TableCSC2, TableKind::Csc2)
MEDAB2_TABLE(mdb3TableOutputGamma, TableKind::OutputGamma)
MEDAB2_TABLE(mdb3EDTable, TableKind::ErrorDiffusion)
MEDAB2_TABLE(mdb3ResolutionConv, TableKind::ResolutionConv)
MEDAB2_TABLE(mdb3DitherParam, TableKind::Dither)
MEDAB2_TABLE(mdb3TableIndexData, TableKind::IndexData)

}  // extern "C"
