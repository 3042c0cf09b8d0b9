// The tray list: the trays with their kinds, merged media states, media names from the PDL
// environment and medium library entries.
#include "query/query_tray.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "glue/glue_error.h"
#include "glue/glue_operations.h"
#include "query/query_internal.h"
#include "query/query_support.h"

namespace {

using Trays = std::vector<TrayRecord>;

// The first byte of a stored string is its length, so the text may be at most one byte shorter
// than the field.
constexpr std::uint8_t kMaxMediaName = kQueryMediaNameSize - 1;
// Record defaults before the printer's values.
constexpr std::uint8_t kDefaultValueA = 2;
constexpr std::uint8_t kDefaultValueB = 3;
// Fills the kind slots the printer leaves unused: a tray sent with two kinds keeps 101 in every
// slot after the second.
constexpr std::uint8_t kDefaultKind = 101;
// Only the first three bytes are replaced by mergeMediaState; the fourth keeps its 0.
constexpr std::uint8_t kDefaultMediaState[4] = {0, 1, 255, 0};
constexpr std::uint16_t kDefaultExtendedStateWord = 1;

// Merged attributes: a count byte, then fixed-size entries that start with the tray id.
constexpr std::size_t kMediaStateEntrySize = 18;
// Tray id, two state bytes and a 16-bit word, all of them copied by mergeExtendedState except the
// id.
constexpr std::size_t kExtendedStateEntrySize = 5;
constexpr std::size_t kExtendedMediumEntrySize = 18;

// A tray whose first kind is this one is named by the key "TRAY-NAME".
constexpr std::uint8_t kKindNamedTray = 7;
// Head of the method input; the key's length byte and the key follow. For "CASSETTE2-NAME" the
// input is 1, 0, 255, 14 and then the 14 characters, 18 bytes in all.
constexpr std::uint8_t kMediaNameInput[] = {1, 0x00, 0xFF};
// The answer's first string starts at byte 3; two bytes separate it from the second.
constexpr std::size_t kMediaNameFirstString = 3;
constexpr std::size_t kMediaNameGap = 2;

// The GetListElement assembly: attribute id, element count, then the entries.
constexpr std::size_t kLibraryEntriesOffset = 4;

// Value initialisation zeroes whatever no reply fills in. Because recordSize is set here and
// stored with the list, a record that glue_qdxaGetInputTrayInfo has filled passes its size check
// again and can be reused for the next index.
TrayRecord defaultTray() {
    TrayRecord tray{};
    tray.recordSize = kTrayRecordSize;
    tray.trayValueA = kDefaultValueA;
    tray.trayValueB = kDefaultValueB;
    std::fill(std::begin(tray.trayKinds), std::end(tray.trayKinds), kDefaultKind);
    std::copy(std::begin(kDefaultMediaState), std::end(kDefaultMediaState), tray.mediaStateBytes);
    tray.extendedStateWord = kDefaultExtendedStateWord;
    return tray;
}

// One entry of the tray attribute: tray id, two bytes, name, value A, kind count k, k kinds,
// value B, 32-bit value C. At most kQueryTrayKinds kinds are kept.
bool readTray(bytes::ByteReader& reader, TrayRecord& tray) {
    const auto id = reader.u8();
    // The name goes into the record before the rest of the entry is known to be whole, so after a
    // false result the record is half filled and the caller has to drop it.
    if (!id || !reader.skip(2) ||
        !device::queryReadString(reader, tray.trayName, kQueryMaxShortString)) {
        return false;
    }
    const auto valueA = reader.u8();
    const auto kindCount = reader.u8();
    // One test covers both bytes: if value A was missing, nothing is left for the kind count
    // either.
    if (!kindCount) {
        return false;
    }
    const auto kinds = reader.take(*kindCount);
    const auto valueB = reader.u8();
    const auto valueC = reader.u32be();
    // A cut kind list needs its own test, while a missing value B also makes the 32-bit read fail,
    // so testing value C is enough for both.
    if (!kinds || !valueC) {
        return false;
    }
    tray.trayId = *id;
    tray.trayValueA = *valueA;
    // Kinds beyond the record's room were already taken from the reader, so dropping them does not
    // shift value B or the next entry.
    std::copy_n(kinds->begin(), std::min<std::size_t>(kinds->size(), kQueryTrayKinds),
                tray.trayKinds);
    tray.trayValueB = *valueB;
    tray.trayValueC = *valueC;
    return true;
}

std::int32_t z_GetInputTrayInfo_2(GlueSession& session, Trays& trays) {
    device::AttributeReply reply;
    const std::int32_t status = reply.read(session, kGlueObjectPrinter, kAttrTrays);
    if (status != kGlueNoErr) {
        return status;
    }
    bytes::ByteReader reader(reply.value());
    // An empty value counts as zero trays and gives an empty list with success.
    const std::uint8_t count = reader.u8().value_or(0);
    for (std::uint8_t index = 0; index < count; ++index) {
        TrayRecord tray = defaultTray();
        // Entries vary in length, so after a cut one the start of the next is unknown. Reading
        // ends there, the trays read so far are kept and the status remains success.
        if (!readTray(reader, tray)) {
            break;
        }
        trays.push_back(tray);
    }
    return kGlueNoErr;
}

// Reads a merged attribute and hands each whole entry to `merge` with the tray of its id.
template <typename Merge>
std::int32_t mergeTrayAttribute(GlueSession& session, std::uint16_t attribute,
                                std::size_t entrySize, Trays& trays, Merge merge) {
    device::AttributeReply reply;
    // On a failed read the trays keep their defaults or what an earlier merge wrote.
    const std::int32_t status = reply.read(session, kGlueObjectPrinter, attribute);
    if (status != kGlueNoErr) {
        return status;
    }
    bytes::ByteReader reader(reply.value());
    const std::uint8_t count = reader.u8().value_or(0);
    for (std::uint8_t index = 0; index < count; ++index) {
        const auto entry = reader.take(entrySize);
        if (!entry) {
            break;
        }
        // The loop does not stop at the first match, so trays that share an id all get the entry.
        // An id without a tray is ignored, and a later entry for the same id overwrites an earlier
        // one.
        for (TrayRecord& tray : trays) {
            if (tray.trayId == (*entry)[0]) {
                merge(tray, entry->data());
            }
        }
    }
    return kGlueNoErr;
}

// Entry bytes 1, 14 and 17 are not used. 16-bit and 32-bit values are big-endian: bytes 4 and 5
// holding 1 and 2 give a mediaStateWord of 258.
void mergeMediaState(TrayRecord& tray, const std::uint8_t* entry) {
    tray.mediaStateBytes[0] = entry[2];
    tray.mediaStateBytes[1] = entry[3];
    tray.mediaStateBytes[2] = entry[15];
    tray.mediaStateWord = bytes::loadBE16(entry + 4);
    tray.mediaValues[0] = bytes::loadBE32(entry + 6);
    tray.mediaValues[1] = bytes::loadBE32(entry + 10);
    tray.mediaStateFlag = entry[16];
}

void mergeExtendedState(TrayRecord& tray, const std::uint8_t* entry) {
    tray.extendedStateBytes[0] = entry[1];
    tray.extendedStateBytes[1] = entry[2];
    tray.extendedStateWord = bytes::loadBE16(entry + 3);
}

// The id is stored again although it equals trayId: it stays 0 in a record no entry was merged
// into, which tells the two cases apart for trays with a nonzero id.
void mergeExtendedMedium(TrayRecord& tray, const std::uint8_t* entry) {
    tray.extendedMediumId = entry[0];
    tray.extendedMediumFlag = entry[1];
    tray.extendedMediumValue = bytes::loadBE32(entry + 2);
    tray.extendedMediumWords[0] = bytes::loadBE16(entry + 6);
    tray.extendedMediumWords[1] = bytes::loadBE16(entry + 8);
    // The field's size sets the length of the copy. The entry has 8 bytes from offset 10 to its
    // end, so the field must not grow beyond that unless kExtendedMediumEntrySize grows too.
    std::copy_n(entry + 10, sizeof tray.extendedMediumBytes, tray.extendedMediumBytes);
}

// Asks the PDL environment for the value named "CASSETTE<n>-NAME" ("TRAY-NAME" for key
// number 0) and copies the second string of the answer into `mediaName`.
std::int32_t z_GetInputTrayMediaNameFromPDLEnv(GlueSession& session, std::uint8_t keyNumber,
                                               std::uint8_t* mediaName) {
    const std::string key =
        keyNumber == 0 ? "TRAY-NAME" : "CASSETTE" + std::to_string(keyNumber) + "-NAME";
    std::vector<std::uint8_t> input(std::begin(kMediaNameInput), std::end(kMediaNameInput));
    input.push_back(static_cast<std::uint8_t>(key.size()));
    std::ranges::copy(key, std::back_inserter(input));
    device::MethodAnswer answer;
    if (!answer.allocate(device::kQueryMethodAnswerSize)) {
        return kGlueMemErr;
    }
    const std::int32_t status =
        answer.run(session, kGlueObjectPDLEnvironment, kMethodPDLEnvironmentValue, input);
    // On any failure `mediaName` is left as it was, which for a new record is an empty string.
    if (status != kGlueNoErr) {
        return device::queryNoInformationIsSuccess(status);
    }
    const auto bytes = answer.bytes();
    // A subspan may not start beyond the end of the answer, so a short answer is replaced by an
    // empty span and the string reads below find nothing.
    bytes::ByteReader reader(bytes.size() > kMediaNameFirstString
                                 ? bytes.subspan(kMediaNameFirstString)
                                 : std::span<const std::uint8_t>());
    // Read only to move the reader past the first string, whose length varies; its text is
    // dropped.
    std::uint8_t first[kQueryLongStringSize];
    if (device::queryReadString(reader, first, kQDXAMaxStringLength) &&
        reader.skip(kMediaNameGap)) {
        device::queryReadString(reader, mediaName, kMaxMediaName);
    }
    return kGlueNoErr;
}

// Sends one request per tray and ignores the status, so a tray without an answer keeps an empty
// name and the remaining trays are still asked.
void z_GetInputTrayMediaName(GlueSession& session, Trays& trays) {
    for (TrayRecord& tray : trays) {
        // Tray 3 asks for "CASSETTE3-NAME", but for "TRAY-NAME" when its first kind is 7. A tray
        // with id 0 also ends up with "TRAY-NAME".
        const std::uint8_t keyNumber = tray.trayKinds[0] == kKindNamedTray ? 0 : tray.trayId;
        z_GetInputTrayMediaNameFromPDLEnv(session, keyNumber, tray.mediaName);
    }
}

// Entries: tray id, 32-bit value, 16-bit word, name, item count m and m items of 1 byte
// (attribute 2356) or 2 bytes (2396).
void z_GetInputTrayMediumLibrary(GlueSession& session, Trays& trays) {
    // Attribute 2396 is preferred, and 2356 is tested only when 2396 is not supported. The choice
    // also sets the item size below, so the two must stay in step.
    const bool second = glue_qdxaSupportPrinterAttribute(&session, kSupportPrinterAttr2396) != 0;
    if (!second && glue_qdxaSupportPrinterAttribute(&session, kSupportPrinterAttr2356) == 0) {
        return;
    }
    device::AttributeReply reply;
    if (reply.readByElement(session, kGlueObjectPrinter,
                            second ? kAttrMediumLibrary2 : kAttrMediumLibrary) != kGlueNoErr) {
        return;
    }
    const std::size_t itemSize = second ? 2 : 1;
    bytes::ByteReader reader(reply.from(kLibraryEntriesOffset));
    // The element count in the head is not used; entries are read until the data ends or one is
    // cut short.
    while (reader.remaining() != 0) {
        const auto id = reader.u8();
        const auto value = reader.u32be();
        const auto word = reader.u16be();
        std::uint8_t name[kQueryLongStringSize];
        if (!word || !device::queryReadString(reader, name, kQDXAMaxStringLength)) {
            return;
        }
        const auto items = reader.u8();
        // The items are not kept but must be stepped over to reach the next entry: five items take
        // 10 bytes in attribute 2396 and 5 bytes in 2356.
        if (!items || !reader.skip(*items * itemSize)) {
            return;
        }
        for (TrayRecord& tray : trays) {
            if (tray.trayId != *id) {
                continue;
            }
            tray.libraryValue = *value;
            tray.libraryWord = *word;
            // Copies the length byte and the text only, so a 5-character name moves 6 bytes and
            // the bytes after it keep their earlier content.
            std::memcpy(tray.libraryName, name, 1u + name[0]);
        }
    }
}

// The records start 8 bytes in, after the 64-bit count, the same offset glue_qdxaGetInputTrayInfo
// passes when it loads one. Three trays take 8 + 3 * 392 = 1184 bytes.
std::int32_t storeTrays(const Trays& trays, WqsMemHandle* trayList) {
    return device::queryStoreList(trayList, trays.data(), static_cast<std::uint32_t>(trays.size()),
                                  kTrayRecordSize, sizeof(std::uint64_t));
}

}  // namespace

