// What a call of the plug-in's exports runs on inside the host's process: the application object,
// the plug-in bundle, its texts, and a port on the bundle's resources with the plug-in's windows.
#pragma once

#include <memory>

#include "cf/bundle.h"
#include "dialogs/plugin_strings.h"
#include "ui/qt_port.h"

namespace plugin_entry {

class PlugInEnvironment {
  public:
    /// The environment of one call. The application object is made when the process has none, as
    /// an application loader makes it, and kept for the process together with this library;
    /// null when the process has an application object that cannot show windows. The plug-in
    /// bundle is found by its identifier among the loaded bundles; without it every text shows as
    /// its key.
    static std::unique_ptr<PlugInEnvironment> open();

    ui::Port& port() { return *port_; }
    const ui::Strings& strings() const { return strings_; }
    const cf::Bundle* bundle() const { return bundle_.get(); }

  private:
    explicit PlugInEnvironment(std::shared_ptr<const cf::Bundle> bundle);

    std::shared_ptr<const cf::Bundle> bundle_;
    dialogs::PlugInStrings strings_;
    std::unique_ptr<ui::QtPort> port_;
};

}  // namespace plugin_entry
