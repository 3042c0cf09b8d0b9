// The page setup panel on real widgets: placed in the main window's page tab as the main dialog
// places it, with the plug-in's English texts, for a shipped printer whose real media database
// the settings model has open and a host image of 3000 x 2000 pixels at 300 ppi.
#pragma once

#include <memory>

#include "basic_setup_fixture.h"
#include "main_window_layout.h"
#include "panels/page_setup_panel.h"
#include "plugin_windows.h"
#include "qt_fixture.h"

namespace page_setup_qt_test {

using Panel = panels::kPageSetupControl;

inline constexpr char kMainWindow[] = "PLMainUI";
inline constexpr char kMainTab[] = "mainTab";

struct QtPageSetup {
    /// Places the panel on the page tab and gives it the printer, in the unit `unit`; false when
    /// the window or panel is missing.
    bool open(const basic_setup_test::Printer& printer, std::uint16_t unit) {
        plugin_windows::registerPlugInWindows();
        if (!d.port.loadWindow(kMainWindow) ||
            !d.port.placePanel(Panel::kLayout, kMainWindow, main_dialog::kPageSetupView)) {
            return false;
        }
        d.port.selectTab(kMainWindow, kMainTab, main_dialog::kPageTabIdentifier);
        if (!basic_setup_test::setUpModel(model, printer, 1)) {
            return false;
        }
        ExportImageData image;
        image.width = 3000;
        image.height = 2000;
        image.imageHRes = 300;
        image.imageVRes = 300;
        model.setExportImageData(nullptr, image);
        model.setUnit(unit);
        model.setPreviewSelect(0);  // the sheet's layout, with the position fields
        model.setExpansionReduction(1);
        model.setFitType(2);
        model.setMagnification(80);
        model.setPrintLayout(2);
        model.setPrintLayoutTop(2000);
        model.setPrintLayoutLeft(3000);
        panel = std::make_unique<Panel>(context, strip);
        panel->awakeFromNib();
        const bool taken =
            panel->setPrinterInfo(model.getPrinterPopupName(), printer.name, printer.id) == 0;
        d.settle(50);
        return taken;
    }
    ~QtPageSetup() {
        if (panel) {
            panel->terminate();
        }
        model.closeMdbDB();
    }

    QWidget* widget(const char* control) const {
        return d.port.controlWidget(Panel::kLayout, control);
    }

    basic_setup_test::Machine machine;  // the folders and model information, before all else
    dialogs_qt_test::QtDialogs d;
    basic_setup_test::Model model;
    basic_setup_test::EventLog log;
    main_dialog::PartContext context{d.port, &model, d.strings, d.bundle.get()};
    basic_setup_test::RecordingStrip strip{context, log};
    std::unique_ptr<Panel> panel;
};

}  // namespace page_setup_qt_test
