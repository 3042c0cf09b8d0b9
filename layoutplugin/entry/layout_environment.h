// What a call of the layout plug-in runs on inside the host's process: the application object, the
// plug-in bundle, its texts, and a port on the bundle's resources with the plug-in's windows.
#pragma once

#include <memory>

#include "cf/bundle.h"
#include "dialogs/layout_strings.h"
#include "layoutui/layout_context.h"
#include "ui/qt_port.h"

namespace layout {

class LayoutEnvironment {
  public:
    /// The environment of one call. The application object is made when the process has none and
    /// kept for the process together with this library; null when the process has an application
    /// object that cannot show windows. Without the bundle every text shows as its key.
    static std::unique_ptr<LayoutEnvironment> open();

    const LayoutContext& context() const { return context_; }

  private:
    explicit LayoutEnvironment(std::shared_ptr<const cf::Bundle> bundle);

    std::shared_ptr<const cf::Bundle> bundle_;
    LayoutStrings strings_;
    std::unique_ptr<ui::QtPort> port_;
    LayoutContext context_;
};

}  // namespace layout
