// Finding the installed print plug-ins: the menu search over host menus, the host's menus read on
// the executing stand-in host, the model bundles of older hosts in the plug-in folders named by
// the host's paths file, and the shipped and user canvas-size lists.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "application.h"
#include "discovery/host_menu.h"
#include "discovery/print_plugin_discovery.h"
#include "document_executor.h"
#include "recording_host_fixture.h"
#include "settings/canvas_list_codes.h"
#include "settings/canvas_list_file.h"
#include "settings/layout_folders.h"
#include "settings/text_field.h"
#include "settings/unreadable_layout_files.h"
#include "support/damaged_file.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace layout {
namespace {

namespace fs = std::filesystem;

// Held as a std::string so that the tests can write "Zel A" + kSuffix; two plain character
// pointers could not be added.
const std::string kSuffix = kPrintPlugInMenuSuffix;

// The empty optional is what makes this a plain command. The search tells it from a submenu by
// that, not by the number of items.
HostMenuItem command(std::string title) {
    return {std::move(title), std::nullopt};
}

// The optional is filled even when items is empty, so submenu("Recent", {}) is still a submenu and
// not a command.
HostMenuItem submenu(std::string title, HostMenu items) {
    return {std::move(title), std::move(items)};
}

// Returning a std::string makes EXPECT_EQ compare the text up to its terminator, where raw
// character fields would be compared by address.
std::string printerName(const XMLDATADeviceStr& device) {
    return device.PrinterName;
}

std::string menuTitle(const XMLDATADeviceStr& device) {
    return device.PrintPlugin;
}

// ---- the menu search ----

TEST(MenuSearchTest, WithoutAnArrayAnswers255) {
    // The menu does hold a matching title, so the answer comes from the missing array and not from
    // a search that found nothing. A caller has to test for this value before using the result as
    // a count.
    EXPECT_EQ(GetMenuNameArray(nullptr, {command("Zel A" + kSuffix)}, "Zel", kSuffix.c_str()),
              kNoTitleArray);
}

TEST(MenuSearchTest, KeepsTitlesWithThePrefixAndTheSuffixOnly) {
    struct Case {
        const char* title;
        bool kept;
    };
    // The lower-case "zel" row shows that the prefix is matched case-sensitively, and the last row
    // that a title with no model name between prefix and suffix is still kept.
    const Case cases[] = {
        {"Zel SL-7000 Print Plug-In...", true},
        {"Zel SL-7000 Print Plug-In", false},  // no ellipsis
        {"Zel SL-7000", false},                // prefix only
        {"Acme Print Plug-In...", false},      // suffix only
        {"zel SL-7000 Print Plug-In...", false},
        {"Zel Print Plug-In...", true},
    };
    for (const Case& entry : cases) {
        // A fresh array for each title, because the search appends: with a shared one,
        // titles.size() would also count the earlier rows.
        std::vector<std::string> titles;
        const uint32_t count =
            GetMenuNameArray(&titles, {command(entry.title)}, "Zel", kSuffix.c_str());
        EXPECT_EQ(count, entry.kept ? 1u : 0u) << entry.title;
        EXPECT_EQ(titles.size(), entry.kept ? 1u : 0u) << entry.title;
    }
    // A null prefix and a null suffix each switch their test off, so both commands are kept
    // although neither has the suffix and "Open..." lacks the prefix too.
    std::vector<std::string> all;
    EXPECT_EQ(GetMenuNameArray(&all, {command("Open..."), command("Zel X")}, nullptr, nullptr), 2u);
}

TEST(MenuSearchTest, ASubmenuThatYieldsEndsTheSearchAndEarlierTitlesStay) {
    // "Zel Upper" is added first, then the submenu adds its two titles and ends the search, so
    // "Zel Later" is never reached. The answer is the submenu's 2 while the array holds 3 titles.
    const HostMenu menu = {
        command("Zel Upper" + kSuffix),
        submenu("Export", {command("Zel SL-7000" + kSuffix), command("Zel SL-5000" + kSuffix)}),
        command("Zel Later" + kSuffix),
    };
    std::vector<std::string> titles;
    // The count is that of the level where the search stopped; the array holds more.
    EXPECT_EQ(GetMenuNameArray(&titles, menu, "Zel", kSuffix.c_str()), 2u);
    EXPECT_EQ(titles, (std::vector<std::string>{"Zel Upper" + kSuffix, "Zel SL-7000" + kSuffix,
                                                "Zel SL-5000" + kSuffix}));

    // Every title of the array gets its record: none is written past the records made.
    XMLFileDataInfoStr lists;
    // The records are made from the array's own size, here 3. Sizing them by the count the search
    // returned, 2, would leave no room for the last title.
    fillDevicesFromMenuTitles(titles, lists);
    ASSERT_EQ(lists.DeviceCount, 3);
    ASSERT_EQ(lists.DeviceData.size(), 3u);
    EXPECT_EQ(printerName(lists.DeviceData[0]), "Zel Upper");
    EXPECT_EQ(printerName(lists.DeviceData[2]), "Zel SL-5000");
    // The printer name is the title without the suffix; the menu title keeps the suffix.
    EXPECT_EQ(menuTitle(lists.DeviceData[2]), "Zel SL-5000" + kSuffix);
}

TEST(MenuSearchTest, AnEmptySubmenuLetsTheSearchGoOn) {
    // The empty submenu answers 0, which does not end the search, so the command after it is still
    // looked at and gives the 1.
    const HostMenu menu = {submenu("Recent", {}), command("Zel A" + kSuffix)};
    std::vector<std::string> titles;
    EXPECT_EQ(GetMenuNameArray(&titles, menu, "Zel", kSuffix.c_str()), 1u);
}

TEST(MenuSearchTest, ATitleTooLongForItsFieldIsCutAtACharacter) {
    // 124 bytes of name, then a two-byte character across the field's end.
    const std::string name = "Zel" + std::string(121, 'x') + "\xC3\xA9\xC3\xA9";
    XMLFileDataInfoStr lists;
    fillDevicesFromMenuTitles({name + kSuffix}, lists);
    ASSERT_EQ(lists.DeviceCount, 1);
    // The name is 3 + 121 = 124 bytes and then two characters of two bytes each. The first ends at
    // byte 126 and fits; the second would end at byte 128 and is dropped whole, so that no half
    // character is left in the field.
    EXPECT_EQ(printerName(lists.DeviceData[0]), name.substr(0, 126));
    // The full title is longer by the suffix, but it is cut at the same character, before the
    // suffix begins.
    EXPECT_EQ(menuTitle(lists.DeviceData[0]).size(), 126u);
}

// ---- on the executing host ----

class HostDiscoveryTest : public RecordingHostTest {
  protected:
    // The executor is built on the application, so application has to stay declared before it:
    // members are initialised in the order of their declaration, whatever the initialiser list
    // says.
    HostDiscoveryTest() : executor(application, host.registry()) {
        host.setExecutor(&executor);
        // The tests write the paths file "Host Paths" beside this settings folder, not inside it.
        application.preferencesFolder = (folder / "Host Settings").string();
        // The folder of this executable, "Host", is the one that GetPluginPath falls back to when
        // the paths file is of no use.
        application.applicationPath = (folder / "Host" / "layout-host").string();
        fs::create_directories(folder.path() / "Host Settings");
        fs::create_directories(folder.path() / "Host");
        std::ofstream(application.applicationPath) << "host";
    }

