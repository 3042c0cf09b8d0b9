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
#include "support/missing_environment.h"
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

// A child in a mount namespace of its own, in which small file systems stand for the caches folder
// and, where asked, the home folder. What the child tells on standard error, once sent to the told
// file, is kept for its checks and for the test's report.
class ChildOnSmallDisks {
  public:
    explicit ChildOnSmallDisks(const PrivateWorkDirectory& work)
        : caches_(work.path() / "caches"),
          home_(work.path() / "home"),
          told_(work.path() / "told") {
        std::filesystem::create_directories(caches_);
        std::filesystem::create_directories(home_);
    }

    const std::filesystem::path& caches() const { return caches_; }
    const std::filesystem::path& home() const { return home_; }

    /// In the child: sends standard error to the told file from now on.
    void keepWhatIsTold() const {
        const int toldFile = ::open(told_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ::dup2(toldFile, STDERR_FILENO);
    }
    std::string told() const { return contentsOf(told_); }

    /// Runs `body` with its checks in the child, the caches folder on a disk mounted with
    /// `cachesDisk` and the home folder on one mounted with `homeDisk` (on none when null); the
    /// test cannot run (skipped, failed in CI) where no such disks can be made.
    template <class Body>
    void run(const char* cachesDisk, const char* homeDisk, Body body) const {
        const pid_t child = runChild([&] {
            const int stderrAtStart = ::dup(STDERR_FILENO);
            if (!testsupport::EnterOwnMountNamespace() ||
                !testsupport::MountSmallDisk(caches_, cachesDisk) ||
                (homeDisk != nullptr && !testsupport::MountSmallDisk(home_, homeDisk))) {
                return kNoMountNamespace;
            }
            ChildChecks checks(stderrAtStart);
            body(checks);
            return checks.result();
        });
        const std::string end = childEnd(child);
        if (end == "exit " + std::to_string(kNoMountNamespace)) {
            SKIP_OR_FAIL_IN_CI()
                << "no mount namespace with file systems of its own can be made here";
        }
        EXPECT_EQ(end, "exit 0") << told();
    }

  private:
    std::filesystem::path caches_;
    std::filesystem::path home_;
    std::filesystem::path told_;
};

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
    const ChildOnSmallDisks disks(work);
    const auto homeBase = disks.home() / ".cache/Orvane/TARN" / work.group();
    disks.run(
        c.filledByAnother ? kSmallDiskToFill : kSmallDisk, c.homeFull ? kSmallDisk : nullptr,
        [&](ChildChecks& checks) {
            if (c.filledByAnother) {
                testsupport::FillDisk(disks.caches());
            }
            if (c.sparseBlockFound) {
                std::filesystem::create_directories(work.base());
                const int block = ::open(work.block().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
                checks.expect(::ftruncate(block, CLibSharedInfo::memorySize()) == 0,
                              "a sparse block made");
                ::close(block);
            }
            disks.keepWhatIsTold();
            auto registry = CLibSharedInfo::initWithGroupName(work.group(), false);
            const std::string said = disks.told();
            const std::string full = (c.homeFull ? homeBase : work.base()).string() +
                                     " cannot hold the printer registry: its disk is full";
            checks.expect(said.find(full) != std::string::npos, "told \"" + full + "\": " + said);
            const auto withoutRoom = device::WorkDirectoryWithoutRoom();
            if (c.homeFull) {
                checks.expect(registry == nullptr, "no registry");
                checks.expect(withoutRoom == homeBase,
                              "the full home folder kept for the callers: " +
                                  withoutRoom.value_or("(none)").string());
                checks.expect(blocksUnder(disks.home()).empty(),
                              "no block left in the home folder");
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
            const auto left = blocksUnder(disks.caches());
            checks.expect(left.size() == (c.sparseBlockFound ? 1u : 0u),
                          "no block made on the full disk, the one found kept");
        });
}

// Disks with no room left for a folder: the user's folder in the caches folder cannot be made, nor
// the home folder's caches. The library says why, with the system's reason, and keeps the folder
// that could not be made for its callers; looking afresh forgets it.
TEST(FullDiskFolders, AFolderWithoutRoomForItIsNamed) {
    PrivateWorkDirectory work;
    const ChildOnSmallDisks disks(work);
    disks.run(kNoRoomForFolders, kNoRoomForFolders, [&](ChildChecks& checks) {
        disks.keepWhatIsTold();
        checks.expect(!device::WorkDirectoryBaseFolder(work.group(), false), "no work directory");
        const std::string said = disks.told();
        const auto homeCaches = disks.home() / ".cache";
        for (const auto& folder : {work.userFolder(), homeCaches}) {
            const std::string line = folder.string() + " cannot be made: " + std::strerror(ENOSPC);
            checks.expect(said.find(line) != std::string::npos, "told \"" + line + "\": " + said);
        }
        const auto withoutRoom = device::WorkDirectoryWithoutRoom();
        checks.expect(withoutRoom == homeCaches,
                      "the home folder's caches kept: " + withoutRoom.value_or("(none)").string());
        device::WorkDirectoryLookAgain();
        checks.expect(!device::WorkDirectoryWithoutRoom(), "forgotten when looking afresh");
    });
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
    const ChildOnSmallDisks disks(work);
    const auto homeBase = disks.home() / ".cache/Orvane/TARN" / work.group();
    disks.run(kFewInodes, kFewInodes, [&](ChildChecks& checks) {
        const auto attached =
            registryAttached ? CLibSharedInfo::initWithGroupName(work.group(), false) : nullptr;
        checks.expect(attached != nullptr || !registryAttached, "a registry attached before");
        for (const auto& [disk, base] :
             {std::pair{disks.caches(), work.base()}, std::pair{disks.home(), homeBase}}) {
            std::filesystem::create_directories(base / "DistributedLock");
            checks.expect(std::filesystem::is_directory(base / "DistributedLock"),
                          "the folders made on " + disk.string());
            useEveryInode(disk);
        }
        disks.keepWhatIsTold();
        auto registry = CLibSharedInfo::initWithGroupName(work.group(), false);
        const std::string said = disks.told();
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
    });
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
