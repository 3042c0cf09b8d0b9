/*
 * Starts the window manager as a child process and learns that it is ready from a marker file: the
 * start-up command touches the file in the private home folder, and the constructor polls for it.
 * The destructor stops the process by the id that the constructor stored.
 */
#include "qt/window_manager.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "qt/test_server_process.h"

namespace qt_test {
namespace {

constexpr std::chrono::seconds kStartLimit{10};
constexpr std::chrono::milliseconds kStartPoll{20};
// The file that the window manager's start-up command makes once it manages the screen.
constexpr char kManagingFile[] = "managing";

}  // namespace

bool WindowManager::installed() {
    return ::access(kProgram, X_OK) == 0;
}

WindowManager::WindowManager(const std::string& display) {
    const std::string managing = (home_ / kManagingFile).string();
    const std::string home = home_.path().string();
    pid_ = startTestServer({kProgram, "--sm-disable", "--startup", "touch '" + managing + "'"},
                           {{"DISPLAY", display},
                            {"HOME", home},
                            {"XDG_CONFIG_HOME", home},
                            {"XDG_CACHE_HOME", home}});
    if (pid_ < 0) {
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    // When the limit passes first, running_ stays false and nothing is thrown, so a caller has to
    // ask running() after construction.
    while (!running_ && std::chrono::steady_clock::now() < deadline) {
        running_ = std::filesystem::exists(managing);
        if (!running_) {
            std::this_thread::sleep_for(kStartPoll);
        }
    }
}

WindowManager::~WindowManager() {
    stopTestServer(pid_);
}

}  // namespace qt_test
