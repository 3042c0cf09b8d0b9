// Our print plug-in as an export plug-in of the executing stand-in host.
#include "print_export.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "color/standard_profiles.h"
#include "dialog_session.h"
#include "host_shell.h"
#include "host_shell_bundle.h"
#include "layouthost/host_codes.h"
#include "plugin_bundle.h"

namespace layouthost {

namespace {

// Builds the print plug-in's run as an export command. registerPrintExport stores a callback in
// the application; when the command runs, the callback passes the document to printThroughShell,
// which flattens it with compositeImage, wraps the image in a shell and opens a dialog session on
// it. A PrintExportRun is filled in along the way and goes to the listener whether or not the
// dialog opened.
constexpr int kRgbChannels = 3;
constexpr int kSampleBits = 8;

// Runs the print dialog of `choices` on the composite of `document`, noting in `*run` what it was
// given.
HostError printThroughShell(const Document& document, const host::DialogChoices& choices,
                            PrintExportRun* run) {
    // Title and image are noted before anything can fail, so a run that opens no dialog still
    // shows what was handed over.
    run->title = document.title;
    run->image = compositeImage(document);
    std::string error;
    const std::unique_ptr<host::HostShell> shell =
        host::HostShell::create(run->image, host::HostType::ImageEditor, document.title, &error);
    const host::ShellBundle shellBundle;
    // Without a shell no session is tried, so `error` keeps the shell's reason. The session is
    // declared after the shell and bundle it was opened with, so it is destroyed before them.
    const std::unique_ptr<host::DialogSession> session =
        shell != nullptr ? host::DialogSession::open(choices, *shell, shellBundle,
                                                     host::PlugInBundle::builtFolder(), &error)
                         : nullptr;
    if (session == nullptr) {
        run->error = error;
        return kHostErrorParameter;
    }
    session->run();
    return kHostOk;
}

}  // namespace

std::string printPlugInMenuTitle(const std::string& model) {
    return std::string("Zel ").append(model).append(" Print Plug-In...");
}

host::Image compositeImage(const Document& document) {
    host::Image image;
    image.width = static_cast<std::uint32_t>(document.width);
    image.height = static_cast<std::uint32_t>(document.height);
    image.channels = kRgbChannels;
    image.bits = kSampleBits;
    image.resolutionX = image.resolutionY = document.resolution;
    const std::vector<std::uint8_t> rgb = document.compositeRgb(kWhite);
    image.samples.assign(rgb.begin(), rgb.end());
    // If the profile file cannot be opened, the read yields no bytes and the image is left
    // untagged rather than the export failing.
    std::ifstream srgb(color::standardProfilePath(color::StandardProfile::Srgb), std::ios::binary);
    image.iccProfile.assign(std::istreambuf_iterator<char>(srgb), {});
    return image;
}

void registerPrintExport(Application& application, const host::DialogChoices& choices,
                         std::function<void(const PrintExportRun&)> ran) {
    // The callback runs long after this function has returned, so it holds its own copies of the
    // choices and the listener.
    application.registerExportPlugIn({"File", "Export"}, printPlugInMenuTitle(choices.model),
                                     [choices, ran = std::move(ran)](const Document& document) {
                                         PrintExportRun run;
                                         const HostError result =
                                             printThroughShell(document, choices, &run);
                                         ran(run);
                                         return result;
                                     });
}

}  // namespace layouthost
