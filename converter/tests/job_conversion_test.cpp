// An old history file as the migration reads it: the records it keeps or sets aside. A record
// whose values lie outside what a record of its version can hold is no record (a file of other
// bytes, or a damaged one): it is set aside and named, and the records around it migrate as they
// would without it. A file cut short keeps the records it holds whole.
#include "job_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "bytes/byte_order.h"
#include "converter_test_support.h"

namespace {

using namespace convertertest;

// Where the values of a record lie, in the file (big-endian), by record version.
struct RecordLayout {
    const char* fixture;  ///< a file of data/ whose first record the cases change
    std::size_t size;
    std::size_t name, date, colorSet, printerName, copies, flags;
};
constexpr RecordLayout kVersion200{"Job.pref", 5634, 260, 580, 612, 676, 1752, 5118};
constexpr RecordLayout kVersion100{"Job_v100.pref", 1280, 260, 580, 612, 644, 1204, 1272};
constexpr std::size_t kVersion102Size = 2052;
constexpr std::size_t kCurveCountsAt = 3120;  // version 200: five 32-bit point counts
constexpr std::size_t kScaleAt = 2018;        // version 200: a 64-bit float
constexpr std::uint32_t kInHistory = 0x10000;
constexpr std::uint32_t kInFavorites = 0x20000;

using Record = std::vector<std::uint8_t>;

void storeScale(Record& record, double scale) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &scale, sizeof bits);
    constexpr int kHalf = 32;
    bytes::storeBE32(&record[kScaleAt], static_cast<std::uint32_t>(bits >> kHalf));
    bytes::storeBE32(&record[kScaleAt + 4], static_cast<std::uint32_t>(bits));
}

// The fixture's first record, in the history and the favourites.
Record firstRecordOf(const RecordLayout& layout) {
    const std::string file = settingstest::fileText(fs::path(CONVERTER_DATA) / layout.fixture);
    Record record(file.begin() + 2, file.begin() + 2 + static_cast<std::ptrdiff_t>(layout.size));
    bytes::storeBE32(&record[layout.flags], kInHistory | kInFavorites);
    return record;
}

