#include "loaders/interface_bundle_id.h"

#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "cf/folders.h"
#include "cf/lock_file.h"
#include "cf/property_list.h"
#include "helpers/kdict.h"

namespace {

constexpr const char* kIdentifierKey = "IFBundleID";
constexpr char kFolderName[] = "TemporaryItems";
constexpr char kFileName[] = "InterfaceBundleID_PS.plist";
/// The lock file whose shared lock each holding process keeps.
constexpr char kHoldersFileName[] = ".InterfaceBundleID_PS.holders";
/// The last holder takes the lock alone for as long as it removes the file; a new holder waits
/// for that, and at most this long for a lock that some other program keeps.
constexpr std::chrono::milliseconds kHoldWait{1000};
constexpr std::chrono::milliseconds kHoldRetry{10};

// The folder of the identifier file, created when missing; none when it cannot be made.
std::optional<std::filesystem::path> identifierFolder() {
    const auto folder = cf::Folders::temporary() / kFolderName;
    if (checkURL(&folder) == 1) {
        return folder;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return std::nullopt;
    }
    return folder;
}

std::filesystem::path holdersFile() {
    return cf::Folders::temporary() / kFolderName / kHoldersFileName;
}

// This process's hold of the identifier file of one temporary folder. A child forked from a
// holder inherits the descriptor but not the hold: the lock belongs to the parent's open file.
struct Hold {
    std::filesystem::path lockFile;
    int descriptor = -1;
    pid_t process = 0;

    bool ownedHere() const { return descriptor >= 0 && process == ::getpid(); }
};

std::mutex& holdMutex() {
    static std::mutex mutex;
    return mutex;
}

Hold& processHold() {
    static Hold hold;
    return hold;
}

// True once `descriptor` holds a shared lock, within kHoldWait.
bool lockShared(int descriptor) {
    const auto deadline = std::chrono::steady_clock::now() + kHoldWait;
    while (::flock(descriptor, LOCK_SH | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) ||
            std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kHoldRetry);
    }
    return true;
}

// Makes this process a holder of the identifier file beside `lockFile`; a hold that cannot be
// had (no lock file can be made there) leaves the process holding nothing.
void holdLocked(const std::filesystem::path& lockFile) {
    Hold& hold = processHold();
    if (hold.ownedHere() && hold.lockFile == lockFile) {
        return;
    }
    if (hold.descriptor >= 0) {
        ::close(hold.descriptor);  // another folder's hold, or the parent's descriptor
    }
    hold = Hold{lockFile, cf::openLockFile(lockFile), ::getpid()};
    if (hold.descriptor >= 0 && !lockShared(hold.descriptor)) {
        ::close(hold.descriptor);
        hold.descriptor = -1;
    }
}

// The descriptor of this process's hold of `lockFile`, handed over to the caller, else a new
// descriptor of it; -1 when the lock file cannot be opened.
int takeHoldLocked(const std::filesystem::path& lockFile) {
    Hold& hold = processHold();
    if (hold.ownedHere() && hold.lockFile == lockFile) {
        return std::exchange(hold.descriptor, -1);
    }
    return cf::openLockFile(lockFile);
}

}  // namespace

std::filesystem::path interfaceBundleIDFile() {
    return cf::Folders::temporary() / kFolderName / kFileName;
}

int checkURL(const std::filesystem::path* url) {
    if (url == nullptr || url->empty()) {
        return 0;
    }
    std::error_code error;
    return std::filesystem::exists(*url, error) && !error ? 1 : 0;
}

void SetInterfaceBundleID(const char* bundleID) {
    if (bundleID == nullptr || !identifierFolder()) {
        return;
    }
    {
        // Held before it is written: a last holder removing the file now is done before.
        const std::scoped_lock guard(holdMutex());
        holdLocked(holdersFile());
    }
    cf::Value dictionary = cf::Value::emptyDictionary();
    dictionary.set(kIdentifierKey, cf::Value(bundleID));
    cf::writePropertyListFile(interfaceBundleIDFile(), dictionary, cf::PropertyListFormat::Xml);
}

void DeleteInterfaceBundleIDFile(const char* /*bundleID*/) {
    const std::scoped_lock guard(holdMutex());
    const int descriptor = takeHoldLocked(holdersFile());
    // The lock alone means no other process holds the file; without a lock file at all, nothing
    // tells of other holders and the file goes as it always did.
    if (descriptor < 0 || ::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        std::error_code ignored;
        std::filesystem::remove(interfaceBundleIDFile(), ignored);
    }
    if (descriptor >= 0) {
        ::close(descriptor);
    }
}

std::optional<std::string> GetInterfaceBundleID() {
    if (!identifierFolder()) {
        return std::nullopt;
    }
    const auto file = interfaceBundleIDFile();
    cf::Value plist;
    kDict::CreatePropertyListFromFile(&file, &plist);
    const std::string* identifier = nullptr;
    if (kDict::DictGetCFString(&plist, kIdentifierKey, &identifier) != 0) {
        return std::nullopt;
    }
    return *identifier;
}
