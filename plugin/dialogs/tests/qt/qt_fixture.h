// What the dialogs' tests on Qt share: the dialog resources (strings and pictures as the plug-in
// bundle holds them), a port on them, and the sample windows that place the controls, views,
// lists and a panel.
#pragma once

#include <QApplication>
#include <QStringList>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "cf/bundle.h"
#include "dialogs/plugin_strings.h"
#include "support/temporary_folder.h"
#include "ui/qt_port.h"

namespace dialogs_qt_test {

/// Registers the sample windows "SampleControls", "SampleViews", "SampleChoices" and
/// "SampleLists", and the sample panel "SamplePanel".
void registerSampleWindows();

/// The pictures that the sample lists show, drawn into a folder of their own: "caution.png" (a
/// warning triangle), "mark.png" (a dot) and "no_mark.png" (nothing: transparent).
struct SamplePictures {
    SamplePictures();
    testsupport::TemporaryFolder folder;
};

/// The beginnings of the keys of the dialog resources' strings table.
inline const QStringList kStringKeyPrefixes{"STEXT_", "MESS_",    "MENU_", "HIST_",
                                            "COL_",   "CONNECT_", "FEED_", "TONEPCV_"};

struct QtDialogs {
    QtDialogs();
    /// The port takes its pictures from `resources` instead of the dialog resources.
    explicit QtDialogs(const std::filesystem::path& resources);
    ~QtDialogs();
    /// Lets queued calls, paints and timers run for about `milliseconds`.
    void settle(int milliseconds = 20);

    std::shared_ptr<cf::Bundle> bundle;
    dialogs::PlugInStrings strings;
    ui::QtPort port;
};

/// Runs `act` on the modal widget that appears next (an alert, a modal run), once.
void whenModalAppears(std::function<void(QWidget*)> act);

/// The widget of the control `name` of the port's window `window` as a `Widget`, or null when
/// there is none or it is of another kind. A `dynamic_cast`, as some of the port's widgets
/// (pop-up buttons, tables) have no meta-object of their own.
template <typename Widget>
Widget* child(QtDialogs& d, const char* window, const char* name) {
    return dynamic_cast<Widget*>(d.port.controlWidget(window, name));
}

}  // namespace dialogs_qt_test
