// The scripted person at the dialog.
#include "scripted_user.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <memory>
#include <utility>

namespace journey {

namespace {

// The timer that drives the script polls at this period. A tick takes at most one step, so between
// two steps the event loop gets room to deliver the clicks and keys that the first one queued.
constexpr std::chrono::milliseconds kTick{20};
constexpr char kAlert[] = "alert";
// The menu a pop-up button opens.
constexpr char kPopUpMenu[] = "popUpMenu";
/// How long a click on a tab is given to show the tab.
constexpr std::chrono::seconds kClickAgainAfter{1};

}  // namespace

// Looked up afresh at each call, because windows come and go between ticks. The first visible
// match wins, and a hidden window of the same name is passed over.
QWidget* shownWindow(const char* window) {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->objectName() == QLatin1String(window)) {
            return widget;
        }
    }
    return nullptr;
}

bool onTop(const QWidget* window) {
    // An open menu is a popup and not a modal window, so it does not count as standing above
    // `window`.
    const QWidget* modal = QApplication::activeModalWidget();
    return modal == nullptr || modal == window;
}

namespace {

// The enabled, visible control `name` of the shown window `window` when no modal window is above
// it, or null.
template <class Control>
Control* shownControl(const char* window, const char* name) {
    QWidget* shown = shownWindow(window);
    if (shown == nullptr || !onTop(shown)) {
        return nullptr;
    }
    // The lookup takes the first child of that type and name and tests only that one: if it is
    // hidden or disabled the answer is null, even when another of the same name is shown.
    // `pressShown` looks through them all.
    auto* found = shown->findChild<Control*>(name);
    return found != nullptr && found->isEnabled() && found->isVisible() ? found : nullptr;
}

}  // namespace

QAbstractButton* shownButton(const char* window, const char* button) {
    return shownControl<QAbstractButton>(window, button);
}

QWidget* shownAlert() {
    return shownWindow(kAlert);
}

std::string alertText(QWidget* alert) {
    const auto* box = qobject_cast<QMessageBox*>(alert);
    // The cast gives null for a null `alert` as well as for a window that is no message box, and
    // both read as an empty text.
    return box != nullptr ? box->text().toStdString() : std::string();
}

std::string windowText(const QWidget* window) {
    // A window titled Print with the labels "Copies" and "Paper" reads as "Print" Copies Paper,
    // with the quotes around the title only.
    QStringList read{QStringLiteral("\"%1\"").arg(window->windowTitle())};
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        // A label that shows just a picture has an empty text and would add a stray blank.
        if (label->isVisible() && !label->text().isEmpty()) {
            read << label->text();
        }
    }
    return read.join(' ').toStdString();
}

void clickLater(QWidget* widget, std::optional<QPoint> point) {
    // The widget may be destroyed between queueing the click and its delivery. The guarded pointer
    // is null by then and the click is dropped.
    const QPointer<QWidget> target(widget);
    QMetaObject::invokeMethod(
        qApp,
        [target, point] {
            if (target != nullptr) {
                // A null point makes QTest click the middle of the widget, which is why an absent
                // `point` becomes QPoint().
                QTest::mouseClick(target, Qt::LeftButton, {}, point.value_or(QPoint()));
            }
        },
        Qt::QueuedConnection);
}

MenuPick titled(std::string title) {
    // A menu item's title shows '&' doubled, so that it marks no shortcut letter.
    const QString shown = QString::fromStdString(title).replace('&', QStringLiteral("&&"));
    // The comparison is with the whole stored text: the title "Black & White" finds the item
    // stored as "Black && White".
    return [shown](const QMenu& menu) -> QAction* {
        for (QAction* action : menu.actions()) {
            if (action->isEnabled() && !action->isSeparator() && action->text() == shown) {
                return action;
            }
        }
        return nullptr;
    };
}

MenuPick lastItem() {
    return [](const QMenu& menu) -> QAction* {
        // Kept in one variable because `actions()` returns a new list at each call, and the two
        // ends of the loop must come from the same list.
        const QList<QAction*> actions = menu.actions();
        for (auto action = actions.rbegin(); action != actions.rend(); ++action) {
            if ((*action)->isEnabled() && !(*action)->isSeparator()) {
                return *action;
            }
        }
        return nullptr;
    };
}

MenuPick titledFirst(std::string name) {
    // The blank ends the name: "A4 " finds "A4 210 x 297" but not "A4+ 223 x 311". Unlike in
    // `titled`, an '&' in the name is not doubled.
    const QString prefix = QString::fromStdString(name + " ");
    return [prefix](const QMenu& menu) -> QAction* {
        for (QAction* action : menu.actions()) {
            if (action->isEnabled() && !action->isSeparator() &&
                action->text().startsWith(prefix)) {
                return action;
            }
        }
        return nullptr;
    };
}

