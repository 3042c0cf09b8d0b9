// The settings files written from text that came from outside (a photo's file name, a printer's
// name, a typed or imported comment, a name from an old file): whatever bytes the text holds,
// "job3.xml", an exported favourite and "connect3.xml" are written, and each text reads back as
// the list text a person reads, beside the entries and values around it.
#include <gtest/gtest.h>

#include "history/print_jobs.h"
#include "history_test_support.h"
#include "settings/connect_printer_file.h"
#include "settings/settings_folders.h"
#include "settings_test_support.h"
#include "support/odd_texts.h"
#include "support/temporary_folder.h"

namespace {

using historytest::fullEntry;
using testsupport::OddText;
using testsupport::oddTexts;

// Names the folder for saves and loads, so it stays plain while the texts around it are odd.
constexpr const char* kOddTextsPrinter = "SL-7440";
// An exported favourite is written for one printer, so export and import are given the same ID.
constexpr std::int32_t kOddTextsPrinterID = 7440;

/// `entry` with every one of its texts `text`.
SetDataList withText(SetDataList entry, const std::string& text) {
    // Covers the entry's own six texts; those inside its settings, such as MediaTypeName, stay as
    // they were. The entry is a copy, so the tests use this both to make the input and to build
    // the expected result from it.
    for (HistoryString* field :
         {&entry.NameString, &entry.FileNameString, &entry.DateString, &entry.ColorSetString,
          &entry.PrinterNameString, &entry.CommentString}) {
        *field = text;
    }
    return entry;
}

// Exports go to a folder of their own, apart from the Preferences that the lists and the connected
// printer are saved in.
class OddTextFiles : public testing::Test {
  protected:
    settingstest::PreferencesFolder preferences_;
    testsupport::TemporaryFolder exports_;
};

TEST_F(OddTextFiles, TheHistoryAndFavouritesAreWrittenAndReadBackAsAPersonReadsThem) {
    for (const OddText& text : oddTexts()) {
        SCOPED_TRACE(text.name);
        PrintJobs history;
        history.todayCount = 3;
        history.jobDate = text.bytes;
        // The odd entry comes first here and last in the favourites, so damage to a neighbour
        // shows whether it lies after or before the odd text.
        history.entries = {withText(fullEntry("odd", 1), text.bytes), fullEntry("plain", 2)};
        PrintJobs favorites;
        favorites.entries = {fullEntry("plain", 1), withText(fullEntry("odd", 2), text.bytes)};
        ASSERT_EQ(SaveJobHistoryAndFavorite(kOddTextsPrinter, &history, &favorites,
                                            kProductFolderStratoline),
                  0);

        const PrintJobsPtr historyRead = LoadJobHistory(kOddTextsPrinter, kProductFolderStratoline);
        const PrintJobsPtr favoritesRead = LoadFavorite(kOddTextsPrinter, kProductFolderStratoline);
        ASSERT_NE(historyRead, nullptr);
        ASSERT_NE(favoritesRead, nullptr);
        EXPECT_EQ(historyRead->jobDate, text.listText);
        // The expected entry has the list text in place of the raw bytes, and the plain one must
        // be unchanged. The extra parentheses keep the macro from splitting its arguments at the
        // comma inside the braces.
        EXPECT_EQ(historyRead->entries,
                  (std::vector{withText(history.entries[0], text.listText), history.entries[1]}));
        EXPECT_EQ(
            favoritesRead->entries,
            (std::vector{favorites.entries[0], withText(favorites.entries[1], text.listText)}));
    }
}

TEST_F(OddTextFiles, AnExportedFavouriteIsWrittenAndImportedAsAPersonReadsIt) {
    for (const OddText& text : oddTexts()) {
        SCOPED_TRACE(text.name);
        const SetDataList favorite = withText(fullEntry("odd", 2), text.bytes);
        // The name is the same for each text, so every export after the first replaces an existing
        // file.
        const std::string file = (exports_ / "odd.pjb2").string();
        ASSERT_EQ(WriteFavoriteFile(file.c_str(), kOddTextsPrinterID, favorite), 0);
        SetDataList imported;
        // Set beforehand, so that the comparison of whole entries holds whether the import reads
        // this number or leaves it alone.
        imported.DateCount = favorite.DateCount;
        ASSERT_EQ(LoadFavoriteFile(file.c_str(), nullptr, kOddTextsPrinterID, &imported), 0);
        EXPECT_EQ(imported, withText(favorite, text.listText));
    }
}

TEST_F(OddTextFiles, TheConnectedPrinterIsWrittenAndReadBackAsAPersonReadsIt) {
    for (const OddText& text : oddTexts()) {
        SCOPED_TRACE(text.name);
        // The printer's short name is the one plain text passed, since the load below finds the
        // file by that same name.
        ASSERT_EQ(SaveConnectPrinterFile(2, text.bytes, text.bytes, kOddTextsPrinter, text.bytes,
                                         kOddTextsPrinterID, kProductFolderStratoline),
                  0);
        // Both numbers start at 0, so the 2 and 7440 expected below can only come from the file.
        std::int32_t typeID = 0;
        std::int32_t printerID = 0;
        std::optional<std::string> typeName;
        std::optional<std::string> popupName;
        std::optional<std::string> shortName;
        std::optional<std::string> dbName;
        // This load answers 1 when it has read the file, unlike the save above, which answers 0
        // for success.
        ASSERT_EQ(LoadConnectPrinterFile(kOddTextsPrinter, &typeID, &typeName, &popupName,
                                         &shortName, &dbName, &printerID, kProductFolderStratoline),
                  1);
        EXPECT_EQ(typeID, 2);
        EXPECT_EQ(printerID, kOddTextsPrinterID);
        EXPECT_EQ(typeName, text.listText);
        EXPECT_EQ(popupName, text.listText);
        EXPECT_EQ(shortName, kOddTextsPrinter);
        EXPECT_EQ(dbName, text.listText);
    }
}

}  // namespace
