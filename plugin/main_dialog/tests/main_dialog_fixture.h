// What the main dialog's opening, preview and print tests share: the machine around one opening
// (every folder the dialog reads or writes is the test's own, the shipped model information, the
// driver root with the real media databases), a host record whose preview the dialog reads row by
// row, and a fixture that opens the dialog through the scripted port with recording parts, acting
// as the user in each window that runs modally.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cf/bundle.h"
#include "cf/value.h"
#include "main_dialog/main_dialog.h"
#include "recording_parts.h"
#include "scripted_port.h"
#include "support/model_atlas_host.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace main_dialog_test {

using UIMain = UIMain_ZORVEX_common_V600_PS;

/// The shipped model the tests open the dialog for; the host names it as its printer queue.
inline constexpr const char* kModel = "SL-7440";
inline constexpr std::int32_t kModelID = 7440;
inline constexpr const char* kProgressWindow = kProgress_ZORVEX_common_V600_PS::kWindow;

/// Both kinds of host, the image editor first.
inline constexpr std::uint8_t kHostTypes[] = {kHostTypeImageEditor, kHostTypePhotoApplication};

/// The kind of host `hostType` in words, for a test's trace.
inline std::string hostName(std::uint8_t hostType) {
    return hostType == kHostTypePhotoApplication ? "photo application" : "image editor";
}

/// The machine around one opening of the dialog.
class DialogEnvironment {
  public:
    DialogEnvironment();
    /// True when the model information is found.
    bool ready() const { return atlas_.ready(); }
    std::filesystem::path preferences() const { return home_ / "Preferences"; }
    /// The folder of the model's settings for the host type.
    std::filesystem::path printerFolder(std::uint8_t hostType) const;
    /// The temporary folder (where the marker file goes).
    std::filesystem::path temporary() const;
    /// The plug-in's resources bundle.
    const cf::Bundle* bundle() const { return bundle_.get(); }

  private:
    testsupport::TemporaryFolder home_;
    testsupport::ScopedVariable preferencesVariable_{"XDG_CONFIG_HOME", preferences().c_str()};
    testsupport::ScopedVariable dataVariable_{"XDG_DATA_HOME", (home_ / "data").c_str()};
    testsupport::ScopedVariable homeVariable_{"HOME", home_.path().c_str()};
    testsupport::ScopedVariable desktop_{"STRATOLINE_DESKTOP", home_.path().c_str()};
    testsupport::ScopedVariable caches_{"STRATOLINE_CACHES", home_.path().c_str()};
    testsupport::ScopedVariable spool_{"STRATOLINE_SPOOL", (home_ / "spool").c_str()};
    testsupport::ScopedVariable root_{"STRATOLINE_ROOT", MAIN_DIALOG_DRIVER_ROOT};
    testsupport::ScopedVariable shm_;
    testsupport::ScopedVariable language_{"LANGUAGE", "en"};
    testsupport::ModelAtlasHost atlas_{ATLAS_SHIPPED_SHELL};
    std::unique_ptr<cf::Bundle> bundle_;
};

/// A host record of the image editor or the photo application with an 8-bit RGB preview of
/// `rows` rows, which the host delivers one row per call of its preview callback. One at a time.
class PreviewHost {
  public:
    static constexpr std::int32_t kPreviewWidth = 16;
    static constexpr std::int32_t kChannels = 3;

    PreviewHost(std::uint8_t hostType, std::int32_t rows);
    ~PreviewHost();
    PreviewHost(const PreviewHost&) = delete;
    PreviewHost& operator=(const PreviewHost&) = delete;

    /// A record of its own: an 8-bit RGB image of 3000 × 2000 pixels at 300 ppi with no pixels
    /// to print, carrying the preview and the host's names.
    CommonInfoTable* table() { return &table_; }
    /// Puts the preview, its callbacks and the host's names onto another host's record (the host
    /// stand-in's, which serves the rows of a print).
    void attachTo(CommonInfoTable& table);
    /// Hands over the image's profile, read from `profile`, as its embedded profile (without
    /// one, an RGB preview cannot be colour-managed and the dialog shows the profile alert).
    void embedProfile(const std::filesystem::path& profile);

    // What the host does: the row callback fails with `failure` when asked for row `failAtRow`,
    // and waits `rowDelay` before each row.
    std::int32_t failAtRow = -1;
    std::int32_t failure = 0;
    std::chrono::microseconds rowDelay{0};

    // What the dialog did.
    int rowsRead() const { return rowsRead_; }
    int endCalls() const { return endCalls_; }
    /// Whether a row or the end was asked for off the test's thread.
    bool readOffMainThread() const { return offMainThread_; }

  private:
    static std::int32_t readRow(CommonInfoTable*, std::uint64_t* counter, void*, CommonInfoTable*);
    static std::int32_t endReading(CommonInfoTable*, void*, CommonInfoTable*);
    void noteThread();

    CommonInfoTable table_{};
    std::vector<std::uint8_t> preview_;
    std::vector<std::uint8_t> profile_;
    cf::Value title_{"Stratoline Print"};
    cf::Value version_{"6.0.0"};
    cf::Value interfaceName_{"Stratoline Print Plug-In"};
    cf::Value document_{"Lake.tif"};
    cf::Value queue_{kModel};
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::atomic<int> rowsRead_{0};
    std::atomic<int> endCalls_{0};
    std::atomic<bool> offMainThread_{false};
};

/// Leaves `popupName` (an address) as the model's last printer, as a closed dialog does.
void rememberPrinter(std::uint8_t hostType, const std::string& popupName = "127.0.0.1",
                     std::int32_t printerID = kModelID);

class MainDialogTest : public testing::Test {
  protected:
    MainDialogTest();
    void SetUp() override { ASSERT_TRUE(env.ready()); }

    /// Leaves `popupName` (an address) as the model's last printer, as a closed dialog does.
    void rememberPrinter(std::uint8_t hostType, const std::string& popupName = "127.0.0.1",
                         std::int32_t printerID = kModelID) {
        main_dialog_test::rememberPrinter(hostType, popupName, printerID);
    }
    /// Opens the dialog on `table`; returns when it has closed (or did not open).
    void open(CommonInfoTable* table);
    /// While a photo application's progress window runs modally: runs what the workers posted,
    /// calling `eachTurn` between, until the run is stopped (at most a minute).
    void serveProgressRun(const std::function<void()>& eachTurn = {});
    /// The message of every alert shown, in order.
    std::vector<std::string> alertMessages() const;
    /// How often `window` was run modally.
    long modalRuns(std::string_view window) const;

    DialogEnvironment env;
    dialogs_test::ScriptedPort port;
    dialogs_test::TableStrings strings;
    RecordingParts parts;
    std::unique_ptr<UIMain> dialog;
    /// What the user does while a window (by its layout name) runs modally; the main window is
    /// closed through its close check unless a test acts otherwise.
    std::map<std::string, std::function<void()>, std::less<>> acts;
};

}  // namespace main_dialog_test
