// What the tests of the main window's tabs, size, help and support share: the dialog opened on a
// model of choice with the layout's six tabs, a test's acts run while the window runs modally,
// the notifications it posts written into the parts' call log, and the timers it starts.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "cf/notification_center.h"
#include "main_dialog/main_window_layout.h"
#include "main_dialog_fixture.h"

namespace main_dialog_test {

/// A shipped model with the maintenance tab.
inline constexpr std::int32_t kLegacyModelID = 2400;

class WindowTest : public MainDialogTest {
  protected:
    WindowTest() { reopenWith(kModelID); }

    /// A dialog of its own, about to open for the model `printerID` with settings as new.
    void reopenWith(std::int32_t printerID) {
        std::filesystem::remove_all(env.printerFolder(kHostTypeImageEditor));
        rememberPrinter(kHostTypeImageEditor, "127.0.0.1", printerID);
        port.windows.erase(UIMain::kWindow);
        port.alerts.clear();
        parts.log.clear();
        // The layout's tabs, in its order.
        mainTabs().tabs = {{main_dialog::kBasicTabIdentifier, "STEXT_BASIC_SETUP_TAB"},
                           {main_dialog::kPageTabIdentifier, "STEXT_PAGE_SETUP_TAB"},
                           {main_dialog::kColorTabIdentifier, "STEXT_COLOR_SETUP_TAB"},
                           {main_dialog::kHistoryTabIdentifier, "STEXT_HISTORY_SETUP_TAB"},
                           {main_dialog::kMaintenanceTabIdentifier, "STEXT_MAINTENANCE_TAB"},
                           {main_dialog::kSupportTabIdentifier, "STEXT_SUPPORT_TAB"}};
        dialog = std::make_unique<UIMain>(port, strings, env.bundle(), parts);
    }

    /// Opens the dialog and runs `act` while its window runs, then closes the window.
    void runInWindow(const std::function<void()>& act) {
        bool acted = false;
        acts[UIMain::kWindow] = [&] {
            acted = true;
            act();
            port.click(UIMain::kWindow, UIMain::kCloseButton);
        };
        open(host.table());
        EXPECT_TRUE(acted) << "the main window did not run";
    }

    dialogs_test::ScriptedPort::Control& mainTabs() {
        return port.control(UIMain::kWindow, UIMain::kMainTab);
    }

    /// Writes each post of the notifications `names` into the parts' log as "posted NAME", while
    /// the answer lives.
    std::vector<cf::NotificationCenter::Observer> logPosts(
        std::initializer_list<const char*> names) {
        std::vector<cf::NotificationCenter::Observer> observers;
        for (const char* name : names) {
            observers.push_back(cf::NotificationCenter::defaultCenter().addObserver(
                name, nullptr, [this, name](const cf::Notification&) {
                    parts.log.add(std::string("posted ") + name);
                }));
        }
        return observers;
    }

    /// The timer started last with `interval` that still runs, or -1.
    int runningTimer(std::chrono::milliseconds interval) const {
        for (auto timer = port.timerIntervals.rbegin(); timer != port.timerIntervals.rend();
             ++timer) {
            if (timer->second == interval && port.timers.contains(timer->first)) {
                return timer->first;
            }
        }
        return -1;
    }

    PreviewHost host{kHostTypeImageEditor, 2};
};

}  // namespace main_dialog_test
