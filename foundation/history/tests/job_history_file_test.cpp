// The history and favourites lists in "job3.xml" over a temporary Preferences folder: what is
// written (read back by plistlib), what is read back, the files that read as no list, and the
// list that one save leaves alone.
#include <gtest/gtest.h>

#include "cf/property_list.h"
#include "history/print_jobs.h"
#include "history_test_support.h"
#include "settings/property_list_file.h"
#include "settings/settings_folders.h"
#include "settings/unreadable_settings.h"
#include "settings_test_support.h"

namespace {

namespace fs = std::filesystem;
using historytest::fullEntry;
using historytest::oracle;

// The name picks the folder that "job3.xml" lies in, so the saves, the loads and the path the
// tests open themselves must all use this one.
constexpr const char* kPrinter = "SL-7440";

// Ties the path the tests open directly to the arguments they load and save with. Both sides use
// the same printer and product folder, so a file put there by the oracle is the one the loaders
// read, and a saved file is the one the oracle checks.
class JobHistoryFile : public testing::Test {
  protected:
    // Builds the path only: neither the file nor its folder need exist yet.
    fs::path jobFile() const {
        return preferences_.printerFolder(kProductFolderStratoline, kPrinter) / "job3.xml";
    }
    // Puts down files of shapes the save would not produce, such as another version or a root
    // array. The folder is made first, because no save may have run yet. A failed ASSERT leaves
    // just this helper: it marks the test failed, but the caller goes on.
    void writeWithOracle(const std::string& json) {
        fs::create_directories(jobFile().parent_path());
        ASSERT_EQ(oracle("write", jobFile().string(), json), 0);
    }
    // A null result means no list, which the tests keep apart from a list with no entries.
    PrintJobsPtr history() const { return LoadJobHistory(kPrinter, kProductFolderStratoline); }
    PrintJobsPtr favorites() const { return LoadFavorite(kPrinter, kProductFolderStratoline); }
    // Drops the status, so a test that must know whether the save was refused calls
    // SaveJobHistoryAndFavorite itself. A null list is one that this save does not touch.
    void save(const PrintJobs* jobs, const PrintJobs* favs) const {
        SaveJobHistoryAndFavorite(kPrinter, jobs, favs, kProductFolderStratoline);
    }

    // gtest builds a new fixture for each test, so no file passes from one test to the next. The
    // cases looped over inside one test do share the folder and must clear what would mislead the
    // next case.
    settingstest::PreferencesFolder preferences_;
};

// Entries keep the order of the numbers given. {2, 1} gives "job 2" with listNumber 2 and
// DateCount 12, then "job 1" with listNumber 1 and DateCount 11.
PrintJobs historyOf(std::initializer_list<std::int32_t> numbers) {
    PrintJobs list;
    list.todayCount = 12;
    list.jobDate = "2026/12/11";
    for (const std::int32_t n : numbers)
        list.entries.push_back(fullEntry("job " + std::to_string(n), n));
    return list;
}

// Numbers run from 1 in the order of the names, so the first favourite has the colour set "C+1".
// The count and date stay at their defaults, as favourites do not store them.
PrintJobs favoritesOf(std::initializer_list<const char*> names) {
    PrintJobs list;
    std::int32_t number = 0;
    for (const char* name : names) list.entries.push_back(fullEntry(name, ++number));
    return list;
}

// The file is checked by plistlib as well as by the loaders: a mistake that writer and reader
// share would pass a round trip, but not the oracle.
TEST_F(JobHistoryFile, BothListsAreWrittenAndReadBack) {
    const PrintJobs jobs = historyOf({2, 1});
    PrintJobs favs = favoritesOf({"Portrait"});
    // One text is taken away, to show that a missing text comes back as none and not as an empty
    // string.
    favs.entries[0].CommentString.reset();
    save(&jobs, &favs);

    EXPECT_EQ(oracle("check", jobFile().string(), R"({
        "JobFileVers": 100, "JobTodayCount": 12, "JobDate": "2026/12/11",
        "Jobs": [{"NameString": "job 2", "FileNameString": "job 2.tif", "listNumber": 2,
                  "DateCount": 12, "DefaultFlg": 0, "PrintFinish": 1, "UISaveVersion": 101,
                  "Copies": 2, "MediaType": -2, "MediaTypeName": "Glossy job 2",
                  "CommentString": "caf\u00e9 job 2", "Curves_RGB_Y": [0, 250]},
                 {"NameString": "job 1", "listNumber": 1, "DefaultFlg": 1}],
        "Favorites": [{"NameString": "Portrait", "CommentString": null, "ColorSetString": "C+1"}]
    })"),
              0);

