// Telling through the system log.
#include "job/tell.h"

#include <syslog.h>

#include <cstdarg>

namespace jobsender {
namespace {

constexpr const char* kProgramName = "JobSenderAgent";

}  // namespace

void openTelling() {
    ::openlog(kProgramName, LOG_PID | LOG_PERROR, LOG_USER);
}

void tell(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    ::vsyslog(LOG_ERR, format, arguments);
    va_end(arguments);
}

}  // namespace jobsender
