// Favourite files through the scripted port's file panels and alerts, on a real settings model:
// the export's proposed name and the file it writes (read back by plistlib), and the import of
// current and old files written by an independent Python writer (make_favorite_files.py) with
// plistlib and struct, the old ones marked by their FinderInfo attribute: what is appended or
// replaced, and every file that is refused with nothing added.
#include "subdialogs/favorite_files.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scripted_port.h"
#include "support/alert_text.h"
#include "support/bounded_call.h"
#include "support/python_oracle.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace {

using dialogs_test::ScriptedPort;
using dialogs_test::TableStrings;
using Model = kCommonDataClass_ZORVEX_common_V600_PS;

constexpr char kPrintHistoryWindow[] = "PLPrintHistory";
/// The printer the fixtures' files are made for (old printer code 28).
constexpr std::int32_t kPrinterID = 26;
constexpr char kPrinterShortName[] = "SL-old";

/// Far longer than importing a short file takes: an import still running then waits for a writer.
constexpr std::chrono::milliseconds kImportLimit{5000};

constexpr char kJobEntry[] = "MESS_ERR_JOB_ENTRY";
constexpr char kJobRead[] = "MESS_ERR_JOB_READ";
constexpr char kFavoriteLimit[] = "MESS_ERR_FAV_LIMIT";
constexpr char kSameName[] = "MESS_MSG_EXIST_SAME_NAME_FAV";
constexpr char kValuesLimited[] = "MESS_MSG_FAV_VALUES_LIMITED";

SetDataList favorite(const std::string& name, std::int32_t copies) {
    SetDataList entry;
    entry.NameString = name;
    entry.CommentString = "kept as it was";
    entry.settings = UISave{};
    entry.settings->UISaveVersion = kUISaveVersion;
    entry.settings->Copies = copies;
    return entry;
}

/// A list of favourites named `names`, numbered from 1 as a list numbers them.
PrintJobsPtr favoritesNamed(const std::vector<std::string>& names) {
    PrintJobsPtr list;
    for (const std::string& name : names) {
        list = AddPrintJobs(std::move(list), favorite(name, 1), kAddAtEnd, nullptr, 0);
    }
    return list;
}

// Each alert's message as it reads.
std::vector<std::string> alertMessages(const ScriptedPort& port) {
    std::vector<std::string> messages;
    for (const ui::Alert& alert : port.alerts) {
        messages.push_back(testsupport::alertTextAsRead(alert.message));
    }
    return messages;
}

class FavoriteFiles : public testing::Test {
  protected:
    FavoriteFiles() {
        model.setPrinterChoice({.printerID = kPrinterID,
                                .connectionTypeID = 0,
                                .connectionTypeName = std::nullopt,
                                .popupName = std::nullopt,
                                .shortName = kPrinterShortName});
        model.setFavoriteData(favoritesNamed({"Matte 24", "Old Baryta"}));
    }
    void SetUp() override {
        ASSERT_EQ(testsupport::runPython(FAVORITE_FILES_WRITER, {"write", fixtures_.path()}), 0);
    }

    std::string fixture(const char* name) const { return (fixtures_ / name).string(); }
    PrintJobs favorites() const { return *model.getFavoriteData(); }
    /// Imports `file`, chosen in the open panel.
    std::optional<std::int16_t> importFile(const std::string& file) {
        port.openPanelAnswers.push_back(file);
        return subdialogs::ImportFavoriteFile(port, kPrintHistoryWindow, strings, model);
    }

    testsupport::TemporaryFolder home_;
    testsupport::ScopedVariable homeVariable_{"HOME", home_.path().c_str()};
    testsupport::TemporaryFolder fixtures_;
    ScriptedPort port;
    TableStrings strings;
    Model model;
};

TEST_F(FavoriteFiles, ExportProposesTheNameInTheHomeFolderAndWritesAPropertyList) {
    const SetDataList matte = model.getFavoriteData()->entries.front();
    const std::string file = (home_ / "chosen.pjb2").string();
    port.savePanelAnswers.push_back(file);
    subdialogs::ExportFavoriteFile(port, kPrintHistoryWindow, strings, model, matte);

    EXPECT_EQ(port.log.back(), "savePanel " + home_.path().string() + " Matte 24.pjb2");
    EXPECT_TRUE(port.alerts.empty());
    EXPECT_EQ(
        testsupport::runPython(FAVORITE_FILES_WRITER,
                               {"check", file, "100", std::to_string(kPrinterID), "Matte 24"}),
        0);
    // Deleted, the favourite comes back from its file whole, as the last of the list.
    model.setFavoriteData(DeletePrintJob(GetCopyPrintJobs(model.getFavoriteData()), 0));
    ASSERT_EQ(importFile(file), 1);
    SetDataList expected = matte;
    expected.listNumber = 2;
    const PrintJobs list = favorites();
    const SetDataList& back = list.entries.back();
    EXPECT_EQ(back, expected);
}

