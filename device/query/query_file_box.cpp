// The file boxes of the printer and the number of files in each.
#include <algorithm>
#include <vector>

#include "glue/glue_error.h"
#include "glue/glue_operations.h"
#include "query/query_file.h"
#include "query/query_internal.h"
#include "query/query_support.h"

namespace {

using Boxes = std::vector<FileBoxRecord>;

// These ids serve twice: readBoxAttribute asks the printer for one of them, and
// z_GetFileBox_ForGet2 picks the field to fill by the same id, so a new id needs a branch there as
// well.
constexpr std::uint16_t kAttrBoxNumber = 10617;
constexpr std::uint16_t kAttrBoxName = 10601;
constexpr std::uint16_t kAttrBoxByte = 10911;

// Answers are matched to records by object id, not by position, so the printer may answer in
// another order or leave boxes out. Fields of attributes absent from the reply stay as they are,
// which lets one read after another fill the same records.
void z_GetFileBox_ForGet2(std::span<const std::uint8_t> data, std::uint16_t objects, Boxes& boxes) {
    device::queryForEachGet2Attribute(
        data, objects,
        [&](std::uint32_t id, std::uint16_t attribute, std::span<const std::uint8_t> value) {
            const auto box =
                std::find_if(boxes.begin(), boxes.end(),
                             [&](const FileBoxRecord& record) { return record.boxId == id; });
            // An id that was not listed is dropped, so this pass never changes the number of
            // boxes.
            if (box == boxes.end()) {
                return;
            }
            bytes::ByteReader reader(value);
            if (attribute == kAttrBoxNumber) {
                box->boxNumber = reader.u16be().value_or(0);
            } else if (attribute == kAttrBoxName) {
                // The value is a 16-bit code followed by a length-prefixed string: 00 03 02 41 42
                // gives name code 3 and a two-character name. If the string runs past the value,
                // the code is kept and the name stays as it was.
                const auto code = reader.u16be();
                if (code) {
                    box->nameCode = *code;
                    device::queryReadString(reader, box->boxName, kQueryMaxShortString);
                }
            } else if (attribute == kAttrBoxByte) {
                box->boxByte = reader.u8().value_or(0);
            }
        });
}

// One Get2 of every box for `attribute`; *delivered receives the reply's object count.
std::int32_t readBoxAttribute(GlueSession& session, const std::vector<std::uint32_t>& ids,
                              std::uint16_t attribute, Boxes& boxes, std::uint16_t& delivered) {
    device::Get2Reply reply;
    // The batch limit equals the number of ids, so a single request may cover all boxes.
    const std::int32_t status =
        reply.read(session, ids, static_cast<std::uint16_t>(ids.size()), std::span(&attribute, 1));
    if (status == kGlueNoErr) {
        z_GetFileBox_ForGet2(reply.bytes(), reply.objects(), boxes);
    }
    // Set after a failed read too. Get2Reply::read zeroes its count first, so a reply handle that
    // could not be made delivers 0.
    delivered = reply.objects();
    return status;
}

// The number of files of each box; a box that answers "empty" has none and its flag set.
std::int32_t countFilesOfBoxes(GlueSession& session, Boxes& boxes) {
    for (FileBoxRecord& box : boxes) {
        // queryListObjects appends to its vector, so each box needs a fresh one. With a shared
        // vector, boxes of 3 and 2 files would count 3 and 5.
        std::vector<std::uint32_t> files;
        const std::int32_t status = device::queryListObjects(
            session, kGlueClassJob, kSelectorFilesOfBox, box.boxId, 0, files);
        // This status has to be tested before the general failure below, or the first empty box
        // would end the count with an error.
        if (status == kStatusBoxEmpty) {
            box.fileCount = 0;
            box.emptyFlag = 1;
        } else if (status != kGlueNoErr) {
            return status;
        } else {
            box.fileCount = static_cast<std::uint32_t>(files.size());
        }
    }
    return kGlueNoErr;
}

}  // namespace