MenuPick holding(std::string name) {
    // Reuses `titled` on each submenu, so the search goes one level deep and the inner item must
    // be enabled too. The answer is the outer item, whose click opens that submenu.
    return [holds = titled(std::move(name))](const QMenu& menu) -> QAction* {
        for (QAction* action : menu.actions()) {
            if (action->isEnabled() && action->menu() != nullptr && holds(*action->menu())) {
                return action;
            }
        }
        return nullptr;
    };
}

MenuPick itemAt(int index) {
    return [index](const QMenu& menu) -> QAction* {
        const QList<QAction*> items = menu.actions();
        // Separators count as positions: with one item, a separator and another item, the second
        // item is at index 2. An index past the end gives null, so the step goes on waiting.
        return index < items.size() && items[index]->isEnabled() ? items[index] : nullptr;
    };
}

// Gives one step that opens the menu and one more for each pick, so a path of two picks makes
// three steps. The steps keep `window` and `popUp` as bare pointers, as the other step makers here
// do with their names, so those strings must outlive the script.
std::vector<ScriptedUser::Step> chooseFromPopUp(const char* window, const char* popUp,
                                                std::vector<MenuPick> path) {
    const auto shownPopUp = [=] { return shownControl<QWidget>(window, popUp); };
    // The item picked on the level before, whose submenu the next level picks in.
    const auto picked = std::make_shared<QPointer<QAction>>();
    // On the first level nothing is picked yet and the menu is the button's own child; on later
    // levels it is the submenu of the item clicked before. `picked` is shared by the lambdas of
    // all these steps, and the opening step clears it.
    const auto openMenu = [=]() -> QMenu* {
        if (*picked != nullptr) {
            return (*picked)->menu();
        }
        QWidget* button = shownPopUp();
        return button != nullptr ? button->findChild<QMenu*>(kPopUpMenu, Qt::FindDirectChildrenOnly)
                                 : nullptr;
    };
    const std::string what = std::string(popUp) + " of " + window;
    // The opening step also waits until no popup is open, so that a menu left from an earlier
    // choice is gone before this one is clicked.
    std::vector<ScriptedUser::Step> steps = {
        {"the pop-up " + what,
         [=] { return shownPopUp() != nullptr && QApplication::activePopupWidget() == nullptr; },
         [=] {
             *picked = nullptr;
             clickLater(shownPopUp());
         }},
    };
    for (std::size_t level = 0; level < path.size(); ++level) {
        const MenuPick pick = path[level];
        steps.push_back({"item " + std::to_string(level + 1) + " of the menu of " + what,
                         [=] {
                             const QMenu* menu = openMenu();
                             // Waiting for visibility matters on the deeper levels: the click that
                             // opens a submenu is only queued, so the submenu shows some time
                             // later.
                             return menu != nullptr && menu->isVisible() && pick(*menu) != nullptr;
                         },
                         [=] {
                             QMenu* menu = openMenu();
                             QAction* action = pick(*menu);
                             *picked = action;
                             // The rectangle is in the menu's own coordinates, which are those
                             // `clickLater` expects.
                             clickLater(menu, menu->actionGeometry(action).center());
                         }});
    }
    return steps;
}

ScriptedUser::Step answerAlertReading(std::function<void(QWidget* alert)> look) {
    const auto alert = [] { return qobject_cast<QMessageBox*>(shownAlert()); };
    // An alert without a default button never makes this step ready, so `tick` treats it as
    // unexpected and closes it.
    return {"an alert", [=] { return alert() != nullptr && alert()->defaultButton() != nullptr; },
            [=] {
                look(alert());
                clickLater(alert()->defaultButton());
            }};
}

ScriptedUser::Step press(const char* window, const char* button) {
    return {std::string(button) + " of " + window, [=] { return shownButton(window, button); },
            [=] { clickLater(shownButton(window, button)); }};
}

ScriptedUser::Step pressEscape(const char* window, const char* control) {
    return {std::string("Escape in ") + window, [=] { return shownButton(window, control); },
            [=] {
                // The window is settled now, but its focus widget is asked for only when the key
                // is delivered. With no focus widget the key goes to the window itself.
                const QPointer<QWidget> target(shownWindow(window));
                QMetaObject::invokeMethod(
                    qApp,
                    [target] {
                        if (target != nullptr) {
                            QWidget* focus = target->focusWidget();
                            QTest::keyClick(focus != nullptr ? focus : target.data(),
                                            Qt::Key_Escape);
                        }
                    },
                    Qt::QueuedConnection);
            }};
}