// Exported under the longest name a file may have, whose temporary file's name would be longer.
TEST_F(FavoriteFiles, ExportUnderTheLongestFileNameIsWritten) {
    const SetDataList matte = model.getFavoriteData()->entries.front();
    const std::string file = (home_ / (std::string(250, 'm') + ".pjb2")).string();
    port.savePanelAnswers.push_back(file);
    subdialogs::ExportFavoriteFile(port, kPrintHistoryWindow, strings, model, matte);
    EXPECT_TRUE(port.alerts.empty()) << alertMessages(port).front();
    SetDataList back;
    ASSERT_EQ(LoadFavoriteFile(file.c_str(), nullptr, kPrinterID, &back), 0);
    EXPECT_EQ(back.NameString, matte.NameString);
}

// A file not written is told with its path and why; a file its owner may not write is locked.
TEST_F(FavoriteFiles, ExportFailuresAreShownAndACancelledPanelWritesNothing) {
    strings = TableStrings{{"MESS_ERR_FAVORITE_NOT_SAVED", "%@ not saved: %@"}};
    const SetDataList matte = model.getFavoriteData()->entries.front();
    const std::filesystem::path locked = home_ / "locked.pjb2";
    std::ofstream(locked) << "kept";
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    const std::filesystem::path missingFolder = home_ / "missing" / "Matte 24.pjb2";
    const struct {
        std::optional<std::string> chosen;
        std::vector<std::string> alerts;
    } cases[] = {
        {std::nullopt, {}},
        {missingFolder.string(), {missingFolder.string() + " not saved: " + std::strerror(ENOENT)}},
        {locked.string(), {"MESS_FILE_LOCK_ALERT"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen.value_or("cancelled"));
        port.alerts.clear();
        port.savePanelAnswers.push_back(c.chosen);
        subdialogs::ExportFavoriteFile(port, kPrintHistoryWindow, strings, model, matte);
        EXPECT_EQ(alertMessages(port), c.alerts);
    }
    EXPECT_FALSE(std::filesystem::exists(missingFolder));
    EXPECT_EQ(std::filesystem::file_size(locked), 4u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(home_.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(FavoriteFileName, IsRefusedWhereAFileManagerWouldShowItOtherwise) {
    const struct {
        std::string proposed;
        std::string result;
    } cases[] = {
        {"Matte 24.pjb2", "Matte 24.pjb2"},
        {"Caf\u00e9 \u5199\u771f.pjb2", "Caf\u00e9 \u5199\u771f.pjb2"},
        {"A3/A4.pjb2", ""},
        {"tab\there.pjb2", ""},
        {".", ""},
        {"..", ""},
        {"", ""},
        {std::string(250, 'x') + ".pjb2", std::string(250, 'x') + ".pjb2"},
        {std::string(251, 'x') + ".pjb2", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(subdialogs::checkFileName(c.proposed), c.result) << c.proposed;
    }
    SetDataList nameless;
    EXPECT_EQ(subdialogs::FavoriteFileNameProposal(nameless), ".pjb2");
}

TEST_F(FavoriteFiles, ImportAppendsWhatEachVersionHolds) {
    const struct {
        const char* file;
        const char* name;
        std::optional<std::string> mediumName;  // read only from records of version 1.02 and 2.00
        std::int32_t copies;
    } cases[] = {
        {"current.pjb2", "Night Sky", std::nullopt, 2},
        // 2054 bytes marked as an old file: version 1.02, with the medium's name of that version.
        {"old_v102.fav", "Old Glossy", "Glossy Fine", 4},
        // 6000 bytes: version 2.00; the 364 bytes after the group are ignored.
        {"old_v200_long.fav", "Old Matte", "Matte", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::size_t before = favorites().entries.size();
        const auto row = importFile(fixture(c.file));
        ASSERT_EQ(row, static_cast<std::int16_t>(before));
        const PrintJobs list = favorites();
        const SetDataList& added = list.entries.back();
        EXPECT_EQ(added.NameString, c.name);
        EXPECT_EQ(added.listNumber, static_cast<std::int32_t>(before + 1));
        EXPECT_EQ(added.DefaultFlg, 0);  // the current file says 1: an import is never the default
        EXPECT_EQ(added.PrintFinish, 0);
        ASSERT_TRUE(added.settings);
        EXPECT_EQ(added.settings->Copies, c.copies);
        if (c.mediumName) {
            EXPECT_EQ(added.settings->MediaTypeName, c.mediumName);
        }
    }
    EXPECT_TRUE(port.alerts.empty());
}

TEST_F(FavoriteFiles, ImportedValuesAreKeptToWhatTheDialogTakesTyped) {
    ASSERT_EQ(testsupport::runPython(FAVORITE_FILES_WRITER, {"limits", fixtures_.path()}), 0);
    const std::string wide =
        "\u65e5";  // two bytes in the Japanese region's encoding, three in UTF-8
    const auto repeated = [](const std::string& text, int times) {
        std::string joined;
        for (int i = 0; i < times; ++i) {
            joined += text;
        }
        return joined;
    };
    const struct {
        const char* file;
        const char* language;
        std::string name;
        std::string comment;
        std::int32_t copies;
        bool limited;
    } cases[] = {
        {"limits_huge_texts.pjb2", "en", std::string(63, 'N'), std::string(255, 'C'), 2, true},
        // Measured as the dialog measures typed text, and cut between whole characters.
        {"limits_wide_name.pjb2", "en", "a" + repeated(wide, 20), "wide", 2, true},
        {"limits_wide_name.pjb2", "ja", "a" + repeated(wide, 31), "wide", 2, true},
        {"limits_copies_0.pjb2", "en", "Copies 0", "", 1, true},
        {"limits_copies_minus_5.pjb2", "en", "Copies -5", "", 1, true},
        {"limits_copies_int_max.pjb2", "en", "Copies max", "", 99, true},
        {"limits_copies_100.pjb2", "en", "Copies 100", "", 99, true},
        {"limits_at_the_limits.pjb2", "en", std::string(63, 'N'), std::string(255, 'C'), 99, false},
        {"limits_one_copy.pjb2", "en", "One copy", "short", 1, false},
        // The copies field takes whole numbers: 2.7 copies read as 2, and the user is told.
        {"limits_copies_fraction.pjb2", "en", "Copies 2.7", "", 2, true},
        // Characters that show as none leave the name; what remains shows as it reads. The
        // override leaves it, the isolate and the mark of bidirectional text stay.
        {"limits_control_name.pjb2", "en", "Gloss 24", "", 2, true},
        {"limits_line_break_name.pjb2", "en", "Matte24", "", 2, true},
        {"limits_bidi_name.pjb2", "en",
         "42 ettaM \xE2\x81\xA7"
         "x\xE2\x81\xA9\xE2\x80\x8F",
         "", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " in " + c.language);
        const testsupport::ScopedVariable language("LANGUAGE", c.language);
        model.setFavoriteData(favoritesNamed({"Matte 24"}));
        port.alerts.clear();
        ASSERT_EQ(importFile(fixture(c.file)), 1);
        const PrintJobs list = favorites();
        const SetDataList& added = list.entries.back();
        // Compared whole but not printed: a text left uncut would fill the log.
        EXPECT_TRUE(added.NameString == c.name) << added.NameString->size() << " bytes";
        EXPECT_TRUE(added.CommentString == c.comment) << added.CommentString->size() << " bytes";
        ASSERT_TRUE(added.settings);
        EXPECT_EQ(added.settings->Copies, c.copies);
        EXPECT_EQ(alertMessages(port), c.limited ? std::vector<std::string>{kValuesLimited}
                                                 : std::vector<std::string>{});
    }
}

TEST_F(FavoriteFiles, RefusedFilesAddNothing) {
    const std::string unreadable = fixture("current.pjb2");
    ::chmod(unreadable.c_str(), 0);
    const struct {
        std::string file;
        const char* alert;
    } cases[] = {
        {fixture("current_v99.pjb2"), kJobEntry},
        {fixture("current_other_printer.pjb2"), kJobEntry},
        // The bytes of an old file without its attribute are read as a current file.
        {fixture("old_v102_plain.fav"), kJobEntry},
        {fixture("old_count0.fav"), kJobEntry},
        {fixture("old_count2.fav"), kJobEntry},
        {fixture("old_short.fav"), kJobEntry},
        {fixture("old_v200_cut.fav"), kJobEntry},
        {fixture("old_v200_cut_early.fav"), kJobEntry},
        {fixture("old_other_printer.fav"), kJobEntry},
        {unreadable, kJobRead},
        {fixture("no_such_file.pjb2"), kJobRead},
        // A damaged file is one that cannot be read, not one of another version or printer.
        {fixture("current_cut.pjb2"), kJobRead},
        // No name the name field would take is left: nothing the favourites list could show.
        {fixture("current_nameless.pjb2"), kJobRead},
        {fixture("current_empty_name.pjb2"), kJobRead},
        {fixture("current_blank_name.pjb2"), kJobRead},
        {fixture("current_hidden_name.pjb2"), kJobRead},
        {fixture("old_nameless.fav"), kJobRead},
    };
    const PrintJobs before = favorites();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        port.alerts.clear();
        EXPECT_EQ(importFile(c.file), std::nullopt);
        EXPECT_EQ(alertMessages(port), std::vector<std::string>{c.alert});
        EXPECT_EQ(favorites(), before);
    }
}

// An old file cut short holds no whole record, whatever an earlier version's whole file would
// fill of it: no record is read from it.
TEST_F(FavoriteFiles, AnOldFileCutShortGivesNoRecord) {
    for (const char* cut : {"old_v200_cut.fav", "old_v200_cut_early.fav", "old_short.fav"}) {
        SCOPED_TRACE(cut);
        SetDataList entry;
        std::int32_t printerID = -1;
        EXPECT_EQ(subdialogs::ReadOldFavoriteFile(fixture(cut), &entry, &printerID),
                  kFavoriteFileNotForPrinter);
        EXPECT_TRUE(entry == SetDataList{}) << entry.NameString.value_or("(no name)");
    }
}

// An old file of version 2.00 cut at any length gives no record; whole, it gives its record. Cut
// at 1,282 or 2,054 bytes, it has the size of a whole file of version 1.00 or 1.02, and was read
// as one: a record with other settings, for no printer.
TEST_F(FavoriteFiles, AnOldFileCutAtAnyLengthGivesNoRecord) {
    constexpr std::size_t kWholeFile = 2 + 5634;
    std::ifstream longer(fixture("old_v200_long.fav"), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(longer), {}};
    ASSERT_GT(bytes.size(), kWholeFile);
    const std::string file = (home_ / "cut.fav").string();
    // The record of the file's first `size` bytes, and the code of the read.
    const auto read = [&](std::size_t size, SetDataList* entry, std::int32_t* printerID) {
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(size));
        return subdialogs::ReadOldFavoriteFile(file, entry, printerID);
    };
    for (std::size_t size = 0; size < kWholeFile; ++size) {
        SetDataList entry;
        std::int32_t printerID = -1;
        ASSERT_EQ(read(size, &entry, &printerID), kFavoriteFileNotForPrinter) << size << " bytes";
        ASSERT_TRUE(entry == SetDataList{}) << size << " bytes";
    }
    SetDataList whole;
    std::int32_t printerID = -1;
    ASSERT_EQ(read(kWholeFile, &whole, &printerID), 0);
    EXPECT_EQ(whole.NameString, "Old Matte");
    EXPECT_EQ(printerID, kPrinterID);
}

TEST_F(FavoriteFiles, APipeADeviceOrAFolderChosenIsRefusedAtOnceAsUnreadable) {
    const std::filesystem::path pipe = home_ / "pipe.pjb2";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::filesystem::path folder = home_ / "folder.pjb2";
    std::filesystem::create_directory(folder);
    const PrintJobs before = favorites();
    for (const std::filesystem::path& chosen : {pipe, std::filesystem::path("/dev/zero"), folder}) {
        SCOPED_TRACE(chosen.string());
        const auto refusedAsUnreadable = [&] {
            return importFile(chosen) == std::nullopt &&
                   alertMessages(port) == std::vector<std::string>{kJobRead} &&
                   favorites() == before;
        };
        EXPECT_EQ(testsupport::runBounded(refusedAsUnreadable, kImportLimit),
                  testsupport::BoundedOutcome::kTrue);
    }
}

TEST_F(FavoriteFiles, TheOldFileMarkIsTheTypeAndCreatorOfItsAttribute) {
    EXPECT_TRUE(subdialogs::IsOldFavoriteFile(fixture("old_v102.fav")));
    EXPECT_FALSE(subdialogs::IsOldFavoriteFile(fixture("old_v102_plain.fav")));
    const std::string otherCreator = fixture("old_v100.fav");
    const std::string codes = "JOB Xxxx";
    ASSERT_EQ(::setxattr(otherCreator.c_str(), subdialogs::kFinderInfoAttribute, codes.data(),
                         codes.size(), 0),
              0);
    EXPECT_FALSE(subdialogs::IsOldFavoriteFile(otherCreator));
}

TEST_F(FavoriteFiles, ASameNamedFavoriteIsReplacedInPlaceOnlyWhenTheUserAgrees) {
    const PrintJobs before = favorites();
    port.alertResponses.push_back(ui::kAlertSecondButtonReturn);
    EXPECT_EQ(importFile(fixture("old_v100.fav")), std::nullopt);
    EXPECT_EQ(alertMessages(port), std::vector<std::string>{kSameName});
    EXPECT_EQ(port.alerts.at(0).style, ui::AlertStyle::question);
    EXPECT_EQ(port.alerts.at(0).buttons,
              (std::vector<std::string>{"STEXT_REPLACE_BUTTON", "STEXT_CANCEL_BUTTON"}));
    EXPECT_EQ(favorites(), before);

    // The old record is flagged as a default: in the list it is an ordinary favourite of its row.
    port.alertResponses.push_back(ui::kAlertFirstButtonReturn);
    EXPECT_EQ(importFile(fixture("old_v100.fav")), 1);
    const PrintJobs after = favorites();
    ASSERT_EQ(after.entries.size(), before.entries.size());
    EXPECT_EQ(after.entries[0], before.entries[0]);
    const SetDataList& replaced = after.entries[1];
    EXPECT_EQ(replaced.NameString, "Old Baryta");
    EXPECT_EQ(replaced.CommentString, "old comment");
    EXPECT_EQ(replaced.listNumber, 2);
    EXPECT_EQ(replaced.DefaultFlg, 0);
    EXPECT_EQ(replaced.PrintFinish, 0);
    EXPECT_EQ(replaced.settings->Copies, 4);
}

TEST_F(FavoriteFiles, TheLimitIsCheckedBeforeAnyPanelOpens) {
    std::vector<std::string> names;
    for (int n = 1; n <= 200; ++n) {
        names.push_back("Favourite " + std::to_string(n));
    }
    model.setFavoriteData(favoritesNamed(names));
    EXPECT_EQ(subdialogs::ImportFavoriteFile(port, kPrintHistoryWindow, strings, model),
              std::nullopt);
    EXPECT_EQ(port.log.back(), "openPanel " + home_.path().string());  // 200: the panel opens
    EXPECT_TRUE(port.alerts.empty());

    EXPECT_EQ(importFile(fixture("current.pjb2")), 200);
    port.log.clear();
    port.openPanelAnswers.clear();
    EXPECT_EQ(importFile(fixture("old_v102.fav")), std::nullopt);
    EXPECT_EQ(alertMessages(port), std::vector<std::string>{kFavoriteLimit});
    EXPECT_TRUE(port.log.empty());
    EXPECT_EQ(favorites().entries.size(), 201u);
}

TEST_F(FavoriteFiles, WithoutThePrintersShortNameTheImportEndsSilently) {
    Model unnamed;
    unnamed.setPrinterChoice({.printerID = kPrinterID,
                              .connectionTypeID = 0,
                              .connectionTypeName = std::nullopt,
                              .popupName = std::nullopt,
                              .shortName = std::nullopt});
    port.openPanelAnswers.push_back(fixture("current.pjb2"));
    EXPECT_EQ(subdialogs::ImportFavoriteFile(port, kPrintHistoryWindow, strings, unnamed),
              std::nullopt);
    EXPECT_TRUE(port.alerts.empty());
    EXPECT_EQ(unnamed.getFavoriteData(), nullptr);
}

}  // namespace
