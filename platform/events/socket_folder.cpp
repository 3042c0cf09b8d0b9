// The socket folder's choice.
#include "events/socket_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cf/folders.h"

namespace events {
namespace {

constexpr mode_t kOwnerOnly = 0700;
constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;
constexpr const char* kSharedTemporary = "/tmp";
constexpr const char* kOwnFolderPrefix = "stratoline-";

struct Candidate {
    std::filesystem::path folder;
    bool made;  ///< made owner-only when missing
};

std::vector<Candidate> candidates() {
    std::vector<Candidate> found;
    for (const char* variable : {kSocketFolderVariable, "XDG_RUNTIME_DIR"}) {
        const char* folder = std::getenv(variable);
        if (folder != nullptr && folder[0] == '/') {
            found.push_back({folder, false});
        }
    }
    const char* temporary = std::getenv("TMPDIR");
    const std::filesystem::path sharedTemporary =
        temporary != nullptr && temporary[0] == '/' ? temporary : kSharedTemporary;
    const std::string own = kOwnFolderPrefix + std::to_string(::geteuid());
    found.push_back({sharedTemporary / own, true});
    found.push_back({cf::Folders::userCaches() / own, true});
    return found;
}

// Why `folder` cannot hold this user's sockets; empty when it can.
std::string whyNotOwn(const std::filesystem::path& folder) {
    struct stat named {};
    if (::lstat(folder.c_str(), &named) == 0 && S_ISLNK(named.st_mode)) {
        return "it is a link";
    }
    const int opened = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (opened < 0) {
        const int error = errno;
        return error == ENOTDIR || error == ELOOP ? "it is no folder" : std::strerror(error);
    }
    struct stat info {};
    const bool known = ::fstat(opened, &info) == 0;
    const int error = errno;
    const bool writable = ::faccessat(opened, ".", W_OK | X_OK, AT_EACCESS) == 0;
    ::close(opened);
    if (!known) {
        return std::strerror(error);
    }
    if (info.st_uid != ::geteuid()) {
        return "it belongs to another user (user id " + std::to_string(info.st_uid) + ")";
    }
    if ((info.st_mode & kOthersWrite) != 0) {
        return "other users can write in it";
    }
    return writable ? std::string() : std::string("this user cannot make a socket in it");
}

}  // namespace

SocketPlace socketPlace(std::string_view name) {
    SocketPlace place;
    for (const Candidate& candidate : candidates()) {
        const std::filesystem::path socket = candidate.folder / name;
        std::string why;
        if (socket.native().size() > kMaxSocketPathBytes) {
            why = "its path is too long for a socket's address (" +
                  std::to_string(kMaxSocketPathBytes) + " bytes at most with the socket's name)";
        } else {
            if (candidate.made) {
                std::error_code ignored;
                std::filesystem::create_directories(candidate.folder.parent_path(), ignored);
                ::mkdir(candidate.folder.c_str(), kOwnerOnly);
            }
            why = whyNotOwn(candidate.folder);
        }
        if (why.empty()) {
            place.socket = socket;
            return place;
        }
        place.passedOver.push_back("the folder " + candidate.folder.string() +
                                   " cannot hold the socket: " + why);
    }
    return place;
}

}  // namespace events
