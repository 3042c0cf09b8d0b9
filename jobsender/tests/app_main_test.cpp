// The application object: its events, the job list reply, the stopped state kept across runs,
// the idle quit, the quit confirmation, and jobs whose writer died.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <deque>
#include <optional>

#include "app/event_handler_upp.h"
#include "app_harness.h"
#include "bytes/byte_order.h"
#include "cf/property_list.h"
#include "job/folder_trash.h"
#include "support/bounded_call.h"
#include "support/file_size_limit.h"
#include "writer_process.h"

namespace {

using namespace sendertest;
using jobsender::JobListReply;

class AppMain : public ::testing::Test {
  protected:
    std::filesystem::path stateFile() const {
        return environment_.spoolRoot() / jobsender::kApplicationStateFile;
    }

    SenderEnvironment environment_;
    PrinterAddress printer_;
    ScriptedDevice device_;
};

std::int32_t answerWithReference(const events::Event&, events::Event& reply, void* reference) {
    const std::array<std::uint8_t, 4> value = {*static_cast<const std::uint8_t*>(reference)};
    reply.putParameter(events::kKeyDirectObject, events::kTypeLong, value);
    return 0;
}

// A handler made ready for installation is the handler itself, and runs as installed.
TEST(EventHandlerUPP, AHandlerIsInstalledAsItIs) {
    static_assert(jobsender::IOS_Utl_NewAEEventHandlerUPP(answerWithReference) ==
                  &answerWithReference);
    events::EventDispatcher dispatcher;
    std::uint8_t reference = 7;
    ASSERT_TRUE(dispatcher.installHandler(
        events::kClassCore, jobsender::kEventOpenApplication,
        jobsender::IOS_Utl_NewAEEventHandlerUPP(answerWithReference), &reference));
    events::Event event;
    event.eventClass = events::kClassCore;
    event.eventId = jobsender::kEventOpenApplication;
    const events::Event reply = dispatcher.dispatch(event);
    const auto answered = reply.parameter(events::kKeyDirectObject, events::kTypeLong);
    ASSERT_TRUE(answered.has_value());
    EXPECT_EQ((*answered)[0], reference);
}

TEST_F(AppMain, TheJobListReplyShowsTheQueueHeadFirst) {
    writeFile(environment_.spoolRoot() / "ApplicationState", {0, 0, 0, 1});  // nothing is sent
    const std::uint32_t first = spoolJob(printer_, stream({100}), 2, false, "first.tif", "a");
    SpooledJob second(printer_, "second.tif", 1, "b");
    AppHarness app;
    const JobListReply list = app.list();
    EXPECT_TRUE(list.stopped);
    ASSERT_EQ(list.jobs.size(), 2u);
    EXPECT_EQ(list.jobs[0].jobID, first);
    EXPECT_EQ(list.jobs[0].jobName, "first.tif");
    EXPECT_EQ(list.jobs[0].printerName, "192.0.2.7");
    EXPECT_EQ(list.jobs[0].copies, 2u);
    EXPECT_EQ(list.jobs[0].comment, "a");
    EXPECT_EQ(list.jobs[0].state, jobsender::kStateWaiting);
    EXPECT_EQ(list.jobs[0].progress, 0);
    EXPECT_EQ(list.jobs[1].jobID, second.id());
    EXPECT_EQ(list.jobs[1].state, jobsender::kStateWritten);
    EXPECT_EQ(list.jobs[1].progress, -1);
}

TEST_F(AppMain, TheJobListReplyHoldsAtMost40Jobs) {
    AppHarness app;
    app.send(jobsender::stopEvent());
    const events::Event empty = app.send(jobsender::getInfoEvent());
    EXPECT_EQ(empty.parameter(events::kKeyDirectObject, jobsender::kTypeJobInfo)->size(), 8u);
    EXPECT_EQ(empty.attribute(events::kKeyDirectObject, jobsender::kTypeJobData)->size(), 0u);
    for (std::uint32_t id = 1; id <= 45; ++id) {
        app.send(jobsender::newJobEvent(id));
    }
    const events::Event full = app.send(jobsender::getInfoEvent());
    EXPECT_EQ(full.attribute(events::kKeyDirectObject, jobsender::kTypeJobData)->size(),
              40u * 784u);
    EXPECT_EQ(app.list().jobs.back().jobID, 40u);
    EXPECT_EQ(spool::readJobList(environment_.spoolRoot()).size(), 45u);
}

struct StateCase {
    const char* what;
    Bytes file;
    bool stopped;
};

TEST_F(AppMain, TheStoppedStateIsKeptAcrossRuns) {
    const StateCase cases[] = {
        {"stopped", {0, 0, 0, 1}, true},
        {"running", {0, 0, 0, 0}, false},
        {"a 1 in the wrong byte order", {1, 0, 0, 0}, false},
        {"cut short", {0, 0, 1}, false},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(stateFile(), c.file);
        AppHarness app;
        EXPECT_EQ(app.list().stopped, c.stopped);
    }
    std::filesystem::remove(stateFile());
    {
        AppHarness app;
        EXPECT_FALSE(app.list().stopped);
        app.send(jobsender::stopEvent());
        EXPECT_EQ(fileBytes(stateFile()), (Bytes{0, 0, 0, 1}));
    }
    AppHarness restarted;
    EXPECT_TRUE(restarted.list().stopped);
}

struct StopCase {
    const char* what;
    std::function<void(AppHarness& app, ScriptedDevice& device, std::uint32_t job)> stop;
    std::string reason;  // what the reason says, {job} standing for the job's id
};

// However the queue was stopped, the job list says why, and so it does after the program has
// started again; "ApplicationState" holds its 4 bytes as before. Restarted, the queue runs and
// the reason is gone.
TEST_F(AppMain, AStoppedQueueKeepsItsReason) {
    const StopCase cases[] = {
        {"on request",
         [](AppHarness& app, ScriptedDevice&, std::uint32_t) { app.send(jobsender::stopEvent()); },
         jobsender::kStoppedOnRequest},
        {"by the launch flag",
         [](AppHarness& app, ScriptedDevice&, std::uint32_t) {
             app.send(jobsender::openApplicationEvent(jobsender::kLaunchStopQueue));
         },
         jobsender::kStoppedOnRequest},
        {"by the printer's failure",
         [](AppHarness& app, ScriptedDevice& device, std::uint32_t) {
             device.openAnswers = {{10553}};
             app.runUntil([&] { return app.list().stopped; }, 10);
         },
         "job {job} \"photo.tif\" could not be sent, its printer failed (status 10553): the queue "
         "is stopped; restart it to send the job again"},
        {"to delete the job being sent, of which the printer took some",
         [](AppHarness& app, ScriptedDevice& device, std::uint32_t job) {
             device.sendAnswers = {{0, 0, 5}, {0, 0, 0}};
             app.runUntil([&] { return device.count("send") > 1; }, 10);
             app.send(jobsender::deleteJobEvent(job));
             app.runUntil([&] { return app.list().jobs.at(0).state == jobsender::kStateWaiting; },
                          10);
         },
         "stopped to delete job {job} \"photo.tif\", which was being sent: delete it again to "
         "remove it, then restart the queue; the printer was sent 5 bytes of its 30 bytes and "
         "may print it cut"},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SenderEnvironment environment;  // a queue of its own
        ScriptedDevice device;
        const std::uint32_t job = spoolJob(printer_, stream({10}));
        std::string reason = c.reason;
        if (const auto at = reason.find("{job}"); at != std::string::npos) {
            reason.replace(at, 5, std::to_string(job));
        }
        {
            AppHarness app;
            c.stop(app, device, job);
            const JobListReply list = app.list();
            EXPECT_TRUE(list.stopped);
            EXPECT_EQ(list.stopReason, reason);
        }
        const auto state = environment.spoolRoot() / jobsender::kApplicationStateFile;
        EXPECT_EQ(fileBytes(state), (Bytes{0, 0, 0, 1}));
        AppHarness restarted;
        EXPECT_TRUE(restarted.list().stopped);
        EXPECT_EQ(restarted.list().stopReason, reason);
        restarted.send(jobsender::restartEvent());
        EXPECT_FALSE(restarted.list().stopped);
        EXPECT_EQ(restarted.list().stopReason, "");
        EXPECT_EQ(fileBytes(state), (Bytes{0, 0, 0, 0}));
        EXPECT_FALSE(std::filesystem::exists(environment.spoolRoot() / jobsender::kStopReasonFile));
    }
}

// A failed write leaves the state saved before: the file is replaced, never removed first.
TEST_F(AppMain, AFailedSaveKeepsTheEarlierState) {
    writeFile(stateFile(), {0, 0, 0, 1});
    AppHarness app;
    {
        const testsupport::FileSizeLimit limit(2);
        app.send(jobsender::restartEvent());
    }
    EXPECT_EQ(fileBytes(stateFile()), (Bytes{0, 0, 0, 1}));
}

// A state that is a pipe or a device is no state: the queue runs, and the program is not held.
TEST_F(AppMain, AStateThatIsNoRegularFileLeavesTheQueueRunning) {
    ASSERT_EQ(::mkfifo(stateFile().c_str(), 0600), 0);
    EXPECT_EQ(testsupport::runBounded(
                  [] {
                      AppHarness app;
                      return !app.list().stopped;
                  },
                  std::chrono::seconds(5)),
              testsupport::BoundedOutcome::kTrue);
}

// The stopped state and its reason are read only as files of the spool folder: a link at either
// name, to a state or a reason elsewhere, is none.
TEST_F(AppMain, NoLinkIsFollowedOutOfTheSpoolFolderForTheStoppedState) {
    const auto elsewhere = environment_.folder() / "elsewhere";
    writeFile(elsewhere, {0, 0, 0, 1});
    std::filesystem::create_symlink(elsewhere, stateFile());
    {
        AppHarness app;
        EXPECT_FALSE(app.list().stopped);
    }
    std::filesystem::remove(stateFile());
    writeFile(stateFile(), {0, 0, 0, 1});
    const auto reason = environment_.folder() / "reason";
    writeFile(reason, {'f', 'o', 'l', 'l', 'o', 'w', 'e', 'd'});
    std::filesystem::create_symlink(reason, environment_.spoolRoot() / jobsender::kStopReasonFile);
    AppHarness app;
    EXPECT_TRUE(app.list().stopped);
    EXPECT_EQ(app.list().stopReason, "");
}

struct LaunchCase {
    const char* what;
    std::optional<std::int32_t> flags;
    bool stoppedBefore;
    bool stoppedAfter;
    bool saved;
};

TEST_F(AppMain, LaunchFlagsStopOrRestartTheQueue) {
    const LaunchCase cases[] = {
        {"bit 0 stops", 1, false, true, true},
        {"bit 0 wins over bit 1", 3, false, true, true},
        {"bit 1 restarts", 2, true, false, true},
        {"no flag", 0, false, false, false},
        {"no parameter", std::nullopt, false, false, false},
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(stateFile());
        if (c.stoppedBefore) {
            writeFile(stateFile(), {0, 0, 0, 1});
        }
        AppHarness app;
        app.send(jobsender::openApplicationEvent(c.flags));
        EXPECT_EQ(app.list().stopped, c.stoppedAfter);
        EXPECT_EQ(std::filesystem::exists(stateFile()), c.saved || c.stoppedBefore);
    }
}

// Events whose direct parameter is missing, of another type or of another size change nothing,
// and still answer without an error.
TEST_F(AppMain, UnreadableParametersChangeNothing) {
    AppHarness app;
    events::Event wrongType = jobsender::newJobEvent(5);
    wrongType.parameters[0].type = jobsender::kTypeDeleteJob;
    events::Event wrongSize = jobsender::newJobEvent(6);
    wrongSize.parameters[0].bytes.push_back(0);
    events::Event none = jobsender::newJobEvent(7);
    none.parameters.clear();
    for (const events::Event& event : {wrongType, wrongSize, none}) {
        const events::Event reply = app.send(event);
        EXPECT_FALSE(reply.parameter(events::kKeyErrorNumber, events::kTypeLong));
    }
    EXPECT_TRUE(app.list().jobs.empty());
    EXPECT_FALSE(std::filesystem::exists(environment_.spoolRoot() / "JobList"));
}

// The announcement of a job already loaded from "JobList" (a job sender started by the writer
// finds the job there first) adds nothing.
TEST_F(AppMain, AJobIsQueuedOnce) {
    SpooledJob job(printer_);
    AppHarness app;
    app.send(jobsender::newJobEvent(job.id()));
    EXPECT_EQ(app.list().jobs.size(), 1u);
    EXPECT_EQ(spool::readJobList(environment_.spoolRoot()), std::vector<std::uint32_t>{job.id()});
}

// The end of a cancelled job's writing throws it away: at once when it waits, through the
// sender when it is being sent. Ends of unknown jobs are ignored.
TEST_F(AppMain, ACancelledWritingThrowsTheJobAway) {
    SpooledJob waiting(printer_);
    AppHarness app;
    app.send(jobsender::stopEvent());
    app.send(jobsender::newJobEvent(waiting.id()));
    app.send(jobsender::jobEndEvent(999, true));
    waiting.close(true);
    app.send(jobsender::jobEndEvent(waiting.id(), true));
    EXPECT_TRUE(app.list().jobs.empty());
    app.cycle();
    EXPECT_FALSE(std::filesystem::exists(waiting.folder()));

    SpooledJob sending(printer_);
    sending.append(stream({10}));
    app.send(jobsender::restartEvent());
    app.send(jobsender::newJobEvent(sending.id()));
    ASSERT_TRUE(app.runUntil([&] { return device_.count("send") == 1; }, 10));
    sending.close(true);
    app.send(jobsender::jobEndEvent(sending.id(), true));
    ASSERT_TRUE(app.runToEmpty(10));
    EXPECT_EQ(device_.log.back(), "close(cancel)");
    EXPECT_FALSE(app.list().stopped);
}

struct DeleteCase {
    const char* what;
    std::deque<Answer> openAnswers;
    std::deque<Answer> sendAnswers;
    bool stopsFirst;
};

// Deleting the job being sent once some of it went out to the printer stops the queue and keeps the
// job, so that the stop reason tells what the printer was sent; a second delete, once the sender
// has let the job go, removes it. A job of which nothing went out, whatever its device job is
// doing, goes at once, and the queue runs on to the job behind it.
TEST_F(AppMain, DeletingTheJobBeingSentTakesTwoDeletesOnlyOnceSomeOfItWentOut) {
    const DeleteCase cases[] = {
        {"the printer took some of it", {{}}, {{0, 0, 5}, {0, 0, 0}}, true},
        {"the printer took nothing of it", {{}}, {{0, 0, 0}}, false},
        {"its open waits for an offline printer", {offline()}, {{}}, false},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SenderEnvironment environment;
        ScriptedDevice device;
        device.openAnswers = c.openAnswers;
        device.sendAnswers = c.sendAnswers;
        const std::uint32_t id = spoolJob(printer_, stream({10}));
        const std::uint32_t behind = spoolJob(printer_, stream({20}));
        AppHarness app;
        ASSERT_TRUE(
            app.runUntil([&] { return device.count("send") > 1 || device.count("open") > 1; }, 10));
        const auto first = jobsender::readDeleteAnswer(app.send(jobsender::deleteJobEvent(id)));
        ASSERT_TRUE(first);
        EXPECT_EQ(first->outcome, c.stopsFirst ? jobsender::DeleteOutcome::kStoppedToDelete
                                               : jobsender::DeleteOutcome::kDeleted);
        EXPECT_EQ(app.list().stopped, c.stopsFirst);
        if (c.stopsFirst) {
            EXPECT_EQ(fileBytes(environment.spoolRoot() / jobsender::kApplicationStateFile),
                      (Bytes{0, 0, 0, 1}));
        }
        app.cycle();
        app.cycle();
        if (c.stopsFirst) {
            EXPECT_EQ(app.list().jobs.at(0).state, jobsender::kStateWaiting);
            app.send(jobsender::deleteJobEvent(id));
            app.send(jobsender::restartEvent());
        }
        device.openAnswers = {{}};
        device.sendAnswers = {{}};
        ASSERT_TRUE(app.runToEmpty());
        EXPECT_EQ(device.openJobs, 0);
        EXPECT_EQ(device.jobs.back(), stream({20})) << "job " << behind << " not sent";
        EXPECT_TRUE(spool::readJobList(environment.spoolRoot()).empty());
        EXPECT_FALSE(std::filesystem::exists(environment.spoolRoot() / jobsender::kSendingJobFile));
    }
}

// The spool folder can no longer be written when a job is done: its end cannot be recorded,
// so the queue stops and the job behind it waits. A start while the folder stays so sends
// nothing: the done job, still in "JobList", is never sent twice.
TEST_F(AppMain, AJobWhoseEndCannotBeRecordedStopsTheQueue) {
    const jobsender::TrashCalls noTrash{.trash = [](const std::filesystem::path&) { return false; },
                                        .wait = std::chrono::milliseconds(1000)};
    const seam::ScopedOverride<jobsender::TrashCalls> trash(jobsender::trashCalls(), noTrash);
    device_.sendAnswers = {{0, 0, 0}};  // the printer takes nothing for now
    const std::uint32_t done = spoolJob(printer_, stream({10}));
    const std::uint32_t behind = spoolJob(printer_, stream({20}));
    auto app = std::make_unique<AppHarness>();
    ASSERT_TRUE(app->runUntil([&] { return device_.count("send") > 0; }, 10));
    const LockedFolders locked(
        {environment_.spoolRoot(), spool::jobFolder(environment_.spoolRoot(), done)});
    device_.sendAnswers = {{}};
    ASSERT_TRUE(app->runUntil([&] { return app->list().stopped; }, 50));
    EXPECT_EQ(device_.jobs.size(), 1u);
    EXPECT_EQ(app->list().jobs.at(0).jobID, behind);

    app = std::make_unique<AppHarness>();
    EXPECT_TRUE(app->runUntil([&] { return app->list().stopped; }, 50));
    EXPECT_EQ(app->list().jobs.at(0).jobID, done);
    EXPECT_EQ(device_.jobs.size(), 1u);
}

struct IdleCase {
    const char* what;
    bool dialogOpen;
    double quietSeconds;
    bool quits;
};

TEST_F(AppMain, ItAsksToQuitAfterBeingIdle) {
    const IdleCase cases[] = {
        {"10 s without work", false, 10, false},
        {"just over 10 s", false, 10.5, true},
        {"while the dialog is open, 179 s", true, 179, false},
        {"while the dialog is open, just over 180 s", true, 180.5, true},
    };
    for (const IdleCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto marker = environment_.temporary() / jobsender::kPlugInStateFile;
        std::filesystem::remove(marker);
        if (c.dialogOpen) {
            writeFile(marker, {});
        }
        AppHarness app;
        app.cycle();
        app.services.clock += c.quietSeconds;
        app.cycle();
        EXPECT_EQ(app.services.terminationRequests > 0, c.quits);
    }
}

// Asking for the job list, and having jobs, both count as activity.
TEST_F(AppMain, PollingTheListOrHavingJobsKeepsItRunning) {
    AppHarness app;
    for (int i = 0; i < 10; ++i) {
        app.services.clock += 5;
        app.list();
        app.cycle();
    }
    EXPECT_EQ(app.services.terminationRequests, 0);

    app.send(jobsender::stopEvent());
    app.send(jobsender::newJobEvent(1));
    app.services.clock += 100;
    app.cycle();
    EXPECT_EQ(app.services.terminationRequests, 0);
    app.send(jobsender::deleteJobEvent(1));
    app.cycle();  // still being written: it stays in the trash
    app.services.clock += 11;
    app.cycle();
    EXPECT_EQ(app.services.terminationRequests, 0);
    app.send(jobsender::jobEndEvent(1, false));
    app.cycle();
    app.services.clock += 11;
    app.cycle();
    EXPECT_EQ(app.services.terminationRequests, 1);
}

TEST_F(AppMain, QuittingWithJobsAsksTheUser) {
    AppHarness app;
    app.send(jobsender::quitEvent());
    EXPECT_EQ(app.services.terminationRequests, 1);
    EXPECT_TRUE(app.app().shouldQuit());  // nothing queued: no question
    EXPECT_TRUE(app.services.alerts.empty());

    app.send(jobsender::stopEvent());
    app.send(jobsender::newJobEvent(1));
    EXPECT_FALSE(app.app().shouldQuit());  // the second button
    app.services.alertAnswer = true;
    EXPECT_TRUE(app.app().shouldQuit());
    EXPECT_EQ(app.services.alerts,
              std::vector<std::string>(2, "[Alert_Info]|[Alert_OK]|[Alert_Cancel]"));
}

// Jobs abandoned by their writer are found by the scan that runs once a minute.
TEST_F(AppMain, TheTimeOutScanRunsOnceAMinute) {
    SpooledJob job(printer_);
    AppHarness app;
    app.send(jobsender::stopEvent());
    app.send(jobsender::newJobEvent(job.id()));
    app.services.clock += 2000;  // past the writer's time-out, by the application's clock
    app.cycle();
    EXPECT_EQ(app.list().jobs.at(0).state, jobsender::kStateError);
}

// A writer that died in the middle of its job (killed, or stopped by a full disk or a file-size
// limit) leaves its job saying it is being written. The job sender knows at once that its writer
// is gone and ends the job as its "JobInfo" says: set aside as not whole when it is still being
// written (a device job already opened for it closed as cancelled), listed so until the person
// deletes it, and sent when it was recorded complete. The job behind it never waits for it; a job
// whose writer keeps no lock is left to the time-out.
struct DeadWriterCase {
    const char* what;
    bool diesWhileSent;     ///< else it died before the job sender started
    bool recordedComplete;  ///< it died after recording the job complete, before unlocking
    bool keepsNoLock;       ///< a writer that keeps no lock, as other spooling frameworks
};

TEST_F(AppMain, AJobWhoseWriterDiedNeverHoldsTheQueue) {
    const DeadWriterCase cases[] = {
        {"died before the job sender started", false, false, false},
        {"died while its job was sent", true, false, false},
        {"died after recording its job complete", false, true, false},
        {"keeps no lock", false, false, true},
    };
    const Bytes whole = stream({300, 40});
    const Bytes fragment(whole.begin(), whole.begin() + 330);  // the first packet and a part
    const Bytes behind = stream({7});
    for (const DeadWriterCase& c : cases) {
        SCOPED_TRACE(c.what);
        const SenderEnvironment environment;
        ScriptedDevice device;
        spooltest::WriterProcess writer(printer_.get(), c.recordedComplete ? whole : fragment);
        ASSERT_NE(writer.id(), 0u);
        const auto folder = spool::jobFolder(environment.spoolRoot(), writer.id());
        if (c.keepsNoLock) {
            std::filesystem::remove(folder / spool::kJobWriterLockFile);
        }
        std::unique_ptr<AppHarness> app;
        if (c.diesWhileSent) {
            app = std::make_unique<AppHarness>();
            app->send(jobsender::newJobEvent(writer.id()));
            ASSERT_TRUE(app->runUntil([&] { return device.count("send") == 1; }, 10));
        }
        writer.kill();
        if (c.recordedComplete) {
            cf::Value info;
            ASSERT_EQ(cf::readPropertyListFile(folder / spool::kJobInfoFile, info),
                      cf::PlistStatus::Ok);
            info.set(spool::kJobFileStateKey, std::int64_t{spool::kJobComplete});
            ASSERT_EQ(cf::writePropertyListFile(folder / spool::kJobInfoFile, info),
                      cf::PlistStatus::Ok);
        }
        const std::uint32_t next = spoolJob(printer_, behind);
        if (!app) {
            app = std::make_unique<AppHarness>();
        } else {  // as the spooling framework tells a job sender that runs
            app->send(jobsender::newJobEvent(next));
            app->send(jobsender::jobEndEvent(next, false));
        }

        if (c.keepsNoLock) {
            app->cycle();
            const JobListReply list = app->list();
            ASSERT_EQ(list.jobs.size(), 2u);
            EXPECT_EQ(list.jobs[0].state, jobsender::kStateSendingWritten);
            continue;
        }
        const std::vector<Bytes> expected =
            c.diesWhileSent ? std::vector<Bytes>{Bytes(whole.begin(), whole.begin() + 320), behind}
            : c.recordedComplete ? std::vector<Bytes>{whole, behind}
                                 : std::vector<Bytes>{behind};
        ASSERT_TRUE(app->runUntil([&] { return device.count("close") == 1; }, 20));
        app->runUntil([&] { return !app->jobs().IsNecessityWait(); }, 20);
        EXPECT_EQ(device.jobs, expected);
        if (c.diesWhileSent) {
            EXPECT_EQ(device.log.at(2), "close(cancel)");
        }
        EXPECT_EQ(device.count("close"), static_cast<int>(expected.size()) - c.diesWhileSent);
        const JobListReply list = app->list();
        EXPECT_FALSE(list.stopped);
        if (!c.recordedComplete) {
            ASSERT_EQ(list.jobs.size(), 1u);
            EXPECT_EQ(list.jobs[0].jobID, writer.id());
            EXPECT_EQ(list.jobs[0].state, jobsender::kStateError);
            app->send(jobsender::deleteJobEvent(writer.id()));
            ASSERT_TRUE(app->runToEmpty(20));
        }
        EXPECT_FALSE(std::filesystem::exists(folder));
    }
}

// A writer that dies while its job waits behind the job being sent: the job is listed as not whole
// at once, not at the next time-out scan, and a print handed off after it is told that it waits
// behind the job being sent alone, since a job that cannot be sent keeps nobody waiting.
TEST_F(AppMain, AJobWhoseWriterDiedWhileQueuedIsListedNotWholeAtOnce) {
    device_.sendAnswers = {{0, 0, 0}};  // the job ahead stays in the middle of its sending
    const std::uint32_t ahead = spoolJob(printer_, stream({10}), 1, false, "ahead.tif", "");
    AppHarness app;
    ASSERT_TRUE(app.runUntil([&] { return device_.count("send") > 0; }, 10));
    const Bytes whole = stream({300, 40});
    spooltest::WriterProcess writer(printer_.get(), Bytes(whole.begin(), whole.begin() + 330));
    ASSERT_NE(writer.id(), 0u);
    app.send(jobsender::newJobEvent(writer.id()));
    app.cycle();
    ASSERT_EQ(app.list().jobs.at(1).state, jobsender::kStateWritten);
    writer.kill();
    const JobListReply list = app.list();
    ASSERT_EQ(list.jobs.size(), 2u);
    EXPECT_EQ(list.jobs[1].state, jobsender::kStateError);
    EXPECT_EQ(list.jobs[1].reason,
              "cannot be sent: the print that wrote it ended before the job was whole");

    SpooledJob next(printer_, "next.tif", 1, "");
    app.send(jobsender::newJobEvent(next.id()));
    next.append(stream({5}));
    const auto taken =
        jobsender::readJobAcknowledgement(app.send(jobsender::jobEndEvent(next.id(), false)));
    ASSERT_TRUE(taken && taken->behind);
    EXPECT_EQ(taken->behind->jobID, ahead);
    EXPECT_EQ(taken->behind->jobsAhead, 1u);
}

}  // namespace

