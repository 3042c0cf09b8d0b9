#include "subdialogs/tone_curve_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <new>
#include <system_error>
#include <vector>

#include "cf/regular_file.h"
#include "dialogs/common_function.h"
#include "plugin_error_codes.h"
#include "settings/file_permission.h"
#include "subdialogs/subdialogs_internal.h"

namespace subdialogs {
namespace {

using plugin_error_codes::kErrNone;
using plugin_error_codes::kErrPanelMemory;
using plugin_error_codes::kErrTargetFileLocked;
using plugin_error_codes::kErrWriteSettingsFile;

/// The four lines' keys; the first line holds the master (or the grey) curve.
constexpr std::array<std::string_view, 4> kKeys = {
    "ToneCurveMaster=", "ToneCurveRed=", "ToneCurveGreen=", "ToneCurveBlue="};
constexpr std::size_t kLineCount = kKeys.size();
constexpr std::string_view kLineEnd = "\r\n";
/// A line, with its CR LF and the terminating zero, fits this buffer.
constexpr std::size_t kLineBufferSize = 1024;
/// The digits a number may have.
constexpr std::size_t kNumberDigits = 15;
constexpr std::int32_t kTopValue = 255;
/// The grey curve, which the first line holds in the monochrome mode.
constexpr int kGreyChannel = kModelCurveChannels - 1;
constexpr int kTemporaryNameAttempts = 100;
constexpr mode_t kNewFileMode = 0666;

// Writing

void appendLine(std::string& text, std::string_view key, const std::int32_t* x,
                const std::int32_t* y, std::int32_t count) {
    text += key;
    const std::int32_t points = std::clamp(count, 0, kModelCurvePoints);
    for (std::int32_t i = 0; i < points; ++i) {
        text += std::to_string(x[i]) + ',' + std::to_string(y[i]);
        text += i + 1 < points ? " " : "";
    }
    text += kLineEnd;
}

/// A name for a new file beside `path` that no other save uses at the same time.
std::filesystem::path temporaryBeside(const std::filesystem::path& path) {
    static std::atomic<unsigned> serial{0};
    return path.parent_path() / std::string(".")
                                    .append(path.filename().string())
                                    .append(".")
                                    .append(std::to_string(::getpid()))
                                    .append(".")
                                    .append(std::to_string(serial++));
}

bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

/// Writes `text` into a new file beside `path` (with the mode of the file it replaces) and puts it
/// in the file's place; the new file is gone again when anything fails.
bool replaceFile(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && fd < 0; ++attempt) {
        temporary = temporaryBeside(path);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    struct stat existing {};
    bool written = true;
    if (::stat(path.c_str(), &existing) == 0) {
        written = ::fchmod(fd, existing.st_mode & ALLPERMS) == 0;
    }
    written = written && writeAll(fd, text) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    written = written && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!written) {
        ::unlink(temporary.c_str());
    }
    return written;
}

// Reading

/// The first four lines, each with its CR LF; none when there are fewer or one is too long.
std::optional<std::array<std::string_view, kLineCount>> cutLines(std::string_view text) {
    std::array<std::string_view, kLineCount> lines;
    for (std::string_view& line : lines) {
        const std::size_t end = text.find(kLineEnd);
        if (end == std::string_view::npos || end + kLineEnd.size() >= kLineBufferSize) {
            return std::nullopt;
        }
        line = text.substr(0, end + kLineEnd.size());
        text.remove_prefix(line.size());
    }
    return lines;
}

/// Reads one line's points (after its key, up to its "\n") into the channel `c` of `values`.
/// A digit adds to the current number; a character below "," (blank, CR, tab, "!" to "+") ends
/// an output, which becomes the output of the last point begun, and any other character ends an
/// input, which begins a point (its output 0 until one follows). An empty number reads as 0, so a
/// blank before the CR LF gives the last point the output 0. Inputs are taken in any order: the
/// curve editor and the print leave out of the spline the points it refuses.
bool parsePoints(std::string_view points, ToneCurveValues& values, int c) {
    std::int32_t count = 0;
    std::size_t digits = 0;
    std::int32_t number = 0;
    // Bytes count by their unsigned values: those from 0x80 up end an input.
    for (const unsigned char ch : points.substr(0, points.find('\n'))) {
        if (ch >= '0' && ch <= '9') {
            if (++digits > kNumberDigits) {
                return false;
            }
            number = std::min(number * 10 + (ch - '0'), kTopValue + 1);
            continue;
        }
        if (number > kTopValue) {
            return false;
        }
        if (ch < ',') {
            if (count == 0) {
                return false;  // an output before any input
            }
            values.y[c][count - 1] = number;
        } else {
            if (count == kModelCurvePoints) {
                return false;
            }
            values.x[c][count] = number;
            values.y[c][count] = 0;
            ++count;
        }
        digits = 0;
        number = 0;
    }
    if (digits > 0 || count < kFewestPoints) {
        return false;
    }
    values.pointCount[c] = count;
    return true;
}

}  // namespace

