// An LPR job open on a printer whose line printer daemon serves another client's job for longer
// than the open's limit: the daemon takes one connection at a time, so the open's connection waits
// in the printer's system with the receive-job command unread. The open times out and keeps that
// connection, and the next open of the handle goes on with the same exchange once the daemon
// answers: the printer receives the job whole, and never a job begun on one connection and
// abandoned for another.
#include <string>

#include "network/caiolib_internal.h"
#include "network_fixture.h"
#include "printer/lpr_daemon_holder.h"

namespace networktest {
namespace {

constexpr std::int32_t kBusyOpenLimit = 50;  // hundredths of a second: the daemon stays busy longer
constexpr std::size_t kBusyJobSize = 3000;
constexpr std::int32_t kOpenTimedOut = kCaioCodeTimedOut | kCaioCodeBit;

class BusyDaemon : public PrinterTest {};

TEST_F(BusyDaemon, AnOpenThatTimedOutGoesOnWithItsConnectionOnceTheDaemonAnswers) {
    startPrinter();
    testsupport::LprDaemonHolder other(printer().address());
    ASSERT_TRUE(other.holds());

    Handle handle = makeHandle(printer().address() + "/Photo");
    for (int open = 0; open < 2; ++open) {
        SCOPED_TRACE("open " + std::to_string(open + 1) + " while the daemon serves another");
        EXPECT_EQ(
            caiolibOpen(handle.get(), kCaioModeJobData, 0, 0, nullptr, nullptr, kBusyOpenLimit),
            kOpenTimedOut);
    }
    other.release();
    ASSERT_TRUE(printer().waitForJobs(1, kWait));

    ASSERT_EQ(caiolibOpen(handle.get(), kCaioModeJobData, 0, 0, nullptr, nullptr, 500), kCaioNoErr);
    const std::vector<std::uint8_t> data = patternBytes(kBusyJobSize);
    ASSERT_EQ(writeAll(handle.get(), kCaioModeJobData, data, 500), kCaioNoErr);
    EXPECT_EQ(caiolibClose(handle.get(), kCaioModeJobData), kCaioNoErr);
    handle.reset();
    ASSERT_TRUE(printer().waitForIdle(kWait));

    const auto jobs = printer().jobs();
    ASSERT_EQ(jobs.size(), 2u) << "a connection without the job's data reached the printer";
    EXPECT_EQ(jobs[1].commands.front(), "\x02Photo\n");
    EXPECT_EQ(jobs[1].data, std::string(data.begin(), data.end()));
}

// A handle destroyed while its open awaits the daemon's answer gives the job up, and so does an
// open of the handle for another kind of connection: the kept connection ends, no descriptor
// stays.
TEST_F(BusyDaemon, AConnectionKeptForTheNextOpenGoesWhenTheHandleGoesElsewhereOrIsDestroyed) {
    startPrinter();
    testsupport::LprDaemonHolder other(printer().address());
    ASSERT_TRUE(other.holds());
    const std::size_t before = openDescriptorCount();
    {
        Handle handle = makeHandle(printer().address());
        ASSERT_EQ(
            caiolibOpen(handle.get(), kCaioModeJobData, 0, 0, nullptr, nullptr, kBusyOpenLimit),
            kOpenTimedOut);
        const int kept = static_cast<CaiolibContext*>(handle.get())->socket;
        ASSERT_NE(kept, kNoSocket);
        ASSERT_EQ(caiolibOpen(handle.get(), kCaioModeControlDatagram, 0, 0, nullptr, nullptr,
                              kBusyOpenLimit),
                  kCaioNoErr);
        EXPECT_FALSE(zLprAwaitsAnswer(*static_cast<CaiolibContext*>(handle.get())));
        EXPECT_EQ(caiolibClose(handle.get(), kCaioModeControlDatagram), kCaioNoErr);
        ASSERT_EQ(
            caiolibOpen(handle.get(), kCaioModeJobData, 0, 0, nullptr, nullptr, kBusyOpenLimit),
            kOpenTimedOut);
    }
    EXPECT_EQ(openDescriptorCount(), before);
}

}  // namespace
}  // namespace networktest
