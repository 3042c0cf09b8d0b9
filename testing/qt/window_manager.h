// A window manager on a test's X display, as a person's desktop has one: it frames each window
// with a title bar and borders once the window is on the screen. The private X server alone frames
// nothing, so that a window's frame there is its own rectangle; tests of what a window looks like
// when shown and closed again on a desktop run one of these beside the server.
#pragma once

#include <sys/types.h>

#include <string>

#include "support/temporary_folder.h"

namespace qt_test {

class WindowManager {
  public:
    /// The window manager's program: openbox, a small one whose frames have a title bar.
    static constexpr const char* kProgram = "/usr/bin/openbox";

    /// Whether the program is installed; tests that need it skip with a message otherwise.
    static bool installed();

    /// Starts the window manager on `display` (":N") and waits, within a bounded time, until it
    /// manages the screen; its settings and caches lie in a folder of its own.
    explicit WindowManager(const std::string& display);
    /// Stops it by its process id.
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    /// True once it manages the screen.
    bool running() const { return running_; }

  private:
    testsupport::TemporaryFolder home_;
    pid_t pid_ = -1;
    bool running_ = false;
};

}  // namespace qt_test
