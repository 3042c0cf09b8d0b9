// A person at the print dialog, played by a timer of the test's own event loop while the plug-in
// runs its windows: it waits until each step's window or control is there, then acts on it as a
// person does (a mouse click through the window), one step after the other. A modal window that
// the script does not expect (an alert that the step at hand does not take, a modal window that
// comes up once every step is taken, or one that the last step left and that outstays the
// patience) is noted, told by its title and text, and closed, so that no run waits for an answer
// that nobody gives. Whatever it acts on runs queued on the event loop, never inside its own
// timer, so that the modal runs an action starts keep the timer going.
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace journey {

/// The shown top-level window of that object name, or null.
QWidget* shownWindow(const char* window);

/// Whether no modal window other than `window` is shown above it.
bool onTop(const QWidget* window);

/// The enabled, visible button `button` of the shown window `window` when no modal window is
/// above it, or null.
QAbstractButton* shownButton(const char* window, const char* button);

/// The shown alert, or null.
QWidget* shownAlert();

/// The message of a shown alert.
std::string alertText(QWidget* alert);

/// What a person reads of a shown window: its title in quotes, then the texts of the labels it
/// shows (an alert's message and informative text among them).
std::string windowText(const QWidget* window);

/// Clicks `widget` with the mouse (at `point`, else in its middle), queued on the event loop.
void clickLater(QWidget* widget, std::optional<QPoint> point = std::nullopt);

class ScriptedUser {
  public:
    struct Step {
        std::string what;             ///< for the report of a step never taken
        std::function<bool()> ready;  ///< the step can be taken now
        std::function<void()> act;    ///< what the person does then
    };

    /// Told of a modal window that the script does not expect, by its windowText, as the window
    /// comes up; the window is closed right after.
    using UnexpectedWindow = std::function<void(const std::string& window)>;

    /// Starts acting at once; gives up when a step is not ready within `patience`, and then
    /// closes every window it can so that the dialog's run ends. Watches for modal windows it
    /// does not expect until it is destroyed, also once every step is taken.
    ScriptedUser(std::vector<Step> steps, std::chrono::milliseconds patience,
                 UnexpectedWindow unexpected = {});
    ScriptedUser(const ScriptedUser&) = delete;
    ScriptedUser& operator=(const ScriptedUser&) = delete;

    bool done() const { return next_ == steps_.size(); }
    /// The step not taken; empty when every step was.
    std::string waitingFor() const { return done() ? std::string() : steps_[next_].what; }
    /// The alerts and other modal windows the script did not expect, by their windowText.
    const std::vector<std::string>& unexpectedAlerts() const { return unexpectedAlerts_; }

  private:
    void tick();
    bool closeUnexpected(QWidget* window);
    void giveUp();

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::chrono::milliseconds patience_;
    std::chrono::steady_clock::time_point lastStep_;
    bool gaveUp_ = false;
    UnexpectedWindow unexpected_;
    std::vector<std::string> unexpectedAlerts_;
    QPointer<QWidget> closedWindow_;
    QList<QPointer<QWidget>> shownAtLastStep_;  // the windows shown when the last step was taken
    QTimer timer_;
};

/// Adds `more` to the end of `steps`.
void append(std::vector<ScriptedUser::Step>& steps, std::vector<ScriptedUser::Step> more);

/// How a person picks an item in an open menu: the enabled item it answers, or null.
using MenuPick = std::function<QAction*(const QMenu& menu)>;
/// The enabled item titled `title`.
MenuPick titled(std::string title);
/// The last enabled item.
MenuPick lastItem();
/// The enabled item whose title begins with `name` and a blank (a paper shown with its size).
MenuPick titledFirst(std::string name);
/// The enabled item whose submenu holds an item titled `name`.
MenuPick holding(std::string name);
/// The item at `index`, when it is enabled.
MenuPick itemAt(int index);

/// Chooses an item of the pop-up `popUp` of the shown window `window` as a person does: a click
/// on the pop-up opens its menu, then a click on the item each pick of `path` names in turn, from
/// the menu into the submenu the item before opened.
std::vector<ScriptedUser::Step> chooseFromPopUp(const char* window, const char* popUp,
                                                std::vector<MenuPick> path);

/// Answers the alert that comes up with its default button, `look` reading it just before.
ScriptedUser::Step answerAlertReading(std::function<void(QWidget* alert)> look);

/// Presses `button` of the window `window` once it is shown.
ScriptedUser::Step press(const char* window, const char* button);

/// Presses Escape in the shown window `window` once its control `control` can be used (no modal
/// window above it): the key goes to the control that has the focus there, as a person's does.
ScriptedUser::Step pressEscape(const char* window, const char* control);

/// Switches the check box `box` of the shown window `window` on with a click on its indicator,
/// unless it is on already.
ScriptedUser::Step switchOn(const char* window, const char* box);

/// Clicks the enabled, visible button or radio button of the shown window `window` that shows
/// `text`.
ScriptedUser::Step pressLabelled(const char* window, std::string text);

/// Clicks the tab labelled `label` of the shown window `window`.
ScriptedUser::Step chooseTab(const char* window, std::string label);

/// Chooses the tab labelled `label` of the shown window `window` and waits until its control
/// `field` shows. A click on the tab that a window coming up at the dialog's opening takes from
/// the window is made again.
ScriptedUser::Step showTab(const char* window, std::string label, const char* field);

/// Presses the shown, enabled button `button` of the window `window`, where hidden panels may
/// have a button of the same name.
ScriptedUser::Step pressShown(const char* window, const char* button);

/// Types `text` into the field `field` of the shown window `window` as a person does: a click
/// into it, its whole text selected and typed over.
ScriptedUser::Step typeInto(const char* window, const char* field, std::string text);

}  // namespace journey
