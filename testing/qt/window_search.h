// Finding a window on a test's X display by what xdotool's search takes, while the program that
// shows it makes and destroys its other windows.
#pragma once

#include <chrono>
#include <string>

namespace qt_test {

/// The id of the first visible window on `display` that xdotool's `search --onlyvisible` finds
/// with `criteria` (say "--name 'Photo'"), or empty when none shows within `limit`. A search that
/// fails because a window it listed was destroyed before it was asked about (BadWindow) is made
/// again, as one that found nothing is.
std::string findVisibleWindow(const std::string& display, const std::string& criteria,
                              std::chrono::seconds limit);

/// The id of the process that shows `window` on `display`, as the window tells it (its
/// _NET_WM_PID); 0 when the window does not tell it or is gone.
int windowProcess(const std::string& display, const std::string& window);

}  // namespace qt_test
