// Our print plug-in as an export plug-in of the executing stand-in host: the command under our
// print plug-in's menu title runs the plug-in's print dialog on the current document's composite
// through the print host's shell, as the image-editing host hands a document to its print
// plug-in; the layout plug-in finds it in the host's menus and hands its canvas over to it.
#pragma once

#include <functional>
#include <string>

#include "application.h"
#include "dialog_choices.h"
#include "image_file.h"

namespace layouthost {

/// What one run of the print export was given.
struct PrintExportRun {
    std::string title;  ///< the document's title
    host::Image image;  ///< the composite handed to the print plug-in
    std::string error;  ///< why the print dialog could not be opened, or empty
};

/// Our print plug-in's menu title for `model`: "Zel <model> Print Plug-In...".
std::string printPlugInMenuTitle(const std::string& model);

/// The composite of a document over white, as the image-editing host hands a document to its
/// print plug-in: 8-bit RGB at the document's resolution, tagged with the desktop's sRGB profile.
host::Image compositeImage(const Document& document);

/// Registers our print plug-in under "File" > "Export" with its menu title for `choices`'s model;
/// each run opens the print dialog with `choices` on the current document and, once the dialog
/// has closed (or could not open), tells `ran` what it was given.
void registerPrintExport(Application& application, const host::DialogChoices& choices,
                         std::function<void(const PrintExportRun&)> ran);

}  // namespace layouthost
