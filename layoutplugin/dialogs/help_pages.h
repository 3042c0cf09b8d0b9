// The layout plug-in's help pages, opened in the desktop's default application from the folder
// "help" beside the plug-in bundle: help/<text of "country_cord">.lproj/<page>.
#pragma once

#include <cstdint>
#include <filesystem>

#include "ui/port.h"
#include "ui/strings.h"

namespace layout {

/// The layout dialog's page and the custom canvas-size dialog's page.
inline constexpr const char* kLayoutDialogHelpPage = "lyh001001.html";
inline constexpr const char* kCustomCanvasHelpPage = "lyh101001.html";

class cRequestHelp {
  public:
    /// Opens `fileName` for the plug-in bundle at `bundlePath`; 0 when it opened, else the
    /// critical alert "STR_ERR_HELPFILE" and 1. The caller goes on either way.
    static int32_t openHelp(ui::Port& port, const ui::Strings& strings, const char* fileName,
                            const std::filesystem::path& bundlePath);
    /// Where the page lies.
    static std::filesystem::path helpPagePath(const ui::Strings& strings, const char* fileName,
                                              const std::filesystem::path& bundlePath);
};

}  // namespace layout
