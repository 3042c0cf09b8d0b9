// The chooser among several printers and their print plug-ins, asked before a layout is handed on
// when more than one print plug-in was found.
#pragma once

#include <cstdint>

#include "settings/canvas_list_records.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace layout {

class SelectPlugInPanel {
  public:
    /// The window's layout name and its controls.
    static constexpr const char* kWindow = "SelectPlugInPanel";
    static constexpr const char* kPluginSelectBox = "_pluginSelectBox";
    static constexpr const char* kPluginSelectStr = "_pluginSelectStr";
    static constexpr const char* kCancel = "_cancel";
    static constexpr const char* kStartExe = "_startExe";

    /// Loads the window; without its layout the chooser has no window and showDlg answers false.
    SelectPlugInPanel(ui::Port& port, const ui::Strings& strings);

    /// Lists the printers of `xmlInfoData` with entry `selected` chosen and runs the window above
    /// the key window; true when the user pressed the start button, false when the user cancelled
    /// (or there is no window or list).
    bool showDlg(int32_t selected, const XMLFileDataInfoStr* xmlInfoData);
    /// The index into DeviceData of the chosen entry; meaningful after a true answer.
    int32_t getSelectPlulgIn() const { return selPlugIn; }

    /// The start button's and the cancel button's actions.
    void selectStartExe();
    void selectCancel();

  private:
    ui::Port& port_;
    const ui::Strings& strings_;
    bool hasWindow_ = false;
    bool returnKey = false;
    int32_t selPlugIn = 0;
};

}  // namespace layout
