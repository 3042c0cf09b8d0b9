// The record of the job being sent in the spool folder: there from the opening of a copy's device
// job, before its first byte goes, until the job's end is recorded or its device job is closed
// unfinished; read at start, where it stops the queue for a job that a job sender left in the
// middle of its sending. And what a job sender that ended leaves of removed job folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app_harness.h"
#include "bytes/byte_order.h"
#include "job/folder_trash.h"
#include "job/sending_record.h"

namespace {

using namespace sendertest;
using jobsender::JobListReply;
using jobsender::SendingJob;

/// A record of `id` and `copy` as the job sender writes it.
std::string recordBytes(std::uint32_t id, std::uint32_t copy) {
    std::uint8_t bytes[8];
    bytes::storeBE32(bytes, id);
    bytes::storeBE32(bytes + 4, copy);
    return std::string(bytes, bytes + sizeof bytes);
}

class SendingRecord : public ::testing::Test {
  protected:
    std::filesystem::path recordFile() const {
        return environment_.spoolRoot() / jobsender::kSendingJobFile;
    }
    std::optional<SendingJob> recorded() const {
        return jobsender::recordedSendingJob(environment_.spoolRoot());
    }

    SenderEnvironment environment_;
    PrinterAddress printer_;
    ScriptedDevice device_;
};

bool sameJob(const std::optional<SendingJob>& record, std::uint32_t id, std::uint32_t copy) {
    return record && record->jobID == id && record->copy == copy;
}

// Each copy is recorded once its device job is open and before its first byte goes; the record
// goes once the job's end is in "JobList", and stays away while the next job waits for data.
TEST_F(SendingRecord, EachCopyIsRecordedFromItsOpenToTheJobsEnd) {
    const std::uint32_t id = spoolJob(printer_, stream({10}), 2);
    AppHarness app;
    bool seenBeforeEachSend = true;
    device_.sendAnswers = {{}};
    int sends = 0;
    ASSERT_TRUE(app.runUntil([&] {
        if (device_.count("send") > sends) {
            sends = device_.count("send");
            const std::uint32_t copy = static_cast<std::uint32_t>(device_.count("open"));
            seenBeforeEachSend = seenBeforeEachSend && sameJob(recorded(), id, copy);
        }
        return device_.count("close") == 2;
    }));
    EXPECT_TRUE(seenBeforeEachSend);
    ASSERT_TRUE(app.runToEmpty());
    EXPECT_FALSE(std::filesystem::exists(recordFile()));
    EXPECT_TRUE(spool::readJobList(environment_.spoolRoot()).empty());
}

// A job whose device job closes unfinished, stopped or deleted, or on the program's clean end (its
// device job closed as cancelled), is no longer being sent: no record is left.
TEST_F(SendingRecord, ADeviceJobClosedUnfinishedLeavesNoRecord) {
    device_.sendAnswers = {{0, 0, 0}};  // the printer takes nothing for now
    spoolJob(printer_, stream({10}));
    {
        AppHarness app;
        ASSERT_TRUE(app.runUntil([&] { return device_.count("send") > 0; }, 10));
        EXPECT_TRUE(std::filesystem::exists(recordFile()));
        app.send(jobsender::stopEvent());
        ASSERT_TRUE(app.runUntil([&] { return device_.count("close(cancel)") > 0; }, 10));
        app.cycle();
        EXPECT_FALSE(std::filesystem::exists(recordFile()));
        app.send(jobsender::restartEvent());
        ASSERT_TRUE(app.runUntil([&] { return device_.count("send") > 1; }, 10));
        EXPECT_TRUE(std::filesystem::exists(recordFile()));
        app.destroy();
    }
    EXPECT_FALSE(std::filesystem::exists(recordFile()));
    AppHarness next;
    EXPECT_FALSE(next.list().stopped);
}

// A start finds a record: of a job still listed, the queue stops with why and nothing is opened,
// until the person restarts it; of a job no longer listed (its end was recorded), or one that is
// no record, nothing stops. The record is gone once the start has read it.
TEST_F(SendingRecord, AJobLeftInTheMiddleOfItsSendingStopsTheQueueAtStart) {
    const std::uint32_t id = spoolJob(printer_, stream({10}), 3, false, "left.tif", "");
    const struct {
        const char* what;
        std::string bytes;
        bool stops;
    } cases[] = {
        {"the job, in its second copy", recordBytes(id, 2), true},
        {"a job no longer listed", recordBytes(id + 1, 1), false},
        {"cut short", recordBytes(id, 2).substr(0, 5), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(recordFile(), std::ios::binary) << c.bytes;
        AppHarness app;
        const JobListReply list = app.list();
        EXPECT_EQ(list.stopped, c.stops);
        if (c.stops) {
            EXPECT_EQ(list.stopReason,
                      "job " + std::to_string(id) +
                          " \"left.tif\" was being sent to 192.0.2.7 when the job sender ended "
                          "(copy 2 of 3): the printer may have printed it; delete it if it did, "
                          "or restart the queue to send it again");
            for (int i = 0; i < 5; ++i) {
                app.cycle();
            }
            EXPECT_EQ(device_.count("open"), 0);
            app.send(jobsender::restartEvent());
        }
        EXPECT_FALSE(std::filesystem::exists(recordFile()));
    }
}

// The record cannot be written when a job is about to be sent (a folder stands at its name): the
// job is not sent, since a job sender that ended in the middle of it would send it again unasked.
// The queue stops and says why; the device job opened for it is closed as cancelled without a
// byte.
TEST_F(SendingRecord, AJobWhoseSendingCannotBeRecordedIsNotSent) {
    const std::uint32_t id = spoolJob(printer_, stream({10}), 1, false, "unrecorded.tif", "");
    std::filesystem::create_directory(recordFile());
    AppHarness app;
    ASSERT_TRUE(app.runUntil([&] { return app.list().stopped; }, 10));
    EXPECT_EQ(app.list().stopReason.find("job " + std::to_string(id) +
                                         " \"unrecorded.tif\" is not sent: the spool folder " +
                                         environment_.spoolRoot().string() + " cannot be written"),
              0u)
        << app.list().stopReason;
    ASSERT_TRUE(app.runUntil([&] { return device_.count("close(cancel)") == 1; }, 10));
    EXPECT_EQ(device_.count("send"), 0);
}

// A job sender that ended between renaming a job folder out of the names of jobs and removing it
// left the folder, with the job's data: the next job sender removes it when it starts, and before
// it quits; a folder of any other name stays.
TEST_F(SendingRecord, LeftRemovedFoldersGoAtStartAndBeforeQuitting) {
    const jobsender::TrashCalls noTrash{.trash = [](const std::filesystem::path&) { return false; },
                                        .wait = std::chrono::milliseconds(1000)};
    const seam::ScopedOverride<jobsender::TrashCalls> trash(jobsender::trashCalls(), noTrash);
    const auto root = environment_.spoolRoot();
    const auto leave = [&](const std::string& name) {
        std::filesystem::create_directory(root / name);
        std::ofstream(root / name / "JobData") << "data";
    };
    leave("7.removed");
    leave("8.removed.2");
    leave("notes.removed");
    AppHarness app;
    EXPECT_FALSE(std::filesystem::exists(root / "7.removed"));
    EXPECT_FALSE(std::filesystem::exists(root / "8.removed.2"));
    EXPECT_TRUE(std::filesystem::exists(root / "notes.removed"));
    leave("9.removed");
    EXPECT_FALSE(app.app().takeInUnheldJobs());
    EXPECT_FALSE(std::filesystem::exists(root / "9.removed"));
}

}  // namespace
