// layout-host: loads a plug-in, calls its entry with the caller and selector of its command
// line, prints the dump, the result and the leftovers, and exits accordingly.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs the built layout-host program through a shell, one run per table row, and compares what it
// prints and its exit status with the row. A run passes through popen, is read to the end and is
// then closed; the status is decoded only after that. The plug-in paths come from macros that the
// build must define.
struct ProgramRun {
    std::string output;
    int status;
};

ProgramRun runLayoutHost(const std::string& arguments) {
    const std::string command = std::string(LAYOUT_HOST_PROGRAM) + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ProgramRun run{"", -1};
    if (pipe == nullptr) {
        return run;
    }
    // fgets keeps one byte for the terminator, so a longer line arrives in pieces of up to 255
    // characters and is joined again in output.
    std::array<char, 256> chunk{};
    while (std::fgets(chunk.data(), chunk.size(), pipe) != nullptr) {
        run.output += chunk.data();
    }
    int status = pclose(pipe);
    // A program ended by a signal has no exit code and gives -1, which matches no expected row.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string plugIn() {
    return TEST_PLUGIN;
}

TEST(LayoutHostProgram, CallsTheEntryWithCallerAndSelectorAndReportsWhatWasLeft) {
    struct Case {
        const char* name;
        std::string arguments;
        std::string output;
        int status;
    };
    const std::string played = "play 'Mk  ' dialog 2\n  'Nm  ' string \"Layer 1\"\n";
    const std::string clean = "result 0\nlive objects 0\ninvalid frees 0\nsuites held 0\n";
    // Exit status 0 needs no leftovers, 1 marks a leaked object or held suite, and 2 goes with
    // empty output.
    const std::vector<Case> cases{
        {"do it", plugIn() + " 'PS Photoshop' 'Do It'", played + clean, 0},
        {"about box", plugIn() + " 'SP Interface' ''", clean, 0},
        {"other selector", plugIn() + " 'PS Photoshop' 'Other'", clean, 0},
        {"leak", plugIn() + " 'PS Photoshop' Leak",
         played + "result 0\nlive objects 1\ninvalid frees 0\nsuites held 0\n", 1},
        {"no plug-in", "/nonexistent/plugin.so 'PS Photoshop' 'Do It'", "", 2},
        {"suite held", plugIn() + " 'PS Photoshop' Hold",
         "result 0\nlive objects 0\ninvalid frees 0\nsuites held 1\n", 1},
        {"no entry", std::string(TEST_NO_ENTRY) + " 'PS Photoshop' 'Do It'", "", 2},
        {"usage", plugIn(), "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run = runLayoutHost(c.arguments);
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.status, c.status);
    }
}

}  // namespace
