// Temporary files of whole-file replacement: created under a name of their own and held locked
// while written; those that no writer holds any longer removed.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "bytes/stable_hash.h"
#include "bytes/utf8_text.h"
#include "cf/file_replace_internal.h"

namespace cf {
namespace {

constexpr std::string_view kLead = ".";
constexpr std::string_view kSeparator = ".";
constexpr std::string_view kSuffix = ".tmp";
// A target's name too long to stand whole in its temporaries' names stands as its first bytes,
// this mark and the hexadecimal digits of its hash.
constexpr std::string_view kHashMark = "~";
constexpr std::size_t kHashDigits = 16;
// The longest file name, and the longest decimal pid and count in a temporary name.
constexpr std::size_t kLongestFileName = NAME_MAX;
constexpr std::size_t kLongestPid = std::numeric_limits<pid_t>::digits10 + 1;
constexpr std::size_t kLongestCount = std::numeric_limits<unsigned>::digits10 + 1;
constexpr std::size_t kLongestWholeTarget = kLongestFileName - kLead.size() - kLongestPid -
                                            kLongestCount - 2 * kSeparator.size() - kSuffix.size();
constexpr mode_t kFileMode = 0666;  // narrowed by the process's creation mask
// Names tried before creating a temporary file is given up: each one passed over is a live
// writer's, in another process namespace, with this pid and count.
constexpr int kNameAttempts = 64;

struct FolderClose {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

// Closes a descriptor, releasing any lock taken through it, when it goes out of scope.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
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

// What stands for the target `targetName` in its temporaries' names: the name itself, or, when
// the temporary names would be longer than a file name may be, as much of its start as leaves
// room for the mark and the digits of its hash.
std::string targetStem(std::string_view targetName) {
    if (targetName.size() <= kLongestWholeTarget) {
        return std::string(targetName);
    }
    char digits[kHashDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx",
                  static_cast<unsigned long long>(bytes::stableHash(targetName)));
    std::string stem(targetName.substr(
        0, bytes::utf8CutLength(targetName, kLongestWholeTarget - kHashMark.size() - kHashDigits)));
    return stem.append(kHashMark).append(digits);
}

std::string temporaryName(std::string_view stem, pid_t pid, unsigned n) {
    std::string name(kLead);
    name.append(stem).append(kSeparator).append(std::to_string(pid));
    name.append(kSeparator).append(std::to_string(n)).append(kSuffix);
    return name;
}

// Whether `name` is exactly temporaryName(stem, pid, n) for some pid above 0 and some n.
bool isTemporaryNameOf(std::string_view name, std::string_view stem) {
    const std::string lead = std::string(kLead).append(stem).append(kSeparator);
    if (stem.empty() || !name.starts_with(lead) || !name.ends_with(kSuffix)) {
        return false;
    }
    name.remove_prefix(lead.size());
    if (name.size() < kSuffix.size()) {
        return false;
    }
    name.remove_suffix(kSuffix.size());
    const std::size_t countAt = name.find(kSeparator);
    if (countAt == std::string_view::npos) {
        return false;
    }
    const auto pid = exactDecimal<pid_t>(name.substr(0, countAt));
    return pid && *pid > 0 && exactDecimal<unsigned>(name.substr(countAt + kSeparator.size()));
}

std::filesystem::path folderOf(const std::filesystem::path& target) {
    return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `name` in `folder` still is the file open as `fd`: a file that a cleaner removed between
// its creation and the lock taken on it is no longer there.
bool stillNamed(int folder, const char* name, int fd) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           sameFile(opened, named);
}

// Removes `name` from `folder` when it is a regular file of this user that no writer holds.
void removeWhenAbandoned(int folder, const char* name) {
    struct stat found {};
    if (::fstatat(folder, name, &found, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(found.st_mode) ||
        found.st_uid != ::geteuid()) {
        return;
    }
    const Descriptor file(
        ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (file.get() < 0 || ::fstat(file.get(), &opened) != 0 || !sameFile(found, opened) ||
        ::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        return;  // replaced meanwhile, held by its writer, or on a file system without locks
    }
    if (stillNamed(folder, name, file.get())) {
        ::unlinkat(folder, name, 0);
    }
}

}  // namespace

std::optional<HeldTemporary> createHeldTemporary(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path folderPath = folderOf(target);
    // O_PATH: creating a file in a folder takes no permission to list it.
    const Descriptor folder(::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        return std::nullopt;
    }
    const std::string stem = targetStem(target.filename().string());
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::string name = temporaryName(stem, ::getpid(), counter++);
        Descriptor file(::openat(folder.get(), name.c_str(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode));
        if (file.get() < 0 && errno == EEXIST) {
            continue;
        }
        if (file.get() < 0) {
            return std::nullopt;
        }
        // Between the creation and the lock a cleaner may take the file for abandoned: it then
        // holds the lock and removes the file, or has removed it, and the next name is tried. On
        // a file system without locks no cleaner can take one either, and the file is written
        // unlocked.
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            continue;
        }
        if (stillNamed(folder.get(), name.c_str(), file.get())) {
            return HeldTemporary{folderPath / name, file.release()};
        }
    }
    errno = EEXIST;
    return std::nullopt;
}

void removeAbandonedTemporaries(const std::filesystem::path& target) {
    const std::filesystem::path folderPath = folderOf(target);
    const int descriptor = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return;
    }
    const std::unique_ptr<DIR, FolderClose> entries(::fdopendir(descriptor));
    if (!entries) {
        ::close(descriptor);
        return;
    }
    const std::string stem = targetStem(target.filename().string());
    while (const dirent* entry = ::readdir(entries.get())) {
        if (isTemporaryNameOf(entry->d_name, stem)) {
            removeWhenAbandoned(descriptor, entry->d_name);
        }
    }
}

}  // namespace cf
