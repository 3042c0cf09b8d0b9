// A second local user beside this one, on one shared registry: the user "nobody" in a child that
// gives up root. Both users' processes share the block, its lock folder and its locks as the
// library makes them; what the other user makes otherwise (a block that not every user may
// write, a folder without the sticky bit), plants (a lock held for good) or writes (any bytes in
// the block) neither crashes this user's processes nor stops them for longer than the job stall
// limit, and the message names what is in the way.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <utility>

#include "registry/lib_lock.h"
#include "registry/lib_settings.h"
#include "registry/lib_shared_info.h"
#include "registry/tests/registry_test_support.h"
#include "registry/work_directory.h"
#include "support/temporary_folder.h"

namespace {

using namespace registrytest;

constexpr const char* kOtherUser = "nobody";
constexpr const char* kSharedPrinter = "lpd://192.0.2.16/";
constexpr std::uint32_t kLPR = 1;    // a printer address's connection type
constexpr mode_t kNotShared = 0644;  // a block only its maker may write
constexpr double kStallLimit = 1.0;  // seconds
constexpr auto kLongestWait = 3s;    // past the stall limit, with room for a loaded machine

class SecondUser : public ::testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) {
            // A second user needs a second user identifier: only root can become another user
            // (a user namespace maps this user's identifier alone). CI runs the tests as root.
            GTEST_SKIP() << "a second local user needs root to become " << kOtherUser;
        }
        const passwd* other = ::getpwnam(kOtherUser);
        ASSERT_NE(other, nullptr) << "no user " << kOtherUser;
        otherUser_ = other->pw_uid;
        otherGroup_ = other->pw_gid;
        // The other user reaches the shared caches folder as it would /var/tmp.
        ASSERT_EQ(::chmod(work_.path().c_str(), 0755), 0);
        std::filesystem::create_directory(work_.path() / "caches");
        ASSERT_EQ(::chmod((work_.path() / "caches").c_str(), 01777), 0);
    }

    /// Runs `body` in a child that is the other user; its result, or -1 when it did not end in
    /// time.
    template <class Body>
    int asOtherUser(Body body, std::chrono::milliseconds limit = 20s) {
        return waitChild(startAsOtherUser(body), limit);
    }

    template <class Body>
    pid_t startAsOtherUser(Body body) {
        return runChild([&] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(otherGroup_) != 0 ||
                ::setuid(otherUser_) != 0) {
                return 100;
            }
            return body();
        });
    }

    std::unique_ptr<CLibSharedInfo> openRegistry() {
        return CLibSharedInfo::initWithGroupName(work_.group(), false);
    }

    std::string blockName() const { return device::SharedMemoryName(work_.group()); }

    static std::uint32_t attachCount(CLibSharedInfo& registry, const char* uri) {
        if (registry.lock() != kCLibSharedInfoNoErr) {
            return 0;
        }
        auto view = registry.deviceInfoForPrinterAddress(uri, kLPR);
        const std::uint32_t count = view ? view->contents()->attachCount : 0;
        registry.unlock();
        return count;
    }

    // Counts one more user of the printer, as an open does; true when done.
    static bool attach(CLibSharedInfo& registry, const char* uri) {
        if (registry.lock() != kCLibSharedInfoNoErr) {
            return false;
        }
        auto view = registry.deviceInfoForPrinterAddress(uri, kLPR);
        const bool locked = view && view->lock() == kCLibDeviceInfoNoErr;
        registry.unlock();
        if (locked) {
            view->attach();
            view->unlock();
        }
        return locked;
    }

    PrivateWorkDirectory work_;
    uid_t otherUser_ = 0;
    gid_t otherGroup_ = 0;
};

// The other user sets the registry up first and uses a printer; this user's process shares the
// same block and record. A lock file of this user in the lock folder (which this user made: the
// sticky bit does not hold against a folder's owner) is its own: the other user can neither
// remove it nor take the lock while this process holds it.
TEST_F(SecondUser, SharesTheRegistryAndCannotTakeAwayALockOfThisUser) {
    auto lock = CLibLock::initWithName("Test.lock", work_.group(), 0, false);
    ASSERT_NE(lock, nullptr);
    ASSERT_EQ(lock->lock(), kCLibLockNoErr);
    const auto lockFile = work_.base() / "DistributedLock/Test.lock";
    Pipe ready;
    Pipe release;
    const pid_t other = startAsOtherUser([&] {
        release.closeWrite();
        const bool removed = ::unlink(lockFile.c_str()) == 0 || errno != EPERM;
        auto taker = CLibLock::initWithName("Test.lock", work_.group(), 0, false);
        const bool taken = !taker || taker->lock() != kCLibLockTimeout;
        auto registry = openRegistry();
        const bool attached = registry && attach(*registry, kSharedPrinter);
        ready.send(attached ? kReady : 'F');
        release.receive();
        return removed ? 1 : taken ? 2 : attached ? 0 : 3;
    });
    release.closeRead();
    ASSERT_EQ(ready.receive(), kReady);
    auto registry = openRegistry();
    ASSERT_NE(registry, nullptr);
    EXPECT_EQ(registry->contents()->attachCount, 2u);
    ASSERT_TRUE(attach(*registry, kSharedPrinter));
    EXPECT_EQ(attachCount(*registry, kSharedPrinter), 2u) << "one record for both users";
    release.closeWrite();
    EXPECT_EQ(waitChild(other), 0);
    EXPECT_TRUE(std::filesystem::exists(lockFile));
    lock->unlock();
}

