/*
 * Answers two sorts of question. Those on the print-mode table go through one search for the first
 * entry that meets a condition, so the table's order decides between several matches. Those on the
 * media database walk the resolution records of the medium's supported methods and stop at the
 * first that fits. The database carries a filter mode that affects what is read; one check changes
 * it for a single read and must set it back before the walk goes on.
 */
#include "printmode/print_mode_query.h"

#include "loaders/media_db_loader.h"
#include "mediadb/media_hints.h"
#include "printer/printer_function.h"

namespace {

// Each id is a single bit, tested against the mask of supported resolutions.
constexpr std::int16_t kResolutionIDs[] = {1, 2, 4};
constexpr std::uint16_t kRecordRead = 1;

// Entries that cannot be read are passed over and do not end the search. An empty table gives no
// value.
template <typename Match>
std::optional<PrintModeEntry> firstEntry(PrintModeTbl table, Match match) {
    const std::int16_t count = PrintModeEntryCount(table);
    for (std::int16_t i = 0; i < count; ++i) {
        const auto entry = PrintModeEntryAt(table, i);
        if (entry && match(*entry)) {
            return entry;
        }
    }
    return std::nullopt;
}

// Lets callers pass null for outputs they do not want. The pointer and the value must have exactly
// the same type, or the template argument cannot be deduced.
template <typename T>
void put(T* out, T value) {
    if (out != nullptr) {
        *out = value;
    }
}

// Calls `check` with each resolution record of each supported method of the medium until it
// answers true.
template <typename Check>
bool anyRecord(std::uint8_t* db, std::int16_t medium, Check check) {
    // Both levels are bit masks: a resolution mask of 5 calls `check` for ids 1 and 4 and skips 2.
    // The whole mask is handed on as well, because the resolution hint is asked for with it.
    const std::uint16_t methods = Load_mdb3SupportedPrintMethod(db, medium);
    for (const std::int16_t method : kPrintMethods) {
        if ((methods & method) == 0) {
            continue;
        }
        const std::uint16_t resolutions = Load_mdb3SupportedResolution(db, medium, method);
        for (const std::int16_t resolution : kResolutionIDs) {
            if ((resolutions & resolution) != 0 && check(method, resolutions, resolution)) {
                return true;
            }
        }
    }
    return false;
}

// Compares the record's first word with the resolution code and its second with the bit code.
// Without a bit code any depth matches. A load that does not report a record read counts as no
// match, so the zeroed record is never compared.
bool recordHas(std::uint8_t* db, std::int16_t medium, std::int16_t method, std::int16_t resolution,
               std::int16_t resolutionCode, std::optional<std::int16_t> bitCode) {
    DEF_RESOLUTION record{};
    if (Load_mdb3SupportedResoParam(db, medium, method, resolution, &record) != kRecordRead) {
        return false;
    }
    return static_cast<std::int16_t>(record.words[0]) == resolutionCode &&
           (!bitCode || static_cast<std::int16_t>(record.words[1]) == *bitCode);
}

// The finest method's optimised record, when its resolution hint (asked with all its resolutions)
// has one: read with the medium's filter set to its optimise mode, which is set back at once.
bool optimizedRecordHas(std::uint8_t* db, std::int16_t medium, std::uint16_t resolutions,
                        std::int16_t resolution, std::int16_t resolutionCode,
                        std::int16_t bitCode) {
    // Starts at 0 so that a load that writes nothing reads as a hint without the optimised bit.
    std::uint16_t hint = 0;
    Load_mdb3ResolutionHint(db, medium, kFinestPrintMethod, static_cast<std::int16_t>(resolutions),
                            &hint);
    if ((hint & kResolutionHintOptimized) == 0) {
        return false;
    }
    Load_mdb3FilterOptimizeMode(db, medium, kOptimizeModeOptimized);
    // The result is kept instead of returned at once, so that the filter is set back whether or
    // not the record matched. Otherwise the later reads of the same walk would still be made in
    // the optimised mode.
    const bool found =
        recordHas(db, medium, kFinestPrintMethod, resolution, resolutionCode, bitCode);
    // Sets the quality mode outright and does not restore a remembered one, so the callers must
    // work in quality mode.
    Load_mdb3FilterOptimizeMode(db, medium, kOptimizeModeQuality);
    return found;
}

}  // namespace

