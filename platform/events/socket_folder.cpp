// The socket folder's choice.
#include "events/socket_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "cf/folders.h"
#include "cf/own_folder.h"

namespace events {
namespace {

// Goes through a fixed list of folders and returns the socket's path in the first that passes the
// checks, noting for each one before it why it was passed over. Folders named by the environment
// are taken as they are; the two named after the user are created when missing. When none passes,
// the path stays empty and the notes cover them all.
constexpr mode_t kOwnerOnly = 0700;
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
        // An unset, empty or relative value is skipped without a note in passedOver.
        if (folder != nullptr && folder[0] == '/') {
            found.push_back({folder, false});
        }
    }
    const char* temporary = std::getenv("TMPDIR");
    const std::filesystem::path sharedTemporary =
        temporary != nullptr && temporary[0] == '/' ? temporary : kSharedTemporary;
    // The user id keeps users apart in a shared folder: user 1000 gets /tmp/stratoline-1000 when
    // TMPDIR is unset.
    const std::string own = kOwnFolderPrefix + std::to_string(::geteuid());
    found.push_back({sharedTemporary / own, true});
    found.push_back({cf::Folders::userCaches() / own, true});
    return found;
}

}  // namespace

SocketPlace socketPlace(std::string_view name) {
    SocketPlace place;
    for (const Candidate& candidate : candidates()) {
        const std::filesystem::path socket = candidate.folder / name;
        std::string why;
        // Comes before the creation below, so that no folder is made that could not be used
        // anyway.
        if (socket.native().size() > kMaxSocketPathBytes) {
            why = "its path is too long for a socket's address (" +
                  std::to_string(kMaxSocketPathBytes) + " bytes at most with the socket's name)";
        } else {
            if (candidate.made) {
                std::error_code ignored;
                // Failures here and in mkdir are ignored because the checks that follow judge the
                // folder as it then is, whether just made, there before or missing.
                std::filesystem::create_directories(candidate.folder.parent_path(), ignored);
                ::mkdir(candidate.folder.c_str(), kOwnerOnly);
            }
            why = cf::whyNotOwnFolder(candidate.folder);
            // AT_EACCESS asks for the effective user, the one whose id is in the folder's name; by
            // default the real user would be checked.
            if (why.empty() &&
                ::faccessat(AT_FDCWD, candidate.folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
                why = "this user cannot make a socket in it";
            }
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
