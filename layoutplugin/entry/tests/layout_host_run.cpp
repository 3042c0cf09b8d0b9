// The program layout-host run with a preloaded scripted user.
#include "layout_host_run.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "support/temporary_folder.h"

namespace layouttest {

// The scripted user is preloaded before the sanitizers' runtime, which is told not to mind. The
// system's OpenMP runtime, which the Qt libraries pull in, leaves a block behind when the
// module's libraries are unloaded; once unloaded it cannot be named in a suppression, so the leak
// check of the program is off. What the plug-in leaves in the host, the program reports.
ProgramRun runLayoutHost(const std::string& arguments, const std::string& environment,
                         const std::string& script) {
    const testsupport::TemporaryFolder folder;
    const std::string reportFile = (folder / "user.txt").string();
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 QT_QPA_PLATFORM=offscreen "
        "XDG_CONFIG_HOME='" +
        folder.path().string() + "' " + environment + " LD_PRELOAD='" + SCRIPTED_USER +
        "' STRATOLINE_SCRIPTED_USER='" + script + "' STRATOLINE_SCRIPTED_USER_REPORT='" +
        reportFile + "' '" + LAYOUT_HOST_PROGRAM + "' " + arguments + " 2>/dev/null";
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 256> chunk{};
    while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) {
        run.output += chunk.data();
    }
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ostringstream user;
    user << std::ifstream(reportFile).rdbuf();
    run.user = user.str();
    return run;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace layouttest
