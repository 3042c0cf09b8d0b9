// Print jobs while another process holds the registry lock, through the exported interface
// against the test printer: a job the printer took is told printed at once and its record is
// released once the lock comes free; a failure at the end is told within the job stall limit; an
// open that waits for the lock ends within a second of a cancel, or fails at the stall limit
// naming the process that holds the lock.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <sstream>
#include <string>
#include <thread>

#include "interface/tests/interface_fixture.h"
#include "interface/tests/role_process.h"
#include "interface/tests/scripted_printer_status.h"
#include "interface/tests/stall_limit.h"
#include "printer/test_printer.h"
#include "registry/lib_lock.h"

// A namespace of its own: the test programs are built as unity sources.
namespace registrylocktest {
namespace {

using namespace interfacetest;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr double kStallLimit = 2.0;  // seconds
/// What "at once" and "within a second" allow on a loaded machine.
constexpr auto kAtOnce = 1s;
/// How much later than the stall limit a failure may be told: the last status check and a write.
constexpr auto kStallSlack = 1500ms;
constexpr std::int32_t kCoreWriteLimit = 10;  // hundredths of a second, as the print core's
constexpr std::size_t kJobSize = 256 * 1024;
constexpr int kReceiveBuffer = 4096;  // bytes a printer that stops reading holds unread
constexpr auto kSignalWait = 30s;

// The process that holds the registry lock: takes it, tells so, and lets it go when told, or
// when the longest hold has passed.
constexpr char kHoldRegistryLockRole[] = "hold-registry-lock";
constexpr auto kLongestHold = 90s;

int holdTheRegistryLock(const std::string& arguments) {
    std::istringstream words(arguments);
    int held = -1;
    int release = -1;
    words >> held >> release;
    auto lock = CLibLock::initWithName(CLibSharedInfo::kRegistryLockName, kLibGroupName,
                                       CLibSharedInfo::kRegistryLockTimeout, false);
    if (!lock || lock->lock() != kCLibLockNoErr) {
        return 1;
    }
    Signal::post(held);
    Signal::wait(release, kLongestHold);
    return lock->unlock() == kCLibLockNoErr ? 0 : 2;
}

int playRole(const std::string& role) {
    const RoleWords words = splitRole(role);
    return words.name == kHoldRegistryLockRole ? holdTheRegistryLock(words.arguments)
                                               : kUnknownRole;
}

[[maybe_unused]] const bool kRolesPlayed = playRolesWith(&playRole);

class HeldRegistryLock : public InterfaceTest {
  protected:
    ~HeldRegistryLock() override {
        letGo();
        // What a close left owed is settled by the next call of this process.
        IOS_GetConnectionCount("USB");
    }

    /// Another process takes the registry lock; false when it did not.
    bool holdElsewhere() {
        holder_ =
            launch(std::string(kHoldRegistryLockRole) + " " + std::to_string(held_.writeEnd()) +
                   " " + std::to_string(release_.readEnd()));
        return holder_ > 0 && held_.wait(kSignalWait);
    }

    /// The other process lets the lock go and ends.
    void letGo() {
        if (holder_ > 0) {
            release_.post();
            EXPECT_EQ(exitStatus(holder_, 30s), 0);
            holder_ = -1;
        }
    }

    /// Closes as the print core does, again while the library puts the close off; the last
    /// status and when it came.
    static std::pair<std::uint32_t, Clock::time_point> closeJob(void* job) {
        for (;;) {
            const std::uint32_t status = IOS_JobClose(job, 0, nullptr);
            if (!IOS_IsPutOff(status)) {
                return {status, Clock::now()};
            }
        }
    }

