#include "launch/run_data_converter.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include "bytes/utf8_text.h"
#include "cf/bundle.h"
#include "helpers/log.h"
#include "rastercore/common_info_table.h"
#include "settings/settings_folders.h"

namespace {

// Paths and names are handed over in 256-byte buffers: at most 255 bytes and the zero.
constexpr std::size_t kMaxArgumentBytes = 255;
// The result that starts no conversion; also the child's status when the program cannot be
// executed.
constexpr std::int32_t kNothingToConvert = 0;
// Why no conversion was asked for goes to the system log, out of the host's terminal and output.
constexpr int kNotAskedLogLevel = 1;

std::optional<std::string> programPath() {
    const auto bundle = cf::Bundle::containing(reinterpret_cast<const void*>(&RunDataConverter));
    if (!bundle || bundle->identifier() != kPlugInBundleIdentifier) {
        return std::nullopt;
    }
    std::string path = (bundle->path() / kDataConverterProgram).string();
    if (path.size() > kMaxArgumentBytes) {
        return std::nullopt;
    }
    return path;
}

// The first 255 bytes of `text`, not cutting a UTF-8 character in two.
std::string cutToArgument(const std::string& text) {
    return text.substr(0, bytes::utf8CutLength(text, kMaxArgumentBytes));
}

// The program's exit status; a program that did not exit by itself (killed by a signal) has
// found nothing to convert.
std::int32_t waitForChild(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            return kNothingToConvert;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : kNothingToConvert;
}

}  // namespace

std::int32_t RunDataConverter(CommonInfoTable* table, const char* mode) {
    const auto path = table != nullptr ? programPath() : std::nullopt;
    if (!path) {
        Log(kNotAskedLogLevel, "RunDataConverter : getFullPath = NULL\n");
        return 0;
    }
    const cf::Value* queue = table->printerQueueName;
    if (queue == nullptr || !queue->isString()) {
        Log(kNotAskedLogLevel, "RunDataConverter : PrinterName = NULL\n");
        return 0;
    }
    const std::string printerName = cutToArgument(*queue->string());
    const char* productFolder =
        table->hostType == kHostTypePhotoApplication ? kProductFolderVPX : kProductFolderStratoline;
    // Everything the child needs is made before the fork: it only executes or exits.
    const char* const arguments[] = {path->c_str(), printerName.c_str(), productFolder,
                                     mode != nullptr ? mode : "", nullptr};
    const pid_t child = ::fork();
    if (child < 0) {
        std::perror("The fork failed!");
        return 0;
    }
    if (child == 0) {
        ::execv(arguments[0], const_cast<char* const*>(arguments));
        ::_exit(kNothingToConvert);
    }
    return waitForChild(child);
}
