// The print run on a scripted port: the start-up checks in their order with the alert each refusal
// shows, the migration program (a recording script in a stand-in plug-in bundle's SharedSupport),
// the host's callbacks around the main dialog, and the identifier file; one open dialog at a time,
// also across processes (a dialog held open in a child process, then killed); and the version
// dialog.
#include "entry/ui_open.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cf/bundle.h"
#include "cf/property_list.h"
#include "cf/value.h"
#include "child_dialog.h"
#include "entry/dialog_lock.h"
#include "entry/startup_checks.h"
#include "launch/run_data_converter.h"
#include "loaders/interface_bundle_id.h"
#include "loaders/model_atlas_loader.h"
#include "printers/driver_check.h"
#include "scripted_port.h"
#include "settings/tests/settings_test_support.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"
#include "support/unprivileged_child.h"

namespace {

namespace fs = std::filesystem;
using dialogs_test::ScriptedPort;
using plugin_entry::KernelVersion;
using plugin_entry::UIOpen;
using settingstest::fileText;
using settingstest::writeText;

/// The printer queue: the model name of the installed PPD.
constexpr char kQueue[] = "Orvane Stratoline SL-7000";
// The host's identifier, which a run writes to the identifier file and GetInterfaceBundleID reads
// back.
constexpr char kShell[] = "orvane.test.EntryShell";
constexpr char kOkOnly[] = "STEXT_OK_BUTTON";
// Above the lowest kernel, 5.11, so a test that sets no kernel gets past the first check.
constexpr KernelVersion kSupportedKernel{6, 1};
/// The loaders' test shell, beside which lies a model-information bundle that knows A4.
constexpr char kAtlasShell[] = "com.stratoline.test.hostshell";
constexpr std::int32_t kA4 = 1;
constexpr std::int32_t kA4Width = 2100;
// Written out instead of taken from startup_checks.h, so a key changed there fails these tests.
constexpr char kTwoImageEditors[] = "MESS_ERR_PSDUAL_BOOT";
constexpr char kAnotherDialog[] = "MESS_ERR_DIALOG_DUAL_OPEN";

// A port that lets a test look around when an alert comes up.
class EntryPort : public ScriptedPort {
  public:
    // Runs before the scripted port handles the alert, so a test sees the state from before the
    // person's answer. Left empty, it changes nothing.
    std::function<void()> atAlert;
    int runAlert(const ui::Alert& alert) override {
        if (atAlert) {
            atAlert();
        }
        return ScriptedPort::runAlert(alert);
    }
};

// A machine on which every start-up check passes, built in a temporary folder; a test then breaks
// the part it is about. Runs leave their traces in port_.alerts, events_, told_ and the migration
// record, which are not cleared between runs: a test that opens the plug-in more than once clears
// what it compares.
class UIOpenTest : public testing::Test {
  protected:
    // The members are ready before this body runs, so the environment variables already point into
    // the test's folder when the files are laid out.
    UIOpenTest() {
        installDriver();
        frameworkVersion("6.0");
        fs::copy(PLUGIN_STAND_IN, standIn(), fs::copy_options::recursive);
        fs::create_directories(standIn() / "SharedSupport");
        // An answer of 0 to the check means nothing to convert, so no migration alert comes up
        // unless a test asks for one.
        migrationProgram("exit 0");

        table_.hostType = kHostTypeImageEditor;
        table_.imageWidth = 3000;
        table_.imageHeight = 2000;
        table_.printerQueueName = &queue_;
        table_.shellBundleIdentifier = &shell_;
        // The callbacks are plain function pointers without a captured object; they find the
        // fixture again through this reference.
        table_.hostReference = this;
        table_.beforeDialogProc = &UIOpenTest::beforeDialog;
        table_.afterDialogProc = &UIOpenTest::afterDialog;
    }

    fs::path root() const { return folder_ / "root"; }
    fs::path standIn() const { return folder_ / "ZORVEX_common_V600_PS.bundle"; }
    // Comes into being with the migration program's first run, so its absence proves that none was
    // started.
    fs::path record() const { return folder_ / "migration"; }