    const PrintJobsPtr readJobs = history();
    const PrintJobsPtr readFavs = favorites();
    ASSERT_NE(readJobs, nullptr);
    ASSERT_NE(readFavs, nullptr);
    EXPECT_EQ(*readJobs, jobs);
    PrintJobs expectedFavs = favs;
    expectedFavs.todayCount = 0;  // favourites keep no count nor date
    EXPECT_EQ(*readFavs, expectedFavs);
}

// An entry with every string long and every curve point in use.
SetDataList fullestEntry(std::int32_t number) {
    // The dots stand between the field's own name and the entry's number, so a text that lands in
    // another field or entry is noticed.
    constexpr std::size_t kLongText = 200;
    // Points run 0, 17, 34 and so on, so a dropped or shifted point changes the curve.
    constexpr std::int32_t kPointStep = 17;
    SetDataList entry = fullEntry("entry " + std::to_string(number), number);
    // Valid only because fullEntry has created the settings; dereferencing an empty optional would
    // be undefined.
    UISave& settings = *entry.settings;
// UISAVE_FIELDS applies one of these four macros to each setting by its kind, so a field added to
// that list is filled here too. The two for integers expand to nothing, which leaves the values
// from fullEntry.
#define FULLEST_INT32(key, missing)
#define FULLEST_INT16(key)
#define FULLEST_STRING(key) \
    settings.key = #key + std::string(kLongText, '.') + std::to_string(number);
// The point count is raised along with the points: with a count of 2, as fullEntry sets it, the
// curve is stored as two points, as the first test shows with [0, 250].
#define FULLEST_CURVE(key, pointCount)                        \
    settings.pointCount = kUISaveCurveSlots;                  \
    for (int point = 0; point < kUISaveCurveSlots; ++point) { \
        settings.key[point] = point * kPointStep;             \
    }
    UISAVE_FIELDS(FULLEST_INT32, FULLEST_INT16, FULLEST_STRING, FULLEST_CURVE)
#undef FULLEST_INT32
#undef FULLEST_INT16
#undef FULLEST_STRING
#undef FULLEST_CURVE
    return entry;
}

// The largest lists the dialog keeps, a history of 200 entries and 201 favourites (it refuses to
// add one past 200), each entry with every setting and curve point in use, are read back as they
// were saved.
TEST_F(JobHistoryFile, TheLargestListsTheDialogKeepsAreReadBack) {
    constexpr std::int32_t kHistoryEntries = 200;
    constexpr std::int32_t kFavorites = 201;
    PrintJobs jobs;
    jobs.todayCount = 12;
    jobs.jobDate = "2026/12/11";
    for (std::int32_t n = 1; n <= kHistoryEntries; ++n) {
        jobs.entries.push_back(fullestEntry(n));
    }
    PrintJobs favs;
    for (std::int32_t n = 1; n <= kFavorites; ++n) {
        favs.entries.push_back(fullestEntry(n));
    }
    // The status is dropped here, so a refused save shows up as a null list in the checks below.
    save(&jobs, &favs);
    const PrintJobsPtr readJobs = history();
    const PrintJobsPtr readFavs = favorites();
    ASSERT_NE(readJobs, nullptr);
    ASSERT_NE(readFavs, nullptr);
    // Compared inside EXPECT_TRUE so that a failure does not print two lists of this size.
    EXPECT_TRUE(*readJobs == jobs);
    EXPECT_TRUE(readFavs->entries == favs.entries);
}

