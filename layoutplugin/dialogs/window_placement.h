// Where the layout plug-in's windows appear, centred on the screen that shows them, and how its
// dialogs run there above the window that was key.
#pragma once

#include <string_view>

#include "ui/port.h"

namespace layout {

/// The frame of `frame`'s size centred in `visible`.
ui::Rect centredFrame(ui::Rect frame, ui::Rect visible);

/// Centres the loaded window in the visible frame of its screen (nothing without a screen).
void centreWindow(ui::Port& port, std::string_view window);

/// Centres `window` and runs it application-modally above the key window until its run is
/// stopped; then the window is no longer kept above another and the window that was key is key
/// again.
void runCentredAboveKeyWindow(ui::Port& port, std::string_view window);

/// Closes the modally running `window` and stops its run.
void closeModalWindow(ui::Port& port, std::string_view window);

}  // namespace layout