ScriptedUser::Step switchOn(const char* window, const char* box) {
    return {std::string("the check box ").append(box),
            [=] { return shownButton(window, box) != nullptr; },
            [=] {
                QAbstractButton* button = shownButton(window, box);
                // A click on a box that is already on would switch it off, so the step then counts
                // as taken without one.
                if (!button->isChecked()) {
                    // The indicator sits at the left edge, and the middle of a wide box may lie in
                    // the empty space beside its label. A box 20 high is clicked at (10, 10).
                    clickLater(button, QPoint(button->height() / 2, button->height() / 2));
                }
            }};
}

ScriptedUser::Step pressLabelled(const char* window, std::string text) {
    const auto labelled = [=]() -> QAbstractButton* {
        QWidget* shown = shownWindow(window);
        if (shown == nullptr || !onTop(shown)) {
            return nullptr;
        }
        // The stored text is compared as it is, shortcut marks included: "OK" does not find a
        // button stored as "&OK".
        for (QAbstractButton* button : shown->findChildren<QAbstractButton*>()) {
            if (button->isEnabled() && button->isVisible() &&
                button->text() == QString::fromStdString(text)) {
                return button;
            }
        }
        return nullptr;
    };
    return {"the button \"" + text + "\" of " + window, [=] { return labelled() != nullptr; },
            [=] { clickLater(labelled()); }};
}

ScriptedUser::Step chooseTab(const char* window, std::string label) {
    // The tab bar that shows the tab, with the tab's position.
    const auto labelled = [=]() -> std::pair<QTabBar*, int> {
        QWidget* shown = shownWindow(window);
        if (shown == nullptr || !onTop(shown)) {
            return {nullptr, -1};
        }
        for (QTabBar* bar : shown->findChildren<QTabBar*>()) {
            // Visibility stands in the loop condition so that a hidden tab bar offers no tabs.
            for (int tab = 0; bar->isVisible() && tab < bar->count(); ++tab) {
                if (bar->isTabEnabled(tab) && bar->tabText(tab) == QString::fromStdString(label)) {
                    return {bar, tab};
                }
            }
        }
        return {nullptr, -1};
    };
    return {"the tab \"" + label + "\" of " + window, [=] { return labelled().first != nullptr; },
            [=] {
                const auto [bar, tab] = labelled();
                clickLater(bar, bar->tabRect(tab).center());
            }};
}

ScriptedUser::Step showTab(const char* window, std::string label, const char* field) {
    const auto shownField = [=] {
        QWidget* shown = shownWindow(window);
        QWidget* found = shown != nullptr ? shown->findChild<QWidget*>(field) : nullptr;
        return found != nullptr && found->isVisible() ? found : nullptr;
    };
    const ScriptedUser::Step choose = chooseTab(window, label);
    // The clicking happens in `ready`, not in `act`, because it may have to be repeated until the
    // field shows; `act` has nothing left to do. The time of the last click is held through a
    // shared pointer so that the const lambda can change it and copies of the step agree on it.
    return {"the tab \"" + label + "\" showing " + field,
            [=, lastClick = std::make_shared<std::chrono::steady_clock::time_point>()] {
                if (shownField() != nullptr) {
                    return true;
                }
                const auto now = std::chrono::steady_clock::now();
                // The last click starts at the clock's epoch, so the first one normally goes out
                // at once. If the field is still hidden, the next follows a second later. These
                // clicks do not renew the script's patience.
                if (now - *lastClick >= kClickAgainAfter && choose.ready()) {
                    *lastClick = now;
                    choose.act();
                }
                return false;
            },
            [] {}};
}

ScriptedUser::Step pressShown(const char* window, const char* button) {
    const auto shown = [=]() -> QAbstractButton* {
        QWidget* found = shownWindow(window);
        if (found == nullptr || !onTop(found)) {
            return nullptr;
        }
        for (QAbstractButton* candidate : found->findChildren<QAbstractButton*>(button)) {
            if (candidate->isVisible() && candidate->isEnabled()) {
                return candidate;
            }
        }
        return nullptr;
    };
    return {std::string("the shown ") + button + " of " + window,
            [=] { return shown() != nullptr; }, [=] { clickLater(shown()); }};
}

