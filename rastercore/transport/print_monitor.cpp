// Starting the printer status monitor.
#include "transport/print_monitor.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "cf/folders.h"
#include "processes/running_processes.h"
#include "rastercore/result_codes.h"
#include "transport/transport_calls.h"

namespace {

constexpr const char* kMonitorUnderRoot =
    "Orvane/TARN/Utilities/TARN Printmonitor.app/Contents/MacOS/TARN Printmonitor";
// The leading space parts the arguments from the quoted path. The trailing & puts the monitor in
// the background, so the shell returns without waiting for it to end.
constexpr const char* kMonitorArguments = " mode=print &";
/// Characters that keep a meaning inside double quotes of the shell.
constexpr const char* kQuotedShellCharacters = "\"$`\\\n";

std::filesystem::path monitorPath() {
    return cf::Folders::driverRoot() / kMonitorUnderRoot;
}

std::vector<std::string> processExecutables() {
    std::vector<std::string> paths;
    for (const auto& executable : processes::runningExecutables()) {
        paths.push_back(executable.string());
    }
    return paths;
}

bool monitorExecutableInstalled() {
    const std::filesystem::path path = monitorPath();
    std::error_code error;
    // With the `error_code` overload a missing or unreadable path gives false instead of throwing.
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

const PrintMonitorLauncher& corePrintMonitorLauncher() {
    static const PrintMonitorLauncher launcher{
        .monitorInstalled = monitorExecutableInstalled,
        .runningProcessPaths = processExecutables,
        .launch = [](const std::string& command) { return std::system(command.c_str()); },
    };
    return launcher;
}

seam::Seam<PrintMonitorLauncher>& printMonitorLauncher() {
    static seam::Seam<PrintMonitorLauncher> seam(corePrintMonitorLauncher());
    return seam;
}

std::string printMonitorCommand() {
    return std::string("\"").append(monitorPath().string()).append("\"").append(kMonitorArguments);
}

// Looks for `name` anywhere in the whole path, folders included, and case matters. The paths come
// through the launcher seam, so a replaced launcher decides what counts as running.
bool isLaunchProcess(const char* name) {
    if (name == nullptr) {
        return false;
    }
    for (const std::string& path : printMonitorLauncher().current().runningProcessPaths()) {
        if (path.find(name) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::int32_t launchPrintMonitor(void*, void* address) {
    if (isLaunchProcess(kPrintMonitorName) ||
        !printMonitorLauncher().current().monitorInstalled()) {
        return rastercore::kResultOk;
    }
    // Set before the command runs, so that the printer is already recorded when the monitor
    // starts.
    transportCalls().current().setPrintMonitorPrinter(address);
    // The path is put between double quotes as it is, without escaping. A driver root such as
    // /opt/$x would have its $x expanded by the shell, and the command would name another path, so
    // nothing is launched.
    if (monitorPath().string().find_first_of(kQuotedShellCharacters) != std::string::npos) {
        return rastercore::kResultFailure;
    }
    return printMonitorLauncher().current().launch(printMonitorCommand());
}
