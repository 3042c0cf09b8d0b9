/*
 * Places windows through the port and wraps the modal run so that the window that was key
 * beforehand becomes key again.
 */
#include "dialogs/window_placement.h"

#include <string>

namespace layout {

ui::Rect centredFrame(ui::Rect frame, ui::Rect visible) {
    // A frame wider than the area sticks out on both sides: 1200 in 1000 starts 100 to its left.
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

void runCentredAboveKeyWindow(ui::Port& port, std::string_view window) {
    // Read before the run, in which another window may become key; empty means there is none to
    // restore.
    const std::string keyWindow = port.keyWindow();
    centreWindow(port, window);
    port.runModal(window, keyWindow);
    port.stackAbove(window, "");
    if (!keyWindow.empty()) {
        port.makeKey(keyWindow);
    }
}

void closeModalWindow(ui::Port& port, std::string_view window) {
    port.closeWindow(window);
    port.stopModal(window, 0);
}

}  // namespace layout