    // The handler only answers success, since these tests look at the menu entry that the
    // registration makes and never at an export.
    void registerPrintPlugIn(const std::vector<std::string>& menuPath, const std::string& title) {
        application.registerExportPlugIn(menuPath, title,
                                         [](const layouthost::Document&) { return HostError(0); });
    }

    // A model bundle with that identifier below the folder.
    static void makeModelBundle(const fs::path& parent, const std::string& identifier,
                                const std::string& name = kModelBundleName) {
        // The folder name makes a bundle a candidate and the identifier in its Info.plist decides
        // whether it is ours, so the two can be varied separately.
        const fs::path bundle = parent / name;
        fs::create_directories(bundle);
        std::ofstream(bundle / "Info.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<plist version=\"1.0\"><dict><key>CFBundleIdentifier</key><string>"
            << identifier << "</string></dict></plist>\n";
    }

    void writePathsFile(const std::string& bytes) {
        // Binary mode and a std::string keep the embedded zero bytes as they are. The stream is a
        // temporary, closed at the end of the statement, so the file is complete before a search
        // reads it, and each call replaces the earlier contents.
        std::ofstream(folder / "Host Paths", std::ios::binary) << bytes;
    }

    XMLFileDataInfoStr found(double version) {
        // Each search starts from an empty record, so a count never includes devices of an earlier
        // call.
        XMLFileDataInfoStr lists;
        findPrintPlugIns(version, lists);
        return lists;
    }

    testsupport::TemporaryFolder folder;
    layouthost::Application application;
    layouthost::DocumentExecutor executor;
};

TEST_F(HostDiscoveryTest, ReadsTheApplicationsMenus) {
    registerPrintPlugIn({"File", "Export"}, "Zel SL-7000" + kSuffix);
    const auto menu = readApplicationMainMenu();
    ASSERT_TRUE(menu);
    // Three menus are there although only "File" was registered under, so the application brings
    // its own. Index 1 is "File", the second menu.
    ASSERT_EQ(menu->size(), 3u);
    EXPECT_EQ((*menu)[1].title, "File");
    ASSERT_TRUE((*menu)[1].submenu);
    // "Export" is looked for at the end of the "File" menu, where the registration added it.
    const HostMenuItem& exportMenu = (*menu)[1].submenu->back();
    EXPECT_EQ(exportMenu.title, "Export");
    ASSERT_TRUE(exportMenu.submenu);
    EXPECT_EQ(exportMenu.submenu->front().title, "Zel SL-7000" + kSuffix);
    // A command comes back with an empty optional, the same form that the menu search is tested
    // with above.
    EXPECT_FALSE(exportMenu.submenu->front().submenu);
}

TEST_F(HostDiscoveryTest, FindsAPrintPlugInInASubmenuOfTheSecondMenu) {
    registerPrintPlugIn({"File", "Export"}, "Zel SL-7000" + kSuffix);
    // This title shares the prefix and the submenu but lacks the suffix; counting it would make
    // two devices of one plug-in.
    registerPrintPlugIn({"File", "Export"}, "Zel SL-7000 Export Options...");
    const XMLFileDataInfoStr lists = found(12.1);
    ASSERT_EQ(lists.DeviceCount, 1);
    EXPECT_EQ(printerName(lists.DeviceData[0]), "Zel SL-7000");
    EXPECT_EQ(menuTitle(lists.DeviceData[0]), "Zel SL-7000" + kSuffix);
}

TEST_F(HostDiscoveryTest, TheSecondMenuIsNotSearchedWhenTheFirstYields) {
    // "layout-host" is the first menu. A title found there ends the search, so SL-7000 in the
    // second menu is not added and the count stays 1.
    registerPrintPlugIn({"layout-host", "Services"}, "Zel SL-5000" + kSuffix);
    registerPrintPlugIn({"File", "Export"}, "Zel SL-7000" + kSuffix);
    // Version 12.0 is the lowest that uses the menus, so this call also covers the boundary.
    const XMLFileDataInfoStr lists = found(12.0);
    ASSERT_EQ(lists.DeviceCount, 1);
    EXPECT_EQ(printerName(lists.DeviceData[0]), "Zel SL-5000");
}

TEST_F(HostDiscoveryTest, TheThirdMenuIsNotSearched) {
    // "Edit" comes after "File". The title matches in full, so only its place in the third menu
    // keeps it from being found.
    registerPrintPlugIn({"Edit"}, "Zel SL-7000" + kSuffix);
    EXPECT_EQ(found(12.1).DeviceCount, 0);
}

TEST_F(HostDiscoveryTest, AHostWithoutMenusFindsNothing) {
    // Without an executor nothing answers the menu calls. The read then gives no menu at all, and
    // the search takes that as no devices instead of an error.
    host.setExecutor(nullptr);
    EXPECT_FALSE(readApplicationMainMenu());
    EXPECT_EQ(found(12.1).DeviceCount, 0);
}

TEST_F(HostDiscoveryTest, AHostWithoutTheMenuSuiteFindsNothing) {
    registerPrintPlugIn({"File", "Export"}, "Zel SL-7000" + kSuffix);
    // The executor and the plug-in stay in place, so the missing menu can only come from the
    // refused suite.
    host.failAcquire(kHostMenuSuite, -2);
    EXPECT_FALSE(readApplicationMainMenu());
}

TEST_F(HostDiscoveryTest, AnOlderHostFindsOurModelBundlesInThePlugInFolder) {
    const fs::path plugIns = folder / "Plug-ins";
    // The name is what follows "ModelAtlas_" in the identifier. SL-5000 below has a hyphen there
    // and is skipped, and "modelatlas.bundle" is no candidate because its name differs in case.
    makeModelBundle(plugIns / "Stratoline" / "SL-7000", "orvane.ModelAtlas_SL-7000");
    makeModelBundle(plugIns / "Stratoline" / "SL-5000", "orvane.ModelAtlas-SL-5000");
    makeModelBundle(plugIns / "Other", "orvane.ModelAtlas_SL-9000", "modelatlas.bundle");
    fs::create_directories(plugIns / "Broken" / kModelBundleName);  // no Info.plist
    // The text after the offset may begin with other bytes. Here "ab" fills bytes 140 and 141, the
    // zero is byte 142, and the folder runs from byte 143 to the next zero; "tail" is ignored.
    writePathsFile(std::string(kPathsFileFolderOffset, 'p') + "ab" + '\0' + plugIns.string() +
                   '\0' + "tail");
    // The host menus are not searched below version 12.
    registerPrintPlugIn({"File", "Export"}, "Zel SL-3000" + kSuffix);

    fs::path plugInFolder;
    // The answer 1 says that the folder came from the paths file, and 0 that the application's
    // folder was taken instead.
    EXPECT_EQ(GetPluginPath(plugInFolder), 1);
    EXPECT_EQ(plugInFolder, plugIns);

    const XMLFileDataInfoStr lists = found(11.9);
    // Three bundles bear the right name, SL-7000, SL-5000 and the one in "Broken", which gives
    // three records, but only the first is accepted. Loops over the devices must stop at
    // DeviceCount and not at the size of DeviceData.
    EXPECT_EQ(lists.DeviceCount, 1);
    // One record per bundle named "ModelAtlas.bundle"; those skipped stay zero at the end.
    ASSERT_EQ(lists.DeviceData.size(), 3u);
    EXPECT_EQ(printerName(lists.DeviceData[0]), "SL-7000");
    // No menu was read on this path, so the menu title is made by adding the suffix to the name.
    EXPECT_EQ(menuTitle(lists.DeviceData[0]), "SL-7000" + kSuffix);
    EXPECT_EQ(printerName(lists.DeviceData[1]), "");
    EXPECT_EQ(printerName(lists.DeviceData[2]), "");
}

TEST_F(HostDiscoveryTest, AnUnusablePathsFileFallsBackToTheApplicationFolder) {
    const fs::path named = folder / "Named";
    // The folder really exists, so the cases that name it fail by the form of the file alone.
    fs::create_directories(named);
    const std::string filler(kPathsFileFolderOffset, 'p');
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The folder text lies between two zero bytes, the first of them at byte 140 or later. In the
    // second case the zero is byte 139, one too early. In the fourth the opening zero is there but
    // the closing one is not. In the empty case the two zeros touch, and the valid folder after
    // them is not tried. The last case begins with a perfectly good entry, so its size alone rules
    // it out.
    const Case cases[] = {
        {"140 bytes", filler},
        {"140 bytes ending in zero", std::string(kPathsFileFolderOffset - 1, 'p') + '\0'},
        {"no zero byte from byte 140", filler + named.string()},
        {"no zero byte after the folder", filler + '\0' + named.string()},
        {"a folder that does not exist", filler + '\0' + (folder / "Gone").string() + '\0'},
        {"an empty folder text", filler + '\0' + '\0' + named.string() + '\0'},
        {"a file past the size read",
         filler + '\0' + named.string() + '\0' + std::string(kLargestPathsFile, 'p')},
    };
    for (const Case& entry : cases) {
        writePathsFile(entry.bytes);
        fs::path plugInFolder;
        EXPECT_EQ(GetPluginPath(plugInFolder), 0) << entry.what;
        EXPECT_EQ(plugInFolder, folder / "Host") << entry.what;
    }
    // The file has to go before the pipe is made as well, because mkfifo fails when the name
    // exists.
    fs::remove(folder / "Host Paths");
    fs::path plugInFolder;
    EXPECT_EQ(GetPluginPath(plugInFolder), 0) << "no paths file";
    EXPECT_EQ(plugInFolder, folder / "Host");
    // A pipe at the name never holds the search.
    ASSERT_EQ(::mkfifo((folder / "Host Paths").c_str(), 0600), 0);
    EXPECT_EQ(GetPluginPath(plugInFolder), 0) << "a pipe";
    EXPECT_EQ(plugInFolder, folder / "Host");
    // The pipe must be gone before the next write, since opening it for writing would wait for a
    // reader.
    fs::remove(folder / "Host Paths");

    // The zero byte before byte 140 does not count; the first one from there on does.
    writePathsFile(std::string(10, 'p') + '\0' + filler + '\0' + named.string() + '\0');
    // The early zero is byte 10. The filler then fills bytes 11 to 150, so the first zero that
    // counts is byte 151 and the folder starts at byte 152.
    EXPECT_EQ(GetPluginPath(plugInFolder), 1);
    EXPECT_EQ(plugInFolder, named);
}

TEST_F(HostDiscoveryTest, AnOlderHostAlsoSearchesItsAdditionalPlugInFolder) {
    // There is no paths file, so the search starts from the fallback folder "Host" and finds this
    // bundle below it.
    makeModelBundle(folder / "Host" / "Plug-ins", "orvane.ModelAtlas_SL-7000");
    makeModelBundle(folder / "More", "orvane.ModelAtlas_SL-5000");
    application.additionalPlugInFolder = (folder / "More").string();
    const XMLFileDataInfoStr lists = found(11.0);
    ASSERT_EQ(lists.DeviceCount, 2);
    // The main folder's devices come before those of the additional folder.
    EXPECT_EQ(printerName(lists.DeviceData[0]), "SL-7000");
    EXPECT_EQ(printerName(lists.DeviceData[1]), "SL-5000");
}

// ---- the canvas-size lists ----

class CanvasListsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The member initialisers have run by now, so XDG_CONFIG_HOME already names the temporary
        // folder when layoutFolder() is asked for.
        fs::create_directories(layoutFolder());
        fs::create_directories(bundle);
    }