// Searches the table twice: a flagged entry wins even when it stands later. With modes 4 (flag 0)
// and 8 (flag 1) in the group the result is 8; with neither flagged it is 4.
bool GetDefaultPrintMode(PrintModeTbl table, std::int16_t mediumID, std::int16_t resolutionCode,
                         std::int16_t bitCode, std::int16_t* printMode, std::int16_t* method,
                         std::int16_t* resolutionID, std::int16_t* halftone) {
    const auto inGroup = [&](const PrintModeEntry& e) {
        return e.mediumID == mediumID && e.resolutionCode == resolutionCode && e.bitCode == bitCode;
    };
    auto entry = firstEntry(
        table, [&](const PrintModeEntry& e) { return inGroup(e) && e.defaultFlag == 1; });
    if (!entry) {
        entry = firstEntry(table, inGroup);
    }
    if (!entry) {
        return false;
    }
    put(printMode, entry->printMode);
    put(method, entry->printMethod);
    put(resolutionID, entry->resolutionID);
    put(halftone, entry->halftone);
    return true;
}

std::int16_t OfferedPrintMode(PrintModeTbl table, std::int16_t mediumID,
                              std::int16_t resolutionCode, std::int16_t bitCode,
                              std::int16_t printMode) {
    const bool offered = firstEntry(table, [&](const PrintModeEntry& e) {
                             return e.mediumID == mediumID && e.resolutionCode == resolutionCode &&
                                    e.bitCode == bitCode && e.printMode == printMode;
                         }).has_value();
    // Starts as the requested mode, which GetDefaultPrintMode leaves untouched when the group is
    // empty, so its result need not be checked.
    std::int16_t mode = printMode;
    if (!offered) {
        GetDefaultPrintMode(table, mediumID, resolutionCode, bitCode, &mode, nullptr, nullptr,
                            nullptr);
    }
    return mode;
}

bool GetPrintMethodResIDHT(std::uint8_t* /*mediaData*/, PrintModeTbl table, std::int16_t mediumID,
                           std::int16_t resolutionCode, std::int16_t bitCode,
                           std::int16_t printMode, std::int16_t* method, std::int16_t* resolutionID,
                           std::int16_t* halftone) {
    // There is no fallback to a default here, unlike in GetDefaultPrintMode. A mode from
    // OfferedPrintMode is found whenever the table has an entry for the medium and input.
    const auto entry = firstEntry(table, [&](const PrintModeEntry& e) {
        return e.mediumID == mediumID && e.resolutionCode == resolutionCode &&
               e.bitCode == bitCode && e.printMode == printMode;
    });
    if (!entry) {
        return false;
    }
    put(method, entry->printMethod);
    put(resolutionID, entry->resolutionID);
    put(halftone, entry->halftone);
    return true;
}

std::uint8_t CheckSupportResolution(std::uint8_t* mediaData, std::int16_t mediumID,
                                    std::int32_t /*reserved*/, std::int16_t resolutionCode) {
    if (mediaData == nullptr) {
        return 0;
    }
    return anyRecord(mediaData, mediumID,
                     [&](std::int16_t method, std::uint16_t, std::int16_t resolution) {
                         // No bit code is given, so a record of any depth is enough.
                         return recordHas(mediaData, mediumID, method, resolution, resolutionCode,
                                          std::nullopt);
                     })
               ? 1
               : 0;
}

std::uint8_t CheckSupportBit(std::uint8_t* mediaData, std::int32_t printerTypeID,
                             std::int16_t mediumID, std::int32_t /*reserved*/,
                             std::int16_t resolutionCode, std::int16_t bitCode) {
    if (mediaData == nullptr) {
        return 0;
    }
    // Read once ahead of the walk, as it depends on the printer and not on the record.
    const bool optimizeLevel = GetOptimizeLevelFlag(printerTypeID) == kOptimizeLevelOn;
    const auto matches = [&](std::int16_t method, std::uint16_t resolutions,
                             std::int16_t resolution) {
        // The ordinary record is tried first, so the filter is switched only when that fails, and
        // then only for the finest method on a model with the optimise level on.
        if (recordHas(mediaData, mediumID, method, resolution, resolutionCode, bitCode)) {
            return true;
        }
        return optimizeLevel && method == kFinestPrintMethod &&
               optimizedRecordHas(mediaData, mediumID, resolutions, resolution, resolutionCode,
                                  bitCode);
    };
    return anyRecord(mediaData, mediumID, matches) ? 1 : 0;
}
