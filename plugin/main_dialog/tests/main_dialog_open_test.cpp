// The main dialog's opening and closing: the images it refuses, the printer it chooses from the
// last-printer file or the machine's print queues, the model tables and media database it needs,
// the settings model and panels it fills, what it hears from the panels, the marker file of its
// modal run, the order in which it saves on closing and the settings files it could not read.
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "cf/notification_center.h"
#include "cups_server/cups_server.h"
#include "main_dialog_fixture.h"
#include "printmode/print_mode_table.h"
#include "settings/connect_printer_file.h"
#include "settings/settings_files.h"
#include "settings/settings_folders.h"
#include "subdialogs/sub_dialog_base.h"
#include "support/alert_text.h"
#include "support/bounded_call.h"
#include "support/missing_environment.h"
#include "support/small_disk.h"

namespace main_dialog_test {
namespace {

namespace fs = std::filesystem;

using MainDialogOpen = MainDialogTest;

// One image description and the answer expected for it. The refusal is the alert's text key, which
// the test compares directly.
struct ImageCase {
    std::uint16_t mode;
    std::uint16_t bits;
    const char* refusal;  ///< null: accepted
};

TEST_F(MainDialogOpen, RefusesImagesItCannotPrintBeforeReadingThem) {
    // Mode and depth count together: mode 11 passes with 16 bits and is refused with 32. Modes 9
    // and 2 are refused at 8 bits, a depth that modes 3 and 4 pass with, and they get a message of
    // their own.
    const ImageCase cases[] = {
        {11, 16, nullptr},
        {11, 32, "MESS_ERR_CANNOT_IMAGEDATA"},
        {3, 8, nullptr},
        {1, 32, "MESS_ERR_CANNOT_IMAGEDATA"},
        {4, 8, nullptr},
        {10, 16, nullptr},
        {13, 16, "MESS_ERR_CANNOT_IMAGEDATA"},
        {16, 16, "MESS_ERR_CANNOT_IMAGEDATA"},
        {17, 8, "MESS_ERR_CANNOT_IMAGEDATA"},
        {9, 8, "MESS_ERR_LAUNC_COLOR_MODE_ONLY_RGB"},
        {2, 8, "MESS_ERR_LAUNC_COLOR_MODE_ONLY_RGB"},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.bits << " bits");
        port.alerts.clear();
        CommonInfoTable table{};
        table.imageMode = c.mode;
        table.bitsPerChannel = c.bits;
        // The check returns 1 for a refused image and 0 for an accepted one, so a null refusal
        // expects 0.
        EXPECT_EQ(dialog->checkImageDataNonCorrespondence(table), c.refusal != nullptr ? 1 : 0);
        if (c.refusal == nullptr) {
            EXPECT_TRUE(port.alerts.empty());
        } else {
            // Exactly one alert must exist before its message and style are read by index.
            ASSERT_EQ(port.alerts.size(), 1u);
            EXPECT_EQ(port.alerts[0].message, c.refusal);
            EXPECT_EQ(port.alerts[0].style, ui::AlertStyle::critical);
        }
    }

