// Lets a Qt test's queued calls, paints and timers run before it looks at the widgets.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace qttest {

/// Runs what is queued, then the event loop for about `milliseconds`, then what that queued.
inline void settleEvents(int milliseconds) {
    QCoreApplication::processEvents();
    if (milliseconds > 0) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QCoreApplication::processEvents();
}

}  // namespace qttest
