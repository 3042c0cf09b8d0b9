// stratoline-gimp-try: runs a program, GIMP, with a printer of the family installed for its run,
// so that a person can try the GIMP plug-in against the test printer (scripts/try-gimp-plugin):
//
//   stratoline-gimp-try ADDRESS PROGRAM [ARGUMENT...]
//
// The printer at ADDRESS is installed as a printer of the stand-in's model on a private CUPS
// scheduler, with the printer driver's folders mirrored (host::InstalledPrinter); PROGRAM runs with
// CUPS_SERVER naming that scheduler and STRATOLINE_ROOT the mirror, and its exit status is this
// program's. The printer is taken down when PROGRAM ends. When the printer cannot be installed, a
// line on standard error says why and the exit status is 125 (as env's and timeout's for their own
// failures), with PROGRAM not started.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "dialog_choices.h"
#include "installed_printer.h"

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitNotInstalled = 125;
constexpr int kExitNotRun = 127;

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: stratoline-gimp-try ADDRESS PROGRAM [ARGUMENT...]\n";
        return kExitUsage;
    }
    std::string error;
    const std::unique_ptr<host::InstalledPrinter> printer =
        host::InstalledPrinter::install(argv[1], host::DialogChoices().model, &error);
    if (printer == nullptr) {
        std::cerr << "stratoline-gimp-try: " << argv[2] << " is not started: " << error << "\n";
        return kExitNotInstalled;
    }
    ::setenv("CUPS_SERVER", printer->schedulerSocket().c_str(), 1);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execvp(argv[2], argv + 2);
        ::_exit(kExitNotRun);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        std::cerr << "stratoline-gimp-try: " << argv[2] << " cannot be run\n";
        return kExitNotRun;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : EXIT_FAILURE;
}
