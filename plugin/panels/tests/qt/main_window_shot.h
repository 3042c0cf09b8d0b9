// How the panels' screenshot tests take the main window: centred on the screen, shown as the key
// window, drawn, and saved as drawn.
#pragma once

#include <filesystem>

#include "dialogs/common_function.h"
#include "main_window_names.h"
#include "qt_fixture.h"
#include "screenshot_pictures.h"

namespace panels_qt_test {

/// How long the window is left to draw before it is saved.
inline constexpr int kDrawMilliseconds = 300;

/// Shows the window `window` centred as the key window and saves it into `file` once drawn.
inline bool showAndSave(dialogs_qt_test::QtDialogs& d, const char* window,
                        const std::filesystem::path& file) {
    dialogs::kCommonFunction::windowCentering(d.port, window);
    d.port.showWindow(window);
    d.port.makeKey(window);
    d.settle(kDrawMilliseconds);
    return dialogs_qt_test::savePicture(d.port.windowWidget(window), file);
}

}  // namespace panels_qt_test