ScriptedUser::Step typeInto(const char* window, const char* field, std::string text) {
    const auto shownField = [=] { return shownControl<QLineEdit>(window, field); };
    return {"the field " + std::string(field) + " of " + window,
            [=] { return shownField() != nullptr; },
            [=] {
                // The click is posted before the typing, and queued calls to the same receiver run
                // in order, so the field has the focus when the keys arrive.
                clickLater(shownField());
                const QPointer<QLineEdit> target(shownField());
                QMetaObject::invokeMethod(
                    qApp,
                    [target, text] {
                        // Selected as the shortcut does: a number field's key filter refuses
                        // the letter that the test framework's shortcut carries, where a
                        // keyboard's carries a control character.
                        if (target != nullptr) {
                            target->selectAll();
                            // The first character replaces the selection. With an empty `text` no
                            // key is sent and the old content stays.
                            QTest::keyClicks(target, QString::fromStdString(text));
                        }
                    },
                    Qt::QueuedConnection);
            }};
}

void append(std::vector<ScriptedUser::Step>& steps, std::vector<ScriptedUser::Step> more) {
    steps.insert(steps.end(), std::make_move_iterator(more.begin()),
                 std::make_move_iterator(more.end()));
}

ScriptedUser::ScriptedUser(std::vector<Step> steps, std::chrono::milliseconds patience,
                           UnexpectedWindow unexpected)
    : steps_(std::move(steps)),
      patience_(patience),
      lastStep_(std::chrono::steady_clock::now()),
      unexpected_(std::move(unexpected)) {
    // The timer is a member, so the connection ends with this object and no tick can reach it
    // afterwards.
    QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    timer_.start(kTick);
}

void ScriptedUser::tick() {
    // Giving up is final: no further step is taken, and `waitingFor` keeps naming the one that was
    // not ready.
    if (gaveUp_) {
        giveUp();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (done()) {
        // Nothing more is expected: a window that comes up now waits for an answer in vain. One
        // that the last step left on its way out (a modal run ends a moment after its click)
        // counts so only once it has outstayed the patience.
        QWidget* modal = QApplication::activeModalWidget();
        if (!shownAtLastStep_.contains(modal) || now - lastStep_ > patience_) {
            closeUnexpected(modal);
        }
        return;
    }
    const Step& step = steps_[next_];
    // `ready` and `act` run in the same tick with no return to the event loop between them. The
    // actions rely on this when they look their control up again and use it without a null check.
    if (step.ready()) {
        step.act();
        ++next_;
        lastStep_ = now;
        if (done()) {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible()) {
                    // The last click is only queued at this point, so the window it will close is
                    // still visible and gets listed. The entries are guarded pointers, so a later
                    // window at a reused address is not mistaken for a listed one.
                    shownAtLastStep_.append(window);
                }
            }
        }
        return;
    }
    // Comes after the step's own check, so an alert that the step wants is answered and not
    // closed. Only alerts are closed here; any other modal window just holds the step up until the
    // patience runs out.
    if (closeUnexpected(shownAlert())) {
        return;
    }
    if (now - lastStep_ > patience_) {
        gaveUp_ = true;
        giveUp();
    }
}

// Notes and tells `window`, a modal window the script does not expect, and closes it as its
// frame's close box does, once; whether such a window is shown.
bool ScriptedUser::closeUnexpected(QWidget* window) {
    if (window == nullptr || !window->isVisible()) {
        return false;
    }
    // Closed once: the close is queued, and the window stays up until it is taken.
    if (closedWindow_ != window) {
        closedWindow_ = window;
        // Read before the close is queued, while the labels are still visible.
        unexpectedAlerts_.push_back(windowText(window));
        if (unexpected_) {
            unexpected_(unexpectedAlerts_.back());
        }
        QMetaObject::invokeMethod(
            qApp,
            [target = QPointer<QWidget>(window)] {
                // Rejecting ends a dialog's modal run with the rejected result; a window of
                // another class is closed instead.
                if (auto* dialog = qobject_cast<QDialog*>(target.data())) {
                    dialog->reject();
                } else if (target != nullptr) {
                    target->close();
                }
            },
            Qt::QueuedConnection);
    }
    // Also true for a window already noted, so that `tick` holds back its patience check while the
    // window is still up.
    return true;
}

// Closes every shown window, again on every tick, until the dialog's run has ended.
void ScriptedUser::giveUp() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget);
            dialog != nullptr && dialog->isVisible()) {
            // Called directly and not queued. Ending one modal run may bring up the next dialog,
            // which a later tick then rejects.
            dialog->reject();
        }
    }
}

}  // namespace journey
