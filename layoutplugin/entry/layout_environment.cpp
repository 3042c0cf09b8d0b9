/*
 * Builds what one call of the plug-in runs on, or nothing when no windows can be shown. open()
 * first makes sure of the application object, then registers the windows, and only then constructs
 * the environment, whose port and context rest on the bundle. A bundle that is not found or has
 * another identifier is no failure: paths and version are then empty.
 */
#include "entry/layout_environment.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "layout_windows.h"
#include "ui/widget_application.h"

namespace layout {
namespace {

// The program name of the application object the plug-in makes.
constexpr char kProgramName[] = "OrvaneLayoutPlugIn";

// The bundle this library was loaded from, when it is the layout plug-in's.
std::shared_ptr<const cf::Bundle> ownBundle() {
    std::shared_ptr<const cf::Bundle> bundle =
        cf::Bundle::containing(reinterpret_cast<const void*>(&ownBundle));
    return bundle != nullptr && bundle->identifier() == kLayoutBundleIdentifier ? bundle : nullptr;
}

}  // namespace

std::unique_ptr<LayoutEnvironment> LayoutEnvironment::open() {
    if (!ui::haveWidgetApplication(kProgramName)) {
        std::fprintf(stderr, "%s: the host's application object shows no windows\n",
                     program_invocation_short_name);
        return nullptr;
    }
    layout_windows::registerLayoutWindows();
    return std::unique_ptr<LayoutEnvironment>(new LayoutEnvironment(ownBundle()));
}

// Members are made in the order of their declaration, which the list depends on: the port takes
// the texts, and the context takes the port.
LayoutEnvironment::LayoutEnvironment(std::shared_ptr<const cf::Bundle> bundle)
    : bundle_(std::move(bundle)),
      strings_(bundle_),
      port_(std::make_unique<ui::QtPort>(
          strings_, bundle_ != nullptr ? bundle_->resourcesPath() : std::filesystem::path())),
      context_{*port_, strings_, bundle_ != nullptr ? bundle_->path() : std::filesystem::path(),
               bundle_ != nullptr ? bundle_->version() : std::string()} {}

}  // namespace layout