    // A refused image is not read, and no window opens.
    PreviewHost host(kHostTypeImageEditor, 4);
    // The pair 11 and 32 was refused in the table above; here it goes through the whole opening
    // instead of the check alone.
    host.table()->imageMode = 11;
    host.table()->bitsPerChannel = 32;
    port.alerts.clear();
    open(host.table());
    EXPECT_EQ(alertMessages(), std::vector<std::string>{"MESS_ERR_CANNOT_IMAGEDATA"});
    EXPECT_EQ(host.rowsRead(), 0);
    EXPECT_FALSE(port.windows.contains(UIMain::kWindow));
}

TEST_F(MainDialogOpen, FillsTheModelAndThePanelsFromTheHostAndTheLastPrinter) {
    // With a printer on file the opening has no need to ask, which the count of zero runs of the
    // selection dialog confirms further down.
    rememberPrinter(kHostTypePhotoApplication, "127.0.0.9");
    PreviewHost host(kHostTypePhotoApplication, 3);
    constexpr std::uint32_t kSharpness = 3;
    // The value travels in the sixth entry of the host's size array and must come out as the
    // model's sharpness, 3.
    host.table()->files.moreSizes[5] = kSharpness;
    acts[kProgressWindow] = [this] { serveProgressRun(); };
    // These checks run inside the window's modal run, so they see the model as the opening has
    // filled it and before closing can change anything.
    acts[UIMain::kWindow] = [this] {
        const auto& model = dialog->commonData();
        EXPECT_EQ(model.getPlugInTitleName(), "Stratoline Print");
        EXPECT_EQ(model.getPlugInVersion(), "6.0.0");
        EXPECT_EQ(model.getInterfaceName(), "Stratoline Print Plug-In");
        EXPECT_EQ(model.getCallApplicationType(), kHostTypePhotoApplication);
        EXPECT_EQ(model.getVPXSharpness(), static_cast<std::int32_t>(kSharpness));
        EXPECT_EQ(model.getExportImageMode(), 3);
        EXPECT_EQ(model.getPrinterID(), kModelID);
        EXPECT_EQ(model.getPrinterPopupName(), "127.0.0.9");
        EXPECT_EQ(model.getConnectionTypeName(), "WQS_LPR");
        EXPECT_NE(model.getMediaData(), nullptr);
        EXPECT_EQ(port.windows[UIMain::kWindow].title, "Stratoline Print");
        port.click(UIMain::kWindow, UIMain::kCloseButton);
    };
    open(host.table());
    EXPECT_EQ(alertMessages(), std::vector<std::string>{});
    EXPECT_EQ(modalRuns("PLPrinterSelect"), 0);
    EXPECT_EQ(modalRuns(UIMain::kWindow), 1);
    // Every panel got the printer, in the panels' order, before the strip's controls were set.
    const std::string printer = "setPrinterInfo " + std::to_string(kModelID);
    const std::vector<std::string> expected = {
        "basic." + printer, "page." + printer,    "color." + printer,
        "mono." + printer,  "history." + printer, "maintenance." + printer,
    };
    // Other calls may lie between these, so the log is reduced to the printer calls before their
    // order is compared.
    std::vector<std::string> given;
    for (const std::string& entry : parts.log.entries()) {
        if (entry.find(".setPrinterInfo ") != std::string::npos) {
            given.push_back(entry);
        }
    }
    EXPECT_EQ(given, expected);
    // Maintenance is the last panel in the order just checked, so its place before the strip puts
    // the other five before it too.
    EXPECT_LT(parts.log.position("maintenance." + printer),
              parts.log.position("strip.initControls"));
    // Closing ends every panel, then the strip, then the preview.
    EXPECT_LT(parts.log.position("maintenance.terminate"), parts.log.position("strip.terminate"));
    // Taken with the line above, this gives the chain maintenance, strip, preview.
    EXPECT_LT(parts.log.position("strip.terminate"), parts.log.position("preview.terminate"));
}

// One reason for the opening to stop, with the alert that must tell of it.
struct MissingCase {
    const char* name;
    std::int32_t printerID;  ///< remembered as the last printer
    bool databaseGone;       ///< the media database's name is changed to one that is missing
    const char* alert;
    const char* informative;  ///< the key of what the alert says besides
};

// A model the model information lacks is told as such beside the alert of a file not found.
TEST_F(MainDialogOpen, WithoutTheModelsTablesOrMediaDatabaseNoWindowOpens) {
    // The first case remembers a model ID, 1234, for which no tables are found. The second keeps a
    // valid ID, so the opening gets past the tables and stops at the database.
    const MissingCase cases[] = {
        {"model without tables", 1234, false, "MESS_NOT_FIND_FILE", "MESS_NOT_FIND_FILE_NO_TABLES"},
        {"media database missing", kModelID, true, "MESS_NONE_DRIVER_ALERT", ""},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        port.alerts.clear();
        port.log.clear();
        rememberPrinter(kHostTypeImageEditor, "127.0.0.9", c.printerID);
        // This saves the connection file again for the same printer and model, changing just the
        // database name, so that nothing but the missing database can stop the opening.
        if (c.databaseGone) {
            SaveConnectPrinterFile(5, "WQS_LPR", "127.0.0.9", kModel, "MDB_NONE.mdb", kModelID,
                                   kProductFolderStratoline);
        }
        PreviewHost host(kHostTypeImageEditor, 2);
        // Each case gets a new dialog, so that nothing the previous opening loaded can carry over.
        dialog = std::make_unique<UIMain>(port, strings, env.bundle(), parts);
        open(host.table());
        // One alert is required, no more: the opening has to stop at the first thing that is
        // missing. The index below relies on it as well.
        ASSERT_EQ(alertMessages(), std::vector<std::string>{c.alert});
        EXPECT_EQ(port.alerts[0].informative, c.informative);
        EXPECT_EQ(modalRuns(UIMain::kWindow), 0);
    }
}

// The machine's print queues of the model, on a private scheduler.
class MainDialogPrinterChoice : public MainDialogTest {
  protected:
    // Starts a scheduler with the given number of queues of the test's model and one of another
    // model. Skips and fatal failures leave only this function, so each test must look at
    // IsSkipped and HasFatalFailure after the call and return by itself.
    void serve(int queues) {
        if (!testsupport::CupsServer::installed()) {
            SKIP_OR_FAIL_IN_CI() << testsupport::CupsServer::kCupsd
                                 << " is not installed (Debian package cups-daemon)";
        }
        std::vector<testsupport::CupsQueue> list;
        for (int queue = 1; queue <= queues; ++queue) {
            list.push_back({"sl7440_" + std::to_string(queue),
                            "lpd://127.0.0." + std::to_string(20 + queue) + "/queue",
                            fs::path(MAIN_DIALOG_PPD_DIR) / "sl7440.ppd"});
        }
        // A queue of another model is never offered.
        list.push_back({"other_model", "lpd://127.0.0.30/queue", std::nullopt});
        // The scheduler belongs to the fixture, so it goes on running after this function returns
        // and serves every opening of the test.
        server_ = std::make_unique<testsupport::CupsServer>(list);
        ASSERT_TRUE(server_->running()) << server_->failure();
    }
    std::unique_ptr<testsupport::CupsServer> server_;
};

TEST_F(MainDialogPrinterChoice, OneInstalledPrinterIsTakenWithoutAsking) {
    serve(1);
    // Without this the test would go on with no scheduler to ask.
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    PreviewHost host(kHostTypeImageEditor, 2);
    // The values are copied out during the run and compared after it. They start unset, so if the
    // window did not run at all the comparisons fail too.
    std::optional<std::string> popup, connection;
    std::int32_t typeID = 0;
    acts[UIMain::kWindow] = [&] {
        popup = dialog->commonData().getPrinterPopupName();
        connection = dialog->commonData().getConnectionTypeName();
        typeID = dialog->commonData().getConnectionTypeID();
        port.click(UIMain::kWindow, UIMain::kCloseButton);
    };
    open(host.table());
    EXPECT_EQ(modalRuns("PLPrinterSelect"), 0);
    // The address of queue 1. The other model's queue is on the machine as well, yet it neither
    // counts as a second choice nor brings up the selection dialog.
    EXPECT_EQ(popup, "127.0.0.21");
    EXPECT_EQ(connection, "WQS_LPR");
    // Connection type 5 goes together with the name WQS_LPR, the same pair the missing-database
    // case saves.
    EXPECT_EQ(typeID, 5);
    // Closing remembered it: the next opening asks the machine no more.
    EXPECT_TRUE(fs::exists(env.printerFolder(kHostTypeImageEditor) / "connect3.xml"));
}

TEST_F(MainDialogPrinterChoice, SeveralInstalledPrintersAreOfferedAndCancelOpensNothing) {
    serve(2);
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    {
        // The first opening has a scope of its own, so its host is gone before the second one is
        // made.
        PreviewHost host(kHostTypeImageEditor, 2);
        acts["PLPrinterSelect"] = [this] {
            port.click("PLPrinterSelect", subdialogs::kCancelButton);
        };
        open(host.table());
        EXPECT_EQ(modalRuns("PLPrinterSelect"), 1);
        EXPECT_EQ(modalRuns(UIMain::kWindow), 0);
        // Cancelling is the user's own choice, so it ends the opening without a message.
        EXPECT_TRUE(port.alerts.empty());
    }
    PreviewHost host(kHostTypeImageEditor, 2);
    std::optional<std::string> popup;
    // Replaces the cancelling act. OK is clicked without touching the selection, so the printer
    // offered first is the one taken.
    acts["PLPrinterSelect"] = [this] { port.click("PLPrinterSelect", subdialogs::kOkButton); };
    acts[UIMain::kWindow] = [&] {
        popup = dialog->commonData().getPrinterPopupName();
        port.click(UIMain::kWindow, UIMain::kCloseButton);
    };
    dialog = std::make_unique<UIMain>(port, strings, env.bundle(), parts);
    open(host.table());
    // The count takes in the cancelled opening, hence 2. It also shows that cancelling remembered
    // no printer, or the second opening would not have asked.
    EXPECT_EQ(modalRuns("PLPrinterSelect"), 2);
    // Queue 1, at 20 plus 1, was the selection when OK was clicked.
    EXPECT_EQ(popup, "127.0.0.21");
}

TEST_F(MainDialogPrinterChoice, NoInstalledPrinterOfTheModelAsksForOne) {
    // Zero queues of the model still leave the other model's queue installed, so the machine does
    // have a printer, just none that fits.
    serve(0);
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    PreviewHost host(kHostTypeImageEditor, 2);
    open(host.table());
    ASSERT_EQ(alertMessages(), std::vector<std::string>{"MESS_PRINTER_SETUP"});
    // Having no printer set up is told as information, unlike the critical alert for an image that
    // cannot be printed.
    EXPECT_EQ(port.alerts[0].style, ui::AlertStyle::informational);
    EXPECT_EQ(modalRuns(UIMain::kWindow), 0);
}

TEST_F(MainDialogOpen, TheMarkerFileExistsWhileTheWindowRunsOnly) {
    rememberPrinter(kHostTypeImageEditor);
    PreviewHost host(kHostTypeImageEditor, 2);
    const fs::path marker = env.temporary() / UIMain::kPlugInStateFile;
    // Starts as false, so a window that did not run fails the check after the opening.
    bool duringRun = false;
    acts[UIMain::kWindow] = [&] {
        duringRun = fs::exists(marker);
        port.click(UIMain::kWindow, UIMain::kCloseButton);
    };
    EXPECT_FALSE(fs::exists(marker));
    open(host.table());
    EXPECT_TRUE(duringRun);
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(MainDialogOpen, TheCloseCheckKeepsTheWindowOpenUnlessConfirmed) {
    rememberPrinter(kHostTypeImageEditor);
    PreviewHost host(kHostTypeImageEditor, 2);
    int closeChecks = 0;
    // The act runs once for each click on the close button, so the counter tells the two attempts
    // apart.
    acts["PLCloseCheck"] = [&] {
        // The first close is cancelled, the second confirmed with "do not ask again".
        ++closeChecks;
        if (closeChecks == 1) {
            port.click("PLCloseCheck", subdialogs::kCancelButton);
        } else {
            // The box has to be ticked before OK, because that click ends the dialog and its state
            // is taken over then.
            port.control("PLCloseCheck", "noDisplayChk").checked = true;
            port.click("PLCloseCheck", subdialogs::kOkButton);
        }
    };
    bool stayedOpen = false;
    acts[UIMain::kWindow] = [&] {
        port.click(UIMain::kWindow, UIMain::kCloseButton);
        // Read between the two clicks: no stop of the main window's modal run may have been logged
        // yet.
        stayedOpen = std::count(port.log.begin(), port.log.end(), "stopModal PLMainUI") == 0;
        port.click(UIMain::kWindow, UIMain::kCloseButton);
        // The ticked box has reached the settings model by the time the second click returns.
        EXPECT_EQ(dialog->commonData().notEndDialog(), 1);
    };
    open(host.table());
    EXPECT_EQ(closeChecks, 2);
    EXPECT_TRUE(stayedOpen);
    // Of the two clicks only the confirmed one may stop the modal run, and it may do so just once.
    EXPECT_EQ(std::count(port.log.begin(), port.log.end(), "stopModal PLMainUI"), 1);
}

// The files replaced in the watched folders, in the order they were replaced.
class ReplacedFiles {
  public:
    // One inotify descriptor watches every folder, so events from different folders arrive in one
    // common order. It is non-blocking so that reading ends when nothing is left instead of
    // waiting for the next event.
    explicit ReplacedFiles(const std::vector<fs::path>& folders) : fd_(inotify_init1(IN_NONBLOCK)) {
        for (const fs::path& folder : folders) {
            // A watch can be put only on an existing path, so a folder that no file has been saved
            // in yet is made first.
            fs::create_directories(folder);
            // A file renamed into place raises IN_MOVED_TO and one written directly raises
            // IN_CLOSE_WRITE, so either way of saving is noticed.
            inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
        }
    }
    // Closing the descriptor also removes its watches.
    ~ReplacedFiles() { ::close(fd_); }
    /// The names in event order, each once (at its first event).
    std::vector<std::string> names() {
        std::vector<std::string> names;
        // The bytes are read in place as inotify_event, so the buffer needs that type's alignment.
        alignas(inotify_event) char buffer[8192];
        ssize_t length = 0;
        // Each read returns as many whole events as fit. Once the queue is empty the non-blocking
        // read returns -1, which ends the loop.
        while ((length = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // The name is padded with null bytes and len counts them, so the string is built
                // up to the first null. An event about the folder itself has length 0 and no name.
                const std::string name = event->len > 0 ? event->name : "";
                // Names with another ending, such as those of temporary files, are passed over,
                // and so is a name already listed, which keeps the place of its first event.
                if (!name.empty() && name.ends_with(".xml") &&
                    std::find(names.begin(), names.end(), name) == names.end()) {
                    names.push_back(name);
                }
                // Events vary in size: the fixed header is followed by len bytes of name. With a
                // 16-byte header and a len of 16, the next event starts 32 bytes further on.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

  private:
    int fd_;
};

TEST_F(MainDialogOpen, ClosingSavesPrinterPapersSettingsAndHistoryInThatOrder) {
    rememberPrinter(kHostTypeImageEditor);
    PreviewHost host(kHostTypeImageEditor, 2);
    // The watcher is made inside the window's run, so files written while opening are not among
    // its events and the list holds what closing saves.
    std::unique_ptr<ReplacedFiles> replaced;
    acts[UIMain::kWindow] = [&] {
        replaced = std::make_unique<ReplacedFiles>(std::vector<fs::path>{
            env.printerFolder(kHostTypeImageEditor), env.preferences() / kCommonFolder});
        port.click(UIMain::kWindow, UIMain::kCloseButton);
    };
    open(host.table());
    // Still null if the window did not run, in which case there would be no list to read.
    ASSERT_NE(replaced, nullptr);
    // user3.xml lies in the common folder and the other three in the printer's folder, so this
    // order can be seen only because both folders share one watcher.
    EXPECT_EQ(replaced->names(),
              (std::vector<std::string>{"connect3.xml", "user3.xml", "ui3.xml", "job3.xml"}));
}

// Reads in binary so that contents are compared byte for byte. A file that cannot be opened gives
// an empty string, which is why a caller that needs the file to exist checks for that.
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Settings files that cannot be read, or are of another kind, are kept beside the fresh ones the
// closing saves, and the user is told of each once, with its folder, as the window opens.
TEST_F(MainDialogOpen, UnreadableSettingsFilesAreKeptAndToldOnceAsTheWindowOpens) {
    // The text is a pattern with three places, filled with the file name, its folder and the name
    // it is kept under, so the alert's message shows all three.
    strings =
        dialogs_test::TableStrings{{"MESS_ERR_UNREADABLE_SETTINGS_FILE", "%@ in %@ kept as %@"}};
    rememberPrinter(kHostTypeImageEditor);
    const fs::path printerFolder = env.printerFolder(kHostTypeImageEditor);
    const fs::path customPapers = env.preferences() / kCommonFolder / "user3.xml";
    // Two ways of being unreadable: the first is a complete property list whose version number,
    // 101, is not accepted, the second breaks off in the middle of the XML.
    const std::string damaged[] = {
        // A history and favourites file of another version: its lists are not read.
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>JobFileVers</key><integer>"
        "101</integer><key>Jobs</key><array><dict><key>NameString</key><string>4</string></dict>"
        "</array><key>Favorites</key><array><dict><key>NameString</key><string>Gallery</string>"
        "</dict></array></dict></plist>",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CustomPaperVers</key>",
    };
    std::ofstream(printerFolder / "job3.xml", std::ios::binary) << damaged[0];
    // The common folder may not exist before the first closing, and the stream would not create
    // it.
    fs::create_directories(customPapers.parent_path());
    std::ofstream(customPapers, std::ios::binary) << damaged[1];
    // The alerts come in this order, custom papers before history, one for each file.
    const std::vector<std::string> told = {
        "user3.xml in " + customPapers.parent_path().string() + " kept as user3.xml.unreadable",
        "job3.xml in " + printerFolder.string() + " kept as job3.xml.unreadable"};
    {
        PreviewHost host(kHostTypeImageEditor, 2);
        acts[UIMain::kWindow] = [&] {
            // The comparison inside the run shows that the user has been told by the time the
            // window can be used.
            EXPECT_EQ(alertMessages(), told) << "before the window runs";
            port.click(UIMain::kWindow, UIMain::kCloseButton);
        };
        open(host.table());
    }
    // The same list again after closing: saving the fresh files adds no alert.
    EXPECT_EQ(alertMessages(), told);
    // The set-aside files must hold the damaged bytes unchanged, since they are the user's only
    // copy of that data.
    EXPECT_EQ(fileBytes(printerFolder / "job3.xml.unreadable"), damaged[0]);
    EXPECT_EQ(fileBytes(customPapers.string() + ".unreadable"), damaged[1]);
    // Loading returns 0 for a file it could read, so a good history file now stands under the
    // original name.
    cf::Value history;
    EXPECT_EQ(LoadJobHistoryFile(kModel, &history, kProductFolderStratoline), 0)
        << "the closing saved a fresh file";

    PreviewHost host(kHostTypeImageEditor, 2);
    acts[UIMain::kWindow] = [&] { port.click(UIMain::kWindow, UIMain::kCloseButton); };
    // A new dialog reads the files again from disk, this time the fresh ones.
    dialog = std::make_unique<UIMain>(port, strings, env.bundle(), parts);
    open(host.table());
    // The alerts were not cleared after the first opening, so an equal list means the second one
    // added none.
    EXPECT_EQ(alertMessages(), told) << "nothing more to tell";
    EXPECT_EQ(fileBytes(printerFolder / "job3.xml.unreadable"), damaged[0]);
    // This would be the next name if a file were set aside a second time.
    EXPECT_FALSE(fs::exists(printerFolder / "job3.xml.unreadable.2"));
}

// A settings file that cannot be read and that no free name can keep is told each time the
// window opens, and the closing does not save over it.
TEST_F(MainDialogOpen, AnUnreadableSettingsFileWithNoFreeNameIsToldAndNotSavedOver) {
    // A text key of its own with two places, file and folder, because there is no new name to
    // report.
    strings = dialogs_test::TableStrings{
        {"MESS_ERR_UNREADABLE_SETTINGS_FILE_LEFT", "%@ in %@ left as it is"}};
    rememberPrinter(kHostTypeImageEditor);
    const fs::path printerFolder = env.printerFolder(kHostTypeImageEditor);
    const fs::path jobFile = printerFolder / "job3.xml";
    // The names tried are .unreadable and then .unreadable.2 to .unreadable.1000, which makes 1000
    // in all. The lines below take every one of them.
    constexpr unsigned kSetAsideNames = 1000;
    std::ofstream(jobFile.string() + ".unreadable") << "kept";
    for (unsigned n = 2; n <= kSetAsideNames; ++n) {
        std::ofstream(jobFile.string() + ".unreadable." + std::to_string(n)) << "kept";
    }
    // Well-formed XML, but the root is an array where the settings are expected in a dictionary.
    // The version inside it does not help.
    const std::string foreign =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><dict><key>JobFileVers</key>"
        "<integer>100</integer></dict></array></plist>";
    std::ofstream(jobFile, std::ios::binary) << foreign;
    const std::vector<std::string> told = {"job3.xml in " + printerFolder.string() +
                                           " left as it is"};
    // The second opening finds the same file still in place, so it must tell of it again.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        port.alerts.clear();
        PreviewHost host(kHostTypeImageEditor, 2);
        acts[UIMain::kWindow] = [&] { port.click(UIMain::kWindow, UIMain::kCloseButton); };
        dialog = std::make_unique<UIMain>(port, strings, env.bundle(), parts);
        open(host.table());
        EXPECT_EQ(alertMessages(), told);
        // The window has been closed by now, so this also covers the saving: the unread file must
        // not be replaced by a fresh history.
        EXPECT_EQ(fileBytes(jobFile), foreign) << "not saved over";
    }
}

// The closing cannot save any settings file (the Preferences folder is read-only, to root too):
// one alert names each file with its folder and why, and every earlier file stays as it was. The
// dialog runs in a child with a mount namespace of its own, in which the folder is mounted
// read-only.
TEST_F(MainDialogOpen, SettingsTheClosingCannotSaveAreToldInOneAlertAndTheEarlierFilesStay) {
    // Making a mount needs rights that not every machine gives, so this is checked before anything
    // is set up.
    if (!testsupport::CanMountSmallDisks()) {
        SKIP_OR_FAIL_IN_CI() << "no mount namespace of the test's own can be made here";
    }
    // The first text is the alert's message. The second is the pattern of one line, filled with
    // what was saved, file, folder and reason.
    strings = dialogs_test::TableStrings{{"MESS_ERR_SETTINGS_NOT_SAVED", "not saved"},
                                         {"MESS_ERR_SETTINGS_FILE_NOT_SAVED", "%@ | %@ | %@ | %@"}};
    // The dialog is made again after the texts were replaced, so that it works with the new ones.
    dialog = std::make_unique<UIMain>(port, strings, env.bundle(), parts);
    rememberPrinter(kHostTypeImageEditor);
    {
        PreviewHost host(kHostTypeImageEditor, 2);
        open(host.table());  // every settings file written once
    }
    ASSERT_TRUE(port.alerts.empty()) << alertMessages().front();
    const fs::path printerFolder = env.printerFolder(kHostTypeImageEditor);
    const fs::path commonFolder = env.preferences() / kCommonFolder;
    // Listed in the order of saving, which is also the order of the lines in the alert.
    const fs::path files[] = {printerFolder / "connect3.xml", commonFolder / "user3.xml",
                              printerFolder / "ui3.xml", printerFolder / "job3.xml"};
    std::vector<std::string> earlier;
    for (const fs::path& file : files) {
        earlier.push_back(fileBytes(file));
        // An empty result would mean that the file is missing, and the comparison at the end would
        // then prove nothing.
        ASSERT_FALSE(earlier.back().empty()) << file;
    }

    // The reason is taken from the system's own text for a read-only file system, so the test does
    // not depend on its wording.
    const std::string why = std::strerror(EROFS);
    const std::string told =
        "STEXT_SAVED_PRINTER | connect3.xml | " + printerFolder.string() + " | " + why +
        "\nSTEXT_SAVED_CUSTOM_PAPERS | user3.xml | " + commonFolder.string() + " | " + why +
        "\nSTEXT_SAVED_DIALOG_SETTINGS | ui3.xml | " + printerFolder.string() + " | " + why +
        "\nSTEXT_SAVED_HISTORY | job3.xml | " + printerFolder.string() + " | " + why;
    constexpr std::chrono::seconds kOpeningTime{30};
    // Expectations that fail in a child process do not reach this one, so the child answers with a
    // bool and writes details to its error output. The time limit keeps a window that does not
    // close from holding up the test run.
    const auto outcome = testsupport::runBounded(
        [&] {
            // The namespace has to be entered first; the read-only mount then exists for the child
            // alone, and the parent's folder is left as it is.
            if (!testsupport::EnterOwnMountNamespace() ||
                !testsupport::MountReadOnly(env.preferences())) {
                std::fprintf(stderr, "the folder could not be made read-only\n");
                return false;
            }
            PreviewHost host(kHostTypeImageEditor, 2);
            open(host.table());
            // Printed on every run, so that the text actually shown is at hand if the comparison
            // below fails.
            for (const ui::Alert& alert : port.alerts) {
                std::fprintf(stderr, "told: %s / %s\n", alert.message.c_str(),
                             testsupport::alertTextAsRead(alert.informative).c_str());
            }
            // One alert for four files, with the lines exactly in the order built above.
            return port.alerts.size() == 1 && port.alerts[0].message == "not saved" &&
                   testsupport::alertTextAsRead(port.alerts[0].informative) == told;
        },
        kOpeningTime);
    EXPECT_EQ(outcome, testsupport::BoundedOutcome::kTrue);
    // The parent compares the files on disk after the child has ended, which also shows that none
    // was cut short by a failed attempt.
    for (std::size_t i = 0; i < std::size(files); ++i) {
        EXPECT_EQ(fileBytes(files[i]), earlier[i]) << files[i];
    }
}

// A notification and the full list of calls on the parts it must lead to; any further call makes
// the comparison fail.
struct NotificationCase {
    const char* notification;
    std::vector<std::string> calls;  ///< the parts' calls it causes, in order
};

TEST_F(MainDialogOpen, PanelNotificationsReachTheirParts) {
    rememberPrinter(kHostTypeImageEditor);
    PreviewHost host(kHostTypeImageEditor, 2);
    const std::string printer = "setPrinterInfo " + std::to_string(kModelID);
    // A change of unit concerns the page panel alone. A change of printer gives each panel the
    // printer first and then sets its controls, panel by panel, without touching the strip. A
    // change of the settings starts with the strip and sets the controls without giving the
    // printer again.
    const NotificationCase cases[] = {
        {UIMain::kChangeUnitNotification, {"page.initControls"}},
        {UIMain::kChangePrinterNotification,
         {"basic." + printer, "basic.initControls", "page." + printer, "page.initControls",
          "color." + printer, "color.initControls", "mono." + printer, "mono.initControls",
          "history." + printer, "history.initControls", "maintenance." + printer,
          "maintenance.initControls"}},
        {UIMain::kChangeUISettingNotification,
         {"strip.initControls", "basic.initControls", "page.initControls", "color.initControls",
          "mono.initControls", "history.initControls", "maintenance.initControls"}},
    };
    int frameChanges = 0;
    // The observer writes to frameChanges by reference, so the counter is declared first and
    // outlives it.
    const auto frames = cf::NotificationCenter::defaultCenter().addObserver(
        UIMain::kChangePreviewFrameSizeNotification, nullptr,
        [&](const cf::Notification&) { ++frameChanges; });
    acts[UIMain::kWindow] = [&] {
        for (const NotificationCase& c : cases) {
            SCOPED_TRACE(c.notification);
            // Log and counter start afresh for each notification, since the whole log is compared.
            parts.log.clear();
            frameChanges = 0;
            cf::NotificationCenter::defaultCenter().post(c.notification);
            EXPECT_EQ(parts.log.entries(), c.calls);
            // The comparison gives true or false and is matched against the count: exactly one
            // frame change after a settings change, none after the other two.
            EXPECT_EQ(frameChanges,
                      std::string_view(c.notification) == UIMain::kChangeUISettingNotification);
        }
        // The colour mode decides which colour panel shows.
        for (const std::int32_t mode : {2, 1}) {
            dialog->commonData().setColorMode(mode);
            cf::NotificationCenter::defaultCenter().post(UIMain::kChangeColorNotification);
            EXPECT_EQ(port.isVisible(RecordingParts::kMonoPanel), mode == 2);
            EXPECT_EQ(port.isVisible(RecordingParts::kColorPanel), mode != 2);
        }
        port.click(UIMain::kWindow, UIMain::kCloseButton);
    };
    open(host.table());
    // Once closed, the dialog hears nothing more.
    parts.log.clear();
    // This same notification set the page panel's controls while the window ran, so an empty log
    // now means that the dialog has stopped observing.
    cf::NotificationCenter::defaultCenter().post(UIMain::kChangeUnitNotification);
    EXPECT_TRUE(parts.log.entries().empty());
}

// The first group of fields is put into the model, then come the alerts expected and the values
// the check must leave behind.
struct LoadedCheckCase {
    const char* name;
    std::int32_t convertEngine;
    std::uint8_t previewProof;
    std::int32_t colorMode;
    std::vector<std::string> alerts;
    std::int32_t convertEngineAfter;
    std::int32_t colorModeAfter;
};

// Another ink system opens the media database again, and the print-mode table is made again
// from it: a medium that only the new ink system shows has its print qualities.
TEST_F(MainDialogOpen, ANewInkSystemGetsThePrintQualitiesOfItsMedia) {
    rememberPrinter(kHostTypeImageEditor);
    PreviewHost host(kHostTypeImageEditor, 2);
    constexpr std::int16_t kGlossy = 103;  // shown with matte black ink, not with photo black
    constexpr std::int32_t kMatteBlack = 3;
    // The table is fetched anew on each call because the notification makes it again; a table kept
    // from before the change would not show the new media.
    const auto hasQualities = [this](std::int16_t medium) {
        const PrintModeTbl table = dialog->commonData().getPrintModeTblHdl();
        for (std::int16_t index = 0; index < PrintModeEntryCount(table); ++index) {
            if (PrintModeEntryAt(table, index)->mediumID == medium) {
                return true;
            }
        }
        return false;
    };
    acts[UIMain::kWindow] = [&] {
        // Checked first, so that finding the medium later can be put down to the change of ink.
        EXPECT_FALSE(hasQualities(kGlossy));
        dialog->commonData().setCurrent_inksys(kMatteBlack);
        // The handler has done its work when post returns, so the new table can be examined on the
        // next line.
        cf::NotificationCenter::defaultCenter().post(UIMain::kChangePrinterNotification);
        EXPECT_TRUE(hasQualities(kGlossy));
        port.click(UIMain::kWindow, UIMain::kCloseButton);
    };
    open(host.table());
    EXPECT_EQ(alertMessages(), std::vector<std::string>{});
}

TEST_F(MainDialogOpen, LoadedSettingsAreFixedAgainstTheMachine) {
    // No colour engine of the host is installed here.
    const LoadedCheckCase cases[] = {
        {"own engine", 1, 0, 4, {}, 1, 4},
        {"host engine without it", 2, 0, 4, {"MESS_MSG_NO_APPLY_ADOBE_CMM"}, 1, 4},
        {"proof without output profile", 1, 1, 4, {"MESS_ERR_NOT_EXIST_COLOR_PROFILE"}, 1, 1},
        {"monochrome skips the profile", 1, 1, 2, {}, 1, 2},
    };
    rememberPrinter(kHostTypeImageEditor);
    PreviewHost host(kHostTypeImageEditor, 2);
    acts[UIMain::kWindow] = [&] {
        auto& model = dialog->commonData();
        for (const LoadedCheckCase& c : cases) {
            SCOPED_TRACE(c.name);
            port.alerts.clear();
            // The check corrects the model itself, so every input is set again for each case,
            // including those the case before may have altered.
            model.setConvertEngine(c.convertEngine);
            model.setPreviewProof(c.previewProof);
            model.setColorMode(c.colorMode);
            // No output profile in any case; whether that matters is decided by the proof flag and
            // the colour mode.
            model.setOutputProfilePath(std::nullopt);
            dialog->validateLoadDataCheck();
            EXPECT_EQ(alertMessages(), c.alerts);
            EXPECT_EQ(model.convertEngine(), c.convertEngineAfter);
            EXPECT_EQ(model.colorMode(), c.colorModeAfter);
        }
        port.click(UIMain::kWindow, UIMain::kCloseButton);
    };
    open(host.table());
}

}  // namespace
}  // namespace main_dialog_test
