// The program layout-host loads the built module, calls its entry and unloads it, with a scripted
// user preloaded into it that answers the windows the call shows: the about box for the interface
// caller, the message of a Do It on the recording host, which has no document to read; and no
// host object or suite is left behind.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "layout_host_run.h"

namespace {

using layouttest::endsWith;
using layouttest::ProgramRun;

// layout-host's arguments for a call of the built module's entry by `caller` with `selector`,
// each quoted for the shell.
std::string entryCallArguments(std::string_view caller, std::string_view selector) {
    std::string arguments;
    for (const std::string_view word : {std::string_view(LAYOUT_PLUGIN), caller, selector}) {
        arguments.append(arguments.empty() ? "'" : " '").append(word).append("'");
    }
    return arguments;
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
        const ProgramRun run =
            layouttest::runLayoutHost(entryCallArguments(c.caller, c.selector), "", c.script);
        EXPECT_TRUE(endsWith(run.output, clean)) << run.output;
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.user, c.user);
    }
}

}  // namespace
