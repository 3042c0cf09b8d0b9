// Cross-process locks: results, time-outs, the waits that a cancel or the job stall limit ends,
// the lock of a dead holder, and what may stand where a lock file belongs.
#include "registry/lib_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "registry/lib_settings.h"
#include "registry/tests/registry_test_support.h"
#include "registry/work_directory.h"
#include "support/temporary_folder.h"
#include "transport/wait_limit.h"

namespace {

using namespace registrytest;

constexpr double kShortTimeout = 0.2;  // seconds
constexpr char kWon = 'W';
constexpr char kLost = 'L';

class LibLockTest : public ::testing::Test {
  protected:
    std::unique_ptr<CLibLock> makeLock(double timeout = kShortTimeout,
                                       std::string_view name = "Test.lock") {
        return CLibLock::initWithName(name, work_.group(), timeout, false);
    }
    std::filesystem::path lockFolder() const { return work_.base() / "DistributedLock"; }

    // A child that takes the lock `name`, names itself in `owner`, then runs `whileHeld`.
    template <class WhileHeld>
    pid_t holdInChild(SharedOwnerField& owner, std::string_view name, WhileHeld whileHeld) {
        return runChild([&] {
            auto lock = makeLock(kShortTimeout, name);
            if (!lock || lock->lockWithOwnerReference(owner.get()) != kCLibLockNoErr) {
                return 1;
            }
            return whileHeld(*lock);
        });
    }

    // A child that holds the lock `name` until it is killed; returns once it holds it.
    pid_t holdUntilKilled(SharedOwnerField& owner, std::string_view name = "Test.lock") {
        Pipe ready;
        const pid_t child =
            holdInChild(owner, name, [&](CLibLock&) { return reportReadyAndWaitForKill(ready); });
        EXPECT_EQ(ready.receive(), kReady);
        return child;
    }

    PrivateWorkDirectory work_;
};

TEST_F(LibLockTest, ResultsOfMisuse) {
    auto lock = makeLock();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->unlock(), kCLibLockNotHeld);
    EXPECT_EQ(lock->lock(), kCLibLockNoErr);
    EXPECT_TRUE(std::filesystem::exists(lockFolder() / "Test.lock"));
    EXPECT_EQ(lock->lock(), kCLibLockAlreadyHeld);
    std::uint32_t owner = 0;
    EXPECT_TRUE(lock->recoverWithOwnerReference(&owner)) << "it holds the lock already";
    EXPECT_TRUE(lock->isLocking());
    EXPECT_EQ(lock->unlock(), kCLibLockNoErr);
    EXPECT_FALSE(std::filesystem::exists(lockFolder() / "Test.lock"));
    EXPECT_EQ(lock->unlock(), kCLibLockNotHeld);
}

TEST_F(LibLockTest, MissingNameOrGroupOrFolderGivesNoLock) {
    EXPECT_EQ(CLibLock::initWithName("", work_.group(), 1, false), nullptr);
    EXPECT_EQ(CLibLock::initWithName("Test.lock", "", 1, false), nullptr);
    // A file where the lock folder belongs.
    std::filesystem::create_directories(work_.base());
    std::ofstream(lockFolder()) << "in the way";
    EXPECT_EQ(makeLock(), nullptr);
}

// Lock names are read from the registry block, whatever it holds. A name that leads out
// of the lock folder would let a stale-lock recovery remove any file this process may remove.
TEST_F(LibLockTest, NamesThatAreNoPlainFileNameGiveNoLock) {
    std::filesystem::create_directories(work_.base());
    const auto victim = work_.base() / "victim";
    std::ofstream(victim) << "keep me";
    const std::string absolute = victim.string();
    const std::string_view names[] = {"../victim", absolute, ".",
                                      "..",        "a/b",    std::string_view("a\0b", 3)};
    for (const std::string_view name : names) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(makeLock(kShortTimeout, name), nullptr);
        EXPECT_EQ(CLibLock::distributedLockWithName(name, work_.group(), false), nullptr);
    }
    EXPECT_TRUE(std::filesystem::exists(victim));
    EXPECT_NE(makeLock(kShortTimeout, "..victim"), nullptr) << "dots inside a name are fine";
}

// The folder and the file are the user's alone, whatever the creation mask of the process that
// made them.
TEST_F(LibLockTest, FolderAndFilesAreTheUsersOwn) {
    const mode_t previous = ::umask(077);
    auto lock = makeLock();
    ASSERT_NE(lock, nullptr);
    ASSERT_EQ(lock->lock(), kCLibLockNoErr);
    ::umask(previous);
    struct stat folder {};
    struct stat file {};
    ASSERT_EQ(::stat(lockFolder().c_str(), &folder), 0);
    ASSERT_EQ(::stat((lockFolder() / "Test.lock").c_str(), &file), 0);
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
    EXPECT_EQ(file.st_mode & 07777, 0600u);
    lock->unlock();
}

