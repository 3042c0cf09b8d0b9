/*
 * Compares the versions of the installed status monitor and of a model's PPD with one shared
 * lowest version. A model passes only when both are recent enough, and a missing monitor or PPD
 * counts as not supported.
 */
#include "printers/driver_check.h"

#include <optional>
#include <string>

#include "cf/bundle.h"
#include "cf/folders.h"
#include "helpers/version_number.h"
#include "printing/installed_ppds.h"

namespace {

constexpr char kFileVersionKeyword[] = "FileVersion";

}  // namespace

bool isDriverSupported(const char* name) {
    return isPrintMonitorSupprted() && isPPDSupported(name);
}

bool isPrintMonitorSupprted() {
    const auto monitor = cf::Bundle::open(cf::Folders::driverRoot() / kPrintMonitorApp);
    return monitor != nullptr && versionNumber(monitor->version()) >= kLowestDriverVersion;
}

bool isPPDSupported(const char* name) {
    if (name == nullptr) {
        return false;
    }
    std::optional<bool> supported;
    // The callback returns true to go on to the next PPD and false to stop. `supported` stays
    // empty when no PPD decided.
    printing::forEachInstalledPpd([&](const printing::Ppd& ppd, const std::filesystem::path&) {
        if (!ppd.hasAttributes() || ppd.modelName() != name) {
            return true;
        }
        const auto version = ppd.attribute(kFileVersionKeyword);
        if (!version) {
            return true;
        }
        supported = versionNumber(*version) >= kLowestDriverVersion;
        return false;
    });
    return supported.value_or(false);
}