    // A status monitor and a PPD of version 5: the driver passes.
    void installDriver() const {
        const fs::path monitor = root() / kPrintMonitorApp;
        fs::create_directories(monitor);
        cf::Value info = cf::Value::emptyDictionary();
        info.set("CFBundleVersion", "5.1");
        ASSERT_EQ(cf::writePropertyListFile(monitor / "Info.plist", info), cf::PlistStatus::Ok);
        const fs::path ppds = root() / "PPDs/Contents/Resources";
        fs::create_directories(ppds);
        // copy_file throws when the target already exists, so this can be called just once for a
        // folder, which the constructor does.
        fs::copy_file(DRIVER_PPD, ppds / "sl7000.ppd");
    }

    // The device framework's short version; null: its Info.plist has none.
    void frameworkVersion(const char* version) const {
        // May be called again within a test: an existing folder is no error, and Info.plist is
        // written from a new dictionary, so an earlier version does not linger.
        const fs::path framework = root() / "Orvane/TARN/Frameworks/TARNCommonLib.framework";
        fs::create_directories(framework);
        cf::Value info = cf::Value::emptyDictionary();
        info.set("CFBundleIdentifier", "orvane.TARNCommonLib");
        if (version != nullptr) {
            info.set("CFBundleShortVersionString", version);
        }
        ASSERT_EQ(cf::writePropertyListFile(framework / "Info.plist", info), cf::PlistStatus::Ok);
    }

    // The migration program: it records its arguments, one run a line, then runs `body`.
    void migrationProgram(const std::string& body) const {
        // The record is written before `body` runs, so a run that exits at once or kills itself is
        // still counted. The body's exit status is the program's answer.
        const fs::path program = standIn() / kDataConverterProgram;
        writeText(program, "#!/bin/sh\necho \"$*\" >> '" + record().string() + "'\n" + body + "\n");
        // Without the execute permission the script could not be started as a program.
        fs::permissions(program, fs::perms(0755));
    }
    std::string migrationRuns() const { return fileText(record()); }
    // The line the script records for one run, its arguments joined by blanks: "Orvane Stratoline
    // SL-7000 Stratoline Print Plug-In check". Queue and title are one argument each, which makes
    // the mode the script's $3.
    std::string run(const char* mode) const {
        return std::string(kQueue) + " Stratoline Print Plug-In " + mode + "\n";
    }

    // The callbacks refer to this fixture and read its members when the run calls them, so the
    // fixture must outlive the run.
    plugin_entry::EntryContext context() {
        return {
            .port = port_,
            .strings = strings_,
            .plugInBundle = nullptr,
            .runMainDialog =
                [this](CommonInfoTable* table) {
                    // The dialog must get the host's own record and not a copy. A run on another
                    // record has to replace this callback, as openInChildProcess does.
                    EXPECT_EQ(table, &table_);
                    // Notes the file's state while the dialog is up; after the run it is gone, and
                    // a later look could not tell whether it had been there.
                    events_.push_back(fs::exists(interfaceBundleIDFile())
                                          ? "dialog with the identifier file"
                                          : "dialog without the identifier file");
                },
            .systemVersion = kernel_,
            .runningHosts = {.imageEditorCount = [this] { return imageEditors_; },
                             .bothPhotoApplicationGenerations =
                                 [this] { return bothPhotoApplications_; }},
            .runDataConverter = [this](CommonInfoTable* table,
                                       const char* mode) { return migrate(table, mode); },
            .tellRefusal = [this](const std::string& text) { told_.push_back(text); },
        };
    }

    // The migration through the stand-in bundle, whose program lies in its SharedSupport.
    std::int32_t migrate(CommonInfoTable* table, const char* mode) {
        // Opened at the first migration and kept for the later ones, so the function taken from it
        // stays valid. Runs that reach no migration do not open it.
        if (!bundle_) {
            bundle_ = cf::Bundle::open(standIn());
        }
        using Run = std::int32_t (*)(CommonInfoTable*, const char*);
        const auto call = reinterpret_cast<Run>(bundle_->symbol("standInRunDataConverter"));
        EXPECT_NE(call, nullptr);
        // EXPECT_NE does not stop the function, so a missing symbol is caught here before the
        // call. The -1 differs from 1, the one answer that starts a conversion.
        return call != nullptr ? call(table, mode) : -1;
    }

    // Opens the plug-in; it answers 0 whatever happens.
    void open() { EXPECT_EQ(UIOpen(&table_, context()), 0); }

