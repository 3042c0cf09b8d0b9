// Changes of the environment in a Qt test program, made under Qt's own lock of the environment:
// every thread that Qt starts reads the environment under that lock, and a change that moves the
// environment's table (a new variable) while a thread reads it crashes the thread.
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include "support/scoped_variable.h"

namespace qt_test {

/// Makes every scoped variable of the program change the environment under Qt's lock.
inline void changeEnvironmentUnderQtsLock() {
    testsupport::environmentWriter() = {
        [](const char* name, const char* value) { qputenv(name, QByteArray(value)); },
        [](const char* name) { qunsetenv(name); }};
}

}  // namespace qt_test
