// A private X server for one test: Xvfb on a free display number that it picks itself, stopped
// by its process id.
#pragma once

#include <sys/types.h>

#include <string>

namespace qt_test {

class XvfbDisplay {
  public:
    static constexpr const char* kDefaultScreen = "1024x768x24";

    /// The server with one screen of the Xvfb geometry `screen` (width x height x depth).
    explicit XvfbDisplay(const char* screen = kDefaultScreen);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    /// ":N", or empty when the server did not start.
    const std::string& name() const { return name_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
};

/// Makes `display` the display of this process and of the programs it starts, for Qt's X11
/// platform and without a desktop session (with no bus address libdbus would start one); with no
/// server Qt draws offscreen. Called before any thread starts.
void useAsTheProcessDisplay(const XvfbDisplay& display);

}  // namespace qt_test
