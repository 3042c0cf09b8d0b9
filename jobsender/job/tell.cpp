// Telling through the system log.
#include "job/tell.h"

#include <syslog.h>

#include <cstdarg>
#include <cstdio>

namespace jobsender {
namespace {

constexpr const char* kProgramName = "JobSenderAgent";

std::string vformatted(const char* format, va_list arguments) {
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length <= 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, arguments);
    text.pop_back();
    return text;
}

}  // namespace

void openTelling() {
    ::openlog(kProgramName, LOG_PID | LOG_PERROR, LOG_USER);
}

std::string formatted(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = vformatted(format, arguments);
    va_end(arguments);
    return text;
}

std::string tell(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = vformatted(format, arguments);
    va_end(arguments);
    ::syslog(LOG_ERR, "%s", text.c_str());
    return text;
}

}  // namespace jobsender
