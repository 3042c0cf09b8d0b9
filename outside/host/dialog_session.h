// The host as the shell of the print plug-in: it loads the plug-in bundle, installs the printer
// of its command line for the run when one is given, fills the host information record of its
// image for the dialog and calls the plug-in's print run or its version dialog.
#pragma once

#include <memory>
#include <string>

#include "dialog_choices.h"
#include "dialog_host.h"
#include "host_shell.h"
#include "host_shell_bundle.h"
#include "installed_printer.h"
#include "plugin_bundle.h"

namespace host {

class DialogSession {
  public:
    /// Everything ready for the call on `shell`'s image; null with the reason in `*error` when
    /// the plug-in cannot be loaded from `plugInFolder` or the printer cannot be installed.
    static std::unique_ptr<DialogSession> open(const DialogChoices& choices, HostShell& shell,
                                               const ShellBundle& shellBundle,
                                               const std::filesystem::path& plugInFolder,
                                               std::string* error);

    /// Calls the plug-in on this thread; returns when its dialog has closed.
    void run();

    const DialogHost& host() const { return *host_; }
    /// The printer installed for the run, or null.
    const InstalledPrinter* printer() const { return printer_.get(); }
    /// Takes the printer installed for the run down at once, for a run ended from outside.
    void uninstallPrinter() { printer_.reset(); }

  private:
    DialogSession() = default;

    DialogKind kind_ = DialogKind::Print;
    std::unique_ptr<PlugInBundle> plugIn_;
    std::unique_ptr<InstalledPrinter> printer_;
    std::unique_ptr<DialogHost> host_;
};

}  // namespace host
