// The user's journey of a print through the real print dialog once on a display: a private X
// server (Xvfb), on which the dialog's windows are real X windows the scripted user clicks.
#include <gtest/gtest.h>

#include <QApplication>

#include "journey_support.h"
#include "qt/xvfb_display.h"
#include "support/missing_environment.h"
#include "support/scoped_variable.h"
#include "ui/thread_pool_end.h"

namespace {

TEST(JourneyOnADisplay, PrintFromTheDialogComesOutAsTheDirectPrint) {
    const qt_test::XvfbDisplay display;
    if (display.name().empty()) {
        SKIP_OR_FAIL_IN_CI() << display.failure();
    }
    journey::JourneyMachine machine;
    if (!machine.missing().empty()) {
        SKIP_OR_FAIL_IN_CI() << machine.missing();
    }
    const testsupport::ScopedVariable displayVariable("DISPLAY", display.name().c_str());
    const testsupport::ScopedVariable platform("QT_QPA_PLATFORM", "xcb");
    // No desktop session here: without a bus address libdbus would start one for the X display.
    const testsupport::ScopedVariable bus("DBUS_SESSION_BUS_ADDRESS",
                                          "unix:path=/nonexistent/session-bus");
    int argc = 1;
    char program[] = "host_journey_xvfb_test";
    char* argv[] = {program, nullptr};
    {
        const QApplication application(argc, argv);
        journey::checkPrintJourney(machine, host::HostType::ImageEditor);
    }
    ui::waitForPoolWorkersToLeave();
}

}  // namespace
