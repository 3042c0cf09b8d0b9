// A second local user beside this one: the user "nobody" in a child that gives up root. Each
// user's processes keep a registry of their own, in a folder that only its user may enter: what
// the other user makes first (a folder or file in the place of this user's folder, a caches
// folder from which it could take away what this user makes), cuts, overwrites or plants can
// neither reach this user's registry nor keep this user's processes from it, and standard error
// names what is in the way.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "registry/attach_ledger.h"
#include "registry/lib_lock.h"
#include "registry/lib_settings.h"
#include "registry/lib_shared_info.h"
#include "registry/tests/registry_test_support.h"
#include "registry/work_directory.h"
#include "support/missing_environment.h"

namespace {

using namespace registrytest;

constexpr const char* kOtherUser = "nobody";
constexpr const char* kSharedPrinter = "lpd://192.0.2.16/";
constexpr std::uint32_t kLPR = 1;  // a printer address's connection type
constexpr mode_t kSharedFolder = 01777;
constexpr mode_t kOpenToAll = 0777;
/// First registries made while the other user races for the name of this user's folder, and how
/// long it races at most for each.
constexpr int kRaceAttempts = 20;
constexpr auto kRaceBound = 5s;

class SecondUser : public ::testing::Test {
  protected:
    void SetUp() override {
        if (::geteuid() != 0) {
            // A second user needs a second user identifier: only root can become another user
            // (a user namespace maps this user's identifier alone). CI runs the tests as root.
            SKIP_OR_FAIL_IN_CI() << "a second local user needs root to become " << kOtherUser;
        }
        const passwd* other = ::getpwnam(kOtherUser);
        ASSERT_NE(other, nullptr) << "no user " << kOtherUser;
        otherUser_ = other->pw_uid;
        otherGroup_ = other->pw_gid;
        ASSERT_TRUE(shareCaches(work_));
    }

    // Lets the other user reach the caches folder of `work` as it would /var/tmp.
    static bool shareCaches(const PrivateWorkDirectory& work) {
        std::error_code error;
        std::filesystem::create_directory(work.path() / "caches", error);
        return ::chmod(work.path().c_str(), 0755) == 0 &&
               ::chmod((work.path() / "caches").c_str(), kSharedFolder) == 0;
    }