    static void writeList(const fs::path& path, std::initializer_list<PaperSizeDataStr> sizes) {
        // In spite of its name, createPaperSizeFromXML writes the list to the path. ASSERT_EQ
        // needs a function that returns nothing, and a failure leaves this helper only.
        const std::vector<PaperSizeDataStr> list(sizes);
        ASSERT_EQ(createPaperSizeFromXML(path, list, static_cast<int32_t>(list.size())),
                  kCanvasListOk);
    }

    testsupport::TemporaryFolder folder;
    // Has to follow folder, whose path it uses. Being destroyed in reverse order, the variable is
    // put back before the folder goes. Some tests delete layoutFolder() whole, so the redirection
    // must hold for their entire run.
    testsupport::ScopedVariable preferences{"XDG_CONFIG_HOME", folder.path().c_str()};
    fs::path bundle = folder / "OrvaneLayout.plugin";
};

TEST_F(CanvasListsTest, LoadsTheShippedAndTheUserList) {
    writeList(systemCanvasListPath(bundle),
              {{1, "STR_CANVAS_A", 254.0, 203.2}, {1, "STR_CANVAS_B", 508.0, 406.4}});
    writeList(userCanvasListPath(), {{0, "Mine", 300.0, 200.0}});
    XMLFileDataInfoStr lists;
    EXPECT_EQ(loadCanvasLists(bundle, lists), kCanvasListOk);
    EXPECT_EQ(lists.CanvasTempCount, 2);
    EXPECT_EQ(lists.CustomCanvasCount, 1);
    // The user array always gets its full room after a successful load, here with one entry in
    // use; CustomCanvasCount tells how many are filled.
    EXPECT_EQ(lists.CustomCanvasData.size(), kUserCanvasCapacity);
    EXPECT_STREQ(lists.CustomCanvasData[0].Name, "Mine");
}

