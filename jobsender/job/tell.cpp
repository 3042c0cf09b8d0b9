// Telling through the system log.
#include "job/tell.h"

#include <syslog.h>

#include <cstdarg>

#include "bytes/formatted_text.h"

namespace jobsender {
namespace {

// Turns printf-style arguments into one finished text, logs it at error priority and hands the
// same text back to the caller.
constexpr const char* kProgramName = "JobSenderAgent";

}  // namespace

void openTelling() {
    ::openlog(kProgramName, LOG_PID | LOG_PERROR, LOG_USER);
}

std::string formatted(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::string text = bytes::formattedText(format, arguments);
    va_end(arguments);
    return text;
}

std::string tell(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // Formatted here and logged through "%s", so a percent sign in the finished message is not
    // read as a conversion.
    std::string text = bytes::formattedText(format, arguments);
    va_end(arguments);
    ::syslog(LOG_ERR, "%s", text.c_str());
    return text;
}

}  // namespace jobsender
