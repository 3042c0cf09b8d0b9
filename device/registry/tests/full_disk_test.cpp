// The registry on a disk without room: each case runs in a child with a mount namespace of its own,
// in which small file systems of its own stand for the caches folders. The child lives (a block
// mapped without room on its disk would kill it by SIGBUS at its first touch), the registry goes
// where there is room, standard error names the full folder, the library keeps that folder for
// its callers when there is no room anywhere, and no block is left where there was none.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "registry/lib_shared_info.h"
#include "registry/tests/registry_test_support.h"
#include "registry/work_directory.h"
#include "support/small_disk.h"

namespace {

using namespace registrytest;

constexpr int kNoMountNamespace = 77;           // the child's result when it cannot have its disks
constexpr const char* kSmallDisk = "size=64k";  // far less than the block needs
constexpr const char* kSmallDiskToFill = "size=2m";
constexpr const char* kNoRoomForFolders = "size=64k,nr_inodes=1";  // its root folder alone
constexpr const char* kFewInodes = "size=64m,nr_inodes=32";        // room for data, few files
constexpr std::uint32_t kLprConnection = 1;  // a printer address's connection type
constexpr const char* kPrinter = "lpd://192.0.2.30/";
constexpr auto kChildTimeout = 30s;

// What a child found wrong, told on the standard error it had when it started.
class ChildChecks {
  public:
    explicit ChildChecks(int out) : out_(out) {}
    void expect(bool holds, const std::string& what) {
        if (!holds) {
            const std::string line = "expected: " + what + "\n";
            [[maybe_unused]] const ssize_t written = ::write(out_, line.data(), line.size());
            ++failed_;
        }
    }
    int result() const { return failed_ == 0 ? 0 : 1; }

  private:
    int out_;
    int failed_ = 0;
};

// How the child ended: "exit N" or "signal N (name)"; it is killed when it runs past the bound.
std::string childEnd(pid_t pid) {
    const auto deadline = std::chrono::steady_clock::now() + kChildTimeout;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            killChild(pid);
            return "still running";
        }
        std::this_thread::sleep_for(5ms);
    }
    if (WIFSIGNALED(status)) {
        return "signal " + std::to_string(WTERMSIG(status)) + " (" + ::strsignal(WTERMSIG(status)) +
               ")";
    }
    return "exit " + std::to_string(WEXITSTATUS(status));
}

std::string contentsOf(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::filesystem::path> blocksUnder(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> blocks;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->path().extension() == ".body" || it->path().extension() == ".holders") {
            blocks.push_back(it->path());
        }
    }
    return blocks;
}

// Counts one user of the printer in the registry, as an open does, and reads the count back.
std::uint32_t attachOnce(CLibSharedInfo& registry) {
    if (registry.lock() != kCLibSharedInfoNoErr) {
        return 0;
    }
    auto view = registry.deviceInfoForPrinterAddress(kPrinter, kLprConnection);
    registry.unlock();
    if (!view || view->lock() != kCLibDeviceInfoNoErr) {
        return 0;
    }
    const std::uint32_t count = view->attach();
    view->unlock();
    return count;
}

struct FullDiskCase {
    const char* what;
    bool homeFull;          // the home folder's caches on a full disk too
    bool filledByAnother;   // the caches disk large enough, but filled
    bool sparseBlockFound;  // a block that takes no room on its disk lies in the shared place
};

void PrintTo(const FullDiskCase& c, std::ostream* out) {
    *out << c.what;
}

class FullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDisk, RegistryGoesWhereThereIsRoomOrIsNotMadeAndSaysWhy) {
    const FullDiskCase& c = GetParam();
    PrivateWorkDirectory work;
    const auto caches = work.path() / "caches";
    const auto home = work.path() / "home";
    const auto told = work.path() / "told";
    const auto homeBase = home / ".cache/Orvane/TARN" / work.group();
    std::filesystem::create_directories(caches);
    std::filesystem::create_directories(home);
    const pid_t child = runChild([&] {
        const int stderrAtStart = ::dup(STDERR_FILENO);
        if (!testsupport::EnterOwnMountNamespace() ||
            !testsupport::MountSmallDisk(caches,
                                         c.filledByAnother ? kSmallDiskToFill : kSmallDisk) ||
            (c.homeFull && !testsupport::MountSmallDisk(home, kSmallDisk))) {
            return kNoMountNamespace;
        }
        ChildChecks checks(stderrAtStart);
        if (c.filledByAnother) {
            testsupport::FillDisk(caches);
        }
        if (c.sparseBlockFound) {
            std::filesystem::create_directories(work.base());
            const int block = ::open(work.block().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            checks.expect(::ftruncate(block, CLibSharedInfo::memorySize()) == 0,
                          "a sparse block made");
            ::close(block);
        }
        const int toldFile = ::open(told.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ::dup2(toldFile, STDERR_FILENO);
        auto registry = CLibSharedInfo::initWithGroupName(work.group(), false);
        const std::string said = contentsOf(told);
        const std::string full = (c.homeFull ? homeBase : work.base()).string() +
                                 " cannot hold the printer registry: its disk is full";
        checks.expect(said.find(full) != std::string::npos, "told \"" + full + "\": " + said);
        const auto withoutRoom = device::WorkDirectoryWithoutRoom();
        if (c.homeFull) {
            checks.expect(registry == nullptr, "no registry");
            checks.expect(withoutRoom == homeBase, "the full home folder kept for the callers: " +
                                                       withoutRoom.value_or("(none)").string());
            checks.expect(blocksUnder(home).empty(), "no block left in the home folder");
        } else {
            checks.expect(registry != nullptr, "a registry");
            checks.expect(!withoutRoom, "no folder kept without room where there was room");
            checks.expect(said.find("kept in " + homeBase.string()) != std::string::npos,
                          "told where it went: " + said);
            checks.expect(registry && registry->memoryName() ==
                                          (homeBase / (work.group() + ".body")).string(),
                          "the block in the home folder");
            checks.expect(registry && attachOnce(*registry) == 1, "a printer counted");
        }
        const auto left = blocksUnder(caches);
        checks.expect(left.size() == (c.sparseBlockFound ? 1u : 0u),
                      "no block made on the full disk, the one found kept");
        return checks.result();
    });
    const std::string end = childEnd(child);
    if (end == "exit " + std::to_string(kNoMountNamespace)) {
        GTEST_SKIP() << "no mount namespace with file systems of its own can be made here";
    }
    EXPECT_EQ(end, "exit 0") << contentsOf(told);
}

// Disks with no room left for a folder: the user's folder in the caches folder cannot be made, nor
// the home folder's caches. The library says why, with the system's reason, and keeps the folder
// that could not be made for its callers; looking afresh forgets it.
TEST(FullDiskFolders, AFolderWithoutRoomForItIsNamed) {
    PrivateWorkDirectory work;
    const auto caches = work.path() / "caches";
    const auto home = work.path() / "home";
    const auto told = work.path() / "told";
    std::filesystem::create_directories(caches);
    std::filesystem::create_directories(home);
    const pid_t child = runChild([&] {
        const int stderrAtStart = ::dup(STDERR_FILENO);
        if (!testsupport::EnterOwnMountNamespace() ||
            !testsupport::MountSmallDisk(caches, kNoRoomForFolders) ||
            !testsupport::MountSmallDisk(home, kNoRoomForFolders)) {
            return kNoMountNamespace;
        }
        ChildChecks checks(stderrAtStart);
        const int toldFile = ::open(told.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ::dup2(toldFile, STDERR_FILENO);
        checks.expect(!device::WorkDirectoryBaseFolder(work.group(), false), "no work directory");
        const std::string said = contentsOf(told);
        const auto homeCaches = home / ".cache";
        for (const auto& folder : {work.userFolder(), homeCaches}) {
            const std::string line = folder.string() + " cannot be made: " + std::strerror(ENOSPC);
            checks.expect(said.find(line) != std::string::npos, "told \"" + line + "\": " + said);
        }
        const auto withoutRoom = device::WorkDirectoryWithoutRoom();
        checks.expect(withoutRoom == homeCaches,
                      "the home folder's caches kept: " + withoutRoom.value_or("(none)").string());
        device::WorkDirectoryLookAgain();
        checks.expect(!device::WorkDirectoryWithoutRoom(), "forgotten when looking afresh");
        return checks.result();
    });
    const std::string end = childEnd(child);
    if (end == "exit " + std::to_string(kNoMountNamespace)) {
        GTEST_SKIP() << "no mount namespace with file systems of its own can be made here";
    }
    EXPECT_EQ(end, "exit 0") << contentsOf(told);
}

// Makes empty files in `folder` until its disk has no inode left.
void useEveryInode(const std::filesystem::path& folder) {
    for (int n = 0;; ++n) {
        const auto file = folder / ("inode-" + std::to_string(n));
        const int made = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (made < 0) {
            return;
        }
        ::close(made);
    }
}

// Disks with room for data but no inode left, on which the work directory's folders were made
// before, in one row with a registry that another user of the library keeps attached in the
// caches folder (its block is there, only the lock file is not): the registry's lock file cannot
// be made on either disk. The library says that the disk is full, with the system's reason for
// the lock file, and keeps the home folder's work directory for its callers, as for a disk
// without room for the registry's block.
class FullDiskInodes : public ::testing::TestWithParam<bool> {};

TEST_P(FullDiskInodes, ALockFileThatADiskWithoutInodesCannotHoldIsToldAsAFullDisk) {
    const bool registryAttached = GetParam();
    PrivateWorkDirectory work;
    const auto caches = work.path() / "caches";
    const auto home = work.path() / "home";
    const auto told = work.path() / "told";
    const auto homeBase = home / ".cache/Orvane/TARN" / work.group();
    std::filesystem::create_directories(caches);
    std::filesystem::create_directories(home);
    const pid_t child = runChild([&] {
        const int stderrAtStart = ::dup(STDERR_FILENO);
        if (!testsupport::EnterOwnMountNamespace() ||
            !testsupport::MountSmallDisk(caches, kFewInodes) ||
            !testsupport::MountSmallDisk(home, kFewInodes)) {
            return kNoMountNamespace;
        }
        ChildChecks checks(stderrAtStart);
        const auto attached =
            registryAttached ? CLibSharedInfo::initWithGroupName(work.group(), false) : nullptr;
        checks.expect(attached != nullptr || !registryAttached, "a registry attached before");
        for (const auto& [disk, base] :
             {std::pair{caches, work.base()}, std::pair{home, homeBase}}) {
            std::filesystem::create_directories(base / "DistributedLock");
            checks.expect(std::filesystem::is_directory(base / "DistributedLock"),
                          "the folders made on " + disk.string());
            useEveryInode(disk);
        }
        const int toldFile = ::open(told.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ::dup2(toldFile, STDERR_FILENO);
        auto registry = CLibSharedInfo::initWithGroupName(work.group(), false);
        const std::string said = contentsOf(told);
        checks.expect(registry == nullptr, "no registry");
        for (const auto& base : {work.base(), homeBase}) {
            const std::string lock =
                "the lock " +
                (base / "DistributedLock" / std::string(CLibSharedInfo::kRegistryLockName))
                    .string() +
                " cannot be made: " + std::strerror(ENOSPC);
            checks.expect(said.find(lock) != std::string::npos, "told \"" + lock + "\": " + said);
        }
        checks.expect(said.find(std::strerror(ENOENT)) == std::string::npos,
                      "no missing file told: " + said);
        const auto withoutRoom = device::WorkDirectoryWithoutRoom();
        checks.expect(withoutRoom == homeBase, "the home folder's work directory kept: " +
                                                   withoutRoom.value_or("(none)").string());
        return checks.result();
    });
    const std::string end = childEnd(child);
    if (end == "exit " + std::to_string(kNoMountNamespace)) {
        GTEST_SKIP() << "no mount namespace with file systems of its own can be made here";
    }
    EXPECT_EQ(end, "exit 0") << contentsOf(told);
}

INSTANTIATE_TEST_SUITE_P(Registry, FullDiskInodes, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "RegistryAttachedBefore" : "FreshDisks");
});

INSTANTIATE_TEST_SUITE_P(
    Registry, FullDisk,
    ::testing::Values(FullDiskCase{"CachesFull", false, false, false},
                      FullDiskCase{"CachesFilledByAnother", false, true, false},
                      FullDiskCase{"SparseBlockFoundOnFullCaches", false, false, true},
                      FullDiskCase{"CachesAndHomeFull", true, false, false}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
