// The print history and favourites the settings model keeps: the entry after each print, the
// 200-entry limit, the job number of the day across sessions, the favourites from the file or the
// model's defaults, moving a favourite, and both lists through "job3.xml".
#include <gtest/gtest.h>

#include "history/print_jobs.h"
#include "model_test_support.h"
#include "settings/settings_folders.h"
#include "settings/ui_setting.h"

namespace {

using modeltest::Model;

// Models made in one test share the environment's preferences folder, so a second model can read
// what an earlier one saved. That is how the tests stand in for separate sessions.
class ModelHistory : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(env_.ready()); }

    // A model of the printer without its media database, on the given day.
    std::unique_ptr<Model> model(ModelDate date = modeltest::fixedDate()) const {
        auto m = std::make_unique<Model>();
        // The date is captured by value, since the clock is called long after this function has
        // returned.
        m->setClock([date] { return date; });
        m->setPlugInBundle(env_.strings());
        m->setPrinterID(modeltest::kShippedModels[0].printerID);
        // The short name is also the name of the folder that holds the printer's "job3.xml", so
        // models must agree on it to find each other's lists.
        m->setPrinterShortName(modeltest::kShippedModels[0].name);
        m->setPrinterPopupName("SL-7440 Studio");
        return m;
    }

    static std::vector<std::string> names(const PrintJobs& list) {
        std::vector<std::string> result;
        for (const SetDataList& entry : list.entries) {
            result.push_back(entry.NameString.value_or("(none)"));
        }
        return result;
    }

    modeltest::ModelEnvironment env_;
};

// The first argument of addPrintHistoryData marks a pattern print, which puts "_Pattern-Print"
// before the file name's extension, and the second is stored as PrintFinish. New entries go to the
// front, so the second print is entries[0].
TEST_F(ModelHistory, EachPrintAddsAnEntryAtTheFrontWithTheJobsTexts) {
    const auto m = model();
    m->createPrintHistoryData();
    // Reading without a file leaves the list null; the first print added below creates it.
    EXPECT_EQ(m->getPrintHistoryData(), nullptr);  // no file yet
    ExportImageData image;
    image.dataFileName = "beach.tif";
    m->setExportImageData(nullptr, image);
    m->setCopies(3);
    m->setCaption(1);
    m->setJobComment(1);
    m->setCaptionComment(std::string("For Anna"));

    m->addPrintHistoryData(0, 1);
    // Only the caption's own switch changes. The job comment is still on and its text still set,
    // yet the next entry gets no comment.
    m->setCaption(0);
    m->addPrintHistoryData(1, 0);
    const PrintJobs* history = m->getPrintHistoryData();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->entries.size(), 2u);
    EXPECT_EQ(history->jobDate, "20240305");
    // With the job date, this count decides the next job number: the same day would go on with 3.
    EXPECT_EQ(history->todayCount, 2);

    const SetDataList& pattern = history->entries[0];
    EXPECT_EQ(pattern.NameString, "20240305-002");
    EXPECT_EQ(pattern.FileNameString, "beach_Pattern-Print.tif");
    EXPECT_EQ(pattern.CommentString, std::nullopt);  // captions were off
    EXPECT_EQ(pattern.DateCount, 2);
    EXPECT_EQ(pattern.PrintFinish, 0);

    const SetDataList& print = history->entries[1];
    EXPECT_EQ(print.NameString, "20240305-001");
    EXPECT_EQ(print.FileNameString, "beach.tif");
    // Date, colours and printer are recorded although their caption items were not switched on;
    // the comment alone depends on the caption.
    EXPECT_EQ(print.DateString, "2024/3/5 14:07");
    EXPECT_EQ(print.ColorSetString, "0/0/0/0/0/0/0");
    EXPECT_EQ(print.PrinterNameString, "SL-7440 Studio");
    EXPECT_EQ(print.CommentString, "For Anna");
    EXPECT_EQ(print.PrintFinish, 1);
    ASSERT_TRUE(print.settings.has_value());
    // The entry carries the job's settings along with its texts, here the three copies set before
    // the print.
    EXPECT_EQ(print.settings->Copies, 3);
}

// One print over the limit drops the oldest entry from the back. The job number comes from the
// day's count and not from the list's size, so it reaches 201 while the list stays at 200.
TEST_F(ModelHistory, TheHistoryKeepsTheNewestTwoHundred) {
    const auto m = model();
    for (int print = 0; print < 201; ++print) {
        m->addPrintHistoryData(0, 1);
    }
    const PrintJobs* history = m->getPrintHistoryData();
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->entries.size(), 200u);
    EXPECT_EQ(history->entries.front().NameString, "20240305-201");
    EXPECT_EQ(history->entries.back().NameString, "20240305-002");  // the first one went
}

