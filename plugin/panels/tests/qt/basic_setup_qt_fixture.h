// The basic setup panel on real widgets: placed in the main window's basic tab as the main dialog
// places it, with the plug-in's English texts and pictures, for a shipped printer whose real media
// database the settings model has open.
#pragma once

#include <memory>

#include "main_window_layout.h"
#include "setup_panel_qt.h"

namespace basic_setup_qt_test {

using basic_setup_test::Panel;
using panels_qt_test::kMainWindow;

/// How long the panel is left after it takes the printer, for the proof profiles' scan to land.
inline constexpr int kProofScanMilliseconds = 100;

struct QtBasicSetup : panels_qt_test::QtPanelStage {
    QtBasicSetup() : QtPanelStage(Panel::kLayout) {}
    ~QtBasicSetup() {
        if (panel) {
            panel->terminate();
        }
    }
    QtBasicSetup(const QtBasicSetup&) = delete;
    QtBasicSetup& operator=(const QtBasicSetup&) = delete;

    /// Places the panel and gives it the printer; false when the window or panel is missing.
    bool open(const basic_setup_test::Printer& printer) {
        if (!place(main_dialog::kBasicSetupView) ||
            !basic_setup_test::setUpModel(model, printer, 1)) {
            return false;
        }
        panel = std::make_unique<Panel>(context, strip, page);
        return givePrinter(*panel, printer, kProofScanMilliseconds);
    }

    basic_setup_test::RecordingPage page{context, log};
    std::unique_ptr<Panel> panel;
};

}  // namespace basic_setup_qt_test
