/*
 * Runs a print job with a Qt progress window up, in one of two threading arrangements. `open`
 * builds the application, the strings and the port in that order, or gives null when the display
 * or the resource bundle is not available; `print` then takes the path of the host type. The
 * editor's path calls the core on the calling thread and feeds window and terminal through one
 * progress object. The photo application's path runs the core on a worker while the calling thread
 * stays in the window, and progress arrives through observers.
 */
#include "host_window.h"

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "cf/bundle.h"
#include "dialogs/plugin_strings.h"
#include "dialogs/progress_window.h"
#include "host_print.h"
#include "rastercore/raster_core.h"
#include "ui/qt_port.h"
#include "ui/thread_pool_end.h"
#include "ui/toolkit_messages.h"

namespace host {
namespace {

using Progress = kProgress_ZORVEX_common_V600_PS;

// A display that cannot be reached leaves Qt on the offscreen platform, and the window is not used.
constexpr const char* kPlatforms = "xcb;offscreen";
constexpr const char* kOffscreen = "offscreen";
constexpr std::chrono::milliseconds kCancelPoll{10};

// The image editor's progress object: the window, and the terminal beside it.
class WindowAndTerminal : public rastercore::ProgressObject {
  public:
    WindowAndTerminal(Progress& window, ProgressDisplay& display)
        : window_(window), terminal_(display) {}
    bool idleProgress() override {
        // The window is asked first and its answer kept, so both displays get their idle call.
        // Written directly as the right side of the `||`, the window's call would be skipped
        // whenever the terminal reports a cancel.
        const bool windowCancelled = window_.idleProgress();
        return terminal_.idleProgress() || windowCancelled;
    }
    bool idleProgressJobOpen() override {
        const bool windowCancelled = window_.idleProgressJobOpen();
        return terminal_.idleProgressJobOpen() || windowCancelled;
    }
    void setProgressValue(int percent) override {
        window_.setProgressValue(percent);
        terminal_.setProgressValue(percent);
    }
    void setStatusMessage(int message) override {
        window_.setStatusMessage(message);
        terminal_.setStatusMessage(message);
    }

  private:
    Progress& window_;
    EditorProgress terminal_;
};

}  // namespace

// Members are destroyed from the last to the first: the port goes before the strings it was built
// on, and both before the application. `argc` and `argv` precede the application because
// QApplication keeps referring to them for its whole life; holding them in this heap object also
// keeps their addresses when the owning pointer moves.
struct PrintWindow::Parts {
    int argc = 1;
    char program[16] = "stratoline-host";
    char* argv[2] = {program, nullptr};
    std::unique_ptr<QApplication> application;
    std::unique_ptr<dialogs::PlugInStrings> strings;
    std::unique_ptr<ui::QtPort> port;
};

std::unique_ptr<PrintWindow> PrintWindow::open() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        return nullptr;
    }
    // A platform already chosen in the environment is kept; the list is set only when there is
    // none, and before QApplication reads it.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        ::setenv("QT_QPA_PLATFORM", kPlatforms, 1);
    }
    auto parts = std::make_unique<Parts>();
    ui::sendToolkitMessagesToTheLog();
    parts->application = std::make_unique<QApplication>(parts->argc, parts->argv);
    if (QGuiApplication::platformName() == kOffscreen) {
        return nullptr;
    }
    std::shared_ptr<cf::Bundle> resources(cf::Bundle::open(STRATOLINE_DIALOG_RESOURCES).release());
    if (resources == nullptr) {
        return nullptr;
    }
    parts->strings = std::make_unique<dialogs::PlugInStrings>(resources);
    parts->port = std::make_unique<ui::QtPort>(*parts->strings, resources->resourcesPath());
    return std::unique_ptr<PrintWindow>(new PrintWindow(std::move(parts)));
}

PrintWindow::PrintWindow(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

PrintWindow::~PrintWindow() {
    parts_->port.reset();
    parts_.reset();
    ui::waitForPoolWorkersToLeave();
}

std::uint32_t PrintWindow::print(HostType type, CoreCommonInfoTbl& record,
                                 ProgressDisplay& display) {
    return type == HostType::PhotoApplication ? printAsPhotoApplication(record, display)
                                              : printAsEditor(record, display);
}

std::uint32_t PrintWindow::printAsEditor(CoreCommonInfoTbl& record, ProgressDisplay& display) {
    Progress window(*parts_->port, *parts_->strings);
    window.setupProgressWindow(Progress::kKindWait, Progress::kHostImageEditor);
    window.showProgressWindow();
    WindowAndTerminal progress(window, display);
    const std::uint32_t result =
        RasterCore_Process(&record, static_cast<rastercore::ProgressObject*>(&progress));
    window.hideProgressWindow();
    return result;
}

std::uint32_t PrintWindow::printAsPhotoApplication(const CoreCommonInfoTbl& record,
                                                   ProgressDisplay& display) {
    ui::QtPort& port = *parts_->port;
    Progress window(port, *parts_->strings);
    window.setupProgressWindow(Progress::kKindWait, Progress::kHostPhotoApplication);
    // A cancel from the terminal (a signal, or the cancel percentage reached) goes the way the
    // window's Cancel goes, once.
    PhotoApplicationCancel cancel(display);
    // The core posts from its worker: the window takes the values through queued calls.
    const CoreProgressObservers observers(
        [&](int percent) {
            window.setProgressValue(percent);
            display.progress(percent);
            cancel.postWhenAsked();
        },
        [&](int message) {
            window.setStatusMessage(message);
            display.status(message);
        });
    // The observers look for a cancel only when the core reports something. This timer looks every
    // 10 ms as well, so a cancel is also noticed while the core is silent.
    const int cancelTimer = port.startTimer(kCancelPoll, [&cancel] { cancel.postWhenAsked(); });
    // The core gets a byte copy, so whatever it writes there does not reach the caller's const
    // record. The copy lives until after the join, as the worker needs.
    std::vector<std::uint8_t> copy(sizeof record);
    std::memcpy(copy.data(), &record, sizeof record);
    std::uint32_t result = 0;
    std::thread worker([&] {
        result = RasterCore_Process(reinterpret_cast<CoreCommonInfoTbl*>(copy.data()), nullptr);
        // Posted instead of called, because this runs on the worker and the window belongs to the
        // main thread.
        port.postToMainThread([&window] { window.closeProgressWindow_forVPX(); });
    });
    window.showProgressWindow_forVPX("");
    // After a cancel the window is gone while the core winds the job down.
    worker.join();
    // Calls posted by the worker may still be queued after the join. They run here, while the
    // `window` they refer to still exists.
    QCoreApplication::processEvents();
    port.stopTimer(cancelTimer);
    return result;
}

}  // namespace host
