// What the sub-dialogs' tests on real widgets share: the plug-in's windows registered below a key
// main window above which each dialog runs modally, the dialog handed over once it is up, and the
// finding and looking at its widgets.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QWidget>
#include <functional>
#include <utility>

#include "child_widget.h"
#include "plugin_windows.h"
#include "qt_fixture.h"

namespace subdialogs_qt_test {

/// The main window above which the dialogs run.
inline constexpr char kMainWindow[] = "SampleControls";

using dialogs_qt_test::child;
using dialogs_qt_test::labelText;

/// Whether the widget as drawn holds more than one colour.
inline bool drawsSomething(QWidget* widget) {
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != image.pixel(0, 0)) {
                return true;
            }
        }
    }
    return false;
}

class QtSubDialogTest : public testing::Test {
  protected:
    QtSubDialogTest() {
        plugin_windows::registerPlugInWindows();
        d.port.loadWindow(kMainWindow);
        d.port.showWindow(kMainWindow);
        d.port.makeKey(kMainWindow);
        d.settle();
    }
    /// `acts` get the modal window once it is up and centred.
    static void whenUp(std::function<void(QDialog*)> acts) {
        dialogs_qt_test::whenModalAppears([acts = std::move(acts)](QWidget* modal) {
            QCoreApplication::processEvents();
            acts(static_cast<QDialog*>(modal));
        });
    }

    dialogs_qt_test::QtDialogs d;
};

}  // namespace subdialogs_qt_test
