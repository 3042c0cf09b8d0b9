// The layout plug-in's about box: its name, its version and its copyright, run application-modally
// when the host asks for the about box.
#pragma once

#include <string>

#include "ui/port.h"
#include "ui/strings.h"

namespace layout {

class VersionDialog {
  public:
    /// The window's layout name and its controls.
    static constexpr const char* kWindow = "VersionDialog";
    static constexpr const char* kPluginTitle = "_pluginTitle";
    static constexpr const char* kPluginVersion = "_pluginVersion";
    static constexpr const char* kPluginInfo = "_pluginInfo";
    static constexpr const char* kCloseBtn = "_closeBtn";

    /// `bundleVersion` is the bundle's "CFBundleVersion". Loads the window; without its layout
    /// showVersionDialog shows nothing.
    VersionDialog(ui::Port& port, const ui::Strings& strings, std::string bundleVersion);

    /// Fills the texts, centres the window and runs it until it is closed.
    void showVersionDialog();
    /// The close button's action.
    void closeVersionDialog();

  private:
    ui::Port& port_;
    const ui::Strings& strings_;
    std::string bundleVersion_;
    bool hasWindow_ = false;
};

}  // namespace layout
