// A printer's old print history and favourites, "Job.pref" in the printer's folder, into
// "job3.xml".
//
// The file is a big-endian signed 16-bit count and that many records of one of three versions:
// 200 (5634 bytes), 102 (2052) or 100 (1280). The high half of a record's 32-bit flags tells its
// lists: bit 0 the history, bit 1 the favourites, both possible.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "conversion_check.h"
#include "history/old_records.h"
#include "history/print_jobs.h"

/// Where an old history file that was cut short while it was written ends.
struct OldJobFileCut {
    int recordsNamed;       ///< the records its count names
    int recordsWhole;       ///< its first records, those it holds whole
    bool endsInsideRecord;  ///< whether it holds the start of the record after them
};

/// A record set aside as no record: its number (from 1, in file order), and the first value it
/// holds that a record of the file's version cannot.
struct SetAsideRecord {
    int number;
    OldRecordFault fault;
    bool operator==(const SetAsideRecord&) const = default;
};

/// The lists of an old history file, as "job3.xml" holds them for its readers.
struct OldJobLists {
    PrintJobs history;    ///< the newest kMaxHistoryEntries history records, the first ones
    PrintJobs favorites;  ///< the favourite records from the first, as many as the file holds
    /// The favourite records after those, which would make "job3.xml" larger than its readers
    /// read.
    std::vector<SetDataList> favoritesLeftOut;
    /// The records set aside as no records, in file order.
    std::vector<SetAsideRecord> recordsSetAside;
    /// The numbers of the records that belong to neither the history nor the favourites.
    std::vector<int> recordsOfNoList;
    /// Where a file cut short ends, none when it holds every record it names whole: the records
    /// after its whole ones are set aside.
    std::optional<OldJobFileCut> cut;
};

/// The history and favourites of an old history file's bytes, in record order, of the records it
/// holds whole. The history's day count and date come from its first record. None when the file
/// holds no count or a negative one.
std::optional<OldJobLists> readOldJobFile(std::span<const std::uint8_t> file);

/// Converts the printer's "Job.pref" into its "job3.xml" unless a good one is there already,
/// reading no more of the file than its count's records. Records set aside, records of no list, a
/// file cut short and favourites left out are told in the result's note.
ConversionResult convJobAndFavorite(const char* printerName, const PrinterFolder& printerFolder,
                                    const char* productFolder);
