// A scripted user for a host program that shows a plug-in's windows: preloaded into the program,
// it starts when the process's application object is made (by the program or by the plug-in) and
// takes the steps that STRATOLINE_SCRIPTED_USER names, separated by ";":
//   press <window> <button>   presses the button once the window shows it
//   framed <window>           waits until the window manager has framed the shown window (its
//                             frame is larger than the window itself) and notes its size
//   alert                     reads the alert that comes up and presses its default button
// Each step taken, with each alert's message, is appended as a line to the file that
// STRATOLINE_SCRIPTED_USER_REPORT names ("pressed <window> <button>", "framed <window> <width> x
// <height>", "alert <message>").
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "scripted_user.h"

namespace {

using journey::ScriptedUser;

constexpr std::chrono::seconds kPatience{30};

void report(const std::string& line) {
    if (const char* file = std::getenv("STRATOLINE_SCRIPTED_USER_REPORT")) {
        std::ofstream(file, std::ios::app) << line << '\n';
    }
}

// The shown window `window` once the window manager has put its frame around it, else null.
QWidget* framedWindow(const std::string& window) {
    QWidget* shown = journey::shownWindow(window.c_str());
    return shown != nullptr && shown->frameGeometry() != shown->geometry() ? shown : nullptr;
}

ScriptedUser::Step stepOf(const std::string& words) {
    std::istringstream in(words);
    std::string verb;
    std::string window;
    std::string button;
    in >> verb >> window >> button;
    if (verb == "press") {
        // The step keeps its own copies of the names.
        auto names = std::make_shared<std::pair<std::string, std::string>>(window, button);
        return {words,
                [names] {
                    return journey::shownButton(names->first.c_str(), names->second.c_str()) !=
                           nullptr;
                },
                [names] {
                    journey::clickLater(
                        journey::shownButton(names->first.c_str(), names->second.c_str()));
                    report("pressed " + names->first + " " + names->second);
                }};
    }
    if (verb == "framed") {
        return {words, [window] { return framedWindow(window) != nullptr; },
                [window] {
                    const QSize size = framedWindow(window)->size();
                    report("framed " + window + " " + std::to_string(size.width()) + " x " +
                           std::to_string(size.height()));
                }};
    }
    return {words, [] { return journey::shownAlert() != nullptr; },
            [] {
                auto* alert = qobject_cast<QMessageBox*>(journey::shownAlert());
                report("alert " + journey::alertText(alert));
                journey::clickLater(alert->defaultButton());
            }};
}

void startScriptedUser() {
    const char* script = std::getenv("STRATOLINE_SCRIPTED_USER");
    if (script == nullptr) {
        return;
    }
    std::vector<ScriptedUser::Step> steps;
    std::istringstream in(script);
    for (std::string words; std::getline(in, words, ';');) {
        steps.push_back(stepOf(words));
    }
    // Lives as long as the application object, which a plug-in keeps for the process.
    static ScriptedUser* user = new ScriptedUser(std::move(steps), kPatience);
    static_cast<void>(user);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startScriptedUser)
