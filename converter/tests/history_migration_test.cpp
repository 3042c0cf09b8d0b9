// Old histories of thousands of records, built from the records of data/Job.pref, migrated by the
// real program and read back by the plug-in's own readers: what the program writes is what the
// plug-in reads, once, and no conversion waits afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "converter_test_support.h"
#include "history/print_jobs.h"
#include "job_conversion.h"
#include "support/processor_time.h"

namespace {

using namespace convertertest;

// The old file's layout: a 16-bit count (kCountBytes), then records of 5634 bytes holding a
// length-prefixed text of 64 bytes at 260 and the 32-bit flags at 5118, whose high half tells the
// lists.
constexpr std::size_t kRecordBytes = 5634;
constexpr std::size_t kNameAt = 260;
constexpr std::size_t kNameField = 64;
constexpr std::size_t kFlagsAt = 5118;
constexpr std::uint32_t kHistory = 0x10000;
constexpr std::uint32_t kFavorite = 0x20000;

constexpr int kRecords = 4000;
constexpr std::size_t kNewestHistory = 200;
// Processor time, the program's and the readers': far more than the runs and reads take under the
// sanitizers, far less than the conversions and readings of lists of thousands of entries took.
// (The clock's time grows with the machine's load: four tests to a processor took it past this.)
constexpr std::chrono::seconds kQuickly{30};

std::string recordName(int record) {
    return "Job " + std::to_string(record);
}

void storeBE(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes[at + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(value >> (8 * (width - 1 - i)));
    }
}

// An old history of `records` copies of the first record of data/Job.pref, record i named
// "Job i", every one in the history, those that `favorite` picks in the favourites too.
std::vector<std::uint8_t> oldHistory(int records, const std::function<bool(int)>& favorite) {
    const std::string fixture = settingstest::fileText(fs::path(CONVERTER_DATA) / "Job.pref");
    const auto* first = reinterpret_cast<const std::uint8_t*>(fixture.data()) + kCountBytes;
    std::vector<std::uint8_t> file(kCountBytes);
    storeBE(file, 0, static_cast<std::uint32_t>(records), 2);
    for (int i = 0; i < records; ++i) {
        std::vector<std::uint8_t> record(first, first + kRecordBytes);
        const std::string name = recordName(i);
        std::fill_n(record.begin() + kNameAt, kNameField, 0);
        record[kNameAt] = static_cast<std::uint8_t>(name.size());
        std::copy(name.begin(), name.end(), record.begin() + kNameAt + 1);
        storeBE(record, kFlagsAt, kHistory | (favorite(i) ? kFavorite : 0), 4);
        file.insert(file.end(), record.begin(), record.end());
    }
    return file;
}

std::vector<std::string> recordNames(int first, int end, int step = 1) {
    std::vector<std::string> result;
    for (int record = first; record < end; record += step) {
        result.push_back(recordName(record));
    }
    return result;
}

class HistoryMigration : public testing::Test {
  protected:
    void placeOldHistory(const std::vector<std::uint8_t>& bytes) {
        fs::create_directories(folders_.printer());
        std::ofstream(folders_.printer() / "Job.pref", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    PrintJobsPtr history() const { return LoadJobHistory(kPrinter, kProduct); }
    PrintJobsPtr favorites() const { return LoadFavorite(kPrinter, kProduct); }
    fs::path errors() const { return folders_.printer().parent_path() / "errors.txt"; }

    Folders folders_;
};

// 4000 records, every twentieth a favourite too: the newest 200 of the history (the first
// records) and all 200 favourites are read, and the next opening finds nothing to convert.
TEST_F(HistoryMigration, TheNewestHistoryAndEveryFavouriteAreReadOnce) {
    constexpr int kEveryFavorite = 20;
    placeOldHistory(oldHistory(kRecords, [](int record) { return record % kEveryFavorite == 0; }));
    const auto started = testsupport::processorTimeWithChildren();
    EXPECT_EQ(check(), 1);
    EXPECT_EQ(convertTellingTo(errors()), 0);
    const PrintJobsPtr readHistory = history();
    const PrintJobsPtr readFavorites = favorites();
    EXPECT_EQ(check(), 0);
    EXPECT_LT(testsupport::processorTimeWithChildren() - started, kQuickly);

    ASSERT_NE(readHistory, nullptr);
    ASSERT_NE(readFavorites, nullptr);
    EXPECT_EQ(entryNames(*readHistory), recordNames(0, kNewestHistory));
    EXPECT_EQ(readHistory->jobDate, recordName(0));
    EXPECT_EQ(entryNames(*readFavorites), recordNames(0, kRecords, kEveryFavorite));
    EXPECT_EQ(settingstest::fileText(errors()), "");
    EXPECT_FALSE(fs::exists(folders_.printer() / "job3.xml.unreadable"));
}

// 4000 favourites are more than one list may hold beside the history: the favourites are kept
// in their order from the first, as many as the list may hold and not one fewer, and the note of
// the conversion tells the others by their numbers and names. (Read in-process: a list at the
// limit takes the readers seconds under the sanitizers, and the writer never writes one they
// would refuse.)
TEST_F(HistoryMigration, FavouritesPastWhatAListHoldsAreKeptFromTheFirstAndTheOthersTold) {
    const std::vector<std::uint8_t> file = oldHistory(kRecords, [](int) { return true; });
    const auto lists = readOldJobFile(file);
    ASSERT_TRUE(lists.has_value());
    EXPECT_EQ(entryNames(lists->history), recordNames(0, kNewestHistory));
    const int kept = lists->favorites.count();
    EXPECT_GT(kept, static_cast<int>(kNewestHistory));
    EXPECT_LT(kept, kRecords);
    EXPECT_EQ(entryNames(lists->favorites), recordNames(0, kept));
    ASSERT_EQ(lists->favoritesLeftOut.size(), static_cast<std::size_t>(kRecords - kept));
    EXPECT_EQ(lists->favoritesLeftOut.front().NameString, recordName(kept));
    PrintJobs oneMore = lists->favorites;
    oneMore.entries.push_back(lists->favoritesLeftOut.front());
    EXPECT_EQ(FavoritesThatFit(&lists->history, oneMore), static_cast<std::size_t>(kept));

    placeOldHistory(file);
    const ConversionResult converted = convJobAndFavorite(kPrinter, folders_.printer(), kProduct);
    ASSERT_TRUE(converted.has_value());
    EXPECT_TRUE(converted->written());
    const std::string records = std::to_string(kRecords);
    EXPECT_NE(converted->leftOut.find("favourites " + std::to_string(kept + 1) + " to " + records +
                                      " (\"" + recordName(kept) + "\" to \"" +
                                      recordName(kRecords - 1) + "\") of the " + records),
              std::string::npos)
        << converted->leftOut;
}

// An old history whose records are random bytes, as any file of that size may be: the program
// migrates no record of it, names them all as set aside, and finds nothing to convert afterwards.
TEST_F(HistoryMigration, RecordsOfRandomBytesAreSetAsideAndNamed) {
    constexpr int kRandomRecords = 300;
    constexpr unsigned kSeed = 20240229;
    std::mt19937 random(kSeed);
    std::vector<std::uint8_t> file(kCountBytes + kRandomRecords * kRecordBytes);
    std::generate(file.begin() + kCountBytes, file.end(),
                  [&random] { return static_cast<std::uint8_t>(random()); });
    storeBE(file, 0, kRandomRecords, 2);
    placeOldHistory(file);
    EXPECT_EQ(check(), 1);
    EXPECT_EQ(convertTellingTo(errors()), 0);
    EXPECT_EQ(check(), 0);

    const PrintJobsPtr readHistory = history();
    const PrintJobsPtr readFavorites = favorites();
    ASSERT_NE(readHistory, nullptr);
    ASSERT_NE(readFavorites, nullptr);
    EXPECT_EQ(readHistory->count(), 0);
    EXPECT_EQ(readFavorites->count(), 0);
    const std::string told = settingstest::fileText(errors());
    EXPECT_NE(told.find("records 1 to 300 of Job.pref were set aside"), std::string::npos) << told;
}

// Records that no record of their version could be are set aside, and the note names what each
// holds that a record cannot: a record of no copies "no copies", as the one line of a single such
// record, and beside it, when several values are at fault, each with its records.
TEST_F(HistoryMigration, RecordsSetAsideAreToldWithWhatEachHoldsThatNoRecordCan) {
    constexpr std::size_t kCopiesAt = 1752;
    const auto withoutCopies = [&](std::vector<std::uint8_t>& file, int record) {
        storeBE(file, kCountBytes + static_cast<std::size_t>(record) * kRecordBytes + kCopiesAt, 0,
                2);
    };
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> spoil;
        std::vector<std::string> kept;
        std::string told;
    };
    const Case cases[] = {
        {"a record of no copies",
         [&](auto& file) { withoutCopies(file, 1); },
         {"Job 0", "Job 2", "Job 3"},
         "record 2 of Job.pref was set aside: it holds no copies"},
        {"records of no copies and one with too long a name",
         [&](auto& file) {
             withoutCopies(file, 0);
             withoutCopies(file, 2);
             file[kCountBytes + kRecordBytes + kNameAt] = kNameField;
         },
         {"Job 3"},
         "records 1 to 3 of Job.pref were set aside: they hold no copies (records 1 and 3), a "
         "name longer than its field (record 2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> file = oldHistory(4, [](int) { return false; });
        c.spoil(file);
        fs::remove(folders_.printer() / "job3.xml");
        placeOldHistory(file);
        EXPECT_EQ(convertTellingTo(errors()), 0);
        const PrintJobsPtr readHistory = history();
        ASSERT_NE(readHistory, nullptr);
        EXPECT_EQ(entryNames(*readHistory), c.kept);
        const std::string told = settingstest::fileText(errors());
        EXPECT_NE(told.find(c.told), std::string::npos) << told;
    }
}

// Three records cut at 6,158 bytes, where three records of version 102 would end: read as such a
// file, its records migrated none and nothing was said. Its one whole record migrates, and the
// note says where the file ends.
TEST_F(HistoryMigration, AHistoryCutWhereAnEarlierVersionsFileWouldEndMigratesItsWholeRecord) {
    constexpr std::size_t kVersion102RecordBytes = 2052;
    std::vector<std::uint8_t> file = oldHistory(3, [](int) { return false; });
    file.resize(kCountBytes + 3 * kVersion102RecordBytes);
    placeOldHistory(file);
    EXPECT_EQ(convertTellingTo(errors()), 0);
    EXPECT_EQ(check(), 0);
    const PrintJobsPtr readHistory = history();
    ASSERT_NE(readHistory, nullptr);
    EXPECT_EQ(entryNames(*readHistory), recordNames(0, 1));
    const std::string told = settingstest::fileText(errors());
    EXPECT_NE(told.find("Job.pref was cut short inside record 2 of the 3 it names: records 2 and 3 "
                        "were set aside"),
              std::string::npos)
        << told;
}

// Records in neither list have no place in the new file: they are left out, and told.
TEST_F(HistoryMigration, RecordsOfNoListAreLeftOutAndTold) {
    std::vector<std::uint8_t> file = oldHistory(3, [](int) { return false; });
    for (const int unlisted : {0, 2}) {
        storeBE(file, kCountBytes + static_cast<std::size_t>(unlisted) * kRecordBytes + kFlagsAt, 0,
                4);
    }
    placeOldHistory(file);
    EXPECT_EQ(convertTellingTo(errors()), 0);
    const PrintJobsPtr readHistory = history();
    ASSERT_NE(readHistory, nullptr);
    EXPECT_EQ(entryNames(*readHistory), recordNames(1, 2));
    const std::string told = settingstest::fileText(errors());
    EXPECT_NE(told.find("records 1 and 3 of Job.pref were left out: they belong to neither the "
                        "history nor the favourites"),
              std::string::npos)
        << told;
}

// A history whose old program stopped while it wrote the last record: every record before it
// migrates, the cut one is set aside and named, the old file stays as it was, and the next opening
// finds nothing waiting. The same file whole migrates every record. The two records before the
// end are favourites too, so that the favourites show how far the records were read.
TEST_F(HistoryMigration, AHistoryCutShortMigratesItsWholeRecordsAndNamesTheCutOne) {
    const struct {
        int records;
        bool cut;
    } cases[] = {{50, false}, {50, true}, {3000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.records) + (c.cut ? " records, the last cut" : " records"));
        fs::remove_all(folders_.printer());
        std::vector<std::uint8_t> file =
            oldHistory(c.records, [&](int record) { return record >= c.records - 2; });
        if (c.cut) {
            file.resize(file.size() - kRecordBytes / 2);
        }
        placeOldHistory(file);
        EXPECT_EQ(convertTellingTo(errors()), 0);
        EXPECT_EQ(check(), 0);
        EXPECT_EQ(settingstest::fileText(folders_.printer() / "Job.pref"),
                  std::string(file.begin(), file.end()));

        const int whole = c.cut ? c.records - 1 : c.records;
        const PrintJobsPtr readHistory = history();
        const PrintJobsPtr readFavorites = favorites();
        ASSERT_NE(readHistory, nullptr);
        ASSERT_NE(readFavorites, nullptr);
        EXPECT_EQ(entryNames(*readHistory),
                  recordNames(0, std::min(whole, static_cast<int>(kNewestHistory))));
        EXPECT_EQ(entryNames(*readFavorites), recordNames(c.records - 2, whole));
        const std::string told = settingstest::fileText(errors());
        const std::string last = std::to_string(c.records);
        const std::string note = "Job.pref was cut short inside record " + last + " of the " +
                                 last + " it names: record " + last + " was set aside";
        EXPECT_EQ(told.find(note) != std::string::npos, c.cut) << told;
        EXPECT_EQ(told.empty(), !c.cut) << told;
    }
}

}  // namespace
