// Finding a window's widgets by their names in the Qt tests.
#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QString>
#include <QWidget>

namespace dialogs_qt_test {

/// The widget `name` of `window`; a missing one fails the test.
template <typename Widget>
Widget* child(QWidget* window, const char* name) {
    Widget* found = window->findChild<Widget*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
}

/// The text of the label `name` of `window`.
inline QString labelText(QWidget* window, const char* name) {
    return child<QLabel>(window, name)->text();
}

}  // namespace dialogs_qt_test
