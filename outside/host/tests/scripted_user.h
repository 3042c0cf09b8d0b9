// A person at the print dialog, played by a timer of the test's own event loop while the plug-in
// runs its windows: it waits until each step's window or control is there, then acts on it as a
// person does (a mouse click through the window), one step after the other. An alert that no step
// waits for is answered with its default button and noted. Whatever it acts on runs queued on the
// event loop, never inside its own timer, so that the modal runs an action starts keep the timer
// going.
#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace journey {

/// The shown top-level window of that object name, or null.
QWidget* shownWindow(const char* window);

/// The enabled, visible button `button` of the shown window `window`, or null.
QAbstractButton* shownButton(const char* window, const char* button);

/// The shown alert, or null.
QWidget* shownAlert();

/// The message of a shown alert.
std::string alertText(QWidget* alert);

/// Clicks `button` with the mouse, queued on the event loop.
void clickLater(QAbstractButton* button);

class ScriptedUser {
  public:
    struct Step {
        std::string what;             ///< for the report of a step never taken
        std::function<bool()> ready;  ///< the step can be taken now
        std::function<void()> act;    ///< what the person does then
    };

    /// Starts acting at once; gives up when a step is not ready within `patience`, and then
    /// closes every window it can so that the dialog's run ends.
    ScriptedUser(std::vector<Step> steps, std::chrono::milliseconds patience);
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    bool done() const { return next_ == steps_.size(); }
    /// The step not taken; empty when every step was.
    std::string waitingFor() const { return done() ? std::string() : steps_[next_].what; }
    /// The alerts no step waited for, by their message.
    const std::vector<std::string>& unexpectedAlerts() const { return unexpectedAlerts_; }

  private:
    void tick();
    void giveUp();

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::chrono::milliseconds patience_;
    std::chrono::steady_clock::time_point lastStep_;
    bool gaveUp_ = false;
    std::vector<std::string> unexpectedAlerts_;
    QPointer<QWidget> answeredAlert_;
    QTimer timer_;
};

}  // namespace journey
