// A job deleted while its print still writes it and the job sender sends it: the delete takes it at
// once, the print stops writing within a second, and the print is told, once, what of the job the
// printer was sent, never that it was not sent when some of it was.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "IOSProxyKit/ios_agency.h"
#include "agent_process.h"
#include "counting_printer.h"
#include "sender_fixture.h"

namespace {

using namespace sendertest;
using Clock = std::chrono::steady_clock;

/// A job of many packets, of which the print writes a part before the delete and the rest after.
constexpr std::size_t kDeletedPackets = 64;
constexpr std::size_t kWrittenBeforeTheDelete = 16;
/// How long the print takes at most to stop writing a job deleted meanwhile.
constexpr std::chrono::seconds kStopsWritingWithin{1};
/// The job ahead of the deleted one: seconds of the printer's reading.
constexpr std::size_t kJobAheadPackets = 3 * kPackets;
/// The pause between the print's writes of a packet.
constexpr std::chrono::milliseconds kWritePause{10};

enum class WhenDeleted {
    kWhileItsPrintWrites,  ///< a part written and being sent, the rest still coming
    kOnceAllIsWritten,     ///< all written and being sent, its print not yet ended
    kQueuedBehindAnother,  ///< being written, behind the job being sent: nothing of it went out
};

struct DeleteCase {
    const char* what;
    WhenDeleted when;
    std::string told;  ///< what the print's notice says after the job's name
};

/// The print's last notice.
std::string lastNotice() {
    std::string notice(kIOSAgencyNoticeBufferSize, '\0');
    IOS_Agency_GetLastNotice(notice.data());
    return notice.substr(0, notice.find('\0'));
}

// Deleted at each stage of a writing that is being sent, the job goes with one delete and the
// queue runs on. The print, writing on, is refused within a second; its end says that the job was
// deleted and what its printer was sent. The printer gets the job at most once, cut or whole, and
// never again.
TEST(DeletedWhileWritten, ThePrintStopsAtOnceAndIsToldWhatThePrinterWasSent) {
    const DeleteCase cases[] = {
        {"while its print writes it", WhenDeleted::kWhileItsPrintWrites,
         "; before, the printer was sent "},
        {"once all of it is written", WhenDeleted::kOnceAllIsWritten,
         "; before, the printer was sent "},
        {"queued behind another job", WhenDeleted::kQueuedBehindAnother,
         ", and nothing of it was sent to the printer."},
    };
    const Bytes onePacket = packet(0x1A, kPacketPayload, 7);
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SenderEnvironment environment;
        CountingPrinter printer(kSlowPace, kSmallReceiveBuffer);
        const PrinterAddress address(printer.printer().address().c_str());
        AgentProcess agent;
        if (c.when == WhenDeleted::kQueuedBehindAnother) {
            spoolJob(address, stream(std::vector<std::size_t>(kJobAheadPackets, kPacketPayload)));
            ASSERT_TRUE(waitFor([&] { return printer.dataStarts() == 1; }));
        }
        SpooledJob job(address, "photo.tif", 1, "");
        tellAgent(jobsender::newJobEvent(job.id()));
        const std::size_t written =
            c.when == WhenDeleted::kOnceAllIsWritten ? kDeletedPackets : kWrittenBeforeTheDelete;
        for (std::size_t i = 0; i < written; ++i) {
            job.append(onePacket);
        }
        if (c.when != WhenDeleted::kQueuedBehindAnother) {
            ASSERT_TRUE(waitFor([&] { return printer.dataStarts() == 1; }));
        }
        events::Event event = jobsender::deleteJobEvent(job.id());
        event.wantsReply = true;
        const auto reply = tellAgent(event);
        ASSERT_TRUE(reply);
        const auto answer = jobsender::readDeleteAnswer(*reply);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->outcome, jobsender::DeleteOutcome::kDeleted);

        const Clock::time_point deleted = Clock::now();
        std::int32_t refused = kIOSAgencyNoErr;
        for (std::size_t i = written; i < kDeletedPackets && refused == kIOSAgencyNoErr; ++i) {
            refused = job.appendAnswer(onePacket);
            std::this_thread::sleep_for(kWritePause);
        }
        if (written < kDeletedPackets) {
            EXPECT_EQ(refused, kIOSAgencyErrJobDeleted);
            EXPECT_LE(Clock::now() - deleted, kStopsWritingWithin);
        }
        EXPECT_EQ(job.closeAnswer(), kIOSAgencyErrJobDeleted);
        const std::string notice = lastNotice();
        EXPECT_EQ(notice.find("the print \"photo.tif\" was deleted from the job sender's queue "
                              "while it was written" +
                              c.told),
                  0u)
            << notice;
        EXPECT_EQ(notice.find("deleted", notice.find("deleted") + 1), std::string::npos)
            << "told twice: " << notice;

        const auto list = agentJobList();
        ASSERT_TRUE(list);
        EXPECT_FALSE(list->stopped) << list->stopReason;
        for (const auto& queued : list->jobs) {
            EXPECT_NE(queued.jobID, job.id());
        }
        // One job began at the printer: the deleted one, or the one ahead of it.
        std::this_thread::sleep_for(kSlowPace.pause * 5);
        EXPECT_EQ(printer.dataStarts(), 1u) << "the deleted job went out again";
    }
}

}  // namespace
