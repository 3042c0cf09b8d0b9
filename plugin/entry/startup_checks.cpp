/*
 * Tests the conditions for a start: kernel version, device framework version, both photo
 * application generations running together, and image size against the host's limit. The checks
 * share no state and show nothing themselves; the size check returns the alert to use, or null.
 */
#include "entry/startup_checks.h"

#include <string>

#include "helpers/module_bundle.h"
#include "helpers/running_applications.h"
#include "helpers/version_number.h"
#include "loaders/framework_loader.h"

namespace plugin_entry {
namespace {

struct SizeLimit {
    double pixels;
    const char* alert;
};

// The version counts only for the photo application; any other host type gets the image editor's
// limit.
SizeLimit hostSizeLimit(const CommonInfoTable& table) {
    if (table.hostType != kHostTypePhotoApplication) {
        return {kImageEditorSizeLimit, kImageEditorSizeAlert};
    }
    return table.hostMajorVersion < kPhotoApplication4Version
               ? SizeLimit{kPhotoApplicationSizeLimit, kPhotoApplicationSizeAlert}
               : SizeLimit{kPhotoApplication4SizeLimit, kPhotoApplication4SizeAlert};
}

// Asked so that a side that is no number fails as well.
bool withinLimit(double side, double limit) {
    return side <= limit;
}

bool applicationRuns(const cf::Bundle& plugInBundle, const char* identifierKey, const char* name) {
    // A key that is missing or holds no string counts as not running.
    const cf::Value* identifier = plugInBundle.info().find(identifierKey);
    return identifier != nullptr && identifier->isString() &&
           ProcessChecker(name, identifier->string()->c_str()) == 1;
}

}  // namespace

bool isKernelSupported(KernelVersion running) {
    // Major is compared before minor, so 6.1 passes against 5.11, while the 0.0 of an unreadable
    // version fails.
    return running >= kLowestKernelVersion;
}

bool isDeviceFrameworkSupported() {
    const auto framework = CreateModuleBundle(deviceFrameworkPath().c_str());
    return framework != nullptr &&
           versionNumber(framework->shortVersion()) >= kLowestDeviceFrameworkVersion;
}

bool bothPhotoApplicationGenerationsRun(const cf::Bundle* plugInBundle) {
    return plugInBundle != nullptr &&
           applicationRuns(*plugInBundle, kPhotoApplicationIdentifierKey, kPhotoApplicationName) &&
           applicationRuns(*plugInBundle, kPhotoApplication4IdentifierKey, kPhotoApplication4Name);
}

const char* imageSizeAlert(const CommonInfoTable& table) {
    const SizeLimit limit = hostSizeLimit(table);
    // Each side is compared on its own, and a side exactly at the limit still passes.
    return withinLimit(table.imageWidth, limit.pixels) &&
                   withinLimit(table.imageHeight, limit.pixels)
               ? nullptr
               : limit.alert;
}

}  // namespace plugin_entry
