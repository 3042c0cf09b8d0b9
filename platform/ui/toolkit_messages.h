// Where the toolkit's own messages go. Qt speaks on standard error of what it meets on its own way
// (no runtime folder, so it makes one; a font, an input method or the accessibility bus it does not
// find): lines a person at the terminal cannot act on, among the sentences the program says to
// them. They go to the system log instead, where they are kept for whoever looks into a problem;
// what the program says itself stays on standard error.
#pragma once

namespace ui {

/// Sends the toolkit's messages of this process to the system log from now on, each at the
/// priority of its kind; a fatal one, with which the toolkit ends the program (no display it can
/// reach), also to standard error. Called before the application object is made, whose making
/// speaks already.
void sendToolkitMessagesToTheLog();

}  // namespace ui