// A list that the readers would refuse, its tree too large, is not saved: the save answers that
// nothing was written, and the file saved before stays as it was.
TEST_F(JobHistoryFile, ListsTheReadersWouldRefuseAreNotSavedOverTheFile) {
    // 4000 entries still fit a 16-bit count, so it is the number of objects they bring that is too
    // large, not the count itself.
    constexpr std::int32_t kTooManyEntries = 4000;
    // 16 << 20 is 16777216 bytes; the comment below is one byte longer, in a list of a single
    // entry, so that text alone causes the refusal.
    constexpr std::size_t kMostText = std::size_t{16} << 20;
    PrintJobs tooManyObjects;
    for (std::int32_t n = 1; n <= kTooManyEntries; ++n) {
        tooManyObjects.entries.push_back(fullEntry("entry " + std::to_string(n), n));
    }
    PrintJobs tooMuchText = favoritesOf({"Long"});
    tooMuchText.entries[0].CommentString = std::string(kMostText + 1, 'x');
    struct Case {
        const char* name;
        // A reference, so the large lists are not copied. They are declared before the cases and
        // outlive them.
        const PrintJobs& favorites;
    };
    const Case cases[] = {{"too many objects", tooManyObjects}, {"too much text", tooMuchText}};
    const PrintJobs jobs = historyOf({2, 1});
    const PrintJobs favs = favoritesOf({"Portrait"});
    // This save must succeed, or there would be no earlier file for the refused saves to spare.
    ASSERT_EQ(SaveJobHistoryAndFavorite(kPrinter, &jobs, &favs, kProductFolderStratoline), 0);
    const std::string saved = settingstest::fileText(jobFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The history passed is a good one: a single list that is too large refuses the whole
        // save, not just its own part.
        EXPECT_NE(
            SaveJobHistoryAndFavorite(kPrinter, &jobs, &c.favorites, kProductFolderStratoline), 0);
        EXPECT_TRUE(settingstest::fileText(jobFile()) == saved);
        const PrintJobsPtr readFavs = favorites();
        ASSERT_NE(readFavs, nullptr);
        EXPECT_EQ(readFavs->entries, favs.entries);
    }
}

// An empty list writes an empty array and keeps its count for today, while a null list writes no
// key. The reader needs that difference to answer with an empty list or with none.
TEST_F(JobHistoryFile, EmptyHistoryIsAnEmptyListNotNone) {
    PrintJobs empty;
    empty.todayCount = 3;
    save(&empty, nullptr);
    // A property list has no null, so null in the expected JSON stands for a key that must be
    // absent.
    EXPECT_EQ(oracle("check", jobFile().string(),
                     R"({"JobFileVers": 100, "JobTodayCount": 3, "JobDate": null, "Jobs": [],
                         "Favorites": null})"),
              0);
    const PrintJobsPtr read = history();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->count(), 0);
    EXPECT_EQ(read->todayCount, 3);
    EXPECT_EQ(read->jobDate, std::nullopt);
    EXPECT_EQ(favorites(), nullptr);
}

// The version must be the integer 100, under a root dictionary, and each list must be an array.
// The first three cases hold arrays with an entry, so only the version can be what turns them
// away.
TEST_F(JobHistoryFile, FilesThatHoldNoList) {
    struct Case {
        const char* name;
        const char* json;
    };
    const Case cases[] = {
        {"version 101", R"({"JobFileVers": 101, "Jobs": [{}], "Favorites": [{}]})"},
        {"no version", R"({"Jobs": [{}], "Favorites": [{}]})"},
        {"version as text", R"({"JobFileVers": "100", "Jobs": [{}], "Favorites": [{}]})"},
        {"lists of another type", R"({"JobFileVers": 100, "Jobs": {}, "Favorites": "none"})"},
        {"root array", R"([{"JobFileVers": 100, "Jobs": [], "Favorites": []}])"},
    };
    EXPECT_EQ(history(), nullptr);  // no file yet
    for (const Case& c : cases) {
        writeWithOracle(c.json);
        EXPECT_EQ(history(), nullptr) << c.name;
        EXPECT_EQ(favorites(), nullptr) << c.name;
    }
}

// An element that is not a dictionary is not dropped: "text" still takes the second place, with no
// name and with default settings, so the entries after such an element would keep their positions.
TEST_F(JobHistoryFile, MissingKeysOfAnEntryReadAsNoneAndZero) {
    writeWithOracle(
        R"({"JobFileVers": 100, "Jobs": [{"NameString": "only", "Copies": 4}, "text"]})");
    const PrintJobsPtr read = history();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->count(), 2);
    EXPECT_EQ(read->todayCount, 0);
    EXPECT_EQ(read->entries[0].NameString, "only");
    EXPECT_EQ(read->entries[0].FileNameString, std::nullopt);
    EXPECT_EQ(read->entries[0].listNumber, 0);
    ASSERT_TRUE(read->entries[0].settings);
    EXPECT_EQ(read->entries[0].settings->Copies, 4);
    EXPECT_EQ(read->entries[0].settings->Gamma, 22);  // the value of a missing key
    EXPECT_EQ(read->entries[1].NameString, std::nullopt);
    EXPECT_TRUE(read->entries[1].settings);
}