TEST_F(CanvasListsTest, AMissingOrBrokenUserListBecomesAnEmptyOneWithRoom) {
    writeList(systemCanvasListPath(bundle), {{1, "STR_CANVAS_A", 254.0, 203.2}});
    for (const char* contents : {"", "not xml", "<Other/>"}) {
        // Empty contents skip the write, so that round runs with no user list at all.
        if (*contents != '\0') {
            std::ofstream(userCanvasListPath()) << contents;
        }
        XMLFileDataInfoStr lists;
        // A bad user list still answers success, whereas a bad shipped list answers an error.
        EXPECT_EQ(loadCanvasLists(bundle, lists), kCanvasListOk) << contents;
        EXPECT_EQ(lists.CustomCanvasCount, 0) << contents;
        EXPECT_EQ(lists.CustomCanvasData.size(), kUserCanvasCapacity) << contents;
    }
}

// A user list that is there but cannot be read, or is not of the list's form, is set aside byte
// for byte: the list is empty, the next save writes a fresh one beside it, and a later unreadable
// one goes beside both.
TEST_F(CanvasListsTest, AnUnreadableUserListIsSetAsideAndTheNextSaveWritesBesideIt) {
    // 1 << 20 is 1,048,576 bytes, so this is one byte more than the largest list that is read.
    constexpr std::uintmax_t kOverTheSizeLimit = (1u << 20) + 1;  // lists of 1 MiB are read
    // The first three cannot be parsed or are too large. The last two are well-formed XML with
    // usable sizes, so they are refused for their form: the wrong root element, and a second
    // PaperSize where one is expected. In the first, the byte E9 is followed by "<", which cannot
    // continue a UTF-8 character.
    const testsupport::DamagedFile damages[] = {
        {"a byte that is not UTF-8",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><OrvaneLayoutPlugIn><PaperSize><Paper>"
         "<Name>Caf\xe9</Name><Horizontal>300</Horizontal><Vertical>200</Vertical></Paper>"
         "</PaperSize></OrvaneLayoutPlugIn>"},
        {"cut short", "<?xml version=\"1.0\"?><OrvaneLayoutPlugIn><PaperSize><Paper><Na"},
        {"over the size limit", "<?xml version=\"1.0\"?>", kOverTheSizeLimit},
        {"another root element",
         "<?xml version=\"1.0\"?><LayoutPlugIn><PaperSize><Paper><Name>Mine</Name><Horizontal>"
         "300</Horizontal><Vertical>200</Vertical></Paper></PaperSize></LayoutPlugIn>"},
        {"two lists",
         "<?xml version=\"1.0\"?><OrvaneLayoutPlugIn><PaperSize><Paper><Name>Mine</Name>"
         "<Horizontal>300</Horizontal><Vertical>200</Vertical></Paper></PaperSize><PaperSize>"
         "<Paper><Name>Yours</Name><Horizontal>400</Horizontal><Vertical>500</Vertical></Paper>"
         "</PaperSize></OrvaneLayoutPlugIn>"},
    };
    writeList(systemCanvasListPath(bundle), {{1, "STR_CANVAS_A", 254.0, 203.2}});
    const fs::path list = userCanvasListPath();
    const fs::path firstKept = list.string() + ".unreadable";
    const fs::path secondKept = list.string() + ".unreadable.2";
    for (const testsupport::DamagedFile& damage : damages) {
        SCOPED_TRACE(damage.name);
        // The folder is emptied for each damage so that the set-aside names start again at
        // ".unreadable".
        fs::remove_all(layoutFolder());
        fs::create_directories(layoutFolder());
        // take() hands over the reports and clears them. Without this call, a report left from
        // before would turn up in the comparison below.
        unreadableLayoutFiles().take();

        damage.write(list);
        // Noted before the load, because the load moves the file away from this path.
        const testsupport::KeptFile first = testsupport::keptFile(list, damage);
        XMLFileDataInfoStr lists;
        EXPECT_EQ(loadCanvasLists(bundle, lists), kCanvasListOk);
        EXPECT_EQ(lists.CustomCanvasCount, 0);
        EXPECT_TRUE(testsupport::isKept(firstKept, first));
        EXPECT_EQ(unreadableLayoutFiles().take(),
                  (std::vector<cf::SetAsideFile>{{list, firstKept}}));

        // The load left the list's own name free, so this save replaces nothing of the user's.
        writeList(list, {{0, "Mine", 300.0, 200.0}});
        EXPECT_EQ(loadCanvasLists(bundle, lists), kCanvasListOk);
        EXPECT_EQ(lists.CustomCanvasCount, 1) << "a fresh list";
        EXPECT_TRUE(testsupport::isKept(firstKept, first));

        damage.write(list);
        const testsupport::KeptFile second = testsupport::keptFile(list, damage);
        // ".unreadable" is taken by the first file, so this one gets ".unreadable.2" and the first
        // must stay as it was.
        EXPECT_EQ(loadCanvasLists(bundle, lists), kCanvasListOk);
        EXPECT_TRUE(testsupport::isKept(secondKept, second));
        EXPECT_TRUE(testsupport::isKept(firstKept, first));
        EXPECT_EQ(unreadableLayoutFiles().take(),
                  (std::vector<cf::SetAsideFile>{{list, secondKept}}));
    }
}

