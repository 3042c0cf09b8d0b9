// What the page setup panel's tests share: the machine of the basic setup tests (the shipped model
// information, the real media databases), a settings model set up for a shipped printer with a
// host image, a recording stand-in for the preview strip, and one log in which the alerts, the
// notifications and the calls on the strip are written in the order they happen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "basic_setup_fixture.h"
#include "cf/notification_center.h"
#include "panels/page_setup_panel.h"

namespace page_setup_test {

using basic_setup_test::EventLog;
using basic_setup_test::Model;
using basic_setup_test::Printer;
using Panel = panels::kPageSetupControl;

/// The paper sources the tests switch between: the roll and the manual (cut-sheet) feed.
inline constexpr int kRoll = 512;
inline constexpr int kManual = 128;

/// Gives the model a host image of `width` x `height` pixels at `resolution` ppi both ways.
inline void setHostImage(Model& model, std::int32_t width, std::int32_t height,
                         std::int32_t resolution) {
    ExportImageData image;
    image.width = width;
    image.height = height;
    image.imageHRes = resolution;
    image.imageVRes = resolution;
    model.setExportImageData(nullptr, image);
}

class PageSetupTest : public testing::Test {
  protected:
    PageSetupTest();
    ~PageSetupTest() override;
    void SetUp() override { ASSERT_TRUE(machine.ready()); }

    /// Sets the model up for the printer with a 3000 x 2000 pixel image at 300 ppi, lets
    /// `prepare` change the model, then gives the panel (made with the plug-in bundle `bundle`,
    /// else the machine's) the printer, which sets its controls; the log starts empty afterwards.
    void openFor(const Printer& printer, const std::function<void(Model&)>& prepare = {},
                 const cf::Bundle* bundle = nullptr);
    /// The identifiers of the output paper pop-up's items, in order.
    std::vector<int> paperMenuTags();
    /// The titles of the output paper pop-up's items, in order.
    std::vector<std::string> paperMenuTitles();
    /// Chooses the item with `tag` from a pop-up as the user does.
    bool choose(const char* popUp, int tag);
    /// Only the log's entries that start with `prefix` ("alert:", "note:", "strip:").
    std::vector<std::string> logged(const std::string& prefix) const;

    basic_setup_test::Machine machine;
    EventLog log;
    basic_setup_test::RecordingPort port{log};
    dialogs_test::TableStrings strings{{"STEXT_UNIT_MM", " mm"},
                                       {"STEXT_UNIT_INCH", " in"},
                                       {"STEXT_X", "x"},
                                       {"STEXT_WIDTH", "W"},
                                       {"STEXT_HEIGHT", "H"},
                                       {"STEXT_PRIOD", "."},
                                       {"MENU_PRINTLAYOUT_LEFT", "Left"},
                                       {"MENU_PRINTLAYOUT_CENTER", "Centre"},
                                       {"MENU_PRINTLAYOUT_CUSTOM", "Custom"},
                                       {"MENU_ROLLLAYOUT_LEFT", "Left"},
                                       {"MENU_ROLLLAYOUT_CENTER", "Centre"},
                                       {"MENU_AUTOCUT_PANEL", "Printer Setting"},
                                       {"MENU_AUTOCUT_NONE", "Off"},
                                       {"MENU_AUTOCUT_CUTLINEPRINT", "Print Cut Line"}};
    Model model;
    main_dialog::PartContext context{port, &model, strings, machine.bundle()};
    basic_setup_test::RecordingStrip strip{context, log};
    std::unique_ptr<Panel> panel;

  private:
    std::vector<cf::NotificationCenter::Observer> observers_;
};

}  // namespace page_setup_test