// The creation mask belongs to the whole process: another thread that saves its files meanwhile
// must get them with the mask it set, never more open, however often locks are taken beside it.
TEST_F(LibLockTest, TheCreationMaskOfTheProcessIsNeverChanged) {
    constexpr auto kSpan = 500ms;
    const mode_t previous = ::umask(077);
    std::atomic<bool> done{false};
    std::atomic<int> saved{0};
    std::atomic<int> tooOpen{0};
    std::thread saver([&] {
        for (int i = 0; !done; ++i) {
            const auto path = work_.path() / ("saved" + std::to_string(i % 8));
            std::filesystem::remove(path);
            const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            struct stat status {};
            if (file >= 0 && ::fstat(file, &status) == 0) {
                ++saved;
                tooOpen += (status.st_mode & 0777) != 0600;
            }
            ::close(file);
        }
    });
    for (const auto end = std::chrono::steady_clock::now() + kSpan;
         std::chrono::steady_clock::now() < end;) {
        auto lock = makeLock();
        ASSERT_NE(lock, nullptr);
        ASSERT_EQ(lock->lock(), kCLibLockNoErr);
        lock->unlock();
    }
    done = true;
    saver.join();
    ::umask(previous);
    EXPECT_GT(saved.load(), 0);
    EXPECT_EQ(tooOpen.load(), 0) << "of " << saved.load() << " files saved beside the locks";
}

TEST_F(LibLockTest, SecondHolderTimesOutAfterTheTimeout) {
    auto first = makeLock();
    auto second = makeLock();
    ASSERT_EQ(first->lock(), kCLibLockNoErr);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(second->lock(), kCLibLockTimeout);
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited.count(), kShortTimeout);
    EXPECT_LT(waited.count(), kShortTimeout + 2);
    EXPECT_FALSE(second->isLocking());
    // Releasing an object releases its lock.
    first.reset();
    EXPECT_EQ(second->lock(), kCLibLockNoErr);
}

// A wait for a lock is a wait for another process, which may hang or be another user's: no wait
// outlasts the job stall limit, whatever the lock's own time-out, and the person is told what
// holds the lock; a cancel (the thread's wait limit abandoned) ends the wait at once, and then
// nothing is told. The waiter runs in a child, so that a wait that ignores both ends the test at
// its bound instead of after the minute the lock's own time-out allows.
TEST_F(LibLockTest, NoWaitOutlastsTheStallLimitOrACancel) {
    constexpr double kLockTimeout = 60;  // seconds
    constexpr double kStallLimit = 0.5;  // seconds
    constexpr auto kCancelAfter = 200ms;
    constexpr auto kLongest = 1500ms;  // of either wait, with room for a loaded machine
    testsupport::TemporaryFolder settingsFolder;
    const auto settings = settingsFolder.path() / "Settings.plist";
    std::ofstream(settings) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
                               "version=\"1.0\"><dict><key>JobStallLimit</key><real>"
                            << kStallLimit << "</real></dict></plist>\n";
    SharedOwnerField owner;
    const pid_t holder = holdUntilKilled(owner);
    struct Case {
        const char* what;
        bool cancelled;
    };
    for (const Case& c : {Case{"the stall limit", false}, Case{"a cancel", true}}) {
        SCOPED_TRACE(c.what);
        const pid_t waiter = runChild([&] {
            CLibSettings::sharedSettings().loadSettings(settings);
            auto lock = makeLock(kLockTimeout);
            device::WaitLimit limit;
            const device::WaitLimitScope scope(&limit);
            std::thread canceller([&] {
                if (c.cancelled) {
                    std::this_thread::sleep_for(kCancelAfter);
                    limit.abandon();
                }
            });
            ::testing::internal::CaptureStderr();
            const auto start = std::chrono::steady_clock::now();
            const std::uint32_t result = lock->lock();
            const auto waited = std::chrono::steady_clock::now() - start;
            const std::string told = ::testing::internal::GetCapturedStderr();
            canceller.join();
            const std::string holderNamed = "is held by process " + std::to_string(holder);
            if (result != kCLibLockTimeout || lock->isLocking()) {
                return 1;
            }
            if (waited > kLongest) {
                return 2;
            }
            if (told.find(holderNamed) == std::string::npos && !c.cancelled) {
                return 3;
            }
            return c.cancelled && !told.empty() ? 4 : 0;
        });
        EXPECT_EQ(waitChild(waiter, 10s), 0);
    }
    killChild(holder);
}

