// The basic setup panel on real widgets: placed in the main window's basic tab as the main dialog
// places it, with the plug-in's English texts and pictures, for a shipped printer whose real media
// database the settings model has open.
#pragma once

#include <memory>

#include "basic_setup_fixture.h"
#include "main_window_layout.h"
#include "plugin_windows.h"
#include "qt_fixture.h"

namespace basic_setup_qt_test {

using basic_setup_test::Panel;

inline constexpr char kMainWindow[] = "PLMainUI";

struct QtBasicSetup {
    /// Places the panel and gives it the printer; false when the window or panel is missing.
    bool open(const basic_setup_test::Printer& printer) {
        plugin_windows::registerPlugInWindows();
        if (!d.port.loadWindow(kMainWindow) ||
            !d.port.placePanel(Panel::kLayout, kMainWindow, main_dialog::kBasicSetupView)) {
            return false;
        }
        if (!basic_setup_test::setUpModel(model, printer, 1)) {
            return false;
        }
        panel = std::make_unique<Panel>(context, strip, page);
        panel->awakeFromNib();
        const bool taken =
            panel->setPrinterInfo(model.getPrinterPopupName(), printer.name, printer.id) == 0;
        d.settle(100);  // the proof profiles' scan lands
        return taken;
    }
    ~QtBasicSetup() {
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
    basic_setup_test::RecordingPage page{context, log};
    std::unique_ptr<Panel> panel;
};

}  // namespace basic_setup_qt_test
