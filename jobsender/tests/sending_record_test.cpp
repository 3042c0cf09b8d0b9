// The record of the job being sent in the spool folder: there from before the first copy's device
// job is asked for, following each copy from its opening to its close, until the job's end is
// recorded or its device job is closed unfinished; read at start, where it stops the queue for a
// job that a job sender left in the middle of its sending and says how far it had come. And what a
// job sender that ended leaves of removed job folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "app_harness.h"
#include "bytes/byte_order.h"
#include "job/folder_trash.h"
#include "job/removed_folders.h"
#include "job/sending_record.h"
#include "send/job_send_qdxa.h"

namespace {

using namespace sendertest;
using jobsender::JobListReply;
using jobsender::SendingJob;

/// A record of `id`, `copy` and `stage` as the job sender writes it; without a stage, as earlier
/// job senders wrote it.
std::string recordBytes(std::uint32_t id, std::uint32_t copy,
                        std::optional<std::uint32_t> stage = std::nullopt) {
    std::uint8_t bytes[12];
    bytes::storeBE32(bytes, id);
    bytes::storeBE32(bytes + 4, copy);
    bytes::storeBE32(bytes + 8, stage.value_or(0));
    return std::string(bytes, bytes + (stage ? 12 : 8));
}

constexpr std::uint32_t kAboutToOpen = 0;
constexpr std::uint32_t kSending = 1;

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

bool sameJob(const std::optional<SendingJob>& record, std::uint32_t id, std::uint32_t copy,
             jobsender::CopyStage stage) {
    return record && record->jobID == id && record->copy == copy && record->stage == stage;
}

// The first copy is recorded as about to open before the printer is asked for anything, each
// copy as being sent once its device job is open and before its first byte goes, and the next
// copy as about to open as soon as the one before closed; the record goes once the job's end is
// recorded, and stays away while the next job waits for data.
TEST_F(SendingRecord, EachCopyIsRecordedFromItsOpenToTheJobsEnd) {
    const std::uint32_t id = spoolJob(printer_, stream({10}), 2);
    AppHarness app;
    bool seenBeforeEachOpen = true;
    bool seenBeforeEachSend = true;
    bool seenAfterEachClose = true;
    device_.sendAnswers = {{}};
    device_.openAnswers = {offline(), {}};
    int sends = 0;
    int closes = 0;
    app.cycle();
    ASSERT_EQ(device_.count("open"), 1);
    seenBeforeEachOpen = sameJob(recorded(), id, 1, jobsender::CopyStage::kAboutToOpen);
    ASSERT_TRUE(app.runUntil([&] {
        if (device_.count("send") > sends) {
            sends = device_.count("send");
            const std::uint32_t copy = static_cast<std::uint32_t>(device_.count("open") - 1);
            seenBeforeEachSend =
                seenBeforeEachSend && sameJob(recorded(), id, copy, jobsender::CopyStage::kSending);
        }
        if (device_.count("close") > closes && device_.count("close") < 2) {
            closes = device_.count("close");
            seenAfterEachClose = seenAfterEachClose && sameJob(recorded(), id, closes + 1,
                                                               jobsender::CopyStage::kAboutToOpen);
        }
        return device_.count("close") == 2;
    }));
    EXPECT_TRUE(seenBeforeEachOpen);
    EXPECT_TRUE(seenBeforeEachSend);
    EXPECT_TRUE(seenAfterEachClose);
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

// A job sender that ends cleanly (as at a logout) in the middle of a job of several copies, its
// first copy printed whole: the record stays, and the next start stops the queue for the job,
// saying how far it had come, where it would have sent every copy again unasked.
TEST_F(SendingRecord, AJobSenderEndingBetweenCopiesLeavesItsRecord) {
    device_.sendAnswers = {{}};
    const std::uint32_t id = spoolJob(printer_, stream({10}), 3, false, "copies.tif", "");
    {
        AppHarness app;
        ASSERT_TRUE(app.runUntil([&] { return device_.count("close") == 1; }, 20));
        device_.sendAnswers = {{0, 0, 0}};  // the second copy stalls
        ASSERT_TRUE(app.runUntil([&] { return device_.count("send") > 1; }, 20));
        app.destroy();
    }
    EXPECT_TRUE(sameJob(recorded(), id, 2, jobsender::CopyStage::kSending));
    AppHarness next;
    EXPECT_TRUE(next.list().stopped);
    EXPECT_NE(next.list().stopReason.find("in copy 2 of 3 (copy 1 printed whole)"),
              std::string::npos)
        << next.list().stopReason;
}

enum class LetGo { kStopped, kDeleted, kEnded };

struct CutCopyCase {
    const char* what;
    std::uint16_t copies;
    LetGo how;
    std::string told;  ///< what the stop reason says, in this job sender and the next
};

// A copy some of whose bytes went to the printer, and that does not end whole, may be printed cut:
// stopped, deleted (the first of two deletes) or at the job sender's clean end, the record of its
// sending stays, the stop reason says what the printer was sent, and the next job sender keeps
// the queue stopped for the job, sending nothing by itself.
TEST_F(SendingRecord, ACopySomeOfWhichWentOutIsNeverSentAgainUnasked) {
    const std::string job = "job {id} \"cut.tif\"";
    const CutCopyCase cases[] = {
        {"one copy, stopped", 1, LetGo::kStopped,
         std::string(jobsender::kStoppedOnRequest) +
             "; the printer was sent 5 bytes of its 30 bytes and may print it cut"},
        {"copy 2 of 3, stopped", 3, LetGo::kStopped,
         std::string(jobsender::kStoppedOnRequest) +
             "; of its 3 copies, the printer was sent copy 1 whole and 5 bytes of copy 2's 30 "
             "bytes, and may print copy 2 cut"},
        {"one copy, to be deleted", 1, LetGo::kDeleted,
         "stopped to delete " + job +
             ", which was being sent: delete it again to remove it, then restart the queue; the "
             "printer was sent 5 bytes of its 30 bytes and may print it cut"},
        {"one copy, at a clean end", 1, LetGo::kEnded,
         job + " was being sent to 192.0.2.7 when the job sender ended: the printer may have "
               "printed it"},
        {"copy 2 of 3, at a clean end", 3, LetGo::kEnded,
         job + " was being sent to 192.0.2.7 when the job sender ended, in copy 2 of 3 (copy 1 "
               "printed whole)"},
    };
    for (const CutCopyCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SenderEnvironment environment;
        ScriptedDevice device;
        device.sendAnswers = {{}};
        const std::uint32_t id = spoolJob(printer_, stream({10}), c.copies, false, "cut.tif", "");
        std::string told = c.told;
        if (const auto at = told.find("{id}"); at != std::string::npos) {
            told.replace(at, 4, std::to_string(id));
        }
        const int wholeFirst = c.copies > 1 ? 1 : 0;
        const auto record = [&] { return jobsender::recordedSendingJob(environment.spoolRoot()); };
        {
            AppHarness app;
            ASSERT_TRUE(app.runUntil([&] { return device.count("close") == wholeFirst; }, 20));
            device.sendAnswers = {{0, 0, 5}, {0, 0, 0}};
            const int sends = device.count("send");
            ASSERT_TRUE(app.runUntil([&] { return device.count("send") > sends + 1; }, 20));
            if (c.how != LetGo::kEnded) {
                app.send(c.how == LetGo::kStopped ? jobsender::stopEvent()
                                                  : jobsender::deleteJobEvent(id));
                ASSERT_TRUE(app.runUntil(
                    [&] { return app.list().jobs.at(0).state == jobsender::kStateWaiting; }, 20));
                EXPECT_EQ(app.list().stopReason, told);
            }
            EXPECT_TRUE(sameJob(record(), id, wholeFirst + 1, jobsender::CopyStage::kSending));
            app.destroy();
        }
        EXPECT_TRUE(sameJob(record(), id, wholeFirst + 1, jobsender::CopyStage::kSending));
        AppHarness next;
        EXPECT_TRUE(next.list().stopped);
        EXPECT_EQ(next.list().stopReason.find(told), 0u) << next.list().stopReason;
        const int opens = device.count("open");
        for (int i = 0; i < 5; ++i) {
            next.cycle();
        }
        EXPECT_EQ(device.count("open"), opens) << "sent again unasked";
    }
}

enum class CloseAtEnd { kNotBegun, kBackInTime, kHeldPastTheWait };

/// How long a case waits for a call that runs on the device calls' thread.
constexpr std::chrono::seconds kEndingPatience{20};

struct CleanEndCase {
    const char* what;
    CloseAtEnd close;
    bool whole;
};

// The job sender ends cleanly (as at a logout) once every byte of a copy was handed to the printer:
// the copy's close is made, or let finish, within a short wait, and a copy that the printer takes
// whole then is done, never to be sent again; one that the printer does not take within the wait
// is given up, and the next job sender keeps the queue stopped for it.
TEST_F(SendingRecord, AtACleanEndACopyHandedOverWholeMayFinishItsClose) {
    const jobsender::EndingCloseTiming shortWait{.wait = std::chrono::milliseconds(300)};
    const seam::ScopedOverride<jobsender::EndingCloseTiming> wait(jobsender::endingCloseTiming(),
                                                                  shortWait);
    const CleanEndCase cases[] = {
        {"its close not begun", CloseAtEnd::kNotBegun, true},
        {"its close under way, taken within the wait", CloseAtEnd::kBackInTime, true},
        {"its close held past the wait", CloseAtEnd::kHeldPastTheWait, false},
    };
    for (const CleanEndCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SenderEnvironment environment;
        ScriptedDevice device;
        // A step waits for its call only a moment, as in the program: a held close comes back to
        // a later step.
        const seam::ScopedOverride<jobsender::DeviceCallTiming> productionWait(
            jobsender::deviceCallTiming(), jobsender::deviceCallTiming().production());
        device.sendAnswers = {{}};
        device.closeAnswers =
            c.close == CloseAtEnd::kNotBegun ? std::deque{Answer{}} : std::deque{held(), Answer{}};
        const std::uint32_t id = spoolJob(printer_, stream({10}), 1, false, "end.tif", "");
        {
            AppHarness app;
            ASSERT_TRUE(
                app.runUntilWithin([&] { return device.count("send") == 1; }, kEndingPatience));
            std::thread printer;
            if (c.close != CloseAtEnd::kNotBegun) {
                ASSERT_TRUE(
                    app.runUntilWithin([&] { return device.waitUntilHeld({}); }, kEndingPatience));
            }
            if (c.close == CloseAtEnd::kBackInTime) {
                printer = std::thread([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    device.release();
                });
            }
            app.destroy();
            if (printer.joinable()) {
                printer.join();
            }
        }
        EXPECT_EQ(device.cancels() == 0, c.whole);
        EXPECT_EQ(std::filesystem::exists(environment.spoolRoot() / jobsender::kSendingJobFile),
                  !c.whole);
        AppHarness next;
        EXPECT_EQ(next.list().stopped, !c.whole) << next.list().stopReason;
        EXPECT_EQ(next.list().jobs.empty(), c.whole);
        EXPECT_EQ(spool::readJobList(environment.spoolRoot()).empty(), c.whole) << id;
    }
}

// A start finds a record: of a job still listed that the printer may have printed some of, the
// queue stops with why, naming the copies printed whole and the one being sent, and nothing is
// opened until the person restarts it; of a job whose first copy was only about to open, of a job
// no longer listed (its end was recorded), or one that is no record, nothing stops. The record is
// gone once the start has read it.
TEST_F(SendingRecord, AJobLeftInTheMiddleOfItsSendingStopsTheQueueAtStart) {
    const std::uint32_t id = spoolJob(printer_, stream({10}), 3, false, "left.tif", "");
    const std::string ended = "job " + std::to_string(id) +
                              " \"left.tif\" was being sent to 192.0.2.7 when the job sender ended";
    const std::string restart = "restart the queue: restart sends all 3 copies again";
    const struct {
        const char* what;
        std::string bytes;
        std::string reason;  ///< none: the queue runs
    } cases[] = {
        {"in its first copy", recordBytes(id, 1, kSending),
         ended +
             ", in copy 1 of 3 (no copy printed whole yet): the printer may have printed copy 1 "
             "in part or whole; delete the job if what was printed is enough, or " +
             restart},
        {"in its third copy, as an earlier job sender wrote it", recordBytes(id, 3),
         ended +
             ", in copy 3 of 3 (copies 1 to 2 printed whole): the printer may have printed "
             "copy 3 in part or whole; delete the job if what was printed is enough, or " +
             restart},
        {"between its first and second copies", recordBytes(id, 2, kAboutToOpen),
         ended +
             ", before copy 2 of 3 (copy 1 printed whole, copy 2 not begun): delete the job "
             "if those copies are enough, or " +
             restart},
        {"before its first copy opened", recordBytes(id, 1, kAboutToOpen), ""},
        {"a job no longer listed", recordBytes(id + 1, 1, kSending), ""},
        {"cut short", recordBytes(id, 2, kSending).substr(0, 10), ""},
        {"of a stage no job sender writes", recordBytes(id, 2, 7), ""},
    };
    device_.openAnswers = {offline()};  // the job stays, whatever a case lets the queue do
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(recordFile(), std::ios::binary) << c.bytes;
        AppHarness app;
        const JobListReply list = app.list();
        EXPECT_EQ(list.stopped, !c.reason.empty());
        EXPECT_FALSE(std::filesystem::exists(recordFile()) && !c.reason.empty());
        const int opens = device_.count("open");
        for (int i = 0; i < 5; ++i) {
            app.cycle();
        }
        if (!c.reason.empty()) {
            EXPECT_EQ(list.stopReason, c.reason);
            EXPECT_EQ(device_.count("open"), opens);
            app.send(jobsender::restartEvent());
        } else {
            EXPECT_GT(device_.count("open"), opens);
        }
    }
}

// The record cannot be written when a job is about to be sent (a folder stands at its name): the
// job is not sent, since a job sender that ended in the middle of it could not tell how far it had
// come. The queue stops and says which file of the spool folder and why, before the printer is
// asked for anything.
TEST_F(SendingRecord, AJobWhoseSendingCannotBeRecordedIsNotSent) {
    const std::uint32_t id = spoolJob(printer_, stream({10}), 1, false, "unrecorded.tif", "");
    std::filesystem::create_directory(recordFile());
    AppHarness app;
    ASSERT_TRUE(app.runUntil([&] { return app.list().stopped; }, 10));
    EXPECT_EQ(
        app.list().stopReason.find("job " + std::to_string(id) +
                                   " \"unrecorded.tif\" is not sent: the spool folder's "
                                   "file " +
                                   recordFile().string() + " cannot be written: is a directory"),
        0u)
        << app.list().stopReason;
    for (int i = 0; i < 5; ++i) {
        app.cycle();
    }
    EXPECT_TRUE(device_.log.empty());
    // A restart says that the queue stopped again at once, and why.
    const auto restarted = jobsender::readJobList(app.send(jobsender::restartEvent()));
    ASSERT_TRUE(restarted);
    EXPECT_TRUE(restarted->stopped);
    EXPECT_NE(restarted->stopReason.find(recordFile().string() + " cannot be written"),
              std::string::npos)
        << restarted->stopReason;
    EXPECT_TRUE(device_.log.empty());
}

// The spool folder can take nothing new once the first copy was recorded as about to open (its disk
// filled meanwhile; here, a folder that no file can be added to): the record follows the copy in
// the room it has, so that the device job opened gets the job's data, never opened and closed
// empty.
TEST_F(SendingRecord, ACopyOpenedIsRecordedInTheRoomItsRecordHas) {
    const Bytes data = stream({10});
    device_.openAnswers = {offline(), {}};
    device_.sendAnswers = {{}};
    const std::uint32_t id = spoolJob(printer_, data);
    AppHarness app;
    app.cycle();
    ASSERT_TRUE(sameJob(recorded(), id, 1, jobsender::CopyStage::kAboutToOpen));
    {
        const LockedFolders full({environment_.spoolRoot()});
        ASSERT_TRUE(app.runUntil([&] { return device_.count("send") > 0; }, 20));
        EXPECT_TRUE(sameJob(recorded(), id, 1, jobsender::CopyStage::kSending));
        EXPECT_FALSE(app.list().stopped) << app.list().stopReason;
    }
    ASSERT_TRUE(app.runToEmpty());
    EXPECT_EQ(device_.jobs, std::vector<Bytes>{data});
    EXPECT_EQ(device_.count("close(cancel)"), 0);
}

// The record of the job's sending goes only once the job's end is durable, its folder renamed out
// of the names of jobs, while the spool folder can still be written all along (where it cannot,
// the record could not go either). Where the folder cannot leave the names of jobs (every name it
// may take is taken), the record stays and the queue stops: the next job sender keeps the queue
// stopped and does not send the job again. Where only "JobList" cannot be saved (a folder with a
// file in it stands at its name once the job is taken), the job has left all the same: the record
// goes, and the next job sender sends nothing again.
TEST_F(SendingRecord, TheRecordGoesOnlyOnceTheJobsEndIsDurable) {
    const struct {
        const char* what;
        bool folderLeaves;
    } cases[] = {{"its folder cannot leave the names of jobs", false},
                 {"\"JobList\" cannot be saved", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SenderEnvironment environment;  // a spool folder of the case's own
        const auto root = environment.spoolRoot();
        const auto record = root / jobsender::kSendingJobFile;
        ScriptedDevice device;
        device.sendAnswers = {{}};
        const std::uint32_t id = spoolJob(printer_, stream({10}), 1, false, "ended.tif", "");
        for (int name = 1; name <= jobsender::kRemovedFolderNames && !c.folderLeaves; ++name) {
            std::ofstream(root / jobsender::removedFolderName(std::to_string(id), name)) << "taken";
        }
        {
            AppHarness app;
            ASSERT_TRUE(app.runUntil([&] { return device.count("send") > 0; }, 20));
            if (c.folderLeaves) {
                std::filesystem::remove(root / spool::kJobListFile);
                std::filesystem::create_directory(root / spool::kJobListFile);
                std::ofstream(root / spool::kJobListFile / "kept") << "kept";
            }
            ASSERT_TRUE(app.runUntil([&] { return device.count("close") == 1; }, 20));
            for (int i = 0; i < 5; ++i) {
                app.cycle();
            }
            EXPECT_EQ(std::filesystem::exists(record), !c.folderLeaves);
            EXPECT_EQ(app.list().stopped, !c.folderLeaves);
            if (!c.folderLeaves) {
                EXPECT_NE(app.list().stopReason.find("is done, but it cannot be recorded as done"),
                          std::string::npos)
                    << app.list().stopReason;
            }
            app.destroy();
        }
        EXPECT_EQ(std::filesystem::exists(record), !c.folderLeaves);
        AppHarness next;
        for (int i = 0; i < 5; ++i) {
            next.cycle();
        }
        EXPECT_EQ(device.count("open"), 1);
        if (c.folderLeaves) {
            EXPECT_TRUE(next.list().jobs.empty());
        } else {
            EXPECT_TRUE(next.list().stopped);
        }
    }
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
