// The registry on a disk without room: each case runs in a child with a mount namespace of its own,
// in which small file systems of its own stand for the caches folders. The child lives (a block
// mapped without room on its disk would kill it by SIGBUS at its first touch), the registry goes
// where there is room, standard error names the full folder, and no block is left where there
// was none.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "registry/lib_shared_info.h"
#include "registry/tests/registry_test_support.h"

namespace {

using namespace registrytest;

constexpr int kNoMountNamespace = 77;           // the child's result when it cannot have its disks
constexpr const char* kSmallDisk = "size=64k";  // far less than the block needs
constexpr const char* kSmallDiskToFill = "size=2m";
constexpr std::size_t kFillChunk = 64 * 1024;
constexpr std::uint32_t kLprConnection = 1;  // a printer address's connection type
constexpr const char* kPrinter = "lpd://192.0.2.30/";
constexpr auto kChildTimeout = 30s;

// Writes `text` to the file `path`; false when it cannot.
bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    return static_cast<bool>(out << text);
}

// A mount namespace of this process's own, as root or else in a user namespace in which this user
// keeps its identifiers.
bool ownMountNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t user = ::geteuid();
        const gid_t group = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
            !writeText("/proc/self/setgroups", "deny") ||
            !writeText("/proc/self/uid_map",
                       std::to_string(user) + " " + std::to_string(user) + " 1") ||
            !writeText("/proc/self/gid_map",
                       std::to_string(group) + " " + std::to_string(group) + " 1")) {
            return false;
        }
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// A small file system of its own at `folder`, made when missing.
bool mountSmallDisk(const std::filesystem::path& folder, const char* options) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return ::mount("registry-test-disk", folder.c_str(), "tmpfs", 0, options) == 0;
}

// Fills the disk of `folder` to its last byte.
void fill(const std::filesystem::path& folder) {
    const int file = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    const std::vector<char> chunk(kFillChunk, 'x');
    for (std::size_t size = chunk.size(); size > 0; size /= 2) {
        while (::write(file, chunk.data(), size) == static_cast<ssize_t>(size)) {
        }
    }
    ::close(file);
}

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
    const pid_t child = runChild([&] {
        const int stderrAtStart = ::dup(STDERR_FILENO);
        if (!ownMountNamespace() ||
            !mountSmallDisk(caches, c.filledByAnother ? kSmallDiskToFill : kSmallDisk) ||
            (c.homeFull && !mountSmallDisk(home, kSmallDisk))) {
            return kNoMountNamespace;
        }
        ChildChecks checks(stderrAtStart);
        if (c.filledByAnother) {
            fill(caches);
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
        if (c.homeFull) {
            checks.expect(registry == nullptr, "no registry");
            checks.expect(blocksUnder(home).empty(), "no block left in the home folder");
        } else {
            checks.expect(registry != nullptr, "a registry");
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

INSTANTIATE_TEST_SUITE_P(
    Registry, FullDisk,
    ::testing::Values(FullDiskCase{"CachesFull", false, false, false},
                      FullDiskCase{"CachesFilledByAnother", false, true, false},
                      FullDiskCase{"SparseBlockFoundOnFullCaches", false, false, true},
                      FullDiskCase{"CachesAndHomeFull", true, false, false}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
