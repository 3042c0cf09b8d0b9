// Names of the temporary files of whole-file replacement, and litter of ended writers removed.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <memory>

#include "cf/file_replace_internal.h"

namespace cf {
namespace {

constexpr std::string_view kLead = ".";
constexpr std::string_view kSeparator = ".";
constexpr std::string_view kSuffix = ".tmp";

struct FolderClose {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

// The decimal number that `text` is exactly: digits only, no leading zero unless it is "0".
template <typename Number>
std::optional<Number> exactDecimal(std::string_view text) {
    if (text.empty() || (text.size() > 1 && text.front() == '0') ||
        text.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Whether `pid` names no process at all: kill() with signal 0 only checks. A pid that runs now,
// even one reused by another program, or of another user (EPERM), counts as running.
bool hasEnded(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// A regular file (not followed through a link) of this user.
bool isOwnRegularFile(int folder, const char* name) {
    struct stat info {};
    return ::fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
           info.st_uid == ::geteuid();
}

}  // namespace

std::string temporaryName(std::string_view target, pid_t pid, unsigned n) {
    std::string name(kLead);
    name.append(target).append(kSeparator).append(std::to_string(pid));
    name.append(kSeparator).append(std::to_string(n)).append(kSuffix);
    return name;
}

std::optional<pid_t> temporaryNameWriter(std::string_view name) {
    if (!name.starts_with(kLead) || !name.ends_with(kSuffix)) {
        return std::nullopt;
    }
    name.remove_prefix(kLead.size());
    name.remove_suffix(kSuffix.size());
    const std::size_t countAt = name.rfind(kSeparator);
    if (countAt == std::string_view::npos ||
        !exactDecimal<unsigned>(name.substr(countAt + kSeparator.size()))) {
        return std::nullopt;
    }
    name = name.substr(0, countAt);
    const std::size_t pidAt = name.rfind(kSeparator);
    if (pidAt == std::string_view::npos || pidAt == 0) {
        return std::nullopt;  // no pid, or no target before it
    }
    const auto pid = exactDecimal<pid_t>(name.substr(pidAt + kSeparator.size()));
    if (!pid || *pid <= 0) {
        return std::nullopt;  // kill() would reach a whole process group
    }
    return pid;
}

void removeTemporariesOfEndedWriters(const std::filesystem::path& folder) {
    const int descriptor =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return;
    }
    const std::unique_ptr<DIR, FolderClose> entries(::fdopendir(descriptor));
    if (!entries) {
        ::close(descriptor);
        return;
    }
    const pid_t self = ::getpid();
    while (const dirent* entry = ::readdir(entries.get())) {
        const auto writer = temporaryNameWriter(entry->d_name);
        if (writer && *writer != self && isOwnRegularFile(descriptor, entry->d_name) &&
            hasEnded(*writer)) {
            ::unlinkat(descriptor, entry->d_name, 0);
        }
    }
}

}  // namespace cf