// The wait ends at its time-out whatever the retry interval: an interval too long to be a
// polling interval is not used, and no sleep runs past the time that remains.
TEST_F(LibLockTest, LongRetryIntervalDoesNotStretchTheWait) {
    auto first = makeLock();
    ASSERT_EQ(first->lock(), kCLibLockNoErr);
    for (const double interval : {5.0, 3600.0, 1e300}) {
        SCOPED_TRACE(interval);
        const pid_t waiter = runChild([&] {
            CLibSettings::sharedSettings().setTryLockInterval(interval);
            auto second = makeLock();
            const auto start = std::chrono::steady_clock::now();
            if (second->lock() != kCLibLockTimeout) {
                return 1;
            }
            const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
            return waited.count() < kShortTimeout + 0.5 ? 0 : 2;
        });
        EXPECT_EQ(waitChild(waiter, 3s), 0);
    }
    first->unlock();
}

TEST_F(LibLockTest, OwnerNamesTheHolderEvenWhenTakenAfterRetries) {
    SharedOwnerField owner;
    *owner.get() = 0;
    Pipe ready;
    const pid_t child = holdInChild(owner, "Test.lock", [&](CLibLock& lock) {
        ready.send(kReady);
        std::this_thread::sleep_for(100ms);
        return lock.unlock() == kCLibLockNoErr ? 0 : 2;
    });
    ASSERT_EQ(ready.receive(), kReady);
    auto lock = makeLock(10);
    EXPECT_EQ(lock->lockWithOwnerReference(owner.get()), kCLibLockNoErr);
    EXPECT_EQ(*owner.get(), thisProcess());
    EXPECT_EQ(waitChild(child), 0);
    lock->unlock();
}

// The kernel frees the lock of a holder that dies, however it dies: no wait for a time-out.
TEST_F(LibLockTest, LockOfAKilledHolderIsFreeAtOnce) {
    SharedOwnerField owner;
    const pid_t child = holdUntilKilled(owner);
    ASSERT_EQ(*owner.get(), static_cast<std::uint32_t>(child));
    killChild(child);

    auto lock = makeLock(10);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(lock->lockWithOwnerReference(owner.get()), kCLibLockNoErr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_TRUE(lock->isLocking());
    EXPECT_EQ(*owner.get(), thisProcess());
    EXPECT_EQ(lock->unlock(), kCLibLockNoErr);
}

TEST_F(LibLockTest, LockOfALiveHolderIsNotTakenOver) {
    SharedOwnerField owner;
    const pid_t child = holdUntilKilled(owner);
    auto lock = makeLock();
    EXPECT_EQ(lock->lockWithOwnerReference(owner.get()), kCLibLockTimeout);
    EXPECT_FALSE(lock->recoverWithOwnerReference(owner.get()));
    EXPECT_FALSE(lock->recoverWithOwnerReference(nullptr));
    EXPECT_EQ(*owner.get(), static_cast<std::uint32_t>(child));
    killChild(child);
}

// A lock file that outlived its holder (an earlier version removed it only when it released the
// lock), whatever the owner field says: the fresh block's 0 or the "none" value.
TEST_F(LibLockTest, LockFileLeftWithoutAHolderIsFree) {
    for (const std::uint32_t stale : {0u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(stale);
        auto lock = makeLock();
        std::ofstream(lockFolder() / "Test.lock") << "";
        std::uint32_t owner = stale;
        EXPECT_EQ(lock->lockWithOwnerReference(&owner), kCLibLockNoErr);
        EXPECT_EQ(owner, thisProcess());
        EXPECT_EQ(lock->unlock(), kCLibLockNoErr);
    }
}

TEST_F(LibLockTest, RecoveryWhenTheLockIsFreeTakesItAtOnce) {
    std::uint32_t owner = 0xFFFFFFFFu;
    auto lock = makeLock();
    EXPECT_TRUE(lock->recoverWithOwnerReference(&owner));
    EXPECT_EQ(owner, thisProcess());
    lock->unlock();
}

// Anything may stand where a lock file belongs (an earlier version's file, a damaged folder).
// The lock neither follows nor uses what it did not make: the planted target is never created or
// changed, the lock is not taken, and the message says what stands there.
TEST(LibLockPlantedFile, IsRefusedAndTold) {
    struct Case {
        const char* what;
        void (*plant)(const std::filesystem::path& lock, const std::filesystem::path& target);
        bool targetExists;
        const char* told;
    };
    const Case cases[] = {
        {"symbolic link to a missing file",
         [](const auto& lock, const auto& target) {
             std::filesystem::create_symlink(target, lock);
         },
         false, "a symbolic link"},
        {"symbolic link to an existing file",
         [](const auto& lock, const auto& target) {
             std::ofstream(target) << "keep me";
             std::filesystem::create_symlink(target, lock);
         },
         true, "a symbolic link"},
        {"second name of an existing file",
         [](const auto& lock, const auto& target) {
             std::ofstream(target) << "keep me";
             std::filesystem::create_hard_link(target, lock);
         },
         true, "not a lock file"},
        {"folder", [](const auto& lock, const auto&) { std::filesystem::create_directory(lock); },
         false, "a folder"},
        {"named pipe",
         [](const auto& lock, const auto&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0666), 0); }, false,
         "a named pipe"},
    };
    for (const Case& plant : cases) {
        SCOPED_TRACE(plant.what);
        PrivateWorkDirectory work;
        auto lock = CLibLock::initWithName("Test.lock", work.group(), kShortTimeout, false);
        ASSERT_NE(lock, nullptr);
        const auto target = work.path() / "planted-target";
        plant.plant(work.base() / "DistributedLock/Test.lock", target);
        const auto before =
            std::filesystem::exists(target) ? std::filesystem::file_size(target) : 0;

        std::uint32_t owner = 0;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(lock->lockWithOwnerReference(&owner), kCLibLockTimeout);
        const std::string told = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(lock->isLocking());
        EXPECT_EQ(owner, 0u);
        EXPECT_NE(told.find(plant.told), std::string::npos) << told;
        EXPECT_EQ(std::filesystem::exists(target), plant.targetExists);
        if (plant.targetExists) {
            EXPECT_EQ(std::filesystem::file_size(target), before);
        }
    }
}

