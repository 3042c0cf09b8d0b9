// The program layout-host loads the built module, calls its entry and unloads it: calls that open
// no window leave no host object and no suite behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct ProgramRun {
    std::string output;
    int status = -1;
};

// The system's OpenMP runtime, which the Qt libraries pull in, leaves a block behind when the
// module's libraries are unloaded; once unloaded it cannot be named in a suppression, so the
// leak check of the program is off. What the plug-in leaves in the host, the program reports.
ProgramRun runLayoutHost(const std::string& caller, const std::string& selector) {
    const std::string command =
        std::string("ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen '") +
        LAYOUT_HOST_PROGRAM + "' '" + LAYOUT_PLUGIN + "' '" + caller + "' '" + selector +
        "' 2>/dev/null";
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
    return run;
}

TEST(LayoutHostProgram, LoadsTheModuleAndCallsItsEntryWithNothingLeft) {
    const std::string clean = "result 0\nlive objects 0\ninvalid frees 0\nsuites held 0\n";
    for (const auto& [caller, selector] : std::vector<std::pair<std::string, std::string>>{
             {"PS Photoshop", "Other"}, {"PS Photoshop", ""}, {"Another Host", "Do It"}}) {
        SCOPED_TRACE(caller + " / " + selector);
        const ProgramRun run = runLayoutHost(caller, selector);
        EXPECT_EQ(run.output, clean);
        EXPECT_EQ(run.status, 0);
    }
}

}  // namespace