std::int32_t glue_qdxaGetInputTrayList(GlueSession* session, WqsMemHandle* trayList,
                                       std::uint32_t* count) {
    if (session == nullptr || trayList == nullptr || count == nullptr) {
        return kGlueParamErr;
    }
    *count = 0;
    Trays trays;
    // The empty list is still stored, so the caller gets a valid list with count 0 and not the old
    // content of the handle.
    if (glue_qdxaSupportPrinterAttribute(session, kSupportPrinterAttr2150) == 0) {
        return storeTrays(trays, trayList);
    }
    // Must come before the merges, which only fill in trays that are already in the list. It is
    // also the only printer read whose failure ends the call without storing a list.
    std::int32_t status = z_GetInputTrayInfo_2(*session, trays);
    if (status != kGlueNoErr) {
        return status;
    }
    // From here on a failed read does not stop the work. Each supported attribute replaces
    // `status`, so an error from 2152 is lost when 2216 or 2436 is then read with success.
    if (glue_qdxaSupportPrinterAttribute(session, kSupportPrinterAttr2152)) {
        status = mergeTrayAttribute(*session, kAttrTrayMediaStates, kMediaStateEntrySize, trays,
                                    mergeMediaState);
    }
    if (glue_qdxaSupportPrinterAttribute(session, kSupportPrinterAttr2216)) {
        status = mergeTrayAttribute(*session, kAttrTrayExtendedStates, kExtendedStateEntrySize,
                                    trays, mergeExtendedState);
    }
    if (glue_qdxaSupportPrinterAttribute(session, kSupportPrinterAttr2436)) {
        status = mergeTrayAttribute(*session, kAttrTrayExtendedMedium, kExtendedMediumEntrySize,
                                    trays, mergeExtendedMedium);
    }
    z_GetInputTrayMediaName(*session, trays);
    z_GetInputTrayMediumLibrary(*session, trays);
    // The list is stored even when `status` holds an error, and *count is set only once that has
    // worked. A caller can therefore get a nonzero result together with a filled list and its
    // count.
    const std::int32_t stored = storeTrays(trays, trayList);
    if (stored != kGlueNoErr) {
        return stored;
    }
    *count = static_cast<std::uint32_t>(trays.size());
    return status;
}

std::int32_t glue_qdxaGetInputTrayInfo(GlueSession* session, const WqsMemHandle* trayList,
                                       std::uint32_t index, TrayRecord* record) {
    // The size check shows that the caller's record has the layout this code copies, so the caller
    // must set recordSize before the call.
    if (session == nullptr || record == nullptr || record->recordSize != kTrayRecordSize) {
        return kGlueParamErr;
    }
    // Loading into a local record leaves the caller's one unchanged when the index is out of
    // range.
    TrayRecord loaded;
    if (!device::queryLoadListRecord(trayList, index, kTrayRecordSize, sizeof(std::uint64_t),
                                     &loaded)) {
        return kGlueParamErr;
    }
    *record = loaded;
    return kGlueNoErr;
}