// A file of more than 200 history entries, such as an earlier version wrote, keeps only its newest
// 200 once read, and the next print leaves 200 again, not all but one of them.
TEST_F(ModelHistory, AHistoryReadWithMoreThanTwoHundredKeepsTheNewestTwoHundred) {
    // Reading keeps "old 250" down to "old 51", which is 200 entries. The next print goes in front
    // and pushes out "old 51", so "old 52" is last.
    constexpr std::int32_t kEntriesInTheFile = 250;
    PrintJobs written;
    // The day before the model's clock, so the new print is number 001 whatever the file holds.
    written.jobDate = "20240304";
    for (std::int32_t number = kEntriesInTheFile; number >= 1; --number) {
        SetDataList entry;
        entry.NameString = "old " + std::to_string(number);
        entry.listNumber = number;
        entry.settings.emplace();
        written.entries.push_back(std::move(entry));
    }
    // A model with no application type set reads from this product folder. The null pointer stands
    // for the favourites, so only a history is handed over.
    ASSERT_EQ(SaveJobHistoryAndFavorite(modeltest::kShippedModels[0].name, &written, nullptr,
                                        kProductFolderStratoline),
              0);
    const auto m = model();
    m->createPrintHistoryData();
    ASSERT_NE(m->getPrintHistoryData(), nullptr);
    EXPECT_EQ(m->getPrintHistoryData()->entries.size(), 200u);
    m->addPrintHistoryData(0, 1);
    const PrintJobs* history = m->getPrintHistoryData();
    ASSERT_EQ(history->entries.size(), 200u);
    EXPECT_EQ(history->entries.front().NameString, "20240305-001");
    EXPECT_EQ(history->entries[1].NameString, "old 250");
    EXPECT_EQ(history->entries.back().NameString, "old 52");
    // List numbers follow the position after a print: this entry was written with 52 and is now
    // 200th.
    EXPECT_EQ(history->entries.back().listNumber, 200);
}

// The day's count and its date are saved with the history. Seven prints therefore make the next
// number 8 for a new model on the same day, and 1 for a model whose clock is a day later.
TEST_F(ModelHistory, JobNumbersCountOnAcrossSessionsAndStartAgainEachDay) {
    {
        const auto first = model();
        first->createPrintHistoryData();
        for (int print = 0; print < 7; ++print) {
            first->addPrintHistoryData(0, 1);
        }
        first->createFavoriteData();
        first->saveJobHistoryAndFavoriteFromCommonData();
    }
    const auto sameDay = model();
    sameDay->createPrintHistoryData();
    EXPECT_EQ(sameDay->getJobNumberCount(), 8);
    EXPECT_EQ(sameDay->getJobNumberStrings(sameDay->getJobNumberCount()), "20240305-008");

    const auto nextDay = model({2024, 3, 6, 9, 0});
    nextDay->createPrintHistoryData();
    EXPECT_EQ(nextDay->getJobNumberCount(), 1);
    nextDay->addPrintHistoryData(0, 1);
    EXPECT_EQ(nextDay->getPrintHistoryData()->entries.front().NameString, "20240306-001");
    // A new day restarts the numbers but keeps the list: seven old entries and one new.
    EXPECT_EQ(nextDay->getPrintHistoryData()->entries.size(), 8u);
}

// When there is no file, createFavoriteData makes a single entry, numbered 1 and flagged as the
// default, and fills its settings from the printer's defaults.
TEST_F(ModelHistory, WithoutAFileTheFavouritesHoldTheModelsDefaults) {
    const auto m = model();
    m->setCallApplicationType(2);
    m->createFavoriteData();
    const PrintJobs* favorites = m->getFavoriteData();
    ASSERT_NE(favorites, nullptr);
    ASSERT_EQ(favorites->entries.size(), 1u);
    const SetDataList& entry = favorites->entries[0];
    EXPECT_EQ(entry.listNumber, 1);
    EXPECT_EQ(entry.DateCount, 1);
    EXPECT_EQ(entry.DefaultFlg, 1);
    EXPECT_EQ(entry.PrintFinish, 0);
    EXPECT_EQ(entry.NameString, std::nullopt);
    ASSERT_TRUE(entry.settings.has_value());
    // The expected values are read from the same defaults, so they follow a change there. The
    // smart pointer takes over the object that GetUIDefault returns.
    const UISavePtr defaults(GetUIDefault(modeltest::kShippedModels[0].printerID));
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(entry.settings->MediaType, 0);
    EXPECT_EQ(entry.settings->MediaTypeName, std::nullopt);
    // With application type 2 the entry takes the VPX variant of this default.
    EXPECT_EQ(entry.settings->Enlarged_ReducedPrinting, defaults->Enlarged_ReducedPrinting_VPX);
    EXPECT_EQ(entry.settings->ConversionEngine, 1);  // no host colour engine
    EXPECT_EQ(entry.settings->Copies, defaults->Copies);

    // A printer the bundle has no defaults for: the entry has no settings.
    const auto unknown = model();
    unknown->setPrinterID(4242);
    unknown->setPrinterShortName("SL-Unknown");
    unknown->createFavoriteData();
    ASSERT_EQ(unknown->getFavoriteData()->entries.size(), 1u);
    // The entry itself is still made, so code that reads favourites has to check for settings
    // before using them.
    EXPECT_FALSE(unknown->getFavoriteData()->entries[0].settings.has_value());
}