    /// Runs `body` in a child that is the other user; its result, or -1 when it did not end in
    /// time.
    template <class Body>
    int asOtherUser(Body body) {
        return waitChild(startAsOtherUser(body));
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

// Both users use one printer at once, each through a registry of its own: each counts only its
// own user, and each holds its own registry lock while the other holds its.
TEST_F(SecondUser, EachUserHasARegistryOfItsOwn) {
    auto registry = openRegistry();
    ASSERT_NE(registry, nullptr);
    ASSERT_TRUE(attach(*registry, kSharedPrinter));
    ASSERT_EQ(registry->lock(), kCLibSharedInfoNoErr);
    Pipe ready;
    Pipe release;
    const pid_t other = startAsOtherUser([&] {
        release.closeWrite();
        auto own = openRegistry();
        const bool attached = own && attach(*own, kSharedPrinter);
        const bool alone = attached && attachCount(*own, kSharedPrinter) == 1 &&
                           own->contents()->attachCount == 1 &&
                           own->memoryName() != registry->memoryName();
        ready.send(alone ? kReady : 'F');
        release.receive();
        return alone ? 0 : 1;
    });
    release.closeRead();
    EXPECT_EQ(ready.receive(), kReady) << "the other user waited for this user's lock";
    registry->unlock();
    EXPECT_EQ(attachCount(*registry, kSharedPrinter), 1u);
    EXPECT_EQ(registry->contents()->attachCount, 1u);
    release.closeWrite();
    EXPECT_EQ(waitChild(other), 0);
}

// Whatever the other user does to the files and folders of this user's registry while it is in
// use (cut, overwrite, open or plant anything in its folders), it is refused, and this user's
// registry is as it was.
TEST_F(SecondUser, CannotReachThisUsersRegistry) {
    auto registry = openRegistry();
    ASSERT_NE(registry, nullptr);
    ASSERT_TRUE(attach(*registry, kSharedPrinter));
    const auto request =
        CLibDeviceInfo::ticketDirectoryURLForRequestWithGroupName(work_.group(), false);
    ASSERT_TRUE(request);
    const auto ledger = device::AttachLedgerPath(work_.block());
    const auto locks = work_.base() / "DistributedLock";
    const std::function<bool()> attempts[] = {
        [&] { return ::truncate(work_.block().c_str(), 0) == 0; },
        [&] { return ::truncate(ledger.c_str(), 0) == 0; },
        [&] { return ::open(work_.block().c_str(), O_WRONLY) >= 0; },
        [&] { return ::open(ledger.c_str(), O_RDONLY) >= 0; },
        [&] {
            return ::open((*request / "InputTicket_1.0000000000.ticket").c_str(),
                          O_WRONLY | O_CREAT, kOpenToAll) >= 0;
        },
        [&] {
            return ::open((locks / "SharedInfo.lock").c_str(), O_RDONLY | O_CREAT, kOpenToAll) >= 0;
        },
        [&] {
            return ::rename(work_.base().c_str(), (work_.path() / "caches/moved").c_str()) == 0;
        },
        [&] {
            return ::rename(work_.userFolder().c_str(), (work_.path() / "caches/moved").c_str()) ==
                   0;
        },
    };
    for (std::size_t i = 0; i < std::size(attempts); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(asOtherUser([&] {
                      return attempts[i]() ? 1 : errno == EACCES || errno == EPERM ? 0 : 2;
                  }),
                  0);
    }
    EXPECT_EQ(attachCount(*registry, kSharedPrinter), 1u);
    EXPECT_EQ(registry->contents()->attachCount, 1u);
}

// The other user takes first the name of this user's folder in the caches folder, or makes the
// caches folder one from which it could take away what this user makes there: this user's
// registry lies in its own caches folder in the home folder instead, and standard error says
// what was in the way and where the registry went.
TEST_F(SecondUser, NamesTakenFirstByAnotherUserMoveThisUsersRegistryHome) {
    struct Case {
        const char* what;
        std::function<bool(const PrivateWorkDirectory&)> take;  // as the other user
        std::string told;
    };
    const std::string ofOther = std::string("of user ") + kOtherUser;
    const Case cases[] = {
        {"a folder in the place of this user's",
         [](const auto& work) {
             return ::mkdir(work.userFolder().c_str(), 0) == 0 &&
                    ::chmod(work.userFolder().c_str(), kOpenToAll) == 0;
         },
         "a folder " + ofOther + ", mode 0777"},
        {"a file in the place of this user's folder",
         [](const auto& work) {
             return ::open(work.userFolder().c_str(), O_WRONLY | O_CREAT, 0644) >= 0;
         },
         "a file " + ofOther},
        {"a link in the place of this user's folder",
         [](const auto& work) { return ::symlink("/tmp", work.userFolder().c_str()) == 0; },
         "a symbolic link " + ofOther},
        {"a caches folder of the other user's that every user may write",
         [](const auto& work) {
             const auto caches = work.path() / "caches/of-other";
             return ::mkdir(caches.c_str(), 0) == 0 && ::chmod(caches.c_str(), kOpenToAll) == 0;
         },
         "in which other users may remove or rename what this user makes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrivateWorkDirectory work;
        ASSERT_TRUE(shareCaches(work));
        ASSERT_EQ(asOtherUser([&] { return c.take(work) ? 0 : 1; }), 0);
        if (std::filesystem::exists(work.path() / "caches/of-other")) {
            ::setenv("STRATOLINE_CACHES", (work.path() / "caches/of-other").c_str(), 1);
        }
        ::testing::internal::CaptureStderr();
        auto registry = CLibSharedInfo::initWithGroupName(work.group(), false);
        const std::string told = ::testing::internal::GetCapturedStderr();
        ASSERT_NE(registry, nullptr) << told;
        EXPECT_TRUE(attach(*registry, kSharedPrinter));
        const auto home = work.path() / "home/.cache/Orvane/TARN" / work.group();
        EXPECT_EQ(registry->memoryName(), (home / (work.group() + ".body")).string());
        EXPECT_NE(told.find(c.told), std::string::npos) << told;
        EXPECT_NE(told.find("kept in " + home.string()), std::string::npos) << told;
    }
}

// While the other user makes and removes the name of this user's folder in the caches folder
// as fast as it can, every first registry of a process of this user is made, in a folder of this
// user's own that only this user may enter: in the caches folder when this user made its folder
// there first, else in its caches folder in the home folder.
TEST_F(SecondUser, FirstRegistryIsMadeWhileAnotherUserRacesForTheFoldersName) {
    for (int attempt = 0; attempt < kRaceAttempts; ++attempt) {
        SCOPED_TRACE(attempt);
        PrivateWorkDirectory work;
        ASSERT_TRUE(shareCaches(work));
        const auto deadline = std::chrono::steady_clock::now() + kRaceBound;
        const pid_t racer = startAsOtherUser([&] {
            while (std::chrono::steady_clock::now() < deadline) {
                ::mkdir(work.userFolder().c_str(), kOpenToAll);
                ::rmdir(work.userFolder().c_str());
            }
            return 0;
        });
        // A process of its own, which has never looked at the caches folder before.
        const int made = waitChild(runChild([&] {
            auto registry = CLibSharedInfo::initWithGroupName(work.group(), false);
            if (!registry || !attach(*registry, kSharedPrinter)) {
                return 1;
            }
            const std::filesystem::path block = registry->memoryName();
            const bool inShared = block.string().starts_with(work.userFolder().string() + "/");
            const auto own = inShared ? work.userFolder() : work.path() / "home/.cache/Orvane";
            struct stat status {};
            return ::lstat(own.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
                           status.st_uid == ::geteuid() && (status.st_mode & 07777) == 0700 &&
                           block.string().starts_with(own.string() + "/")
                       ? 0
                       : 2;
        }));
        killChild(racer);
        EXPECT_EQ(made, 0) << "1: no registry, 2: a registry in a folder not this user's alone";
    }
}

// An entry of the holders ledger that names a process of another user (its identifier reused
// since this user's holder ended) names no holder of this user: its shares are given back.
TEST_F(SecondUser, HolderWhoseIdentifierNowNamesAnotherUsersProcessIsGivenBack) {
    auto registry = openRegistry();
    ASSERT_NE(registry, nullptr);
    Pipe ready;
    const pid_t other = startAsOtherUser([&] { return reportReadyAndWaitForKill(ready); });
    ASSERT_EQ(ready.receive(), kReady);
    auto ledger = device::AttachLedger::open(work_.block());
    ASSERT_NE(ledger, nullptr);
    device::AttachHolder& entry = ledger->holders().back();
    entry.process = static_cast<std::uint32_t>(other);
    entry.startTime = CLibSettings::processStartTime(other);
    entry.blockAttachments = 1;
    ++registry->contents()->attachCount;

    auto second = openRegistry();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(registry->contents()->attachCount, 2u) << "this process's two objects";
    EXPECT_EQ(entry.process, 0u);
    killChild(other);
}

}  // namespace
