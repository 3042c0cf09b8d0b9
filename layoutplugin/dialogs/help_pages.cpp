/*
 * Builds a help page's path from the bundle's folder and the string table's language folder, and
 * has the port open it or shows an alert.
 */
#include "dialogs/help_pages.h"

#include "dialogs/layout_alert.h"

namespace layout {

std::filesystem::path cRequestHelp::helpPagePath(const ui::Strings& strings, const char* fileName,
                                                 const std::filesystem::path& bundlePath) {
    return bundlePath.parent_path() / "help" / (strings.text("country_cord") + ".lproj") / fileName;
}

int32_t cRequestHelp::openHelp(ui::Port& port, const ui::Strings& strings, const char* fileName,
                               const std::filesystem::path& bundlePath) {
    // A null or empty name goes straight to the alert; the port isn't asked to open anything.
    if (fileName != nullptr && *fileName != '\0' &&
        port.openHelp(helpPagePath(strings, fileName, bundlePath).string())) {
        return 0;
    }
    cAlert::showAlert(port, strings, strings.text("STR_ERR_HELPFILE"), kAlertError);
    return 1;
}

}  // namespace layout