namespace {

/// A record of `id` in its `copy`, being sent, as the job sender writes it.
Bytes sendingRecord(std::uint32_t id, std::uint32_t copy) {
    Bytes bytes(12, 0);
    bytes::storeBE32(bytes.data(), id);
    bytes::storeBE32(bytes.data() + 4, copy);
    bytes::storeBE32(bytes.data() + 8, 1);
    return bytes;
}

// The stop reason names a job: once that job is deleted, the reason says so, in this job sender
// and in the next (the reason's job is kept beside it), and the queue stays stopped until the
// person restarts it.
TEST_F(AppMain, AStopReasonSaysWhenItsJobWasDeleted) {
    for (const bool deleteWhileSent : {false, true}) {
        SCOPED_TRACE(deleteWhileSent ? "the job was being sent when a delete came"
                                     : "a job sender ended while it sent the job");
        const SenderEnvironment environment;
        ScriptedDevice device;
        const std::uint32_t id = spoolJob(printer_, stream({10}), 1, false, "gone.tif", "");
        const std::uint32_t behind = spoolJob(printer_, stream({20}), 1, false, "behind.tif", "");
        if (!deleteWhileSent) {
            writeFile(environment.spoolRoot() / jobsender::kSendingJobFile, sendingRecord(id, 1));
        }
        auto app = std::make_unique<AppHarness>();
        if (deleteWhileSent) {
            device.sendAnswers = {{0, 0, 5}, {0, 0, 0}};
            ASSERT_TRUE(app->runUntil([&] { return device.count("send") > 1; }, 10));
            app->send(jobsender::deleteJobEvent(id));
            ASSERT_TRUE(app->runUntil([&] { return device.count("close(cancel)") > 0; }, 10));
            app->cycle();
        }
        ASSERT_TRUE(app->list().stopped);
        EXPECT_NE(app->list().stopReason.find("job " + std::to_string(id)), std::string::npos);
        app = std::make_unique<AppHarness>();  // the reason's job outlives the program
        app->send(jobsender::deleteJobEvent(id));
        const std::string deleted = "job " + std::to_string(id) +
                                    " \"gone.tif\", for which the queue was stopped, was deleted; "
                                    "restart the queue to send the jobs";
        EXPECT_TRUE(app->list().stopped);
        EXPECT_EQ(app->list().stopReason, deleted);
        app = std::make_unique<AppHarness>();
        EXPECT_EQ(app->list().stopReason, deleted);
        ASSERT_EQ(app->list().jobs.size(), 1u);
        EXPECT_EQ(app->list().jobs[0].jobID, behind);
        device.sendAnswers = {{}};
        app->send(jobsender::restartEvent());
        EXPECT_TRUE(app->runToEmpty());
    }
}

// A job deleted while its print writes it is told to the print as deleted when the print ends its
// writing: it is not sent, and nothing of it is queued.
TEST_F(AppMain, TheEndOfAJobDeletedWhileWrittenIsAnsweredAsDeleted) {
    SpooledJob job(printer_, "written.tif", 1, "");
    AppHarness app;
    app.send(jobsender::stopEvent());
    app.send(jobsender::newJobEvent(job.id()));
    const auto answer = jobsender::readDeleteAnswer(app.send(jobsender::deleteJobEvent(job.id())));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, jobsender::DeleteOutcome::kDeleted);
    EXPECT_FALSE(std::filesystem::exists(job.folder()));
    const auto taken =
        jobsender::readJobAcknowledgement(app.send(jobsender::jobEndEvent(job.id(), false)));
    ASSERT_TRUE(taken);
    EXPECT_TRUE(taken->deleted);
    EXPECT_FALSE(taken->stopped);
    EXPECT_TRUE(app.runToEmpty(10));
}