    // Opens the plug-in in a child process for the loaders' test shell, with a dialog that stays
    // open until the test closes it and then looks up A4 in the model-information bundle.
    std::unique_ptr<entry_test::ChildDialog> openInChildProcess() {
        // The child works on a forked copy of this fixture: its events, alerts and failed
        // expectations do not reach the parent's. Its result comes back through ChildDialog alone,
        // as the exit status that close() reads.
        return std::make_unique<entry_test::ChildDialog>(
            [this](const plugin_entry::MainDialogRun& dialog) {
                // A copy, so that the record of the test's own run keeps its shell and its printer
                // queue.
                CommonInfoTable table = table_;
                table.shellBundleIdentifier = &atlasShellIdentifier_;
                table.printerQueueName = nullptr;  // no driver checks, no migration
                plugin_entry::EntryContext childContext = context();
                childContext.runMainDialog = dialog;
                UIOpen(&table, childContext);
            },
            [] {
                // Starting from 0 keeps a look-up that fills in nothing from passing as the
                // expected width.
                std::int32_t width = 0;
                std::int32_t height = 0;
                return Load_GetPaperSizeInfo(kA4, &width, &height) == 1 && width == kA4Width;
            });
    }

    // The refusals shown, by key: critical alerts, but for another open dialog a caution; empty
    // when none was.
    std::vector<std::string> refusals() const {
        // Meant for runs without a migration: the MESS_CONV_START alert is informational and would
        // fail the style check below. The keys come in the order in which the alerts were shown.
        std::vector<std::string> keys;
        for (const ui::Alert& alert : port_.alerts) {
            EXPECT_EQ(alert.style, alert.message == kAnotherDialog ? ui::AlertStyle::warning
                                                                   : ui::AlertStyle::critical)
                << alert.message;
            EXPECT_EQ(alert.buttons, std::vector<std::string>{kOkOnly}) << alert.message;
            EXPECT_EQ(alert.informative, "") << alert.message;
            keys.push_back(alert.message);
        }
        return keys;
    }
    // The host's callbacks add events too, so false means that neither the dialog nor the
    // fixture's callbacks ran.
    bool dialogRan() const { return !events_.empty(); }

    // Static, to fit the record's function pointer. The host gets the record twice, and both
    // pointers must be the same.
    static std::int32_t beforeDialog(CommonInfoTable* table, void* reference,
                                     CommonInfoTable* again) {
        auto& self = *static_cast<UIOpenTest*>(reference);
        EXPECT_EQ(table, again);
        // The byte's value goes into the event's text, so comparing events_ also checks what the
        // run put there before calling the host.
        self.events_.push_back("before, colour engine byte " +
                               std::to_string(table->adobeCmmInstalled));
        return 0;
    }
    static std::int32_t afterDialog(CommonInfoTable* table, void* reference,
                                    CommonInfoTable* again) {
        EXPECT_EQ(table, again);
        static_cast<UIOpenTest*>(reference)->events_.push_back("after");
        // A value other than beforeDialog's 0, while open() still expects the run to answer 0.
        return -1;  // not used
    }

