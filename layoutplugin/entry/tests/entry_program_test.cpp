// The program layout-host loads the built module, calls its entry and unloads it, with a scripted
// user preloaded into it that answers the windows the call shows: the about box for the interface
// caller, the message of a Do It on the recording host, which has no document to read; and no
// host object or suite is left behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temporary_folder.h"

namespace {

struct ProgramRun {
    std::string output;
    int status = -1;
    std::string user;  // what the scripted user did, a line per step
};

// The scripted user is preloaded before the sanitizers' runtime, which is told not to mind. The
// system's OpenMP runtime, which the Qt libraries pull in, leaves a block behind when the
// module's libraries are unloaded; once unloaded it cannot be named in a suppression, so the leak
// check of the program is off. What the plug-in leaves in the host, the program reports.
ProgramRun runLayoutHost(const std::string& caller, const std::string& selector,
                         const std::string& script) {
    const testsupport::TemporaryFolder folder;
    const std::string reportFile = (folder / "user.txt").string();
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 QT_QPA_PLATFORM=offscreen "
        "XDG_CONFIG_HOME='" +
        folder.path().string() + "' LD_PRELOAD='" + SCRIPTED_USER + "' STRATOLINE_SCRIPTED_USER='" +
        script + "' STRATOLINE_SCRIPTED_USER_REPORT='" + reportFile + "' '" + LAYOUT_HOST_PROGRAM +
        "' '" + LAYOUT_PLUGIN + "' '" + caller + "' '" + selector + "' 2>/dev/null";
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

TEST(LayoutHostProgram, LoadsTheModuleAndCallsItsEntryWithAScriptedUser) {
    const std::string clean = "result 0\nlive objects 0\ninvalid frees 0\nsuites held 0\n";
    struct Case {
        const char* caller;
        const char* selector;
        const char* script;
        const char* user;
    };
    const std::vector<Case> cases{
        {"SP Interface", "x", "press VersionDialog _closeBtn", "pressed VersionDialog _closeBtn\n"},
        {"PS Photoshop", "Do It", "alert", "alert The image could not be read.\n"},
        {"PS Photoshop", "Other", "", ""},
        {"Another Host", "Do It", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caller) + " / " + c.selector);
        const ProgramRun run = runLayoutHost(c.caller, c.selector, c.script);
        EXPECT_TRUE(endsWith(run.output, clean)) << run.output;
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.user, c.user);
    }
}

}  // namespace