// Every set-aside name of `file` is taken by a file of the user.
void takeEverySetAsideName(const fs::path& file) {
    // The names are ".unreadable" and then ".unreadable.2" to ".unreadable.1000"; there is no
    // ".unreadable.1". The number must cover every name that the load tries, or it would find a
    // free one and the test's second round would fail.
    constexpr unsigned kSetAsideNames = 1000;
    std::ofstream(file.string() + ".unreadable") << "kept";
    for (unsigned n = 2; n <= kSetAsideNames; ++n) {
        std::ofstream(file.string() + ".unreadable." + std::to_string(n)) << "kept";
    }
}

// A user list whose sizes the list leaves out in part (past its room of 50, outside the limits)
// is listed as far as it goes and kept whole beside the list that the next save writes; one that
// no free name can keep is not saved over. A list of no size, as the save writes it when the user
// removed every size, is no loss and stays.
TEST_F(CanvasListsTest, AUserListReadInPartIsKeptWholeAndNotSavedOver) {
    writeList(systemCanvasListPath(bundle), {{1, "STR_CANVAS_A", 254.0, 203.2}});
    const fs::path list = userCanvasListPath();
    std::vector<PaperSizeDataStr> sixty;
    for (int i = 1; i <= 60; ++i) {
        // The heights run from 201 to 260, so each of the sixty sizes differs in its measure as
        // well as in its name.
        PaperSizeDataStr size{0, {}, 300.0, 200.0 + i};
        copyTextField("Size " + std::to_string(i), size.Name);
        sixty.push_back(size);
    }
    for (const bool nameFree : {true, false}) {
        SCOPED_TRACE(nameFree ? "a free name" : "no free name");
        fs::remove_all(layoutFolder());
        fs::create_directories(layoutFolder());
        // Done after the folder is made anew, which would otherwise delete these files again.
        if (!nameFree) {
            takeEverySetAsideName(list);
        }
        unreadableLayoutFiles().take();
        // The writer takes all sixty; the limit of 50 applies on reading. That is how a file
        // longer than its room comes about here.
        ASSERT_EQ(createPaperSizeFromXML(list, sixty, 60), kCanvasListOk);
        // The inode and the size identify the file, so the check below recognises it under its new
        // name and notices if it was replaced.
        const testsupport::KeptFile whole{testsupport::inodeOf(list), fs::file_size(list), ""};

        XMLFileDataInfoStr lists;
        EXPECT_EQ(loadCanvasLists(bundle, lists), kCanvasListOk);
        ASSERT_EQ(lists.CustomCanvasCount, 50);
        // Index 49 holds "Size 50", so the first fifty are kept in file order and sizes 51 to 60
        // are the ones left out.
        EXPECT_EQ(textFieldView(lists.CustomCanvasData[49].Name), "Size 50");
        const fs::path kept = list.string() + ".unreadable";
        // With no free name the report carries no second path, which tells the user that the list
        // is still in its old place.
        const cf::SetAsideFile told{list, nameFree ? std::optional<fs::path>(kept) : std::nullopt,
                                    cf::SetAsideReason::partlyRead};
        EXPECT_EQ(unreadableLayoutFiles().take(), std::vector<cf::SetAsideFile>{told});
        EXPECT_TRUE(testsupport::isKept(nameFree ? kept : list, whole));

        // With a free name the whole list is already aside and the save may write. Without one,
        // writing these fifty would destroy sizes 51 to 60, so the save answers an error.
        const int32_t saved = createPaperSizeFromXML(list, lists.CustomCanvasData, 50);
        EXPECT_EQ(saved, nameFree ? kCanvasListOk : kCanvasListWriteFailed);
        if (!nameFree) {
            EXPECT_TRUE(testsupport::isKept(list, whole)) << "not saved over";
        }
    }

    // The empty list the save writes reads as an empty list, and nothing is set aside.
    fs::remove_all(layoutFolder());
    fs::create_directories(layoutFolder());
    writeList(list, {});
    XMLFileDataInfoStr lists;
    EXPECT_EQ(loadCanvasLists(bundle, lists), kCanvasListOk);
    EXPECT_EQ(lists.CustomCanvasCount, 0);
    // No sizes in the file and none left out is a complete read, so there is nothing to report and
    // the file keeps its name.
    EXPECT_TRUE(unreadableLayoutFiles().take().empty());
    EXPECT_TRUE(fs::exists(list));
}

TEST_F(CanvasListsTest, AMissingShippedListAnswersItsErrorAndTheUserListIsNotRead) {
    // This list is valid, so the count of 0 below shows that it was not read, rather than that it
    // was refused.
    writeList(userCanvasListPath(), {{0, "Mine", 300.0, 200.0}});
    XMLFileDataInfoStr lists;
    EXPECT_EQ(loadCanvasLists(bundle, lists), kCanvasListNotXml);
    EXPECT_EQ(lists.CustomCanvasCount, 0);
    // On this error the user array does not get its room either, so the result has to be checked
    // before CustomCanvasData is indexed.
    EXPECT_TRUE(lists.CustomCanvasData.empty());

    // A missing file answers the same code as one that is not XML, while well-formed XML with the
    // wrong root answers the code for a bad form.
    std::ofstream(systemCanvasListPath(bundle)) << "<Other/>";
    EXPECT_EQ(loadCanvasLists(bundle, lists), kCanvasListBadForm);
}

}  // namespace
}  // namespace layout