    // First of the members, because the initialisers below build their paths from it, and
    // therefore also the last to be destroyed.
    testsupport::TemporaryFolder folder_;
    // Leads the look-ups of the driver and the device framework to the files that the constructor
    // lays out, in place of the machine's own.
    testsupport::ScopedVariable rootVariable_{"STRATOLINE_ROOT", root().c_str()};
    testsupport::ScopedVariable ppds_{"CUPS_DATADIR", (folder_ / "cups").c_str()};
    // The dialog lock and the identifier file lie in the temporary folder, so tests with folders
    // of their own do not block one another.
    testsupport::ScopedVariable temporary_{"TMPDIR", folder_.path().c_str()};
    EntryPort port_;
    dialogs_test::TableStrings strings_;
    cf::Value queue_{kQueue};
    cf::Value shell_{kShell};
    CommonInfoTable table_{};
    // This and the next two members start at values that pass: a supported kernel, one image
    // editor, and not both photo applications.
    KernelVersion kernel_ = kSupportedKernel;
    int imageEditors_ = 1;
    bool bothPhotoApplications_ = false;
    std::vector<std::string> events_;
    std::vector<std::string> told_;  ///< the refusals told besides their alerts
    std::unique_ptr<cf::Bundle> bundle_;
    std::unique_ptr<cf::Bundle> atlasShell_ = cf::Bundle::open(ATLAS_TEST_SHELL);
    cf::Value atlasShellIdentifier_{kAtlasShell};
};

// The limit itself passes and anything above it is refused, in width or height alike. The photo
// application's limit depends on its version: 6001 is over the 6000 of version 3 but passes in
// version 4, whose limit of 20000 holds for version 12 too. Host type 0, neither of the two hosts,
// gets the image editor's limit.
TEST_F(UIOpenTest, ImageSizeLimitByHost) {
    // Every ordered comparison with NaN is false, so a check written as "side > limit" would let
    // it through; the refusal shows that the side must prove to be within the limit.
    const double kNoNumber = std::nan("");
    struct Case {
        std::uint8_t hostType;
        std::uint32_t hostVersion;
        double width, height;
        const char* refusal;  // null: the dialog opens
    } cases[] = {
        {kHostTypeImageEditor, 0, 60001, 60001, nullptr},
        {kHostTypeImageEditor, 0, 60001.5, 100, "MESS_ERR_LAUNC_LIMIT_SIZE"},
        {kHostTypeImageEditor, 0, 100, 60001.5, "MESS_ERR_LAUNC_LIMIT_SIZE"},
        {kHostTypeImageEditor, 0, kNoNumber, 100, "MESS_ERR_LAUNC_LIMIT_SIZE"},
        {0, 0, 60002, 1, "MESS_ERR_LAUNC_LIMIT_SIZE"},
        {kHostTypePhotoApplication, 3, 100, 6001, "MESS_ERR_LAUNC_LIMIT_SIZE_VPX"},
        {kHostTypePhotoApplication, 3, 6000, 6000, nullptr},
        {kHostTypePhotoApplication, 4, 100, 6001, nullptr},
        {kHostTypePhotoApplication, 4, 20000, 20000, nullptr},
        {kHostTypePhotoApplication, 4, 20001, 100, "MESS_ERR_LAUNC_LIMIT_SIZE_VPX_V4"},
        {kHostTypePhotoApplication, 12, 100, 20000.5, "MESS_ERR_LAUNC_LIMIT_SIZE_VPX_V4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hostType) + " v" + std::to_string(c.hostVersion) + ", " +
                     std::to_string(c.width) + " x " + std::to_string(c.height));
        table_.hostType = c.hostType;
        table_.hostMajorVersion = c.hostVersion;
        table_.imageWidth = c.width;
        table_.imageHeight = c.height;
        // The rows share one fixture, and an alert or event of the row before would count as this
        // row's.
        port_.alerts.clear();
        events_.clear();
        open();
        EXPECT_EQ(refusals(), c.refusal != nullptr ? std::vector<std::string>{c.refusal}
                                                   : std::vector<std::string>{});
        EXPECT_EQ(dialogRan(), c.refusal == nullptr);
    }
}

// Each case breaks one check or more; the first broken one in the checks' order is told, in its
// alert and besides it.
TEST_F(UIOpenTest, StartUpChecksRefuseInTheirOrder) {
    // The rows from "old kernel first" on mend one broken part at a time, which shows the order:
    // kernel, driver, device framework, two hosts, image size. Another open dialog is told after
    // the driver but before two hosts and the size. A new check needs a row with the checks after
    // it broken as well, or its place is not tested.
    struct Case {
        const char* name;
        KernelVersion kernel;
        const char* monitorVersion;    // the driver's status monitor
        // Read as a decimal number and not part by part: "2.5" passes because 2.5 is more than
        // 2.41, although 5 is less than 41, and "2.4" fails.
        const char* frameworkVersion;  // null: no version in its Info.plist
        std::uint8_t hostType;
        int imageEditors;
        bool bothPhotoApplications;
        double width;
        const char* refusal;
        // Last and with a default, so that the rows without another dialog can leave it out.
        bool anotherDialogOpen = false;
    } cases[] = {
        {"all pass", {6, 1}, "5.1", "6.0", 1, 1, false, 100, nullptr},
        {"lowest kernel", {5, 11}, "5.1", "6.0", 1, 1, false, 100, nullptr},
        {"old kernel first", {5, 10}, "4.0", "2.4", 1, 2, false, 70000, "MESS_SYSTEM_ALERT"},
        {"unreadable kernel", {0, 0}, "5.1", "6.0", 1, 1, false, 100, "MESS_SYSTEM_ALERT"},
        {"old driver", {6, 1}, "4.0", "2.4", 1, 2, false, 70000, "MESS_NONE_DRIVER_ALERT"},
        {"framework 2.4", {6, 1}, "5.1", "2.4", 1, 2, false, 70000, "MESS_NOT_FIND_FILE"},
        {"framework 2.41", {6, 1}, "5.1", "2.41", 1, 1, false, 100, nullptr},
        {"framework 2.5", {6, 1}, "5.1", "2.5", 1, 1, false, 100, nullptr},
        {"framework 3", {6, 1}, "5.1", "3", 1, 1, false, 100, nullptr},
        {"framework without version",
         {6, 1},
         "5.1",
         nullptr,
         1,
         1,
         false,
         100,
         "MESS_NOT_FIND_FILE"},
        {"two image editors", {6, 1}, "5.1", "6.0", 1, 2, false, 70000, kTwoImageEditors},
        {"both photo applications",
         {6, 1},
         "5.1",
         "6.0",
         2,
         1,
         true,
         70000,
         "MESS_ERR_VPXDUAL_BOOT"},
        {"image editors do not count for the photo application",
         {6, 1},
         "5.1",
         "6.0",
         2,
         3,
         false,
         100,
         nullptr},
        {"photo applications do not count for the image editor",
         {6, 1},
         "5.1",
         "6.0",
         1,
         1,
         true,
         100,
         nullptr},
        {"another dialog open", {6, 1}, "5.1", "6.0", 1, 1, false, 70000, kAnotherDialog, true},
        {"another dialog beside the photo application",
         {6, 1},
         "5.1",
         "6.0",
         2,
         1,
         false,
         70000,
         kAnotherDialog,
         true},
        {"another dialog beside another host",
         {6, 1},
         "5.1",
         "6.0",
         0,
         0,
         false,
         100,
         kAnotherDialog,
         true},
        // The host of another open dialog counts as a second one: the open dialog is told.
        {"another dialog beside a second image editor",
         {6, 1},
         "5.1",
         "6.0",
         1,
         2,
         false,
         100,
         kAnotherDialog,
         true},
        {"another dialog beside both photo applications",
         {6, 1},
         "5.1",
         "6.0",
         2,
         1,
         true,
         100,
         kAnotherDialog,
         true},
        {"old driver before another dialog",
         {6, 1},
         "4.0",
         "6.0",
         1,
         1,
         false,
         100,
         "MESS_NONE_DRIVER_ALERT",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one pass of the loop, so the lock is released before the next row, which may
        // expect the dialog to open.
        std::optional<plugin_entry::DialogLock> anotherDialog;
        if (c.anotherDialogOpen) {
            // Taken in the test's own process: the run must be refused by a lock held there as
            // well as by one of another process.
            anotherDialog.emplace(plugin_entry::dialogLockFile());
        }
        kernel_ = c.kernel;
        cf::Value info = cf::Value::emptyDictionary();
        info.set("CFBundleVersion", c.monitorVersion);
        ASSERT_EQ(cf::writePropertyListFile(root() / kPrintMonitorApp / "Info.plist", info),
                  cf::PlistStatus::Ok);
        frameworkVersion(c.frameworkVersion);
        table_.hostType = c.hostType;
        // The photo application rows thus have the limit of 20000. The 70000 of the failing rows
        // is over that and over the image editor's 60001, so the size would be refused for either
        // host if an earlier check did not come first.
        table_.hostMajorVersion = 4;
        imageEditors_ = c.imageEditors;
        bothPhotoApplications_ = c.bothPhotoApplications;
        table_.imageWidth = c.width;
        port_.alerts.clear();
        events_.clear();
        told_.clear();
        open();
        const std::vector<std::string> refused =
            c.refusal != nullptr ? std::vector<std::string>{c.refusal} : std::vector<std::string>{};
        // A single key is expected although several checks may be broken: the run stops at the
        // first refusal.
        EXPECT_EQ(refusals(), refused);
        EXPECT_EQ(told_, refused) << "told besides the alert";
        EXPECT_EQ(dialogRan(), c.refusal == nullptr);
    }
}

// The kernel and the driver still pass here, so the refusal comes from the framework's absence;
// the table above covers a framework that is there but too old or without a version.
TEST_F(UIOpenTest, MissingDeviceFrameworkIsRefused) {
    fs::remove_all(root() / "Orvane/TARN/Frameworks/TARNCommonLib.framework");
    open();
    EXPECT_EQ(refusals(), std::vector<std::string>{"MESS_NOT_FIND_FILE"});
    EXPECT_FALSE(dialogRan());
}

TEST_F(UIOpenTest, WithoutPrinterQueueNoDriverFrameworkOrMigration) {
    fs::remove_all(root());  // neither driver nor device framework
    // If the program were started, its answer of 1 would bring up the migration alert and a
    // conversion.
    migrationProgram("exit 1");
    table_.printerQueueName = nullptr;
    open();
    EXPECT_EQ(refusals(), std::vector<std::string>{});
    EXPECT_TRUE(dialogRan());
    EXPECT_FALSE(fs::exists(record())) << "the migration program was started";
}

// The program runs with "check" first; an exit status of 1 brings the alert and then a run with
// "convert". The last row guards against a mix-up: SIGHUP is signal 1, and the raw wait status of
// a process it ended is 1 as well, so a caller that does not tell an exit from a signal would
// convert.
TEST_F(UIOpenTest, MigrationConvertsOnlyWhenTheCheckAnswersOne) {
    struct Case {
        const char* program;
        std::string runs;
        bool told;
    } cases[] = {
        {"[ \"$3\" = check ] && exit 1\nexit 0", run("check") + run("convert"), true},
        {"exit 1", run("check") + run("convert"), true},  // the conversion's answer is not used
        {"exit 2", run("check"), false},
        {"exit 0", run("check"), false},
        {"kill -HUP $$", run("check"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // The script appends to its record, so the lines of the row before would otherwise be
        // compared too.
        fs::remove(record());
        migrationProgram(c.program);
        port_.alerts.clear();
        events_.clear();
        std::string runsAtAlert;
        // Set anew in each pass, because it refers to that pass's string.
        port_.atAlert = [&] { runsAtAlert = migrationRuns(); };
        open();
        EXPECT_EQ(migrationRuns(), c.runs);
        // An ASSERT, as front() below must not be called on an empty list.
        ASSERT_EQ(port_.alerts.size(), c.told ? 1u : 0u);
        if (c.told) {
            const ui::Alert& alert = port_.alerts.front();
            EXPECT_EQ(alert.message, "MESS_CONV_START");
            EXPECT_EQ(alert.style, ui::AlertStyle::informational);
            EXPECT_EQ(alert.buttons, std::vector<std::string>{kOkOnly});
            // At the alert just the check has been recorded, so the person is told before any data
            // is converted.
            EXPECT_EQ(runsAtAlert, run("check")) << "told before the conversion";
        }
        // The dialog opens whatever the migration answers, also when the conversion itself exits
        // with 1.
        EXPECT_TRUE(dialogRan());
    }
}

TEST_F(UIOpenTest, PhotoApplicationMigratesUnderItsOwnProductFolder) {
    table_.hostType = kHostTypePhotoApplication;
    table_.hostMajorVersion = 4;
    open();
    // For this host the second argument is "VPX Print Plug-In" in place of the image editor's
    // title. One line is expected, since the program answers the check with 0.
    EXPECT_EQ(migrationRuns(), std::string(kQueue) + " VPX Print Plug-In check\n");
}

TEST_F(UIOpenTest, HostIsToldAroundTheDialogAndTheIdentifierFileGoesAfterIt) {
    // Filled with 0xFF so that the 0 seen by beforeDialog can only have been set by the run.
    table_.adobeCmmInstalled = 0xFF;
    open();
    EXPECT_EQ(events_, (std::vector<std::string>{"before, colour engine byte 0",
                                                 "dialog with the identifier file", "after"}));
    EXPECT_FALSE(fs::exists(interfaceBundleIDFile()));

    // Without callbacks the dialog runs all the same.
    table_.beforeDialogProc = nullptr;
    // The fixture's callbacks are gone, so the dialog's own event is the one left to expect.
    table_.afterDialogProc = nullptr;
    events_.clear();
    open();
    EXPECT_EQ(events_, std::vector<std::string>{"dialog with the identifier file"});
}

TEST_F(UIOpenTest, EarlyAlertKeepsTheIdentifierFileAndCallsNoHostCallback) {
    // The size is checked after the identifier file has been written, so this refusal leaves the
    // file behind, while the host's callbacks have not yet been called.
    table_.imageWidth = 70000;
    open();
    EXPECT_EQ(refusals(), std::vector<std::string>{"MESS_ERR_LAUNC_LIMIT_SIZE"});
    EXPECT_EQ(events_, std::vector<std::string>{});
    EXPECT_EQ(GetInterfaceBundleID(), kShell);

    // The next run writes the file again and removes it.
    cf::Value next("orvane.test.NextShell");
    table_.shellBundleIdentifier = &next;
    table_.imageWidth = 100;
    int identifierChecks = 0;
    // A lambda without captures, as the record takes a plain function pointer; the counter
    // therefore travels through hostReference.
    table_.beforeDialogProc = [](CommonInfoTable*, void* counter, CommonInfoTable*) {
        EXPECT_EQ(GetInterfaceBundleID(), "orvane.test.NextShell");
        ++*static_cast<int*>(counter);
        return 0;
    };
    // The fixture's afterDialog would take hostReference for a UIOpenTest, but it points to an int
    // from here on.
    table_.afterDialogProc = nullptr;
    table_.hostReference = &identifierChecks;
    open();
    // Without the count, the expectation inside the callback would also hold if it were never
    // called.
    EXPECT_EQ(identifierChecks, 1);
    EXPECT_FALSE(fs::exists(interfaceBundleIDFile()));
}

// The first dialog keeps its identifier file, and with it its model look-ups, to its end; the
// second is refused, and opens once the first has closed.
TEST_F(UIOpenTest, SecondDialogBesideAnOpenOneIsRefused) {
    ASSERT_NE(atlasShell_, nullptr);
    // Done before the child is forked, so the child starts with the shell's library already loaded
    // and can look up the model information beside it.
    ASSERT_NE(atlasShell_->symbol("testHostShellLoaded"), nullptr) << "the shell is loaded";
    const auto first = openInChildProcess();
    // Before the child reports its dialog open it may not hold the lock yet, and the run below
    // could open instead of being refused.
    ASSERT_TRUE(first->waitUntilOpen());

    open();
    EXPECT_EQ(refusals(), std::vector<std::string>{kAnotherDialog});
    EXPECT_FALSE(dialogRan());
    // The identifier is still the first dialog's: the refused run stopped before writing the file,
    // whose text would otherwise be kShell.
    EXPECT_EQ(GetInterfaceBundleID(), kAtlasShell);

    // The look-up runs in the child as its dialog closes, after the refused run has ended, so it
    // would also fail if that run had removed the identifier file.
    EXPECT_TRUE(first->close()) << "the first dialog's model look-up";
    EXPECT_FALSE(fs::exists(interfaceBundleIDFile())) << "removed by its last user";
    port_.alerts.clear();
    open();
    EXPECT_EQ(refusals(), std::vector<std::string>{});
    EXPECT_EQ(events_, (std::vector<std::string>{"before, colour engine byte 0",
                                                 "dialog with the identifier file", "after"}));
}

// Whatever stands at the lock's name and cannot be locked there is taken as the lock of another
// dialog: going on without it would let a second dialog share, and at its close remove, the
// first one's identifier file. Nothing planted is followed, opened through or changed. A file of
// the user's own that the user may not open is met as "nobody" when the test runs as root, who
// opens every file: the test's folder is given to that user for the case.
TEST_F(UIOpenTest, ALockThatCannotBeTakenRefusesAsAHeldOne) {
    const fs::path lock = plugin_entry::dialogLockFile();
    const fs::path target = folder_ / "target";
    // The links below lead to this file or to a name with nothing behind it; the text shows later
    // whether a run wrote through a link.
    writeText(target, "kept");
    const struct {
        const char* name;
        std::function<void()> plant;
        bool unprivileged = false;  ///< met by a user without root's privileges
    } cases[] = {
        {"a link to a file", [&] { fs::create_symlink(target, lock); }},
        {"a dangling link", [&] { fs::create_symlink(folder_ / "nothing", lock); }},
        {"a folder", [&] { fs::create_directory(lock); }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }},
        {"a file this user may not open",
         [&] {
             writeText(lock, "");
             fs::permissions(lock, fs::perms::none);
         },
         true},
    };
    // Used in this process and in an unprivileged child, so it clears the alerts and events itself
    // and relies on nothing from the row before.
    const auto expectRefused = [&] {
        port_.alerts.clear();
        events_.clear();
        open();
        EXPECT_EQ(refusals(), std::vector<std::string>{kAnotherDialog});
        EXPECT_FALSE(dialogRan());
        EXPECT_FALSE(fs::exists(interfaceBundleIDFile())) << "written beside no lock";
        EXPECT_EQ(fileText(target), "kept");
        // Opening the dangling link with leave to create would make this file, so its absence
        // shows that the link was not followed.
        EXPECT_FALSE(fs::exists(folder_ / "nothing"));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        if (c.unprivileged && ::geteuid() == 0) {
            // The lock file changes owner with the folder, so its missing permissions now bind the
            // user who meets it, as they would not bind root.
            ASSERT_TRUE(
                testsupport::giveTree(folder_.path(), testsupport::kNobody, testsupport::kNoGroup));
            // Expectations that fail in the child are unknown to the parent's test, so they come
            // back as the exit status 1 and are checked here.
            EXPECT_EQ(testsupport::runUnprivileged([&] {
                          expectRefused();
                          return testing::Test::HasFailure() ? 1 : 0;
                      }),
                      0)
                << "the case failed as " << testsupport::kNobody << " (its output is above)";
            // Back to root, so that the next rows and the last run find the folder as it was.
            ASSERT_TRUE(testsupport::giveTree(folder_.path(), 0, 0));
        } else {
            expectRefused();
        }
        // Takes away whatever the row planted, also a folder; a link is removed itself and its
        // target stays.
        fs::remove_all(lock);
    }
    open();
    EXPECT_TRUE(dialogRan()) << "a lock file made anew";
}

// SIGKILL leaves the child no chance to clean up, so its lock must end with the process, and the
// identifier file it wrote must not stop the next run, which removes the file at its end.
TEST_F(UIOpenTest, KilledDialogBlocksNoNextOne) {
    const auto first = openInChildProcess();
    ASSERT_TRUE(first->waitUntilOpen());
    open();
    EXPECT_EQ(refusals(), std::vector<std::string>{kAnotherDialog});

    // Also waits for the child, so the process and its lock are gone before the next run starts.
    first->kill(SIGKILL);
    port_.alerts.clear();
    open();
    EXPECT_EQ(refusals(), std::vector<std::string>{});
    EXPECT_TRUE(dialogRan());
    EXPECT_FALSE(fs::exists(interfaceBundleIDFile()));
}

// A program the run starts and that outlives it (here a process the migration program leaves
// behind) holds no lock of the run's dialog.
TEST_F(UIOpenTest, ProgramsTheRunStartsDoNotHoldItsDialog) {
    const fs::path leftBehind = folder_ / "left-behind";
    // The shell puts the sleeper in the background and ends with the status of echo, 0, so the
    // check asks for no conversion. The sleeper lives on for up to 60 seconds, and if it had
    // inherited the lock's descriptor the second run would be refused.
    migrationProgram("sleep 60 > /dev/null 2>&1 &\necho $! > '" + leftBehind.string() + "'");
    open();
    const pid_t sleeper = std::stoi(fileText(leftBehind));
    // The second run must not leave a second sleeper, as the test ends just the first.
    migrationProgram("exit 0");
    port_.alerts.clear();
    events_.clear();
    open();
    ::kill(sleeper, SIGKILL);
    EXPECT_EQ(refusals(), std::vector<std::string>{});
    EXPECT_TRUE(dialogRan());
}

// Without a record there is no shell identifier to write and no host to call, so the run ends
// before its first visible effect and still answers 0.
TEST_F(UIOpenTest, NullRecordDoesNothing) {
    EXPECT_EQ(UIOpen(nullptr, context()), 0);
    EXPECT_TRUE(port_.alerts.empty());
    EXPECT_FALSE(dialogRan());
    EXPECT_FALSE(fs::exists(interfaceBundleIDFile()));
}

TEST_F(UIOpenTest, VersionDialogShowsTheHostsTitle) {
    port_.layouts.insert("PLVersionDialog");
    cf::Value title("Stratoline Print Plug-In for the test host");
    table_.pluginTitle = &title;
    // The dialog must open with and without a record; without one there is no host title to show.
    for (CommonInfoTable* table : {static_cast<CommonInfoTable*>(nullptr), &table_}) {
        port_.log.clear();
        EXPECT_EQ(plugin_entry::VersionUIOpen(table, context()), 0);
        EXPECT_EQ(std::count(port_.log.begin(), port_.log.end(), "runModal PLVersionDialog"), 1);
        bool titleShown = false;
        // Looks through the controls by their text, so the test does not depend on which one the
        // layout uses for the title.
        for (const auto& [name, control] : port_.windows["PLVersionDialog"].controls) {
            titleShown = titleShown || control.text == *title.string();
        }
        EXPECT_EQ(titleShown, table != nullptr);
    }
    // The version dialog has to come up without the print run's checks, callbacks or main dialog.
    EXPECT_TRUE(port_.alerts.empty());
    EXPECT_FALSE(dialogRan());
}

}  // namespace