// A block that the other user made first in a way that only it may write is not used: its maker
// could keep every other user out of it. The registry is refused at once, and the message names
// the block and its owner.
TEST_F(SecondUser, BlockMadeFirstByAnotherUserThatNotEveryUserMayWriteIsRefused) {
    ASSERT_EQ(asOtherUser([&] {
                  const int block = ::shm_open(blockName().c_str(), O_RDWR | O_CREAT | O_EXCL, 0);
                  return block >= 0 && ::fchmod(block, kNotShared) == 0 &&
                                 ::ftruncate(block, CLibSharedInfo::memorySize()) == 0
                             ? 0
                             : 1;
              }),
              0);
    ::testing::internal::CaptureStderr();
    const auto start = std::chrono::steady_clock::now();
    const auto registry = openRegistry();
    const auto took = std::chrono::steady_clock::now() - start;
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(registry, nullptr);
    EXPECT_LT(took, 1s);
    EXPECT_NE(told.find(blockName()), std::string::npos) << told;
    EXPECT_NE(told.find(std::string("of user ") + kOtherUser + ", mode 0644"), std::string::npos)
        << told;
}

// The other user holds the registry lock and never lets it go: this user's process waits no
// longer than the job stall limit, not the lock's minute, and is told who holds the lock.
TEST_F(SecondUser, RegistryLockHeldByAnotherUserStopsThisUserForTheStallLimitAtMost) {
    const auto registry = openRegistry();  // the registry exists, as the other user found it
    ASSERT_NE(registry, nullptr);
    Pipe ready;
    const pid_t holder = startAsOtherUser([&] {
        auto lock = CLibLock::initWithName(CLibSharedInfo::kRegistryLockName, work_.group(),
                                           CLibSharedInfo::kRegistryLockTimeout, false);
        if (!lock || lock->lock() != kCLibLockNoErr) {
            return 1;
        }
        return reportReadyAndWaitForKill(ready);
    });
    ASSERT_EQ(ready.receive(), kReady);
    testsupport::TemporaryFolder settingsFolder;
    const auto settings = settingsFolder.path() / "Settings.plist";
    std::ofstream(settings) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
                               "<dict><key>JobStallLimit</key><real>"
                            << kStallLimit << "</real></dict></plist>\n";
    // This user's process in a child of its own, so that a wait of the lock's minute ends the
    // test at its bound.
    const pid_t waiter = runChild([&] {
        CLibSettings::sharedSettings().loadSettings(settings);
        ::testing::internal::CaptureStderr();
        const auto start = std::chrono::steady_clock::now();
        const auto second = openRegistry();
        const auto took = std::chrono::steady_clock::now() - start;
        const std::string told = ::testing::internal::GetCapturedStderr();
        const std::string holderNamed =
            "is held by process " + std::to_string(holder) + " of user " + kOtherUser;
        if (second != nullptr) {
            return 1;
        }
        if (took > kLongestWait) {
            return 2;
        }
        return told.find(holderNamed) != std::string::npos ? 0 : 3;
    });
    EXPECT_EQ(waitChild(waiter, 10s), 0);
    killChild(holder);
}

// The other user fills the whole block, the header and every record, and the ledger of its
// holders with bytes of its choice: this user's process neither crashes nor is kept from the
// printer it asks for.
TEST_F(SecondUser, BytesAnotherUserWritesIntoTheBlockNeitherCrashNorStopThisUser) {
    auto registry = openRegistry();
    ASSERT_NE(registry, nullptr);
    for (const bool random : {false, true}) {
        SCOPED_TRACE(random ? "random bytes" : "0xFF");
        ASSERT_EQ(asOtherUser([&] {
                      std::mt19937 generator(42);
                      for (const auto& [name, size] :
                           {std::pair{blockName(), CLibSharedInfo::memorySize()},
                            std::pair{device::AttachLedgerName(work_.group()),
                                      sizeof(device::AttachLedgerBlock)}}) {
                          const int block = ::shm_open(name.c_str(), O_RDWR, 0);
                          std::string bytes(size, '\xFF');
                          if (random) {
                              for (char& byte : bytes) {
                                  byte = static_cast<char>(generator());
                              }
                          }
                          if (block < 0 || ::pwrite(block, bytes.data(), size, 0) !=
                                               static_cast<ssize_t>(size)) {
                              return 1;
                          }
                          ::close(block);
                      }
                      return 0;
                  }),
                  0);
        ASSERT_TRUE(attach(*registry, kSharedPrinter));
        EXPECT_EQ(attachCount(*registry, kSharedPrinter), 1u);
        ASSERT_EQ(registry->lock(), kCLibSharedInfoNoErr);
        EXPECT_EQ(registry->deviceCountForConnectionType(kSharedConnectionLPR), 1u);
        registry->unlock();
    }
    EXPECT_NE(openRegistry(), nullptr) << "a second registry object of this process";
}

// A shared folder that this user made without the sticky bit (as an earlier version did) is
// refused to the other user, who may not give it the bit: in it, any user could remove the
// other's lock files. The message names the folder and its owner.
TEST_F(SecondUser, SharedFolderThatAnotherUserMadeWithoutTheStickyBitIsRefused) {
    const auto base = work_.base();
    std::filesystem::create_directories(base);
    for (auto folder = base; folder != work_.path() / "caches"; folder = folder.parent_path()) {
        ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    }
    EXPECT_EQ(asOtherUser([&] {
                  ::testing::internal::CaptureStderr();
                  const auto folder = device::WorkDirectoryFolder(
                      work_.group(), false, device::WorkFolder::DistributedLock);
                  const std::string told = ::testing::internal::GetCapturedStderr();
                  if (folder) {
                      return 1;
                  }
                  return told.find("of user root") != std::string::npos &&
                                 told.find("sticky") != std::string::npos
                             ? 0
                             : 2;
              }),
              0);
}

}  // namespace