// Despite its name, swapFavoriteData takes the entry out of the first position and puts it in at
// the second, and those between shift by one: moving 0 to 2 turns 0,1,2,3 into 1,2,0,3.
TEST_F(ModelHistory, MovingAFavouriteRenumbersTheEntriesThatMoved) {
    const auto m = model();
    PrintJobsPtr list = std::make_unique<PrintJobs>();
    for (int i = 0; i < 4; ++i) {
        SetDataList entry;
        entry.NameString = std::to_string(i);
        // Starting at 10 tells renumbered entries from untouched ones: after the first move,
        // positions 0 to 2 hold 1, 2 and 3, while the last keeps 13.
        entry.listNumber = 10 + i;
        entry.settings = UISave{};
        list->entries.push_back(entry);
    }
    m->setFavoriteData(std::move(list));

    m->swapFavoriteData(0, 2);
    EXPECT_EQ(names(*m->getFavoriteData()), (std::vector<std::string>{"1", "2", "0", "3"}));
    std::vector<std::int32_t> numbers;
    for (const SetDataList& entry : m->getFavoriteData()->entries) {
        numbers.push_back(entry.listNumber);
    }
    EXPECT_EQ(numbers, (std::vector<std::int32_t>{1, 2, 3, 13}));

    // Moving towards the front shifts the others back: 1,2,0,3 becomes 1,3,2,0.
    m->swapFavoriteData(3, 1);
    EXPECT_EQ(names(*m->getFavoriteData()), (std::vector<std::string>{"1", "3", "2", "0"}));
    // A move to the same place changes nothing, and neither does an index outside 0 to 3; 4 is one
    // past the end.
    m->swapFavoriteData(1, 1);
    m->swapFavoriteData(0, 4);  // no such place: nothing moves
    m->swapFavoriteData(-1, 0);
    EXPECT_EQ(names(*m->getFavoriteData()), (std::vector<std::string>{"1", "3", "2", "0"}));
}

TEST_F(ModelHistory, ListsGivenToTheModelAreCopiedAndNoneIsIgnored) {
    const auto m = model();
    m->addPrintHistoryData(0, 1);
    // Passing null does not clear the history; the list from the print above stays.
    m->setPrintHistoryData(nullptr);
    ASSERT_NE(m->getPrintHistoryData(), nullptr);
    PrintJobsPtr replacement = std::make_unique<PrintJobs>();
    replacement->jobDate = "20240301";
    replacement->todayCount = 4;
    replacement->entries.resize(2);
    // Kept only to compare addresses. Ownership is handed over in the next call, so this pointer
    // must not be dereferenced afterwards.
    const PrintJobs* given = replacement.get();
    m->setPrintHistoryData(std::move(replacement));
    EXPECT_NE(m->getPrintHistoryData(), given);
    EXPECT_EQ(m->getPrintHistoryData()->entries.size(), 2u);
    // The copied count of 4 belongs to 20240301 and the clock says 20240305, so numbering starts
    // at 1.
    EXPECT_EQ(m->getJobNumberCount(), 1);  // another day's count
}

// Application type 2 is set on both models because it decides the product folder: the file lies
// under the VPX folder here, and a reader without that type would look elsewhere.
TEST_F(ModelHistory, BothListsGoToTheHostsFileAndComeBack) {
    {
        const auto m = model();
        m->setCallApplicationType(2);
        m->addPrintHistoryData(0, 1);
        m->createFavoriteData();
        m->saveJobHistoryAndFavoriteFromCommonData();
    }
    EXPECT_TRUE(std::filesystem::exists(env_.preferences() / kProductFolderVPX /
                                        modeltest::kShippedModels[0].name / "job3.xml"));
    const auto m = model();
    m->setCallApplicationType(2);
    m->createPrintHistoryData();
    m->createFavoriteData();
    ASSERT_NE(m->getPrintHistoryData(), nullptr);
    EXPECT_EQ(m->getPrintHistoryData()->entries.size(), 1u);
    ASSERT_EQ(m->getFavoriteData()->entries.size(), 1u);
    // Favourites carry no job date or day's count, even though a print was added in the same
    // session; those belong to the history.
    EXPECT_EQ(m->getFavoriteData()->todayCount, 0);
    EXPECT_EQ(m->getFavoriteData()->jobDate, std::nullopt);
    EXPECT_EQ(m->getFavoriteData()->entries[0].DefaultFlg, 1);
}

}  // namespace
