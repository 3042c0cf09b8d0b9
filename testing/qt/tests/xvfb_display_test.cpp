// The private X server as the tests' programs and scripted people use it, and the words that tell
// why one did not start.
#include "qt/xvfb_display.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace {

constexpr char kMark[] = "XVFB_DISPLAY_TEST_MARK";
// Ample time for the server to see its only client leave and, were it to start afresh then, to
// begin doing so.
constexpr std::chrono::milliseconds kLeavingSeen{500};

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// The atom named `kMark` on `connection`, made when `make`; XCB_ATOM_NONE when it does not exist
// or the request fails.
xcb_atom_t markAtom(xcb_connection_t* connection, bool make) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, make ? 0 : 1, std::strlen(kMark), kMark);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr) {
        return XCB_ATOM_NONE;
    }
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

}  // namespace

// A program's clients come and go: a scripted person's window search connects, finds nothing yet
// and leaves, while the program it waits for is still connecting. A server that starts afresh
// whenever its last client leaves drops a client that connects meanwhile, so the program fails to
// open its display. Here the server still holds what its only client made after that client has
// left: it did not start afresh.
TEST(XvfbDisplay, TheServerKeepsRunningWhenItsOnlyClientLeaves) {
    const qt_test::XvfbDisplay display;
    ASSERT_FALSE(display.name().empty()) << display.failure();
    EXPECT_EQ(display.failure(), "");

    xcb_atom_t made = XCB_ATOM_NONE;
    {
        const Connection first(xcb_connect(display.name().c_str(), nullptr));
        ASSERT_EQ(xcb_connection_has_error(first.get()), 0);
        made = markAtom(first.get(), true);
        ASSERT_NE(made, XCB_ATOM_NONE);
    }
    std::this_thread::sleep_for(kLeavingSeen);

    const Connection next(xcb_connect(display.name().c_str(), nullptr));
    ASSERT_EQ(xcb_connection_has_error(next.get()), 0) << "the next client was refused";
    EXPECT_EQ(markAtom(next.get(), false), made) << "the server started afresh";
}

// A server that cannot start is told in words that name it and its screen, and say why: a test
// that needs the display skips with them, or fails with them in CI. The program found on the path
// as Xvfb stands for a server that is missing or ends at once.
struct BrokenServer {
    const char* what;
    const char* program;  ///< the shell script found as Xvfb; none when nothing is found
    const char* told;     ///< the words after the server's name and screen
};

class XvfbDisplayThatCannotStart : public testing::TestWithParam<BrokenServer> {};

TEST_P(XvfbDisplayThatCannotStart, SaysWhichServerDidNotStartAndWhy) {
    const BrokenServer& broken = GetParam();
    const testsupport::TemporaryFolder path;
    if (broken.program != nullptr) {
        const std::string script = (path / "Xvfb").string();
        std::ofstream(script) << "#!/bin/sh\n" << broken.program << "\n";
        ASSERT_EQ(::chmod(script.c_str(), 0700), 0);
    }
    const testsupport::ScopedVariable onlyThat("PATH", path.path().c_str());
    const qt_test::XvfbDisplay display("640x480x24");
    EXPECT_EQ(display.name(), "");
    EXPECT_EQ(display.failure(),
              std::string("the private X display did not start: Xvfb -screen 0 640x480x24 ") +
                  broken.told);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, XvfbDisplayThatCannotStart,
    testing::Values(
        BrokenServer{"Missing", nullptr, "could not be run (the Debian package xvfb installs it)"},
        BrokenServer{"EndingAtOnce",
                     "echo 'Fatal server error:' >&2; echo 'no screens found' >&2; exit 1",
                     "ended with status 1 before it told its display, saying: no screens found"},
        BrokenServer{"Killed", "kill -9 $$",
                     "was ended by signal Killed before it told its display"}),
    [](const testing::TestParamInfo<BrokenServer>& info) { return std::string(info.param.what); });
