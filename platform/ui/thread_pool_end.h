// The end of Qt's global thread pool with the application that owns it.
#pragma once

namespace ui {

/// Call once the process's QApplication has been destroyed, before the process goes on to its
/// exit. Destroying the application ends the global thread pool's workers (which painting
/// starts) and waits for them, but Qt's threads are detached: that wait is over once a worker's
/// Qt work is done, and the worker frees its Qt data only afterwards, on its way out of the
/// process, in a thread-exit destructor. An exit that unloads Qt first takes that destructor
/// away, and the worker's data is never freed. Waits, within a bounded time, until no worker of
/// the pool is left.
void waitForPoolWorkersToLeave();

}  // namespace ui
