/*
 * Fills and runs the about box through the port. The constructor loads the window and, if that
 * works, ties the close button to closeVersionDialog. showVersionDialog then sets the texts,
 * centres the window and stays in the modal run until that action closes it.
 */
#include "dialogs/version_dialog.h"

#include "dialogs/layout_strings.h"
#include "dialogs/window_placement.h"

namespace layout {

VersionDialog::VersionDialog(ui::Port& port, const ui::Strings& strings, std::string bundleVersion)
    : port_(port),
      strings_(strings),
      bundleVersion_(std::move(bundleVersion)),
      hasWindow_(port.loadWindow(kWindow)) {
    if (hasWindow_) {
        port_.onAction(kWindow, kCloseBtn, [this] { closeVersionDialog(); });
    }
}

void VersionDialog::showVersionDialog() {
    if (!hasWindow_) {
        return;
    }
    port_.setTitle(kWindow, strings_.text("STR_VERSIONDLG_TITLE"));
    port_.setText(kWindow, kPluginTitle, strings_.text(kPlugInNameKey));
    // The version is appended as it is, so a space has to come from the string table.
    port_.setText(kWindow, kPluginVersion,
                  strings_.text("STR_VERSIONDLG_VERSION") + bundleVersion_);
    port_.setText(
        kWindow, kPluginInfo,
        strings_.text("STR_VERSIONDLG_COPYRIGHT") + "\n" + strings_.text("STR_VERSIONDLG_RESERVE"));
    port_.setText(kWindow, kCloseBtn, strings_.text("STR_MAIN_YES"));
    centreWindow(port_, kWindow);
    // Its own parent: run without a parent window, above whatever window is key.
    port_.runModal(kWindow, kWindow);
}

void VersionDialog::closeVersionDialog() {
    closeModalWindow(port_, kWindow);
}

}  // namespace layout
