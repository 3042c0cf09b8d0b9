// A job sender that ends cleanly (SIGTERM, as at a logout) at any moment of a copy: a copy is sent
// again by the next job sender only when no byte of it reached the printer; one some of whose bytes
// went out and that did not end whole stops the next job sender's queue, naming the job and the
// copy, while a copy whose bytes were all handed over may finish its close as the job sender ends,
// and is then done. Counted at the printer: the copies received whole, and those received cut.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "agent_process.h"
#include "counting_printer.h"
#include "sender_fixture.h"

namespace {

using namespace sendertest;

/// A copy that the system's buffers cannot hold (a sender's buffer grows to 4 MiB on loopback), so
/// that a moment in the middle of its data can be chosen, for a printer that takes it in about
/// two thirds of a second through a small receive buffer.
constexpr std::size_t kLargeCopyPackets = 128;
constexpr testsupport::ReadPace kSteadyPace{.step = 256 * 1024,
                                            .pause = std::chrono::milliseconds(20)};
/// A printer that reads slowly through a receive buffer that holds a whole small copy: every byte
/// of the copy is soon handed over, and the close waits while the printer takes them, for about a
/// second.
constexpr int kLargeReceiveBuffer = 1024 * 1024;
constexpr testsupport::ReadPace kDrainingPace{.step = 32 * 1024,
                                              .pause = std::chrono::milliseconds(100)};
/// The same, for longer than the job sender's end lets a close finish.
constexpr testsupport::ReadPace kSlowDrainingPace{.step = 4 * 1024,
                                                  .pause = std::chrono::milliseconds(100)};
/// How long after a copy's first byte reached the printer the moment comes: a large copy is then
/// in the middle of its data, a small one all handed over.
constexpr std::chrono::milliseconds kMomentAfterFirstByte{150};

enum class Moment {
    kBeforeItsFirstByte,  ///< the copy waits for its data
    kMidData,             ///< a third of the copy went out
    kAllHandedOver,       ///< every byte handed over; the printer takes them within the wait
    kInALongClose,        ///< every byte handed over; the printer takes longer than the wait
};

struct EndCase {
    const char* what;
    std::uint16_t copies;
    Moment moment;
    std::size_t wholeBefore;  ///< copies the printer holds whole before the moment's copy
};

struct PrinterSpeed {
    testsupport::ReadPace pace;
    int receiveBuffer = 0;
};

PrinterSpeed speedFor(Moment moment) {
    switch (moment) {
        case Moment::kMidData:
            return {kSteadyPace, kSmallReceiveBuffer};
        case Moment::kAllHandedOver:
            return {kDrainingPace, kLargeReceiveBuffer};
        case Moment::kInALongClose:
            return {kSlowDrainingPace, kLargeReceiveBuffer};
        case Moment::kBeforeItsFirstByte:
            break;
    }
    return {};
}

// The job sender ends at each moment of a copy, of one copy and of the second of three. The printer
// gets each copy once, whole or cut: never a copy cut and then sent again unasked. A copy of which
// nothing went out is sent by the next job sender by itself; a copy handed over whole whose close
// finished is done; a copy cut stops the next job sender's queue, naming the job and the copy, and
// nothing more reaches the printer.
TEST(CleanEnd, ACopyIsSentAgainUnaskedOnlyWhenNoByteOfItWentOut) {
    const Bytes small = stream(std::vector<std::size_t>(kPackets, kPacketPayload));
    const Bytes large = stream(std::vector<std::size_t>(kLargeCopyPackets, kLargestPayload));
    const EndCase cases[] = {
        {"one copy, before its first byte", 1, Moment::kBeforeItsFirstByte, 0},
        {"one copy, mid-data", 1, Moment::kMidData, 0},
        {"one copy, all handed over", 1, Moment::kAllHandedOver, 0},
        {"one copy, all handed over, the printer slower than the wait", 1, Moment::kInALongClose,
         0},
        {"copy 2 of 3, mid-data", 3, Moment::kMidData, 1},
        {"copy 2 of 3, all handed over", 3, Moment::kAllHandedOver, 1},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SenderEnvironment environment;
        const PrinterSpeed speed = speedFor(c.moment);
        CountingPrinter printer(speed.pace, speed.receiveBuffer);
        const PrinterAddress address(printer.printer().address().c_str());
        const Bytes& data = c.moment == Moment::kMidData ? large : small;
        SpooledJob job(address, "ended.tif", c.copies, "");
        if (c.moment != Moment::kBeforeItsFirstByte) {
            job.append(data);
            job.close();
        }
        const auto told = environment.folder() / "told";
        auto agent = std::make_unique<AgentProcess>(told);
        tellAgent(jobsender::newJobEvent(job.id()));
        if (c.moment == Moment::kBeforeItsFirstByte) {
            ASSERT_TRUE(waitFor([&] {
                const auto list = agentJobList();
                return list && !list->jobs.empty() &&
                       list->jobs[0].state == jobsender::kStateSendingWritten;
            }));
        } else {
            ASSERT_TRUE(waitFor([&] { return printer.dataStarts() > c.wholeBefore; }));
            ASSERT_TRUE(waitFor([&] { return printer.wholeCopies(data) == c.wholeBefore; }));
            std::this_thread::sleep_for(kMomentAfterFirstByte);
        }
        EXPECT_EQ(agent->terminate(), jobsender::kExitDone);
        agent.reset();
        ASSERT_TRUE(waitFor([&] { return printer.printer().jobCount() >= printer.dataStarts(); }));
        const std::size_t received =
            c.moment == Moment::kBeforeItsFirstByte ? 0 : c.wholeBefore + 1;
        EXPECT_EQ(printer.dataStarts(), received) << "a copy began twice";
        if (c.moment == Moment::kAllHandedOver) {
            EXPECT_EQ(printer.wholeCopies(data), received) << "the close was not let finish";
        }

        if (c.moment == Moment::kBeforeItsFirstByte) {
            job.append(data);
            job.closeAnswer();  // kept for the next job sender, which no print starts here
        }
        AgentProcess next(told);
        const auto list = agentJobList();
        ASSERT_TRUE(list);
        const bool done = c.copies == 1 && c.moment == Moment::kAllHandedOver;
        const bool sentByItself = c.moment == Moment::kBeforeItsFirstByte;
        EXPECT_EQ(list->stopped, !done && !sentByItself) << list->stopReason;
        if (list->stopped) {
            EXPECT_EQ(list->stopReason.find(
                          "job " + std::to_string(job.id()) + " \"ended.tif\" was being sent to " +
                          printer.printer().address() + " when the job sender ended"),
                      0u)
                << list->stopReason;
            const std::string copy =
                c.moment == Moment::kAllHandedOver ? "before copy 3 of 3" : "in copy 2 of 3";
            EXPECT_EQ(list->stopReason.find(copy) != std::string::npos, c.copies == 3)
                << list->stopReason;
        }
        if (sentByItself) {
            EXPECT_TRUE(waitFor([&] { return printer.wholeCopies(data) == 1; }));
        } else {
            std::this_thread::sleep_for(kMomentAfterFirstByte);
        }
        EXPECT_EQ(printer.dataStarts(), received + (sentByItself ? 1 : 0)) << "sent again unasked";
    }
}

}  // namespace
