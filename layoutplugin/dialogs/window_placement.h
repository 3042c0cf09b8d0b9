// Where the layout plug-in's windows appear: centred on the screen that shows them.
#pragma once

#include <string_view>

#include "ui/port.h"

namespace layout {

/// The frame of `frame`'s size centred in `visible`.
ui::Rect centredFrame(ui::Rect frame, ui::Rect visible);

/// Centres the loaded window in the visible frame of its screen (nothing without a screen).
void centreWindow(ui::Port& port, std::string_view window);

}  // namespace layout