std::int32_t glue_qdxaGetFileBoxList(GlueSession* session, std::uint8_t countFiles,
                                     WqsMemHandle* boxList, std::uint32_t* count) {
    if (session == nullptr || boxList == nullptr || count == nullptr) {
        return kGlueParamErr;
    }
    *count = 0;
    std::vector<std::uint32_t> ids;
    std::int32_t status = device::queryListObjects(*session, kGlueClassFileBox, kSelectorFileBoxes,
                                                   kParentFileBoxes, 0, ids);
    if (status != kGlueNoErr) {
        // The list is reduced to a header with count 0, so records of an earlier call can't be
        // read from it. The result of the store is ignored because the listing's status is the one
        // to report.
        device::queryStoreList(boxList, nullptr, 0, kFileBoxRecordSize, sizeof(std::uint32_t));
        return status;
    }
    Boxes boxes(ids.size(), FileBoxRecord{});
    // The ids must be in place before the first attribute read, since the replies find their
    // records through them.
    for (std::size_t index = 0; index < ids.size(); ++index) {
        boxes[index].boxId = ids[index];
    }
    std::uint16_t delivered = 0;
    if (!ids.empty()) {
        // The number read is optional; the box byte only where the printer has it.
        std::uint16_t optional = 0;
        readBoxAttribute(*session, ids, kAttrBoxNumber, boxes, optional);
        // A failure here is kept for the return value but stops nothing: the remaining reads still
        // run and the list is still stored.
        status = readBoxAttribute(*session, ids, kAttrBoxName, boxes, delivered);
        // The count of the name read is replaced only when the byte read succeeds. With 5 boxes
        // named and 4 answering the byte, the list holds the first 4 records in listing order.
        if (glue_qdxaSupportFileBoxAttribute(session, kSupportFileBoxAttr10911) &&
            readBoxAttribute(*session, ids, kAttrBoxByte, boxes, optional) == kGlueNoErr) {
            delivered = optional;
        }
        if (countFiles != 0) {
            const std::int32_t counted = countFilesOfBoxes(*session, boxes);
            // A counting failure takes the place of the name read's status, while a successful
            // count leaves an earlier name failure standing.
            if (counted != kGlueNoErr) {
                status = counted;
            }
        }
    }
    // The list counts the boxes that the last attribute read answered, never more than listed.
    const auto boxCount =
        std::min<std::uint32_t>(delivered, static_cast<std::uint32_t>(boxes.size()));
    const std::int32_t stored = device::queryStoreList(boxList, boxes.data(), boxCount,
                                                       kFileBoxRecordSize, sizeof(std::uint32_t));
    if (stored != kGlueNoErr) {
        return stored;
    }
    *count = boxCount;
    // Can be nonzero although the list and *count were filled.
    return status;
}

std::int32_t glue_qdxaGetFileBoxInfo(GlueSession* session, const WqsMemHandle* boxList,
                                     std::uint32_t index, std::uint32_t* boxNumber,
                                     std::uint32_t* boxId, std::uint8_t* name,
                                     std::uint32_t* nameCode, std::uint8_t* boxByte,
                                     std::uint32_t* fileCount, std::uint32_t* emptyFlag) {
    FileBoxRecord box;
    // The record size and the 4-byte count must match those that glue_qdxaGetFileBoxList stored
    // with. The session is only tested for null; nothing is asked of the printer.
    if (session == nullptr || !device::queryLoadListRecord(boxList, index, kFileBoxRecordSize,
                                                           sizeof(std::uint32_t), &box)) {
        return kGlueParamErr;
    }
    const auto put = [](auto* out, const auto& value) {
        if (out != nullptr) {
            *out = value;
        }
    };
    put(boxNumber, box.boxNumber);
    put(boxId, box.boxId);
    if (name != nullptr) {
        // Copies the length byte and the characters in use: a name of 5 characters writes 6 bytes
        // and leaves the rest of the caller's buffer alone.
        std::copy_n(box.boxName, 1u + box.boxName[0], name);
    }
    put(nameCode, box.nameCode);
    put(boxByte, box.boxByte);
    put(fileCount, box.fileCount);
    put(emptyFlag, box.emptyFlag);
    return kGlueNoErr;
}
