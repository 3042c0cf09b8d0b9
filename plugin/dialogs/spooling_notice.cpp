/*
 * Turns the framework's last notice into alert text: the result code is tested first, then the
 * notice is fetched, its first letter raised and the spool folder's path in it rewritten for
 * display. Both texts arrive in fixed-size buffers that are cut at their first zero.
 */
#include "dialogs/spooling_notice.h"

#include <cctype>

#include "IOSProxyKit/ios_agency.h"
#include "rastercore/result_codes.h"
#include "ui/alert_path.h"

namespace dialogs {
namespace {

// The text that one of the framework's functions wrote into `buffer`, up to its terminating zero.
std::string untilZero(std::string buffer) {
    buffer.resize(buffer.find('\0'));
    return buffer;
}

std::string lastNotice() {
    std::string buffer(kIOSAgencyNoticeBufferSize, '\0');
    return IOS_Agency_GetLastNotice(buffer.data()) == kIOSAgencyNoErr ? untilZero(buffer) : "";
}

std::string rootSpoolFolder() {
    std::string buffer(kIOSAgencyPathBufferSize, '\0');
    IOS_Agency_GetRootSpoolFolder(buffer.data());
    return untilZero(buffer);
}

}  // namespace

std::string SpoolingNoticeText(std::int64_t printResult) {
    if (!rastercore::IsSpoolingResult(printResult)) {
        return {};
    }
    std::string notice = lastNotice();
    if (notice.empty()) {
        return {};
    }
    // The cast to unsigned char keeps toupper defined for bytes above 127, which a signed char
    // would pass as negative values.
    notice[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(notice[0])));
    const std::string folder = rootSpoolFolder();
    // An empty folder would be found at position 0, so it is ruled out first.
    if (const std::size_t at = folder.empty() ? std::string::npos : notice.find(folder);
        at != std::string::npos) {
        notice.replace(at, folder.size(), ui::alertPathText(folder));
    }
    return notice;
}

}  // namespace dialogs
