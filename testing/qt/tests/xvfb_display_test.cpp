// The private X server as the tests' programs and scripted people use it.
#include "qt/xvfb_display.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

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
    ASSERT_FALSE(display.name().empty()) << "Xvfb did not start";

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