    pid_t holder_ = -1;
    Signal held_;
    Signal release_;
    ScriptedPrinterStatus status_;  // online
};

// The lock is taken just before the data's end; the printer takes the whole job, and the close
// says so at once. The printer's record stays counted until the lock comes free, and the next call
// of this process releases it.
TEST_F(HeldRegistryLock, AJobThePrinterTookIsToldPrintedAtOnce) {
    const ScopedStallLimit limit(kStallLimit);
    testsupport::TestPrinter printer;
    ASSERT_TRUE(printer.start()) << printer.error();
    const Address address("WQS_LPR", printer.address());
    void* job = openJobWithWriteLimit(address, kCoreWriteLimit);
    ASSERT_NE(job, nullptr);
    const std::string data = jobData(kJobSize);
    const std::size_t last = data.size() - 1;
    auto length = static_cast<std::uint32_t>(last);
    ASSERT_EQ(IOS_JobSend(job, data.data(), &length, 0, nullptr), kIOS_NoErr);
    ASSERT_EQ(length, last);
    ASSERT_TRUE(holdElsewhere());
    length = 1;
    ASSERT_EQ(IOS_JobSend(job, data.data() + last, &length, 0, nullptr), kIOS_NoErr);

    const auto start = Clock::now();
    const auto [closed, at] = closeJob(job);
    EXPECT_EQ(closed, kIOS_NoErr);
    EXPECT_LT(at - start, kAtOnce);
    ASSERT_TRUE(printer.waitForJobs(1, 10s));
    EXPECT_TRUE(printer.jobs()[0].data == data);

    const std::string uri = "lpd://" + printer.address() + "/";
    ASSERT_NE(record(uri), nullptr) << "released only once the lock is free";
    EXPECT_EQ(record(uri)->attachCount, 1u);
    letGo();
    EXPECT_EQ(IOS_GetConnectionCount("USB"), 0u);
    EXPECT_EQ(LibProcessState().sharedInfo, nullptr) << "the record released, the library down";
    EXPECT_FALSE(registryExists());
}

// The printer fails the job at its end (it stops taking the data, or goes away) while the lock is
// held: the failure is told within the stall limit, not after the lock's minute.
TEST_F(HeldRegistryLock, AFailureAtTheEndIsToldWithinTheStallLimit) {
    struct Case {
        const char* what;
        bool printerGoes;
        std::uint32_t told;
    };
    for (const Case& c : {Case{"the printer stops taking the data", false, kIOS_ErrTimedOut},
                          Case{"the printer goes away", true, kIOS_ErrConnectionReset}}) {
        SCOPED_TRACE(c.what);
        const ScopedStallLimit limit(kStallLimit);
        testsupport::TestPrinterOptions options;
        options.readJobData = false;
        options.receiveBuffer = kReceiveBuffer;
        testsupport::TestPrinter printer(options);
        ASSERT_TRUE(printer.start()) << printer.error();
        const Address address("WQS_LPR", printer.address());
        void* job = openJobWithWriteLimit(address, kCoreWriteLimit);
        ASSERT_NE(job, nullptr);
        const std::string data = jobData(kJobSize);
        auto length = static_cast<std::uint32_t>(data.size());
        IOS_JobSend(job, data.data(), &length, 0, nullptr);  // takes what the buffers hold
        ASSERT_TRUE(holdElsewhere());
        const auto lastTaken = Clock::now();
        if (c.printerGoes) {
            printer.stop();
        }
        const auto [closed, at] = closeJob(job);
        EXPECT_EQ(closed, c.told);
        EXPECT_LT(at - lastTaken, std::chrono::duration<double>(kStallLimit) + kStallSlack);
        letGo();
        IOS_GetConnectionCount("USB");
    }
}

// An open that waits for the lock, whether the library still has to set itself up or is set up
// already (another context of this process is open): a cancel ends it within a second; without
// one it fails at the stall limit, not after the lock's minute, and is not put off (a caller
// would try again for good), and standard error names the process that holds the lock.
TEST_F(HeldRegistryLock, AnOpenWaitingForTheLockEndsAtACancelOrTheStallLimit) {
    struct Case {
        const char* what;
        bool setUp;
        bool cancelled;
    };
    const Case cases[] = {
        {"set up, cancelled", false, true},
        {"set up, stall limit", false, false},
        {"already set up, cancelled", true, true},
        {"already set up, stall limit", true, false},
    };
    testsupport::TestPrinter printer;
    ASSERT_TRUE(printer.start()) << printer.error();
    const Address address("WQS_LPR", printer.address());
    constexpr auto kCancelAfter = 500ms;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedStallLimit limit(kStallLimit);
        void* admin = nullptr;
        if (c.setUp) {
            ASSERT_EQ(IOS_AdminOpen(&admin, address.get()), kIOS_NoErr);
        }
        ASSERT_TRUE(holdElsewhere());
        void* job = nullptr;
        std::future<void> canceller;
        if (c.cancelled) {
            canceller = std::async(std::launch::async, [&] {
                std::this_thread::sleep_for(kCancelAfter);
                IOS_JobCancel(&job);
            });
        }
        ::testing::internal::CaptureStderr();
        const auto start = Clock::now();
        const std::uint32_t opened = IOS_JobOpen(&job, address.get(), nullptr, nullptr);
        const auto took = Clock::now() - start;
        const std::string told = ::testing::internal::GetCapturedStderr();
        if (canceller.valid()) {
            canceller.get();
        }
        EXPECT_EQ(job, nullptr);
        if (c.cancelled) {
            EXPECT_EQ(opened, kIOS_ErrJobAborted);
            EXPECT_LT(took, kCancelAfter + kAtOnce);
        } else {
            EXPECT_FALSE(IOS_IsPutOff(opened)) << opened;
            EXPECT_NE(opened, kIOS_NoErr);
            EXPECT_LT(took, std::chrono::duration<double>(kStallLimit) + kAtOnce);
            EXPECT_NE(told.find("is held by process " + std::to_string(holder_)), std::string::npos)
                << told;
        }
        letGo();
        if (admin != nullptr) {
            EXPECT_EQ(IOS_AdminClose(admin), kIOS_NoErr);
        }
    }
}

// Once a job is cancelled, its printer's administration (the print core's cancel of the job on
// the printer opens and closes a context) waits for the registry's locks no longer than for the
// printer's answers: the person's cancel is not held up for the lock's minute.
TEST_F(HeldRegistryLock, TheAdministrationOfACancelledJobsPrinterDoesNotWaitForTheLock) {
    testsupport::TestPrinter printer;
    ASSERT_TRUE(printer.start()) << printer.error();
    const Address address("WQS_LPR", printer.address());
    void* job = openJobWithWriteLimit(address, kCoreWriteLimit);
    ASSERT_NE(job, nullptr);
    void* admin = nullptr;
    ASSERT_EQ(IOS_AdminOpen(&admin, address.get()), kIOS_NoErr);
    ASSERT_EQ(IOS_JobCancel(&job), kIOS_NoErr);
    ASSERT_TRUE(holdElsewhere());

    auto start = Clock::now();
    EXPECT_EQ(IOS_AdminClose(admin), kIOS_NoErr);
    EXPECT_LT(Clock::now() - start, kAtOnce);
    start = Clock::now();
    void* again = nullptr;
    EXPECT_EQ(IOS_AdminOpen(&again, address.get()), kIOS_ErrBusy);
    EXPECT_LT(Clock::now() - start, kAtOnce);
    start = Clock::now();
    EXPECT_EQ(IOS_JobClose(job, 1, nullptr), kIOS_NoErr);
    EXPECT_LT(Clock::now() - start, kAtOnce);
}

}  // namespace
}  // namespace registrylocktest