// An old history of `records`, each named by its number ("Job 1" ...).
std::vector<std::uint8_t> oldFile(const RecordLayout& layout, std::vector<Record> records) {
    std::vector<std::uint8_t> file(2);
    bytes::storeBE16(file.data(), static_cast<std::uint16_t>(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i) {
        Record& record = records[i];
        const std::string name = "Job " + std::to_string(i + 1);
        if (record[layout.name] <= 63) {  // a case's own length stays
            record[layout.name] = static_cast<std::uint8_t>(name.size());
            std::memcpy(&record[layout.name + 1], name.data(), name.size());
        }
        file.insert(file.end(), record.begin(), record.end());
    }
    return file;
}

struct RecordCase {
    const char* what;
    const RecordLayout* layout;
    std::function<void(const RecordLayout&, Record&)> change;
    OldRecordFault fault = OldRecordFault::kNone;  ///< what the change makes of the record
};

// One value a record of its version cannot hold, in the second of three records.
const RecordCase kNoRecords[] = {
    {"a name longer than its field", &kVersion200,
     [](const RecordLayout& l, Record& r) { r[l.name] = 64; }, OldRecordFault::kNameTooLong},
    {"a date longer than its field", &kVersion200,
     [](const RecordLayout& l, Record& r) { r[l.date] = 32; }, OldRecordFault::kDateTooLong},
    {"colour settings longer than their field", &kVersion200,
     [](const RecordLayout& l, Record& r) { r[l.colorSet] = 64; },
     OldRecordFault::kColorSetTooLong},
    {"a printer name longer than its field", &kVersion200,
     [](const RecordLayout& l, Record& r) { r[l.printerName] = 255; },
     OldRecordFault::kPrinterNameTooLong},
    {"no copy", &kVersion200,
     [](const RecordLayout& l, Record& r) { bytes::storeBE16(&r[l.copies], 0); },
     OldRecordFault::kNoCopies},
    {"a curve of 17 points", &kVersion200,
     [](const RecordLayout&, Record& r) { bytes::storeBE32(&r[kCurveCountsAt + 8], 17); },
     OldRecordFault::kCurveTooLong},
    {"a curve of -1 points", &kVersion200,
     [](const RecordLayout&, Record& r) { bytes::storeBE32(&r[kCurveCountsAt + 16], 0xFFFFFFFF); },
     OldRecordFault::kCurveTooLong},
    {"a scale that is no number", &kVersion200,
     [](const RecordLayout&, Record& r) { storeScale(r, std::nan("")); },
     OldRecordFault::kScaleOutOfRange},
    {"an endless scale", &kVersion200,
     [](const RecordLayout&, Record& r) { storeScale(r, std::numeric_limits<double>::infinity()); },
     OldRecordFault::kScaleOutOfRange},
    {"a scale whose percentage is past 32 bits", &kVersion200,
     [](const RecordLayout&, Record& r) { storeScale(r, 3.0e7); },
     OldRecordFault::kScaleOutOfRange},
    {"a list that is neither history nor favourites", &kVersion200,
     [](const RecordLayout& l, Record& r) { bytes::storeBE32(&r[l.flags], 0x40000); },
     OldRecordFault::kUnknownLists},
    {"version 100: colour settings longer than their field", &kVersion100,
     [](const RecordLayout& l, Record& r) { r[l.colorSet] = 32; },
     OldRecordFault::kColorSetTooLong},
    {"version 100: a printer name longer than its field", &kVersion100,
     [](const RecordLayout& l, Record& r) { r[l.printerName] = 40; },
     OldRecordFault::kPrinterNameTooLong},
    {"version 100: a list that is neither history nor favourites", &kVersion100,
     [](const RecordLayout& l, Record& r) { bytes::storeBE32(&r[l.flags], 0x10010000); },
     OldRecordFault::kUnknownLists},
    {"version 100: no copy", &kVersion100,
     [](const RecordLayout& l, Record& r) { bytes::storeBE16(&r[l.copies], 0); },
     OldRecordFault::kNoCopies},
};

TEST(OldJobFile, ARecordWhoseValuesNoRecordHoldsIsSetAsideAndTheOthersKept) {
    for (const RecordCase& c : kNoRecords) {
        SCOPED_TRACE(c.what);
        const Record valid = firstRecordOf(*c.layout);
        Record odd = valid;
        c.change(*c.layout, odd);
        const auto lists = readOldJobFile(oldFile(*c.layout, {valid, odd, valid}));
        ASSERT_TRUE(lists.has_value());
        const std::vector<std::string> kept = {"Job 1", "Job 3"};
        EXPECT_EQ(entryNames(lists->history), kept);
        EXPECT_EQ(entryNames(lists->favorites), kept);
        EXPECT_EQ(lists->recordsSetAside, (std::vector<SetAsideRecord>{{2, c.fault}}));
    }
}

// Values at the edges of what a record holds: every record migrates.
const RecordCase kEdgeRecords[] = {
    {"a date filling its field", &kVersion200,
     [](const RecordLayout& l, Record& r) { r[l.date] = 31; }},
    {"colour settings filling their field", &kVersion200,
     [](const RecordLayout& l, Record& r) { r[l.colorSet] = 63; }},
    {"a printer name filling its field", &kVersion200,
     [](const RecordLayout& l, Record& r) { r[l.printerName] = 31; }},
    {"curves of 16 and of 0 points", &kVersion200,
     [](const RecordLayout&, Record& r) {
         bytes::storeBE32(&r[kCurveCountsAt], 16);
         bytes::storeBE32(&r[kCurveCountsAt + 4], 0);
     }},
    {"a scale of 5 %", &kVersion200, [](const RecordLayout&, Record& r) { storeScale(r, 0.05); }},
    {"a scale of 6", &kVersion200, [](const RecordLayout&, Record& r) { storeScale(r, 6.0); }},
    {"a failed print, a default favourite", &kVersion200,
     [](const RecordLayout& l, Record& r) {
         bytes::storeBE32(&r[l.flags], kInHistory | kInFavorites | 0x2200);
     }},
    {"version 100: colour settings filling their field", &kVersion100,
     [](const RecordLayout& l, Record& r) { r[l.colorSet] = 31; }},
};

TEST(OldJobFile, RecordsAtTheEdgesOfWhatTheyHoldMigrate) {
    for (const RecordCase& c : kEdgeRecords) {
        SCOPED_TRACE(c.what);
        const Record valid = firstRecordOf(*c.layout);
        Record edge = valid;
        c.change(*c.layout, edge);
        const auto lists = readOldJobFile(oldFile(*c.layout, {valid, edge, valid}));
        ASSERT_TRUE(lists.has_value());
        const std::vector<std::string> all = {"Job 1", "Job 2", "Job 3"};
        EXPECT_EQ(entryNames(lists->history), all);
        EXPECT_EQ(entryNames(lists->favorites), all);
        EXPECT_TRUE(lists->recordsSetAside.empty());
    }
}

// The first `size` bytes of `file`.
std::vector<std::uint8_t> firstBytes(const std::vector<std::uint8_t>& file, std::size_t size) {
    return {file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size)};
}

std::vector<std::uint8_t> fixtureBytes(const char* fixture) {
    const std::string text = settingstest::fileText(fs::path(CONVERTER_DATA) / fixture);
    return {text.begin(), text.end()};
}

