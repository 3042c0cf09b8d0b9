// Acting on a window of a test's dialog once it runs modally: the dialogs run their own event
// loops, so the test polls for the modal widget from a timer.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

namespace qt_test {

/// How often the timer looks for the modal widget.
inline constexpr int kModalPollMilliseconds = 5;

/// Runs `act` once on the modal widget for which `isIt` holds, when it is up.
inline void whenModal(std::function<bool(QWidget*)> isIt, std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, isIt = std::move(isIt), act = std::move(act)] {
                         QWidget* modal = QApplication::activeModalWidget();
                         if (modal != nullptr && isIt(modal)) {
                             timer->stop();
                             timer->deleteLater();
                             act(modal);
                         }
                     });
    timer->start(kModalPollMilliseconds);
}

/// Runs `act` once on the window `name` when it is the modal widget (the windows that run
/// modally before it, such as the progress of the preview's reading, are left to themselves).
inline void whenWindowRuns(const char* name, std::function<void(QWidget*)> act) {
    whenModal([name](QWidget* modal) { return modal->objectName() == QLatin1String(name); },
              std::move(act));
}

}  // namespace qt_test
