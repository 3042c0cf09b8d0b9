// The program's command line and passes: what exits with which status, which folders the check
// makes, which names are refused, that a good new file is never replaced, that a broken one is
// kept and told before it is, and that one that cannot be written is told.
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>
#include <set>
#include <utility>

#include "conversion_check.h"
#include "converter_test_support.h"
#include "data_converter.h"
#include "support/colliding_keys.h"
#include "support/processor_time.h"

namespace {

using namespace convertertest;

class DataConverter : public testing::Test {
  protected:
    Folders folders_;
};

// The four kinds of file, with the checker's case of each converted file.
struct FileKind {
    const char* oldName;
    const char* newName;
    const char* oracleCase;
    bool common;

    fs::path folder(const Folders& folders) const {
        return common ? folders.common() : folders.printer();
    }
};
const FileKind kFileKinds[] = {{"user.pref", "user3.xml", "user", true},
                               {"connect.pref", "connect3.xml", "connect", false},
                               {"ui2.pref", "ui3.xml", "ui2", false},
                               {"Job.pref", "job3.xml", "job", false}};

TEST_F(DataConverter, MissingArgumentOrUnknownModeDoesNothing) {
    Folders::place("ui2.pref", folders_.printer(), "ui2.pref");
    const std::vector<std::vector<std::string>> commands = {{},
                                                            {kPrinter},
                                                            {kPrinter, kProduct},
                                                            {kPrinter, kProduct, "Check"},
                                                            {kPrinter, kProduct, ""},
                                                            {kPrinter, kProduct, "convert-all"}};
    for (const auto& command : commands) {
        EXPECT_EQ(runConverter(command), 0) << command.size() << " arguments";
    }
    EXPECT_FALSE(fs::exists(folders_.printer() / "ui3.xml"));
}

TEST_F(DataConverter, CheckReportsWaitingFilesAndConvertExitsWithZero) {
    EXPECT_EQ(check(), 0) << "nothing to convert";
    EXPECT_TRUE(fs::is_directory(folders_.printer())) << "the check makes the printer's folder";

    Folders::place("user.pref", folders_.common(), "user.pref");
    Folders::place("connect.pref", folders_.printer(), "connect.pref");
    Folders::place("ui2.pref", folders_.printer(), "ui2.pref");
    Folders::place("Job.pref", folders_.printer(), "Job.pref");
    EXPECT_EQ(check(), 1);
    EXPECT_EQ(convert(), 0);
    EXPECT_EQ(oracle("user", folders_.common() / "user3.xml", folders_), 0);
    EXPECT_EQ(oracle("job", folders_.printer() / "job3.xml", folders_), 0);
    EXPECT_EQ(oracle("connect", folders_.printer() / "connect3.xml", folders_), 0);
    EXPECT_EQ(oracle("ui2", folders_.printer() / "ui3.xml", folders_), 0);
    EXPECT_EQ(check(), 0);
}

TEST_F(DataConverter, ConvertingAgainLeavesTheConvertedFiles) {
    Folders::place("ui2.pref", folders_.printer(), "ui2.pref");
    ASSERT_EQ(convert(), 0);
    // A later change by the dialog must survive the next run.
    const fs::path converted = folders_.printer() / "ui3.xml";
    settingstest::writeText(converted, "<plist><array/></plist>");
    EXPECT_EQ(check(), 0);
    EXPECT_EQ(convert(), 0);
    EXPECT_EQ(settingstest::fileText(converted), "<plist><array/></plist>");
}

TEST_F(DataConverter, BrokenNewFileIsReplaced) {
    Folders::place("ui2.pref", folders_.printer(), "ui2.pref");
    settingstest::writeText(folders_.printer() / "ui3.xml", "not a property list");
    EXPECT_EQ(check(), 1);
    EXPECT_EQ(convert(), 0);
    EXPECT_EQ(oracle("ui2", folders_.printer() / "ui3.xml", folders_), 0);
}

// What a new file that a crash or a full disk cut short, or that something else wrote over, may
// hold instead of the converted settings.
std::string damaged(const std::string& converted, const std::string& damage) {
    if (damage == "cut") {
        return converted.substr(0, converted.size() / 2);
    }
    if (damage == "emptied") {
        return {};
    }
    constexpr std::size_t kRandomBytes = 512;
    constexpr unsigned kSeed = 7;
    std::mt19937 random(kSeed);
    std::string bytes(kRandomBytes, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    return bytes;
}

// A broken new file beside its old file is not lost to the conversion that replaces it: it is
// set aside beside the converted file, byte for byte, and the program says so on standard error.
TEST(DataConverterBrokenNewFile, IsKeptBesideTheConvertedFileAndTold) {
    for (const FileKind& kind : kFileKinds) {
        Folders folders;
        const fs::path folder = kind.folder(folders);
        Folders::place(kind.oldName, folder, kind.oldName);
        ASSERT_EQ(convert(), 0);
        const fs::path converted = folder / kind.newName;
        const std::string good = settingstest::fileText(converted);
        const fs::path kept = folder / (std::string(kind.newName) + ".unreadable");
        const fs::path errors = folders.preferences() / "errors";
        for (const char* damage : {"cut", "emptied", "random bytes"}) {
            SCOPED_TRACE(std::string(kind.newName) + " " + damage);
            const std::string broken = damaged(good, damage);
            settingstest::writeText(converted, broken);
            EXPECT_EQ(check(), 1);
            EXPECT_EQ(convertTellingTo(errors), 0);
            EXPECT_EQ(oracle(kind.oracleCase, converted, folders), 0);
            ASSERT_TRUE(fs::is_regular_file(kept));
            EXPECT_EQ(settingstest::fileText(kept), broken);
            const std::string told = settingstest::fileText(errors);
            EXPECT_NE(told.find(converted.string() + " could not be read"), std::string::npos)
                << told;
            EXPECT_NE(told.find("kept as " + kept.string()), std::string::npos) << told;
            EXPECT_EQ(check(), 0);
            fs::remove(kept);
        }
    }
}

// New files of a dictionary whose keys libplist's hash cannot tell apart took the program a
// minute and more to read, and it took them for good settings: such a file is refused at once as
// unreadable, kept beside the file converted in its place.
TEST_F(DataConverter, NewFilesOfCollidingKeysAreRefusedAtOnceAndConvertedAnew) {
    // Processor time: far more than the runs take under the sanitizers, far less than reading the
    // files took, whatever else the machine runs.
    constexpr std::chrono::seconds kQuickRuns{20};
    const std::string colliding =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" +
        testsupport::xmlDictionaryOf(testsupport::collidingKeys(testsupport::kMostCollidingKeys)) +
        "</plist>\n";
    const fs::path printer = folders_.printer();
    for (const auto& [oldName, newName] :
         {std::pair{"ui2.pref", "ui3.xml"}, {"Job.pref", "job3.xml"}}) {
        Folders::place(oldName, printer, oldName);
        settingstest::writeText(printer / newName, colliding);
    }
    const auto started = testsupport::processorTime(RUSAGE_CHILDREN);
    EXPECT_EQ(check(), 1);
    EXPECT_EQ(convert(), 0);
    EXPECT_LT(testsupport::processorTime(RUSAGE_CHILDREN) - started, kQuickRuns);
    EXPECT_EQ(oracle("ui2", printer / "ui3.xml", folders_), 0);
    EXPECT_EQ(oracle("job", printer / "job3.xml", folders_), 0);
    EXPECT_EQ(settingstest::fileText(printer / "ui3.xml.unreadable"), colliding);
    EXPECT_EQ(settingstest::fileText(printer / "job3.xml.unreadable"), colliding);
    EXPECT_EQ(check(), 0);
}

// A new file of one dictionary of 2000 short entries, written by another program as compactly as
// XML can be, was taken for unreadable, set aside and converted anew, while the same file padded
// with white space was kept: both are good settings files, and stay byte for byte.
TEST_F(DataConverter, NewFilesOfManyEntriesAreGoodHoweverTheyAreLaidOut) {
    constexpr int kEntries = 2000;
    std::string compact = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>";
    std::string padded =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (int i = 0; i < kEntries; ++i) {
        const std::string key = "<key>k" + std::to_string(i) + "</key>";
        compact += key + "<true/>";
        padded += "\t" + key + "\n\t<true/>\n";
    }
    compact += "</dict></plist>";
    padded += "</dict>\n</plist>\n";
    const fs::path printer = folders_.printer();
    for (const std::string& layout : {compact, padded}) {
        for (const auto& [oldName, newName] :
             {std::pair{"ui2.pref", "ui3.xml"}, {"Job.pref", "job3.xml"}}) {
            Folders::place(oldName, printer, oldName);
            settingstest::writeText(printer / newName, layout);
        }
        EXPECT_EQ(check(), 0);
        EXPECT_EQ(convert(), 0);
        EXPECT_EQ(settingstest::fileText(printer / "ui3.xml"), layout);
        EXPECT_EQ(settingstest::fileText(printer / "job3.xml"), layout);
        EXPECT_FALSE(fs::exists(printer / "ui3.xml.unreadable"));
        EXPECT_FALSE(fs::exists(printer / "job3.xml.unreadable"));
    }
}

// A good new file wins over any old file, however broken, and stays byte for byte.
TEST_F(DataConverter, GoodNewFileIsNeverTouched) {
    const struct {
        const char* fixture;
        const char* oldName;
        const char* newName;
        fs::path folder;
    } kinds[] = {
        {"user_name255.pref", "user.pref", "user3.xml", folders_.common()},
        {"connect_kind_open.pref", "connect.pref", "connect3.xml", folders_.printer()},
        {"ui2_curve1000.pref", "ui2.pref", "ui3.xml", folders_.printer()},
        {"Job_negative.pref", "Job.pref", "job3.xml", folders_.printer()},
    };
    const std::string good = "<plist version=\"1.0\"><dict><key>Kept</key><true/></dict></plist>";
    for (const auto& kind : kinds) {
        Folders::place(kind.fixture, kind.folder, kind.oldName);
        settingstest::writeText(kind.folder / kind.newName, good);
    }
    EXPECT_EQ(check(), 0);
    EXPECT_EQ(convert(), 0);
    for (const auto& kind : kinds) {
        EXPECT_EQ(settingstest::fileText(kind.folder / kind.newName), good) << kind.newName;
    }
}

// Only a regular file can be converted: a folder or a pipe in an old file's place waits for
// nothing, and the pipe holds neither pass.
TEST_F(DataConverter, OldFileThatIsNoRegularFileDoesNotWait) {
    fs::create_directories(folders_.printer() / "ui2.pref");
    ASSERT_EQ(::mkfifo((folders_.printer() / "connect.pref").c_str(), 0600), 0);
    EXPECT_EQ(check(), 0);
    EXPECT_EQ(convert(), 0);
    EXPECT_FALSE(fs::exists(folders_.printer() / "connect3.xml"));
}

// What can stand at a new file's name instead of a file.
enum class Obstacle { Folder, Pipe, LinkToPipe };

void plant(Obstacle obstacle, const fs::path& path, const fs::path& pipe) {
    switch (obstacle) {
        case Obstacle::Folder:
            fs::create_directories(path);
            break;
        case Obstacle::Pipe:
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            break;
        case Obstacle::LinkToPipe:
            ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
            fs::create_symlink(pipe, path);
            break;
    }
}

// A folder or a pipe at a new file's name, directly or through a link, is no good new file: its
// kind waits, and neither pass ends early or waits on it, so the other kinds are converted all
// the same. A folder there aborted the program with an uncaught stream error, and a pipe held
// the check for good. The writer writes nothing over either: the convert pass names the file it
// did not write and the system's reason on standard error, and exits telling that its kind still
// waits; it once exited as though all had been converted.
TEST(DataConverterNewName, TakenByAFolderOrAPipeOnlyItsKindWaitsAndIsTold) {
    // A pipe that nobody reads cannot be opened for writing without waiting.
    const struct {
        Obstacle obstacle;
        int why;
    } obstacles[] = {
        {Obstacle::Folder, EISDIR}, {Obstacle::Pipe, ENXIO}, {Obstacle::LinkToPipe, ENXIO}};
    for (const auto& [obstacle, why] : obstacles) {
        for (const FileKind& blocked : kFileKinds) {
            const std::string round = std::string(blocked.newName) + " taken by obstacle " +
                                      std::to_string(static_cast<int>(obstacle));
            Folders folders;
            for (const FileKind& kind : kFileKinds) {
                Folders::place(kind.oldName, kind.folder(folders), kind.oldName);
            }
            const fs::path taken = blocked.folder(folders) / blocked.newName;
            plant(obstacle, taken, folders.preferences() / "pipe");

            EXPECT_EQ(check(), 1) << round;
            const fs::path errors = folders.preferences() / "errors";
            EXPECT_EQ(convertTellingTo(errors), kExitConversionWaiting) << round;
            const std::string told = settingstest::fileText(errors);
            const std::string unwritten = taken.string() + " was not written: ";
            EXPECT_NE(told.find(unwritten + std::strerror(why) + "\n"), std::string::npos)
                << round << ": " << told;
            for (const FileKind& kind : kFileKinds) {
                if (&kind != &blocked) {
                    EXPECT_TRUE(isGoodNewFile(kind.folder(folders) / kind.newName))
                        << round << ": " << kind.newName << " converted all the same";
                    EXPECT_EQ(told.find(kind.newName), std::string::npos) << round << ": " << told;
                }
            }
            EXPECT_FALSE(fs::is_regular_file(taken)) << round;
            EXPECT_EQ(check(), 1) << round << ": its kind still waits";
        }
    }
}

// A folder that the program may not write, as a user's folder made read-only (the program runs
// as "nobody" when the test runs as root, whom no permission stops): a broken new file there,
// which the user may write, cannot be set aside and stays as it is, and a missing one cannot be
// made. Either way the convert pass names the file it did not write and why, and exits telling
// that its kind still waits; it once exited as though the kind had been converted.
TEST(DataConverterReadOnlyFolder, TheNewFileNotWrittenIsTold) {
    constexpr std::filesystem::perms kReadOnly = fs::perms(0555);
    constexpr std::filesystem::perms kWritableByAll = fs::perms(0666);
    const struct {
        const char* newFile;  // what the new file's name holds; nothing when null
        int why;
    } situations[] = {{"broken", EEXIST}, {nullptr, EACCES}};
    for (const auto& [newFile, why] : situations) {
        for (const FileKind& kind : kFileKinds) {
            const std::string round =
                std::string(kind.newName) + " " + (newFile != nullptr ? "broken" : "missing");
            Folders folders;
            const fs::path folder = kind.folder(folders);
            const fs::path path = folder / kind.newName;
            Folders::place(kind.oldName, folder, kind.oldName);
            if (newFile != nullptr) {
                settingstest::writeText(path, newFile);
                fs::permissions(path, kWritableByAll);
            }
            const fs::path errors = folders.preferences() / "errors";
            fs::permissions(folder, kReadOnly);
            EXPECT_EQ(settingstest::runUnprivileged([&] { return convertTellingTo(errors); }),
                      kExitConversionWaiting)
                << round;
            fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);

            const std::string told = settingstest::fileText(errors);
            EXPECT_NE(told.find(path.string() + " was not written: " + std::strerror(why) + "\n"),
                      std::string::npos)
                << round << ": " << told;
            if (newFile != nullptr) {
                EXPECT_EQ(settingstest::fileText(path), newFile) << round;
            } else {
                EXPECT_FALSE(fs::exists(path)) << round;
            }
        }
    }
}

// An earlier version wrote control characters of old names into the settings files as they
// were, which no XML reader but its own took: such a file is broken, so its kind is converted
// again, into a file that holds the names without them.
TEST_F(DataConverter, NewFileHoldingAControlCharacterIsConvertedAgain) {
    Folders::place("user.pref", folders_.common(), "user.pref");
    settingstest::writeText(folders_.common() / "user3.xml",
                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<plist version=\"1.0\"><dict><key>CustomPaperVers</key>"
                            "<integer>100</integer><key>CustomPapers</key><array><dict>"
                            "<key>PaperName</key><string>Bell\x07Paper</string></dict></array>"
                            "</dict></plist>\n");
    EXPECT_EQ(check(), 1);
    EXPECT_EQ(convert(), 0);
    EXPECT_EQ(oracle("user", folders_.common() / "user3.xml", folders_), 0);
    EXPECT_EQ(check(), 0);
}

TEST_F(DataConverter, EmptyPrinterNameChecksNothingAndConvertsOnlyThePaperList) {
    Folders::place("user.pref", folders_.common(), "user.pref");
    EXPECT_EQ(check("", kProduct), 0);
    EXPECT_FALSE(fs::exists(folders_.preferences() / kProduct)) << "no folder is made";
    EXPECT_EQ(check(kPrinter, ""), 0);

    EXPECT_EQ(convert("", kProduct), 0);
    EXPECT_EQ(oracle("user", folders_.common() / "user3.xml", folders_), 0);
    EXPECT_FALSE(fs::exists(folders_.preferences() / kProduct));
}

TEST_F(DataConverter, NonAsciiPrinterNameNamesItsFolderInUtf8) {
    const char* printer = "B\xC3\xBCro SL-7440";
    Folders::place("ui2.pref", folders_.printer(printer), "ui2.pref");
    EXPECT_EQ(check(printer), 1);
    EXPECT_EQ(convert(printer), 0);
    EXPECT_EQ(oracle("ui2", folders_.printer(printer) / "ui3.xml", folders_), 0);
}

// The names of what `folder` holds.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// A printer or product name that is not UTF-8 cannot be had as a string, so no printer's folder
// is found: the old files in the folder that the name's bytes name wait for nothing, that folder
// is left as it is, and only the paper list shared by all printers is converted.
TEST(DataConverterNameNotUtf8, LeavesThePrinterFolderAloneAndConvertsOnlyThePaperList) {
    const char* const notUtf8 =
        "Dr\xFC"
        "cker";
    const struct {
        const char* printer;
        const char* product;
    } names[] = {{notUtf8, kProduct}, {kPrinter, notUtf8}};
    for (const auto& name : names) {
        SCOPED_TRACE(std::string(name.printer) + " / " + name.product);
        Folders folders;
        const fs::path printer = folders.printer(name.printer, name.product);
        for (const FileKind& kind : kFileKinds) {
            if (!kind.common) {
                Folders::place(kind.oldName, printer, kind.oldName);
            }
        }
        const std::set<std::string> oldFiles = namesIn(printer);
        EXPECT_EQ(check(name.printer, name.product), 0);

        Folders::place("user.pref", folders.common(), "user.pref");
        const fs::path errors = folders.preferences() / "errors";
        EXPECT_EQ(check(name.printer, name.product), 1) << "the paper list waits";
        EXPECT_EQ(runConverter({name.printer, name.product, "convert"}, errors), 0);
        EXPECT_EQ(oracle("user", folders.common() / "user3.xml", folders), 0);
        EXPECT_EQ(settingstest::fileText(errors), "");
        EXPECT_EQ(namesIn(printer), oldFiles);
        EXPECT_EQ(check(name.printer, name.product), 0);
    }
}

TEST_F(DataConverter, WithoutPreferencesNothingWaits) {
    Folders::place("ui2.pref", folders_.printer(), "ui2.pref");
    fs::rename(folders_.preferences(), folders_.preferences().parent_path() / "Moved");
    EXPECT_EQ(check(), 0);
    EXPECT_EQ(convert(), 0);
    EXPECT_FALSE(fs::exists(folders_.preferences()));
}

// Printer and product names become folder names: one that would lead out of its folder is
// refused before anything is looked at, and nothing is written where it points.
TEST_F(DataConverter, NamesLeadingOutOfTheirFolderAreRefused) {
    const fs::path preferences = folders_.preferences();
    const struct {
        const char* printer;
        const char* product;
        fs::path reached;
    } names[] = {
        {"../x", kProduct, preferences / "x"},
        {"..", kProduct, preferences},
        {".", kProduct, preferences / kProduct},
        {"a/b", kProduct, preferences / kProduct / "a/b"},
        {kPrinter, "..", preferences.parent_path() / kPrinter},
        {kPrinter, "../Outside", preferences.parent_path() / "Outside" / kPrinter},
    };
    Folders::place("user.pref", folders_.common(), "user.pref");
    for (const auto& name : names) {
        Folders::place("ui2.pref", name.reached, "ui2.pref");
        EXPECT_EQ(check(name.printer, name.product), 0) << name.printer << " " << name.product;
        EXPECT_EQ(convert(name.printer, name.product), 0);
        EXPECT_FALSE(fs::exists(name.reached / "ui3.xml")) << name.reached;
    }
    EXPECT_FALSE(fs::exists(folders_.common() / "user3.xml")) << "nothing at all is done";
}

}  // namespace
