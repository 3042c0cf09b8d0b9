// stratoline-host: plays the image-editing host (or the photo application) that prints one image
// file through the print core.
//
//   stratoline-host [options] IMAGE
//
// It loads the image, fills the host information record, has the plug-in's settings model fill
// the core job record from the model's defaults and the options, calls RasterCore_Process, shows
// the progress on its output (drawn in place on a terminal, else a line as each quarter is
// reached) and, when there is a display, in the print plug-in's progress window, and ends with
// the message of the plug-in code: exit status 0 when the print went out, 1 when it failed or was
// cancelled, 2 for bad usage or an image it cannot serve. SIGINT and SIGTERM cancel the print as
// the progress window's cancel button would, from the program's first moment: one that comes
// while the image loads ends the program as cancelled before the print starts.
//
// With --dialog (or --version-dialog) it is the shell of the print plug-in instead: it loads the
// plug-in bundle of the build, fills the record of the image for the dialog and calls the
// plug-in, which shows its dialog on the display; with --printer that printer is installed for
// the run. It ends with exit status 0 once the dialog has closed, 1 when the plug-in refused to
// open the print dialog (its alert, which the plug-in also writes to standard error, said why);
// SIGINT, SIGTERM and SIGHUP end it with 128 + the signal once that printer is taken down.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "dialog_session.h"
#include "host_options.h"
#include "host_print.h"
#include "host_progress.h"
#include "host_shell.h"
#include "host_shell_bundle.h"
#include "host_window.h"
#include "job_record.h"
#include "rastercore/result_codes.h"
#include "termination_watch.h"

namespace {

using namespace host;

constexpr int kExitPrinted = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitDialogClosed = 0;
constexpr int kExitDialogRefused = 1;

bool displayNamed() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

// The plug-in's dialog on the shell's image, until it has closed.
int openDialog(const DialogChoices& choices, HostShell& shell, const ShellBundle& bundle) {
    if (!displayNamed()) {
        std::cerr << "stratoline-host: a dialog needs a display (DISPLAY or WAYLAND_DISPLAY)\n";
        return kExitUsage;
    }
    std::string error;
    const std::unique_ptr<DialogSession> session =
        DialogSession::open(choices, shell, bundle, PlugInBundle::builtFolder(), &error);
    if (session == nullptr) {
        std::cerr << "stratoline-host: " << error << "\n";
        return kExitUsage;
    }
    // A signal ends the run without leaving the printer's scheduler behind.
    const TerminationWatch watch([&session] { session->uninstallPrinter(); });
    session->run();
    const std::vector<DialogCall> calls = session->host().calls();
    if (choices.kind == DialogKind::Print &&
        std::find(calls.begin(), calls.end(), DialogCall::BeforeDialog) == calls.end()) {
        std::cerr << "stratoline-host: the print dialog did not open\n";
        return kExitDialogRefused;
    }
    return kExitDialogClosed;
}

// True, once said on the terminal, when the user cancelled before the print began.
bool cancelledBeforeThePrint(bool verbose) {
    if (interruptRequested == 0) {
        return false;
    }
    std::cout << resultMessage(rastercore::kPlgCancelled, verbose) << std::endl;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // A signal cancels the print from the first moment; a dialog's run gives it back its ordinary
    // effect until its own watch takes it.
    catchInterrupts();
    // A file-size limit fails the write that crosses it, which the print reports, instead of
    // ending the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string error;
    const std::optional<HostOptions> options = parseOptions(argc, argv, &error);
    if (!options) {
        std::cerr << "stratoline-host: " << error << "\n" << usageText();
        return kExitUsage;
    }
    if (options->dialog) {
        releaseInterrupts();
    }
    std::optional<Image> image = readImage(options->image, &error);
    if (!image) {
        std::cerr << "stratoline-host: " << options->image << ": " << error << "\n";
        return kExitUsage;
    }
    if (cancelledBeforeThePrint(options->verbose)) {
        return kExitFailed;
    }
    const std::string name = std::filesystem::path(options->image).filename().string();
    const std::unique_ptr<HostShell> shell =
        HostShell::create(std::move(*image), options->hostType, name, &error);
    if (shell == nullptr) {
        std::cerr << "stratoline-host: " << options->image << ": " << error << "\n";
        return kExitUsage;
    }
    const ShellBundle bundle;
    if (!bundle.ready()) {
        std::cerr << "stratoline-host: " << kShellBundle << " is missing beside the program\n";
        return kExitUsage;
    }
    if (options->dialog) {
        return openDialog(*options->dialog, *shell, bundle);
    }
    const std::unique_ptr<JobRecord> job = JobRecord::fill(options->job, shell->table(), &error);
    if (job == nullptr) {
        std::cerr << "stratoline-host: " << error << "\n";
        return kExitUsage;
    }
    const std::unique_ptr<PrintWindow> window = PrintWindow::open();
    if (options->describe) {
        const CoreCommonInfoTbl& r = *job->record();
        std::cout << "model " << job->printerTypeID() << "\nmedium " << job->mediumID()
                  << "\nprinter profile " << job->printerProfile() << "\nsource kind "
                  << r.sourceKind << "\nprogress window " << (window ? "shown" : "none")
                  << std::endl;
    }
    if (cancelledBeforeThePrint(options->verbose)) {
        return kExitFailed;
    }
    // Drawn in place on a terminal; where the output is kept, a few lines.
    const ProgressLines lines = options->quiet                 ? ProgressLines::none
                                : ::isatty(STDOUT_FILENO) != 0 ? ProgressLines::inPlace
                                                               : ProgressLines::quarters;
    ProgressDisplay display(std::cout, options->cancelAtPercent, lines);
    const std::uint32_t result = window != nullptr
                                     ? window->print(options->hostType, *job->record(), display)
                                     : runPrint(options->hostType, *job->record(), display);
    display.finish();
    if (const std::string told = resultMessage(result, options->verbose); !told.empty()) {
        std::cout << told << std::endl;
    }
    return result == rastercore::kPlgSuccess ? kExitPrinted : kExitFailed;
}