// A job folder without "JobInfo" is a job that its print left unmade when it was killed making
// it, unless its writer still holds it, or it was made an instant ago by a writer that has not
// locked it yet: the job is listed as not whole, set aside, until the person deletes it.
TEST_F(AppMain, AJobFolderLeftUnmadeIsListedAsNotWholeUntilDeleted) {
    const struct {
        const char* what;
        bool lockFile;
        bool lockHeld;
        std::chrono::seconds age;
        bool listed;
    } cases[] = {
        {"its writer's lock left free", true, false, std::chrono::seconds(0), true},
        {"no lock, made long ago", false, false, std::chrono::seconds(120), true},
        {"no lock, made an instant ago", false, false, std::chrono::seconds(0), false},
        {"its writer still at work", true, true, std::chrono::seconds(120), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SenderEnvironment environment;
        const auto folder = spool::jobFolder(environment.spoolRoot(), 7);
        std::filesystem::create_directory(folder);
        std::optional<spool::JobWriterLock> lock;
        if (c.lockFile) {
            lock.emplace(folder);
            if (!c.lockHeld) {
                lock.reset();
            }
        }
        const auto made = std::filesystem::last_write_time(folder) - c.age;
        std::filesystem::last_write_time(folder, made);
        AppHarness app;
        const JobListReply list = app.list();
        ASSERT_EQ(list.jobs.size(), c.listed ? 1u : 0u);
        if (c.listed) {
            EXPECT_EQ(list.jobs[0].jobID, 7u);
            EXPECT_EQ(list.jobs[0].state, jobsender::kStateError);
            for (int i = 0; i < 5; ++i) {
                app.cycle();
            }
            EXPECT_TRUE(device_.log.empty());
            app.send(jobsender::deleteJobEvent(7));
            EXPECT_TRUE(app.runToEmpty(10));
            EXPECT_FALSE(std::filesystem::exists(folder));
        }
    }
}

}  // namespace
