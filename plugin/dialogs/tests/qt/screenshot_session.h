// What every screenshot test starts with: a private X server, a Qt application on it, and the
// build folder's screenshots/ (SCREENSHOT_DIR of the test) to write the pictures into.
#pragma once

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>

#include "qt/xvfb_display.h"

namespace dialogs_qt_test {

class ScreenshotSession {
  public:
    /// Starts the X server and, when it runs, the application named `program` on it, and makes
    /// `folder`.
    ScreenshotSession(std::string program, std::filesystem::path folder);
    ~ScreenshotSession();
    ScreenshotSession(const ScreenshotSession&) = delete;
    ScreenshotSession& operator=(const ScreenshotSession&) = delete;

    /// False when the X server did not start: the test cannot run here.
    bool ready() const { return application_ != nullptr; }
    /// Why the X server did not start; empty when it runs.
    const std::string& failure() const { return display_.failure(); }
    const std::filesystem::path& folder() const { return folder_; }

  private:
    qt_test::XvfbDisplay display_;
    std::string program_;
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    std::unique_ptr<QApplication> application_;
    std::filesystem::path folder_;
};

}  // namespace dialogs_qt_test
