// What one call of the layout plug-in works with: the window system, the bundle's texts and where
// the bundle lies.
#pragma once

#include <filesystem>
#include <string>

#include "ui/port.h"
#include "ui/strings.h"

namespace layout {

struct LayoutContext {
    ui::Port& port;
    const ui::Strings& strings;
    /// The plug-in bundle's folder; its parent holds the shipped canvas-size list and the help.
    std::filesystem::path bundlePath;
    /// The bundle's "CFBundleVersion", shown by the about box.
    std::string bundleVersion;
};

}  // namespace layout
