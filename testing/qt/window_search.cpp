/*
 * Runs xdotool through the shell and takes the first line of its output, a window id or a process
 * id. findVisibleWindow repeats its search until one prints an id or the limit passes, while
 * windowProcess asks just once.
 */
#include "qt/window_search.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace qt_test {
namespace {

constexpr std::chrono::milliseconds kSearchPause{100};

// The first line `command` prints, or empty when it fails or prints nothing.
std::string firstLine(const std::string& command) {
    FILE* output = ::popen(command.c_str(), "r");
    if (output == nullptr) {
        return {};
    }
    std::string line;
    for (int c = std::fgetc(output); c != EOF && c != '\n'; c = std::fgetc(output)) {
        line.push_back(static_cast<char>(c));
    }
    // The rest is read and dropped so that the command can finish writing: closing the pipe early
    // could end it with SIGPIPE, and its failed status would discard a good line.
    while (std::fgetc(output) != EOF) {
    }
    return ::pclose(output) == 0 ? line : std::string();
}

}  // namespace

std::string findVisibleWindow(const std::string& display, const std::string& criteria,
                              std::chrono::seconds limit) {
    // Without --sync: xdotool's own waiting ends at the first BadWindow.
    const std::string command =
        "DISPLAY='" + display + "' xdotool search --onlyvisible " + criteria + " 2>/dev/null";
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        std::string window = firstLine(command);
        // The deadline is tested after a search, so even a limit of zero makes one.
        if (!window.empty() || std::chrono::steady_clock::now() >= deadline) {
            return window;
        }
        std::this_thread::sleep_for(kSearchPause);
    }
}

int windowProcess(const std::string& display, const std::string& window) {
    const std::string line =
        firstLine("DISPLAY='" + display + "' xdotool getwindowpid " + window + " 2>/dev/null");
    return line.empty() ? 0 : std::atoi(line.c_str());
}

}  // namespace qt_test
