// Locations and creation of the work directory's folders.
#include "registry/work_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "DovoCommonLib/ios_status.h"
#include "cf/folders.h"
#include "cf/private_folder.h"
#include "registry/shared_files.h"

namespace {

constexpr const char* kUserFolderPrefix = "Orvane-";  // "<shared caches>/Orvane-<user id>"
constexpr const char* kHomeCachesFolder = "Orvane";   // "<user caches>/Orvane"
constexpr const char* kTarnFolder = "TARN";
constexpr const char* kGroupContainers = ".local/share/group-containers";
constexpr int kTicketIdentifierDecimals = 10;
constexpr const char* kTicketExtension = ".ticket";
/// The machine-wide caches folder, when a test or a fresh machine lacks it.
constexpr mode_t kSharedRootMode = 0755;
/// The folders of the home folder above the work directory, when a fresh account lacks them.
constexpr mode_t kHomeRootMode = 0700;
constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

const char* folderName(device::WorkFolder folder) {
    switch (folder) {
        case device::WorkFolder::RequestTicket:
            return "RequestTicket";
        case device::WorkFolder::ResponseTicket:
            return "ResponseTicket";
        case device::WorkFolder::DistributedLock:
            break;
    }
    return "DistributedLock";
}

// Where the work directory lies: below `top`, which is made when missing (its folders with
// `topMode`) but otherwise left as it is, in the folders of `own`, which are the user's alone.
struct Place {
    std::filesystem::path top;
    std::filesystem::path own;
    mode_t topMode;

    std::filesystem::path base() const { return top / own; }
};

// Whether no other user can remove or rename what this user makes in a folder of this status:
// root's or this user's, and writable by others only with the sticky bit.
bool keepsWhatUsersMake(const struct stat& status) {
    return S_ISDIR(status.st_mode) && (status.st_uid == 0 || status.st_uid == ::geteuid()) &&
           ((status.st_mode & kOthersWrite) == 0 || (status.st_mode & S_ISVTX) != 0);
}

// Why the user's folder `own` in the shared caches folder `shared` cannot hold the work directory:
// another user may take away what is made in the caches folder, or has taken the folder's name
// first. Empty when it can.
std::string whyNotInSharedCaches(const std::filesystem::path& shared,
                                 const std::filesystem::path& own) {
    struct stat status {};
    if (::lstat(shared.c_str(), &status) != 0) {
        return errno == ENOENT ? std::string()
                               : shared.string() + " cannot be looked at: " + std::strerror(errno);
    }
    if (!keepsWhatUsersMake(status)) {
        return shared.string() + " is " + device::DescribeObject(status) +
               ", in which other users may remove or rename what this user makes";
    }
    if (::lstat(own.c_str(), &status) != 0) {
        return errno == ENOENT ? std::string()
                               : own.string() + " cannot be looked at: " + std::strerror(errno);
    }
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::geteuid()) {
        return own.string() + " is " + device::DescribeObject(status) +
               ", not a folder of this user's own";
    }
    return {};
}

// Tells why the work directory lies in the home folder, once in the process for each reason.
void tellMovedHome(const std::string& why, const std::filesystem::path& instead) {
    static std::mutex mutex;
    static std::set<std::string> told;
    const std::string line =
        why + ": the printer registry is kept in " + instead.string() + " instead";
    const std::lock_guard guard(mutex);
    if (told.insert(line).second) {
        device::TellWhatBlocks(line);
    }
}

// The user's folders in shared caches folders that this process found unusable, or that failed
// it while it made its work directory there or filled it: it keeps its work directory in the home
// folder from then on.
// Beside them, the folder whose disk had no room when the work directory failed the process for
// good, for the callers that tell a person where to make room.
class LeftFolders {
  public:
    bool contains(const std::filesystem::path& own) {
        const std::lock_guard guard(mutex_);
        return left_.contains(own);
    }
    void add(const std::filesystem::path& own) {
        const std::lock_guard guard(mutex_);
        left_.insert(own);
    }
    void clear() {
        const std::lock_guard guard(mutex_);
        left_.clear();
        withoutRoom_.reset();
    }
    void setWithoutRoom(const std::filesystem::path& folder) {
        const std::lock_guard guard(mutex_);
        withoutRoom_ = folder;
    }
    std::optional<std::filesystem::path> withoutRoom() {
        const std::lock_guard guard(mutex_);
        return withoutRoom_;
    }

  private:
    std::mutex mutex_;
    std::set<std::filesystem::path> left_;
    std::optional<std::filesystem::path> withoutRoom_;
};

LeftFolders& leftFolders() {
    static LeftFolders folders;
    return folders;
}

std::filesystem::path ownSharedFolder() {
    return cf::Folders::sharedCaches() / (kUserFolderPrefix + std::to_string(::geteuid()));
}

Place homePlace(std::string_view groupName) {
    return {cf::Folders::userCaches(),
            std::filesystem::path(kHomeCachesFolder) / kTarnFolder / groupName, kHomeRootMode};
}

// Leaves the user's folder `own` in the shared caches folder for the rest of the process, telling
// `why`; the place in the home folder.
Place leave(const std::filesystem::path& own, const std::string& why, std::string_view groupName) {
    leftFolders().add(own);
    const Place home = homePlace(groupName);
    tellMovedHome(why, home.base());
    return home;
}

// Where the work directory lies. A user's folder in the shared caches folder found unusable is
// left for the rest of the process, and why is told: the registry's parts, looked up one after
// another, must all lie in one place, whatever happens to that folder in between.
Place placeOf(std::string_view groupName, bool onSandbox) {
    if (onSandbox) {
        return {cf::Folders::home() / kGroupContainers, groupName, kHomeRootMode};
    }
    const auto own = ownSharedFolder();
    if (leftFolders().contains(own)) {
        return homePlace(groupName);
    }
    const std::string why = whyNotInSharedCaches(own.parent_path(), own);
    if (why.empty()) {
        return {own.parent_path(), own.filename() / kTarnFolder / groupName, kSharedRootMode};
    }
    return leave(own, why, groupName);
}

