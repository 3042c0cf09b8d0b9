/*
 * Sets up and drives one scripted opening of the main dialog. The environment redirects folders to
 * temporary ones, PreviewHost supplies a record whose callbacks count and time the row reads, and
 * the fixture plays the user from inside the port's modal runs. Since the callbacks get no host
 * pointer, they find the current host through one process-wide pointer. Tests then judge the
 * outcome by the host's counters and the port's log and alerts.
 */
#include "main_dialog_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>

#include "printer/printer_function.h"
#include "settings/connect_printer_file.h"
#include "settings/settings_folders.h"
#include "settings/unreadable_settings.h"
#include "subdialogs/sub_dialog_base.h"
#include "support/alert_text.h"

namespace main_dialog_test {
namespace {

// Atomic because row reads may come from a thread other than the one that creates and destroys the
// host.
std::atomic<PreviewHost*> g_previewHost{nullptr};

constexpr double kHostImageWidth = 3000;
constexpr double kHostImageHeight = 2000;
// The whole part sits in the upper 16 bits: 300 << 16 is 19660800.
constexpr std::int32_t kResolution300 = 300 << 16;  // 16.16
constexpr std::uint16_t kModeRgb = 3;
constexpr std::uint16_t kEightBits = 8;
constexpr std::chrono::minutes kLongestProgressRun{1};

// The process id keeps test processes running side by side from sharing one prefix.
std::string shmPrefix() {
    return "MainDialog." + std::to_string(::getpid());
}

}  // namespace

// Members initialise in the order the class declares them, not as listed here: the temporary home
// and the variables pointing into it are ready before the bundle opens.
DialogEnvironment::DialogEnvironment()
    : shm_("STRATOLINE_DOVO_SHM_PREFIX", shmPrefix().c_str()),
      bundle_(cf::Bundle::open(MAIN_DIALOG_RESOURCES_BUNDLE)) {
    std::filesystem::create_directories(preferences());
}

std::filesystem::path DialogEnvironment::printerFolder(std::uint8_t hostType) const {
    return preferences() /
           (hostType == kHostTypePhotoApplication ? kProductFolderVPX : kProductFolderStratoline) /
           kModel;
}

std::filesystem::path DialogEnvironment::temporary() const {
    return std::filesystem::temp_directory_path();
}

// Fills the buffer up front with mid-grey: 4 rows give 4 * 16 * 3 = 192 bytes.
PreviewHost::PreviewHost(std::uint8_t hostType, std::int32_t rows)
    : preview_(static_cast<std::size_t>(rows) * kPreviewWidth * kChannels, 0x80) {
    table_.imageMode = kModeRgb;
    table_.bitsPerChannel = kEightBits;
    table_.imageWidth = kHostImageWidth;
    table_.imageHeight = kHostImageHeight;
    table_.horizontalResolution = kResolution300;
    table_.verticalResolution = kResolution300;
    table_.hostType = hostType;
    table_.documentName = &document_;
    attachTo(table_);
    table_.preview.height = rows;
    // The host built last is the one the callbacks serve, which is why two must not be in use
    // together.
    g_previewHost = this;
}

PreviewHost::~PreviewHost() {
    PreviewHost* self = this;
    // Clears the pointer only if it still names this host, so a later host that has registered
    // itself stays in place.
    g_previewHost.compare_exchange_strong(self, nullptr);
}

void PreviewHost::embedProfile(const std::filesystem::path& profile) {
    std::ifstream file(profile, std::ios::binary);
    // A file that cannot be opened leaves the profile empty with a byte count of 0; no error is
    // raised here.
    profile_.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    table_.profile.bytes = profile_.data();
    table_.profile.byteCount = static_cast<std::uint32_t>(profile_.size());
}

void PreviewHost::attachTo(CommonInfoTable& table) {
    // The record receives pointers into this object, so the host must outlive any use of the
    // record.
    table.preview.data = preview_.data();
    table.preview.size = preview_.size();
    table.preview.rowBytes = kPreviewWidth * kChannels;
    table.preview.width = kPreviewWidth;
    // Works the row count back from the buffer size: 192 / 48 is 4.
    table.preview.height = static_cast<double>(preview_.size() / (kPreviewWidth * kChannels));
    table.readPreviewProc = &PreviewHost::readRow;
    table.afterPreviewProc = &PreviewHost::endReading;
    table.pluginTitle = &title_;
    table.pluginVersion = &version_;
    table.interfaceName = &interfaceName_;
    table.printerQueueName = &queue_;
}

std::int32_t PreviewHost::readRow(CommonInfoTable*, std::uint64_t* counter, void*,
                                  CommonInfoTable*) {
    PreviewHost& host = *g_previewHost;
    host.noteThread();
    std::this_thread::sleep_for(host.rowDelay);
    // The check comes before the counter moves. With failAtRow 2 and a counter starting at 0, two
    // rows succeed, then the third call returns the failure and leaves both the counter and
    // rowsRead_ at 2. The pixels are already in the buffer, so success only advances the counts.
    if (static_cast<std::int64_t>(*counter) == host.failAtRow) {
        return host.failure;
    }
    ++*counter;
    ++host.rowsRead_;
    return 0;
}

std::int32_t PreviewHost::endReading(CommonInfoTable*, void*, CommonInfoTable*) {
    PreviewHost& host = *g_previewHost;
    host.noteThread();
    ++host.endCalls_;
    return 0;
}

void PreviewHost::noteThread() {
    // Compares with the thread that constructed the host. The flag is never reset, so a single
    // call from elsewhere marks the whole run.
    if (std::this_thread::get_id() != mainThread_) {
        offMainThread_ = true;
    }
}

MainDialogTest::MainDialogTest() {
    // The refused settings files are the process's: each test starts with none of an earlier one.
    UnreadableSettingsFiles().take();
    port.layouts.insert(
        {UIMain::kWindow, "PLPrinterSelect", "PLCloseCheck", "PLICCV4Check", "PLVersionDialog"});
    // Tests replace these entries to act differently. The main window's close click leads on to
    // the close check, whose own entry then confirms it.
    acts[UIMain::kWindow] = [this] { port.click(UIMain::kWindow, UIMain::kCloseButton); };
    acts["PLCloseCheck"] = [this] { port.click("PLCloseCheck", subdialogs::kOkButton); };
    port.userDuringModalRun = [this] {
        // The event loop turns as the window comes up: the calls posted before run first.
        port.runPosted();
        if (const auto act = acts.find(port.modalWindow()); act != acts.end()) {
            // The act may replace its own entry in the map while running; the copy keeps the
            // function being executed alive.
            const std::function<void()> copy = act->second;
            copy();
        }
    };
    // The dialog is declared after the port, strings, environment and parts it is given, so it is
    // destroyed before them.
    dialog = std::make_unique<UIMain>(port, strings, env.bundle(), parts);
}

void rememberPrinter(std::uint8_t hostType, const std::string& popupName, std::int32_t printerID) {
    const PrinterFunctionPtr function(GetPrinterFunctionInfo(printerID));
    // A model with no record, or a record with no database name, is saved with an empty name.
    const std::string database =
        function != nullptr && function->MdbDBName ? *function->MdbDBName : std::string();
    constexpr std::int32_t kLprTypeID = 5;
    SaveConnectPrinterFile(
        kLprTypeID, "WQS_LPR", popupName, kModel, database, printerID,
        hostType == kHostTypePhotoApplication ? kProductFolderVPX : kProductFolderStratoline);
}

void MainDialogTest::open(CommonInfoTable* table) {
    dialog->show(table);
}

void MainDialogTest::serveProgressRun(const std::function<void()>& eachTurn) {
    // Only a stop of this run counts, not one of an earlier run.
    const std::size_t start = port.log.size();
    const auto stopped = [this, start] {
        return std::find(port.log.begin() + static_cast<std::ptrdiff_t>(start), port.log.end(),
                         "stopModal PLProgress") != port.log.end();
    };
    const auto deadline = std::chrono::steady_clock::now() + kLongestProgressRun;
    while (!stopped() && std::chrono::steady_clock::now() < deadline) {
        port.runPosted();
        if (eachTurn) {
            eachTurn();
        }
        // Gives the workers time to post more calls between turns instead of spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A failed ASSERT returns from this helper only; the calling test carries on unless it checks
    // for the failure.
    ASSERT_TRUE(stopped()) << "the progress window was never closed";
}

std::vector<std::string> MainDialogTest::alertMessages() const {
    std::vector<std::string> messages;
    for (const ui::Alert& alert : port.alerts) {
        messages.push_back(testsupport::alertTextAsRead(alert.message));
    }
    return messages;
}

long MainDialogTest::modalRuns(std::string_view window) const {
    // Counts whole log entries that match exactly, over the port's entire log, so runs from
    // earlier openings in the same test are included.
    return std::count(port.log.begin(), port.log.end(), "runModal " + std::string(window));
}

}  // namespace main_dialog_test
