// Diagnostic loggers.
#include "diagnostics/debug_log.h"

#include <syslog.h>

#include <cstdarg>
#include <string>

#include "bytes/formatted_text.h"
#include "diagnostics/log_file.h"

// Sends printf-style diagnostics to the system log or to an open descriptor, building the whole
// message in a string first; levels above 0 are dropped before the arguments are touched.
void debugLog(int level, const char* format, ...) {
    if (level > 0) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    const std::string text = bytes::formattedText(format, arguments);
    va_end(arguments);
    ::syslog(LOG_ERR, "%.*s", static_cast<int>(text.size()), text.c_str());
}

void debugLogFd(int level, int fd, const char* format, ...) {
    if (level > 0) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    // The line end joins the text first, so both go out from one buffer.
    const std::string text = bytes::formattedText(format, arguments) + "\n";
    va_end(arguments);
    write_logText(fd, text);
}