// The folder `top` with the folders above it, each made with `mode` when missing; errno tells why
// it could not be.
bool makeTop(const std::filesystem::path& top, mode_t mode) {
    std::filesystem::path made;
    for (const auto& part : top) {
        made /= part;
        std::error_code error;
        if (!std::filesystem::exists(made, error) && ::mkdir(made.c_str(), mode) != 0 &&
            errno != EEXIST) {
            return false;
        }
    }
    std::error_code error;
    if (!std::filesystem::is_directory(top, error)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

// What keeps `folder` from being a folder of the user's own, for a message: `error` (an errno)
// when nothing is there.
std::string unusable(const std::filesystem::path& folder, int error) {
    struct stat status {};
    if (::lstat(folder.c_str(), &status) != 0) {
        return folder.string() + " cannot be made: " + std::strerror(error);
    }
    return folder.string() + " is " + device::DescribeObject(status) +
           ", not a folder of this user's own";
}

// Tells `why` the folder `folder` failed the process for good, and records it when `error` says
// that its disk has no room.
void failFolder(const std::filesystem::path& folder, int error, const std::string& why) {
    if (device::IsNoRoomError(error)) {
        device::WorkDirectoryLacksRoom(folder);
    }
    device::TellWhatBlocks(why);
}

// Makes the base folder and, when one is named, `folder` in it; the folder made, or none, which
// standard error then tells.
std::optional<std::filesystem::path> makeFolders(std::string_view groupName, bool onSandbox,
                                                 std::optional<device::WorkFolder> folder) {
    if (groupName.empty()) {
        return std::nullopt;
    }
    const Place place = placeOf(groupName, onSandbox);
    if (!makeTop(place.top, place.topMode)) {
        const int error = errno;
        failFolder(place.top, error,
                   place.top.string() + " cannot be made: " + std::strerror(error));
        return std::nullopt;
    }
    std::vector<std::filesystem::path> parts(place.own.begin(), place.own.end());
    if (folder) {
        parts.emplace_back(folderName(*folder));
    }
    auto path = place.top;
    for (const auto& part : parts) {
        path /= part;
        if (cf::privateFolder(path)) {
            continue;
        }
        const int error = errno;
        // Another user may take or remove the name of the user's folder in the shared caches
        // folder between the look at it and its making, or its disk may be full: the home
        // folder's caches then hold it.
        if (path == place.top / parts.front() &&
            device::WorkDirectoryMoveHome(groupName, onSandbox, path, unusable(path, error))) {
            return makeFolders(groupName, onSandbox, folder);
        }
        failFolder(path, error, unusable(path, error));
        return std::nullopt;
    }
    return path;
}

}  // namespace

std::string_view LibGroupName(bool onSandbox) {
    return onSandbox ? kLibSandboxGroupName : kLibGroupName;
}

namespace device {

std::filesystem::path WorkDirectoryBase(std::string_view groupName, bool onSandbox) {
    return placeOf(groupName, onSandbox).base();
}

std::filesystem::path WorkDirectoryFolderPath(std::string_view groupName, bool onSandbox,
                                              WorkFolder folder) {
    return WorkDirectoryBase(groupName, onSandbox) / folderName(folder);
}

std::optional<std::filesystem::path> WorkDirectoryBaseFolder(std::string_view groupName,
                                                             bool onSandbox) {
    return makeFolders(groupName, onSandbox, std::nullopt);
}

std::optional<std::filesystem::path> WorkDirectoryFolder(std::string_view groupName, bool onSandbox,
                                                         WorkFolder folder) {
    return makeFolders(groupName, onSandbox, folder);
}

bool WorkDirectoryMoveHome(std::string_view groupName, bool onSandbox,
                           const std::filesystem::path& failed, const std::string& why) {
    const auto own = ownSharedFolder();
    const bool inOwn =
        std::mismatch(own.begin(), own.end(), failed.begin(), failed.end()).first == own.end();
    if (onSandbox || !inOwn || leftFolders().contains(own)) {
        return false;
    }
    leave(own, why, groupName);
    return true;
}

void WorkDirectoryLookAgain() {
    leftFolders().clear();
}

void WorkDirectoryLacksRoom(const std::filesystem::path& folder) {
    leftFolders().setWithoutRoom(folder);
}

std::optional<std::filesystem::path> WorkDirectoryWithoutRoom() {
    return leftFolders().withoutRoom();
}

bool IsNoRoomError(int error) {
    return error == ENOSPC || error == EDQUOT;
}

std::uint32_t WorkDirectoryPrepare(std::string_view groupName, bool onSandbox) {
    const auto base = WorkDirectoryBase(groupName, onSandbox);
    std::error_code error;
    const auto status = std::filesystem::symlink_status(base, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status) &&
        !std::filesystem::remove(base, error)) {
        return kIOS_ErrWorkDirectory;
    }
    return WorkDirectoryBaseFolder(groupName, onSandbox) ? kIOS_NoErr : kIOS_ErrWorkDirectory;
}

std::string TicketFileName(TicketFileKind kind, double taskIdentifier) {
    std::string name = kind == TicketFileKind::Input ? "InputTicket_" : "OutputTicket_";
    // A double below 2^1024 has at most 309 integer digits.
    char digits[400];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, taskIdentifier,
                                            std::chars_format::fixed, kTicketIdentifierDecimals);
    name.append(digits, error == std::errc() ? end : digits);
    return name + kTicketExtension;
}

}  // namespace device
