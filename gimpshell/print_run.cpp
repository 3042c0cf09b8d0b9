// One run of the print plug-in on a GIMP image.
#include "print_run.h"

#include <cstring>
#include <filesystem>

#include "dialog_host.h"
#include "gimp_image.h"
#include "host_shell.h"
#include "host_shell_bundle.h"
#include "plugin_bundle.h"
#include "printer_model.h"
#include "shell_messages.h"
#include "shown_layers.h"
#include "test_hook.h"

namespace gimpshell {

namespace {

// The program's own folder, where the shell bundle and the print plug-in bundle lie (an
// installed plug-in is a link to the program, which this follows).
std::filesystem::path programFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

}  // namespace

GimpPDBStatusType printImage(gint32 image, std::string* message) {
    // Told as a warning, which GIMP shows with its caution sign and a button that closes it.
    if (showsNothing(image)) {
        gimp_message((std::string(kImageRefused) + kNothingShown).c_str());
        return GIMP_PDB_EXECUTION_ERROR;
    }
    const std::unique_ptr<PrintedImage> printed = PrintedImage::read(image, message);
    if (printed == nullptr) {
        return GIMP_PDB_EXECUTION_ERROR;
    }
    if (printed->converted()) {
        gimp_message(kFloatConverted);
    }
    const TestHook hook(kBeforeDialog, kAfterDialog);
    if (!hook.error().empty()) {
        *message = kTestHookMissing + hook.error();
        return GIMP_PDB_EXECUTION_ERROR;
    }
    const host::ShellBundle shellBundle;
    if (!shellBundle.ready()) {
        *message = kShellBundleMissing;
        return GIMP_PDB_EXECUTION_ERROR;
    }
    std::string error;
    const std::unique_ptr<host::PlugInBundle> plugIn =
        host::PlugInBundle::load(programFolder() / host::kPlugInBundle, &error);
    if (plugIn == nullptr) {
        *message = kPlugInMissing + error;
        return GIMP_PDB_EXECUTION_ERROR;
    }
    const std::unique_ptr<host::HostShell> shell = host::HostShell::createEditor(
        printed->description(), printed->takeRows(), printed->name(), &error);
    if (shell == nullptr) {
        *message = kImageRefused + error;
        return GIMP_PDB_EXECUTION_ERROR;
    }
    if (printed->selection()) {
        std::memcpy(shell->table()->selection, printed->selection()->data(),
                    sizeof shell->table()->selection);
    }
    host::DialogIdentity identity = host::DialogIdentity::of(*plugIn, shellBundle);
    identity.hostVersion = GIMP_MAJOR_VERSION;
    identity.printerQueue = familyQueueModel();
    host::DialogHost dialog(*shell, std::move(identity));
    hook.before(dialog.table());
    plugIn->core(dialog.table());
    hook.after(dialog.table());
    return GIMP_PDB_SUCCESS;
}

}  // namespace gimpshell