std::string toneCurveFileText(const ToneCurveValues& values, bool monochrome) {
    constexpr std::int32_t kIdentityX[] = {0, kTopValue};
    constexpr std::int32_t kIdentityY[] = {0, kTopValue};
    std::string text;
    for (std::size_t line = 0; line < kLineCount; ++line) {
        const auto c = static_cast<int>(line);
        if (!monochrome) {
            appendLine(text, kKeys[line], values.x[c], values.y[c], values.pointCount[c]);
        } else if (line == 0) {
            appendLine(text, kKeys[line], values.x[kGreyChannel], values.y[kGreyChannel],
                       values.pointCount[kGreyChannel]);
        } else {
            appendLine(text, kKeys[line], kIdentityX, kIdentityY, kFewestPoints);
        }
    }
    return text;
}

bool parseToneCurveText(std::string_view text, bool monochrome, ToneCurveValues& values) {
    const auto lines = cutLines(text);
    if (!lines) {
        return false;
    }
    for (std::size_t line = 0; line < kLineCount; ++line) {
        if (!(*lines)[line].starts_with(kKeys[line])) {
            return false;
        }
    }
    ToneCurveValues parsed = values;
    const std::size_t parsedLines = monochrome ? 1 : kLineCount;
    for (std::size_t line = 0; line < parsedLines; ++line) {
        const int c = monochrome ? kGreyChannel : static_cast<int>(line);
        if (!parsePoints((*lines)[line].substr(kKeys[line].size()), parsed, c)) {
            return false;
        }
    }
    values = parsed;
    return true;
}

std::optional<std::string> readToneCurveFile(const std::filesystem::path& path) {
    if (path.string().size() > kToneCurvePathLimit || CheckPermission(&path, 0) != kErrNone) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    if (cf::readRegularFileHead(path, kToneCurveFileReadLimit, bytes) != cf::FileReadStatus::Ok ||
        bytes.empty()) {
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}

std::int32_t saveToneCurveFile(const std::filesystem::path& chosen, const ToneCurveValues& values,
                               bool monochrome) {
    std::error_code error;
    // A link to the user's file stays a link: the file it leads to is replaced.
    const std::filesystem::path linked = std::filesystem::is_symlink(chosen, error)
                                             ? std::filesystem::canonical(chosen, error)
                                             : std::filesystem::path();
    const std::filesystem::path& path = linked.empty() ? chosen : linked;
    const bool exists = std::filesystem::exists(path, error);
    const std::filesystem::path folder = path.parent_path();
    const std::filesystem::path& permissionItem = exists ? path : folder;
    if (CheckPermission(&permissionItem, 1) != kErrNone) {
        return kErrTargetFileLocked;
    }
    const auto space = dialogs::kCommonFunction::freeSpaceBytes(folder);
    if (!space || *space < kToneCurveSaveMinimumSpace) {
        return kErrWriteSettingsFile;
    }
    if (path.string().size() > kToneCurvePathLimit) {
        return kErrWriteSettingsFile;
    }
    std::string text;
    try {
        text = toneCurveFileText(values, monochrome);
    } catch (const std::bad_alloc&) {
        return kErrPanelMemory;
    }
    return replaceFile(path, text) ? kErrNone : kErrWriteSettingsFile;
}

}  // namespace subdialogs