TEST_F(LibLockTest, TwoRecoverersOfADeadLockGiveExactlyOneWinner) {
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const std::string name = "Race" + std::to_string(round) + ".lock";
        SharedOwnerField owner;
        killChild(holdUntilKilled(owner, name));

        // Both recoverers time out together, report, and keep what they took until released.
        Pipe results;
        Pipe release;
        pid_t recoverers[2];
        for (pid_t& recoverer : recoverers) {
            recoverer = runChild([&] {
                release.closeWrite();
                auto lock = makeLock(kShortTimeout, name);
                const bool won = lock && lock->lockWithOwnerReference(owner.get()) == 0;
                results.send(won ? kWon : kLost);
                release.receive();
                return 0;
            });
        }
        release.closeRead();
        const char first = results.receive();
        const char second = results.receive();
        release.closeWrite();
        EXPECT_EQ(waitChild(recoverers[0]), 0);
        EXPECT_EQ(waitChild(recoverers[1]), 0);
        EXPECT_EQ((first == kWon) + (second == kWon), 1) << first << second;
        EXPECT_EQ((first == kLost) + (second == kLost), 1) << first << second;
        EXPECT_TRUE(*owner.get() == static_cast<std::uint32_t>(recoverers[0]) ||
                    *owner.get() == static_cast<std::uint32_t>(recoverers[1]));
    }
}

TEST(IsProcessRunningByPID, AnswersFromTheProcessTable) {
    EXPECT_FALSE(CLibSettings::isProcessRunningByPID(-1));
    EXPECT_FALSE(CLibSettings::isProcessRunningByPID(0));
    EXPECT_FALSE(CLibSettings::isProcessRunningByPID(INT32_MIN));
    EXPECT_TRUE(CLibSettings::isProcessRunningByPID(::getpid()));
    EXPECT_TRUE(CLibSettings::isProcessRunningByPID(1)) << "init runs, though not ours";

    const pid_t child = runIdleChild();
    EXPECT_TRUE(CLibSettings::isProcessRunningByPID(child));
    ::kill(child, SIGKILL);
    // Killed but not reaped: a zombie holds no lock any more.
    for (int i = 0; i < 200 && CLibSettings::isProcessRunningByPID(child); ++i) {
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_FALSE(CLibSettings::isProcessRunningByPID(child));
    killChild(child);
    EXPECT_FALSE(CLibSettings::isProcessRunningByPID(child));
}

// The start time tells a process from a later one that reuses its identifier.
TEST(ProcessStartTime, NamesRunningProcessesOnly) {
    EXPECT_NE(CLibSettings::processStartTime(::getpid()), 0u);
    EXPECT_EQ(CLibSettings::processStartTime(0), 0u);
    EXPECT_EQ(CLibSettings::processStartTime(-1), 0u);
    const pid_t child = runIdleChild();
    EXPECT_GE(CLibSettings::processStartTime(child), CLibSettings::processStartTime(::getpid()));
    killChild(child);
    EXPECT_EQ(CLibSettings::processStartTime(child), 0u);
}

}  // namespace
