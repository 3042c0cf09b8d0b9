// The colour tab's panels on real widgets: the colour or the monochrome panel placed in the main
// window's colour tab as the main dialog places it, with the plug-in's English texts and pictures,
// for a shipped printer that prints test patterns and whose real media database the settings
// model has open.
#pragma once

#include <memory>

#include "main_window_layout.h"
#include "panels/color_setup_panel.h"
#include "panels/mono_setup_panel.h"
#include "setup_panel_qt.h"

namespace color_setup_qt_test {

using panels_qt_test::kMainWindow;

/// A shipped printer that prints test patterns.
inline constexpr basic_setup_test::Printer kPatternPrinter = basic_setup_test::kLaboPrinter;

/// One of the two panels, `Panel` (kColorSetupControl or kMonoSetupControl), in the colour tab.
template <class Panel>
struct QtAdjustSetup : panels_qt_test::QtPanelStage {
    QtAdjustSetup() : QtPanelStage(Panel::kLayout) {}
    ~QtAdjustSetup() {
        if (panel) {
            panel->terminate();
        }
    }
    QtAdjustSetup(const QtAdjustSetup&) = delete;
    QtAdjustSetup& operator=(const QtAdjustSetup&) = delete;

    /// Places the panel on the colour tab and gives it the printer with the model's values as
    /// `prepare` leaves them; false when the window, the panel or the printer is missing.
    template <class Prepare>
    bool open(Prepare prepare) {
        if (!placeOnTab(main_dialog::kColorSetupView, main_dialog::kColorTabIdentifier,
                        kPatternPrinter)) {
            return false;
        }
        giveHostImage();
        prepare(model);
        panel = std::make_unique<Panel>(context);
        return givePrinter(*panel, kPatternPrinter, panels_qt_test::kLayOutMilliseconds);
    }

    std::unique_ptr<Panel> panel;
};

}  // namespace color_setup_qt_test