TEST_F(JobHistoryFile, MoreEntriesThanACountHoldsIsRefused) {
    cf::Value jobs = cf::Value::emptyArray();
    // The loop runs up to and including kMaxPrintJobs, which makes one entry too many. The entries
    // are empty dictionaries, to keep the file small.
    for (std::size_t i = 0; i <= kMaxPrintJobs; ++i) jobs.append(cf::Value::emptyDictionary());
    cf::Value root = cf::Value::emptyDictionary();
    root.set("JobFileVers", cf::Value(std::int32_t{100}));
    root.set("Jobs", std::move(jobs));
    fs::create_directories(jobFile().parent_path());
    const fs::path file = jobFile();
    // Written as a plain property list, past the save of the lists, so that the refusal seen is
    // the reader's. The whole list reads as none; it is not cut to the count allowed.
    ASSERT_EQ(WritePropertyListToFile(&root, &file), 0);
    EXPECT_EQ(history(), nullptr);
}

// Each list is saved alone in turn, and the other must survive from the file on disk.
TEST_F(JobHistoryFile, SavingOneListKeepsTheOtherOnDisk) {
    const PrintJobs jobs = historyOf({1});
    const PrintJobs favs = favoritesOf({"Kept"});
    save(&jobs, &favs);

    const PrintJobs newer = historyOf({3, 2, 1});
    save(&newer, nullptr);
    ASSERT_NE(favorites(), nullptr);
    EXPECT_EQ(favorites()->entries, favs.entries);
    EXPECT_EQ(history()->count(), 3);

    const PrintJobs moreFavs = favoritesOf({"A", "B"});
    save(nullptr, &moreFavs);
    // The whole list is compared, so today's count and the date must stay with the history when
    // only favourites are saved.
    EXPECT_EQ(*history(), newer);
    EXPECT_EQ(favorites()->count(), 2);

    // Nothing is carried over from a file of another version: it is kept beside the new one.
    writeWithOracle(R"({"JobFileVers": 99, "Jobs": [{}], "JobTodayCount": 5})");
    save(nullptr, &moreFavs);
    // Today's count belongs to the history and is not carried over either: 5 in the old file
    // becomes an absent key in the new one.
    EXPECT_EQ(oracle("check", jobFile().string(),
                     R"({"JobFileVers": 100, "Jobs": null, "JobTodayCount": null,
                         "Favorites": [{"NameString": "A"}, {"NameString": "B"}]})"),
              0);
    EXPECT_EQ(oracle("check", jobFile().string() + ".unreadable",
                     R"({"JobFileVers": 99, "Jobs": [{}], "JobTodayCount": 5})"),
              0);
}

// A file of another version, or of another shape, holding a history and favourites: the dialog
// reads no list from it and saves its defaults at closing, and the file is kept whole beside them
// and told, not written over.
TEST_F(JobHistoryFile, AFileTheListsCannotBeReadFromIsKeptNotSavedOver) {
    struct Case {
        const char* name;
        const char* json;
    };
    const Case cases[] = {
        {"version 101",
         R"({"JobFileVers": 101, "JobTodayCount": 4, "Jobs": [{"NameString": "4"},
             {"NameString": "3"}, {"NameString": "2"}, {"NameString": "1"}],
             "Favorites": [{"NameString": "Gallery"}]})"},
        {"root array", R"([{"JobFileVers": 100, "Jobs": [{"NameString": "1"}],
                            "Favorites": [{"NameString": "Gallery"}]}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record of unreadable files outlives a case, so it is emptied first; otherwise the
        // second case would find the first one's file in it too.
        UnreadableSettingsFiles().take();
        // Removed so that the copy checked below can only be the one this case set aside.
        fs::remove(jobFile().string() + ".unreadable");
        writeWithOracle(c.json);
        // Loads come before the save, in the order the dialog does it, and must find no list.
        EXPECT_EQ(history(), nullptr);
        EXPECT_EQ(favorites(), nullptr);
        const PrintJobs defaults = favoritesOf({"Default"});
        save(nullptr, &defaults);

        EXPECT_EQ(oracle("check", jobFile().string() + ".unreadable", c.json), 0);
        EXPECT_EQ(favorites()->entries, defaults.entries);
        const std::vector<cf::SetAsideFile> told = UnreadableSettingsFiles().take();
        // An ASSERT, since the next line reads the first element. Loading twice and saving once
        // must still tell of the file just once.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].original, jobFile());
    }
}

