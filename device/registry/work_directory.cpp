// Locations and creation of the shared work directory's folders.
#include "registry/work_directory.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <string>
#include <system_error>

#include "DovoCommonLib/ios_status.h"
#include "cf/folders.h"
#include "registry/shared_files.h"

namespace {

constexpr const char* kCachesSubfolder = "Orvane/TARN";
constexpr const char* kGroupContainers = ".local/share/group-containers";
constexpr int kTicketIdentifierDecimals = 10;
constexpr const char* kTicketExtension = ".ticket";
/// The caches or home folder itself, when a test or a fresh account lacks it: the user's own.
constexpr mode_t kRootFolderMode = 0755;
/// The ticket folders: the queue owner of one user removes the files of another's requests.
constexpr mode_t kTicketFolderMode = 0777;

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

std::filesystem::path rootFolder(bool onSandbox) {
    return onSandbox ? cf::Folders::home() : cf::Folders::sharedCaches();
}

std::filesystem::path baseBelowRoot(std::string_view groupName, bool onSandbox) {
    return std::filesystem::path(onSandbox ? kGroupContainers : kCachesSubfolder) / groupName;
}

// The caches or home folder, made with the folders above it when missing; nothing above the
// library's own folders is checked or changed.
bool makeRoot(const std::filesystem::path& root) {
    std::filesystem::path made;
    for (const auto& part : root) {
        made /= part;
        std::error_code error;
        if (!std::filesystem::exists(made, error) && ::mkdir(made.c_str(), kRootFolderMode) != 0 &&
            errno != EEXIST) {
            return false;
        }
    }
    std::error_code error;
    return std::filesystem::is_directory(root, error);
}

// Makes the base folder's path below the root, then `folder` in it when one is named, each with
// its mode; empty when all can be used, otherwise what is wrong.
std::string makeFolders(std::string_view groupName, bool onSandbox,
                        std::optional<device::WorkFolder> folder) {
    const auto root = rootFolder(onSandbox);
    if (!makeRoot(root)) {
        return root.string() + " cannot be made";
    }
    const mode_t mode = onSandbox ? device::kPrivateFolderMode : device::kSharedFolderMode;
    auto path = root;
    for (const auto& part : baseBelowRoot(groupName, onSandbox)) {
        path /= part;
        if (auto problem = device::UsableFolder(path, mode); !problem.empty()) {
            return problem;
        }
    }
    if (!folder) {
        return {};
    }
    const bool ticketFolder = *folder != device::WorkFolder::DistributedLock;
    return device::UsableFolder(path / folderName(*folder),
                                ticketFolder && !onSandbox ? kTicketFolderMode : mode);
}

}  // namespace

std::string_view LibGroupName(bool onSandbox) {
    return onSandbox ? kLibSandboxGroupName : kLibGroupName;
}

namespace device {

std::filesystem::path WorkDirectoryBase(std::string_view groupName, bool onSandbox) {
    return rootFolder(onSandbox) / baseBelowRoot(groupName, onSandbox);
}

std::filesystem::path WorkDirectoryFolderPath(std::string_view groupName, bool onSandbox,
                                              WorkFolder folder) {
    return WorkDirectoryBase(groupName, onSandbox) / folderName(folder);
}

std::optional<std::filesystem::path> WorkDirectoryFolder(std::string_view groupName, bool onSandbox,
                                                         WorkFolder folder) {
    if (groupName.empty()) {
        return std::nullopt;
    }
    if (const auto problem = makeFolders(groupName, onSandbox, folder); !problem.empty()) {
        TellWhatBlocks(problem);
        return std::nullopt;
    }
    return WorkDirectoryFolderPath(groupName, onSandbox, folder);
}

std::uint32_t WorkDirectoryPrepare(std::string_view groupName, bool onSandbox) {
    const auto base = WorkDirectoryBase(groupName, onSandbox);
    std::error_code error;
    const auto status = std::filesystem::symlink_status(base, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status) &&
        !std::filesystem::remove(base, error)) {
        return kIOS_ErrWorkDirectory;
    }
    if (const auto problem = makeFolders(groupName, onSandbox, std::nullopt); !problem.empty()) {
        TellWhatBlocks(problem);
        return kIOS_ErrWorkDirectory;
    }
    return kIOS_NoErr;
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
