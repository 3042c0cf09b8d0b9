// The layout dialog on real widgets: the executing stand-in host with a photograph and one print
// plug-in in its menus, the built bundle's string table and shipped canvas sizes, Preferences and
// the temporary folder of the test's own, and a Qt port on the bundle's resources.
#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "application.h"
#include "cf/bundle.h"
#include "dialogs/layout_strings.h"
#include "document_executor.h"
#include "layouthost/host.h"
#include "layoutui/layout_ui.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"
#include "ui/qt_port.h"

namespace layout::qttest {

struct LayoutDialogOnQt {
    LayoutDialogOnQt();
    ~LayoutDialogOnQt();
    LayoutDialogOnQt(const LayoutDialogOnQt&) = delete;
    LayoutDialogOnQt& operator=(const LayoutDialogOnQt&) = delete;

    /// Runs the dialog; `act` runs once its window is up, with the window, and ends the run.
    void run(const std::function<void(QWidget* window)>& act);
    /// Lets queued calls, paints and timers run for about `milliseconds`.
    void settle(int milliseconds = 20);
    /// Chooses the item `index` of the pop-up `popUp` as the user does.
    void choose(const char* popUp, int index);

    testsupport::TemporaryFolder folder;
    testsupport::ScopedVariable preferences;
    testsupport::ScopedVariable temporary;
    testsupport::ScopedVariable language;
    layouthost::Host host;
    layouthost::Application application;
    layouthost::DocumentExecutor executor;
    std::shared_ptr<const cf::Bundle> bundle;
    LayoutStrings strings;
    ui::QtPort port;
    LayoutContext context;
    std::unique_ptr<LayoutUI_v200> dialog;
};

/// The length fields show their whole number: they scroll what does not fit, which a person
/// would not see.
void expectNumbersShownWhole(QWidget* window);

}  // namespace layout::qttest
