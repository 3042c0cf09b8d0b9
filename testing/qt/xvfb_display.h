// A private X server for one test: Xvfb on a free display number that it picks itself, stopped
// by its process id. A server that does not start is told in words that name it, its screen and
// why (it could not be run, it ended saying what, or it told no display in time), for the test to
// skip with, or to fail with in CI (support/missing_environment.h).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

namespace qt_test {

class XvfbDisplay {
  public:
    static constexpr const char* kDefaultScreen = "1024x768x24";
    /// How long the server may take to tell its display, over all its tries: a machine busy with
    /// other tests can take many seconds to start it.
    static constexpr std::chrono::seconds kStartTime{60};
    /// How often a server that ended before it told its display is started again (another server
    /// may have taken the display it picked at the same moment).
    static constexpr int kTries = 3;

    /// The server with one screen of the Xvfb geometry `screen` (width x height x depth).
    explicit XvfbDisplay(const char* screen = kDefaultScreen);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    /// ":N", or empty when the server did not start.
    const std::string& name() const { return name_; }
    /// Why the server did not start, naming it and its screen; empty while it runs.
    const std::string& failure() const { return failure_; }

  private:
    enum class Start { kStarted, kEnded, kCannotRun, kTimedOut };

    /// One start of the server, waiting for its display until `deadline`; failure_ tells why it
    /// did not start.
    Start start(const std::string& screen, std::chrono::steady_clock::time_point deadline);

    pid_t pid_ = -1;
    std::string name_;
    std::string failure_;
};

/// Makes `display` the display of this process and of the programs it starts, for Qt's X11
/// platform and without a desktop session (with no bus address libdbus would start one); with no
/// server Qt draws offscreen. Called before any thread starts.
void useAsTheProcessDisplay(const XvfbDisplay& display);

}  // namespace qt_test
