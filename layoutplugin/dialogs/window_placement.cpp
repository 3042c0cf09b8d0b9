#include "dialogs/window_placement.h"

namespace layout {

ui::Rect centredFrame(ui::Rect frame, ui::Rect visible) {
    frame.x = visible.x + (visible.width - frame.width) / 2;
    frame.y = visible.y + (visible.height - frame.height) / 2;
    return frame;
}

void centreWindow(ui::Port& port, std::string_view window) {
    const ui::Rect visible = port.screenVisibleFrame(window);
    if (!visible.empty()) {
        port.setWindowFrame(window, centredFrame(port.windowFrame(window), visible));
    }
}

}  // namespace layout
