// The spooling framework's notices, and the last one for the caller.
#include "agency_notice.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "IOSProxyKit/ios_agency.h"
#include "bytes/formatted_text.h"
#include "bytes/utf8_text.h"

namespace agency {
namespace {

// A print's worker thread tells; the thread of its dialog reads once the print has ended.
std::mutex noticeMutex;
std::string lastTold;

}  // namespace

void tellNotice(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string sentences = bytes::formattedText(format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, sentences.c_str());
    const std::lock_guard<std::mutex> lock(noticeMutex);
    lastTold = std::move(sentences);
}

void forgetNotice() {
    const std::lock_guard<std::mutex> lock(noticeMutex);
    lastTold.clear();
}

std::string lastNotice() {
    const std::lock_guard<std::mutex> lock(noticeMutex);
    return lastTold;
}

}  // namespace agency

IOS_AGENCY_API int32_t IOS_Agency_GetLastNotice(char* notice) {
    if (notice == nullptr) {
        return kIOSAgencyErrParam;
    }
    const std::string told = agency::lastNotice();
    const std::size_t kept = bytes::utf8CutLength(told, kIOSAgencyNoticeBufferSize - 1);
    std::memset(notice, 0, kIOSAgencyNoticeBufferSize);
    std::memcpy(notice, told.data(), kept);
    return kIOSAgencyNoErr;
}