// A file whose old program stopped writing it: the records it holds whole migrate, the one it
// ends inside and those after it are set aside, and where it ends is told.
TEST(OldJobFile, AFileCutShortMigratesTheRecordsItHoldsWhole) {
    const Record record = firstRecordOf(kVersion200);
    const std::vector<std::uint8_t> three = oldFile(kVersion200, {record, record, record});
    const std::vector<std::uint8_t> v102 = fixtureBytes("Job_v102.pref");
    const auto recordEnd = [](std::size_t records) {
        return kCountBytes + records * kVersion200.size;
    };
    const struct {
        const char* what;
        std::vector<std::uint8_t> file;
        std::vector<std::string> kept;
        OldJobFileCut cut;
    } cases[] = {
        {"inside the last record",
         firstBytes(three, recordEnd(2) + kVersion200.size / 2),
         {"Job 1", "Job 2"},
         {3, 2, true}},
        // Longer than three records of version 102, but short of three of version 200.
        {"inside the second record",
         firstBytes(three, recordEnd(1) + 3000),
         {"Job 1"},
         {3, 1, true}},
        {"after the first record", firstBytes(three, recordEnd(1)), {"Job 1"}, {3, 1, false}},
        {"inside the first record", firstBytes(three, recordEnd(0) + 100), {}, {3, 0, true}},
        {"after the count", firstBytes(three, recordEnd(0)), {}, {3, 0, false}},
        // Where three records of version 102 or 100 end: the size of an earlier version's whole
        // file, whose records that version's do not hold.
        {"where three records of version 102 end",
         firstBytes(three, kCountBytes + 3 * kVersion102Size),
         {"Job 1"},
         {3, 1, true}},
        {"where three records of version 100 end",
         firstBytes(three, kCountBytes + 3 * kVersion100.size),
         {},
         {3, 0, true}},
        // Only a file that records of an earlier version fill exactly is of that version.
        {"a version-102 file one byte short", firstBytes(v102, v102.size() - 1), {}, {2, 0, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto lists = readOldJobFile(c.file);
        ASSERT_TRUE(lists.has_value());
        EXPECT_EQ(entryNames(lists->history), c.kept);
        EXPECT_EQ(entryNames(lists->favorites), c.kept);
        EXPECT_TRUE(lists->recordsSetAside.empty());
        ASSERT_TRUE(lists->cut.has_value());
        EXPECT_EQ(lists->cut->recordsNamed, c.cut.recordsNamed);
        EXPECT_EQ(lists->cut->recordsWhole, c.cut.recordsWhole);
        EXPECT_EQ(lists->cut->endsInsideRecord, c.cut.endsInsideRecord);
    }
}

// A history of version 200 cut at any length: the records it holds whole are read, no more and
// no fewer, and the cut is told. Cut where records of an earlier version would end (2 + N x 2052
// or 2 + N x 1280 bytes), it has the size of an earlier version's whole file, and was read as
// one: three records cut at 6,158 bytes, one of them whole, migrated none, and nothing was said.
// (The records belong to no list, so that each reading stops short of the conversion into an
// entry, which the cases above make; each record read is named among those of no list.)
TEST(OldJobFile, AHistoryCutAtAnyLengthReadsTheRecordsItHoldsWhole) {
    Record record = firstRecordOf(kVersion200);
    bytes::storeBE32(&record[kVersion200.flags], 0);
    const std::vector<std::uint8_t> whole = oldFile(kVersion200, {record, record, record});
    const std::vector<int> numbers = {1, 2, 3};
    for (std::size_t size = kCountBytes; size < whole.size(); ++size) {
        const auto held = static_cast<std::ptrdiff_t>((size - kCountBytes) / kVersion200.size);
        const auto lists = readOldJobFile(std::span(whole).first(size));
        ASSERT_TRUE(lists.has_value()) << size << " bytes";
        ASSERT_EQ(lists->recordsOfNoList, std::vector<int>(numbers.begin(), numbers.begin() + held))
            << size << " bytes";
        ASSERT_TRUE(lists->recordsSetAside.empty()) << size << " bytes";
        ASSERT_TRUE(lists->cut.has_value()) << size << " bytes";
        ASSERT_EQ(lists->cut->recordsWhole, held) << size << " bytes";
    }
}

// A record in neither list has no place in the new file: it is left out, and told.
TEST(OldJobFile, ARecordOfNoListIsLeftOutAndTold) {
    const Record listed = firstRecordOf(kVersion200);
    Record unlisted = listed;
    bytes::storeBE32(&unlisted[kVersion200.flags], 0);
    const auto lists = readOldJobFile(oldFile(kVersion200, {unlisted, listed, unlisted}));
    ASSERT_TRUE(lists.has_value());
    EXPECT_EQ(entryNames(lists->history), std::vector<std::string>{"Job 2"});
    EXPECT_EQ(lists->recordsOfNoList, (std::vector<int>{1, 3}));
    EXPECT_TRUE(lists->recordsSetAside.empty());
}

// The old files of data/ migrate whole: every record is kept in its lists.
TEST(OldJobFile, TheOldFilesOfEveryVersionKeepEveryRecord) {
    const std::tuple<const char*, std::size_t, std::size_t> files[] = {
        {"Job.pref", 2, 1},
        {"Job_v102.pref", 2, 1},
        {"Job_v100.pref", 2, 1},
        {"Job_favorites_only.pref", 0, 1},
    };
    for (const auto& [fixture, history, favorites] : files) {
        SCOPED_TRACE(fixture);
        const auto lists = readOldJobFile(fixtureBytes(fixture));
        ASSERT_TRUE(lists.has_value());
        EXPECT_EQ(lists->history.entries.size(), history);
        EXPECT_EQ(lists->favorites.entries.size(), favorites);
        EXPECT_TRUE(lists->recordsSetAside.empty());
        EXPECT_FALSE(lists->cut.has_value());
    }
}

}  // namespace
