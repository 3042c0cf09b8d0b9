/*
 * Builds the environment of one call in a fixed order: application object, window registration,
 * bundle look-up, then texts and port. Only an unusable application object makes open return null;
 * a bundle that is not found is passed on as null.
 */
#include "entry/plugin_environment.h"

#include <cerrno>
#include <cstdio>

#include "helpers/module_bundle.h"
#include "plugin_windows.h"
#include "ui/widget_application.h"

namespace plugin_entry {
namespace {

// The program name of the application object the plug-in makes.
constexpr char kProgramName[] = "ZORVEX_common_V600_PS";

std::shared_ptr<const cf::Bundle> findPlugInBundle() {
    const auto folder = loadedBundleFolder(dialogs::kPlugInBundleIdentifier);
    return folder ? std::shared_ptr<const cf::Bundle>(cf::Bundle::open(*folder)) : nullptr;
}

}  // namespace

std::unique_ptr<PlugInEnvironment> PlugInEnvironment::open() {
    if (!ui::haveWidgetApplication(kProgramName)) {
        std::fprintf(stderr, "%s: the host's application object shows no windows\n",
                     program_invocation_short_name);
        return nullptr;
    }
    plugin_windows::registerPlugInWindows();
    return std::unique_ptr<PlugInEnvironment>(new PlugInEnvironment(findPlugInBundle()));
}

// The initializers read bundle_, not the moved-from parameter, and rely on the members'
// declaration order: bundle_, strings_, port_.
PlugInEnvironment::PlugInEnvironment(std::shared_ptr<const cf::Bundle> bundle)
    : bundle_(std::move(bundle)),
      strings_(bundle_),
      port_(std::make_unique<ui::QtPort>(
          strings_, bundle_ != nullptr ? bundle_->resourcesPath() : std::filesystem::path())) {}

}  // namespace plugin_entry