// The lists are read from what the readers read, whatever else the file holds: a key they do not
// read is left alone, and a today's count or a date of another type reads as none. Such a file
// is read where it is, not set aside.
TEST_F(JobHistoryFile, WhatTheReadersDoNotReadLeavesTheListsReadable) {
    struct Case {
        const char* name;
        const char* json;
        // The values from here on are what the load must give, not what the JSON holds: a count
        // written as "4" is expected as 0.
        std::int16_t todayCount;
        HistoryString jobDate;
        std::vector<HistoryString> favorites;  // empty: none
    };
    const Case cases[] = {
        {"a key of a later version",
         R"({"JobFileVers": 100, "JobTodayCount": 4, "JobDate": "2026/12/11",
             "Jobs": [{"NameString": "1"}], "Favorites": [{"NameString": "Gallery"}],
             "JobSortOrder": 2})",
         4,
         "2026/12/11",
         {"Gallery"}},
        {"favourites under another key",
         R"({"JobFileVers": 100, "Jobs": [{"NameString": "1"}],
             "Favourites": [{"NameString": "Gallery"}]})",
         0,
         std::nullopt,
         {}},
        {"today's count as text",
         R"({"JobFileVers": 100, "JobTodayCount": "4", "JobDate": "2026/12/11",
             "Jobs": [{"NameString": "1"}], "Favorites": [{"NameString": "Gallery"}]})",
         0,
         "2026/12/11",
         {"Gallery"}},
        {"today's count as a list",
         R"({"JobFileVers": 100, "JobTodayCount": [4], "Jobs": [{"NameString": "1"}],
             "Favorites": [{"NameString": "Gallery"}]})",
         0,
         std::nullopt,
         {"Gallery"}},
        {"date as a number",
         R"({"JobFileVers": 100, "JobTodayCount": 4, "JobDate": 20261211,
             "Jobs": [{"NameString": "1"}], "Favorites": [{"NameString": "Gallery"}]})",
         4,
         std::nullopt,
         {"Gallery"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied before the file is written, so that the check at the end speaks for this case
        // alone.
        UnreadableSettingsFiles().take();
        writeWithOracle(c.json);
        const PrintJobsPtr jobs = history();
        ASSERT_NE(jobs, nullptr);
        ASSERT_EQ(jobs->count(), 1);
        EXPECT_EQ(jobs->entries[0].NameString, "1");
        EXPECT_EQ(jobs->todayCount, c.todayCount);
        EXPECT_EQ(jobs->jobDate, c.jobDate);
        const PrintJobsPtr favs = favorites();
        // A null list leaves the names empty, so one comparison serves both the cases with
        // favourites and the one without.
        std::vector<HistoryString> favoriteNames;
        if (favs != nullptr) {
            for (const SetDataList& entry : favs->entries)
                favoriteNames.push_back(entry.NameString);
        }
        EXPECT_EQ(favoriteNames, c.favorites);
        EXPECT_TRUE(UnreadableSettingsFiles().take().empty());
        EXPECT_FALSE(fs::exists(jobFile().string() + ".unreadable"));
    }
}

// A file written with the history alone loses nothing at the next save: it is read, not kept.
TEST_F(JobHistoryFile, AFileOfTheHistoryAloneIsRead) {
    // Favourites that are absent from a readable file are simply none; that must not count as a
    // file that cannot be read.
    UnreadableSettingsFiles().take();
    const PrintJobs jobs = historyOf({2, 1});
    save(&jobs, nullptr);
    EXPECT_EQ(favorites(), nullptr);
    EXPECT_EQ(*history(), jobs);
    EXPECT_TRUE(UnreadableSettingsFiles().take().empty());
    EXPECT_FALSE(fs::exists(jobFile().string() + ".unreadable"));
}

// With both lists null not even a file holding just the version is made.
TEST_F(JobHistoryFile, NothingIsWrittenWithoutLists) {
    save(nullptr, nullptr);
    EXPECT_FALSE(fs::exists(jobFile()));
}

}  // namespace
