// The page setup panel on real widgets: placed in the main window's page tab as the main dialog
// places it, with the plug-in's English texts, for a shipped printer whose real media database
// the settings model has open and a host image of 3000 x 2000 pixels at 300 ppi.
#pragma once

#include <functional>
#include <memory>

#include "main_window_layout.h"
#include "panels/page_setup_panel.h"
#include "setup_panel_qt.h"

namespace page_setup_qt_test {

using Panel = panels::kPageSetupControl;
using panels_qt_test::kMainWindow;

struct QtPageSetup : panels_qt_test::QtPanelStage {
    QtPageSetup() : QtPanelStage(Panel::kLayout) {}
    ~QtPageSetup() {
        if (panel) {
            panel->terminate();
        }
    }
    QtPageSetup(const QtPageSetup&) = delete;
    QtPageSetup& operator=(const QtPageSetup&) = delete;

    /// Places the panel on the page tab and gives it the printer, in the unit `unit`, once
    /// `prepare` has set the model up further; false when the window or panel is missing.
    bool open(const basic_setup_test::Printer& printer, std::uint16_t unit,
              const std::function<void(basic_setup_test::Model&)>& prepare = {}) {
        if (!placeOnTab(main_dialog::kPageSetupView, main_dialog::kPageTabIdentifier, printer)) {
            return false;
        }
        giveHostImage();
        model.setUnit(unit);
        model.setPreviewSelect(0);  // the sheet's layout, with the position fields
        model.setExpansionReduction(1);
        model.setFitType(2);
        model.setMagnification(80);
        model.setPrintLayout(2);
        model.setPrintLayoutTop(2000);
        model.setPrintLayoutLeft(3000);
        if (prepare) {
            prepare(model);
        }
        panel = std::make_unique<Panel>(context, strip);
        return givePrinter(*panel, printer, panels_qt_test::kLayOutMilliseconds);
    }

    std::unique_ptr<Panel> panel;
};

}  // namespace page_setup_qt_test
