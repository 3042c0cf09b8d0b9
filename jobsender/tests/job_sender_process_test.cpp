// The JobSenderAgent program itself: its job list read by an independent client, a queue that
// survives a SIGKILL in the middle of a job, a job whose writer died, jobs that cannot be sent, a
// job that waits for room on a full disk, a spool folder that cannot be written, links in the
// spool folder, a long list of ids without jobs, and jobsender-ctl.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <numeric>
#include <optional>
#include <sstream>

#include "agent_process.h"
#include "app/app_main.h"
#include "app/application.h"
#include "cf/property_list.h"
#include "ctl_run.h"
#include "job/job_list.h"
#include "job/local_job.h"
#include "jobsender_protocol/socket_record.h"
#include "jobsender_protocol/spool_folder_lock.h"
#include "qdxa_model_printer.h"
#include "qdxa_stream/qdxa_stream.h"
#include "send/set_up_wait.h"
#include "sender_fixture.h"
#include "support/missing_environment.h"
#include "support/python_oracle.h"
#include "support/small_disk.h"
#include "support/unprivileged_child.h"
#include "unserved_display.h"
#include "writer_process.h"

namespace {

using namespace sendertest;

constexpr const char* kSmallDisk = "size=1m";  // filled to its last byte by the test
using jobsender::kSetUpRetryPause;

class JobSenderProgram : public ::testing::Test {
  protected:
    ~JobSenderProgram() override { endAnyAgent(); }

    /// Runs the independent client against the job sender with `expected` (JSON).
    int clientSees(const std::string& expected) {
        const auto file = environment_.folder() / "expected.json";
        std::ofstream(file) << expected;
        return testsupport::runPython(JOB_LIST_CLIENT, {agentSocket().string(), file.string()});
    }

    SenderEnvironment environment_;
};

// The queue was stopped for a reason by an earlier run; the reason is read back with the state.
TEST_F(JobSenderProgram, TheJobListAsAnIndependentClientReadsIt) {
    writeFile(environment_.spoolRoot() / "ApplicationState", {0, 0, 0, 1});
    const std::string reason = "stopped on request; restart it to send the jobs";
    writeFile(environment_.spoolRoot() / "StopReason", Bytes(reason.begin(), reason.end()));
    PrinterAddress printer("192.0.2.9");
    const std::uint32_t first =
        spoolJob(printer, stream({10}), 2, false, "Caf\xC3\xA9.tif", "for the wall");
    SpooledJob second(printer, "second", 1, "", true);
    AgentProcess agent;
    EXPECT_EQ(clientSees(R"({"stopped": true, "stop_reason": ")" + reason + R"(", "jobs": [
        {"id": )" + std::to_string(first) +
                         R"(, "name": "Caf\u00e9.tif", "printer": "192.0.2.9",
         "copies": 2, "comment": "for the wall", "state": 1, "progress": 0, "reason": ""},
        {"id": )" + std::to_string(second.id()) +
                         R"(, "name": "second", "printer": "192.0.2.9",
         "copies": 1, "comment": "", "state": 0, "progress": -1, "reason": ""}]})"),
              0);

    // Deleted, both jobs leave; the writing one once its writer is done, which is told that its
    // job was deleted.
    ASSERT_TRUE(tellAgent(jobsender::deleteJobEvent(first)));
    ASSERT_TRUE(tellAgent(jobsender::deleteJobEvent(second.id())));
    second.close(false, kIOSAgencyErrJobDeleted);
    EXPECT_EQ(clientSees(R"({"stopped": true, "stop_reason": ")" + reason + R"(", "jobs": []})"),
              0);
    EXPECT_TRUE(waitFor([&] { return !std::filesystem::exists(second.folder()); }));

    // With nothing queued, a quit is not questioned.
    ASSERT_TRUE(tellAgent(jobsender::quitEvent()));
    EXPECT_EQ(agent.waitForExit(), jobsender::kExitDone);
}

// The job sender takes no event meant for another spool folder and names its own in every
// answer; it acknowledges a job whose writing ended complete, with its queue's state; and a
// second job sender of the same spool folder, whatever folder its socket would lie in, leaves at
// once.
TEST_F(JobSenderProgram, ItTakesOnlyItsOwnSpoolFoldersJobsAndAcknowledgesThem) {
    writeFile(environment_.spoolRoot() / "ApplicationState", {0, 0, 0, 1});
    const std::string reason = "stopped on request; restart it to send the jobs";
    writeFile(environment_.spoolRoot() / "StopReason", Bytes(reason.begin(), reason.end()));
    PrinterAddress printer("192.0.2.9");
    SpooledJob job(printer, "acknowledged.tif");
    AgentProcess agent;
    const std::string own = jobsender::spoolFolderIdentity(environment_.spoolRoot());

    events::Event elsewhere = jobsender::jobEndEvent(job.id(), false);
    elsewhere.wantsReply = true;
    jobsender::putSpoolFolder(elsewhere, "/elsewhere/Spool");
    events::Event reply;
    ASSERT_EQ(events::sendEvent(agentSocket(), elsewhere, &reply, std::chrono::seconds(10)),
              events::SendStatus::kOk);
    EXPECT_EQ(jobsender::spoolFolderOf(reply), own);
    EXPECT_TRUE(reply.parameter(events::kKeyErrorNumber, events::kTypeLong));
    EXPECT_FALSE(jobsender::readJobAcknowledgement(reply));
    auto list = agentJobList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->jobs.size(), 1u);
    EXPECT_EQ(list->jobs[0].progress, -1) << "an event of another spool folder ended the writing";

    job.append(stream({10}));
    ASSERT_EQ(jobsender::sendToJobSender(environment_.spoolRoot(),
                                         jobsender::jobEndEvent(job.id(), false), &reply,
                                         std::chrono::seconds(10), false),
              events::SendStatus::kOk);
    const auto taken = jobsender::readJobAcknowledgement(reply);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->jobID, job.id());
    EXPECT_TRUE(taken->stopped);
    EXPECT_EQ(taken->stopReason, reason);

    // Not one in the queue: no acknowledgement.
    ASSERT_EQ(jobsender::sendToJobSender(environment_.spoolRoot(),
                                         jobsender::jobEndEvent(job.id() + 1, false), &reply,
                                         std::chrono::seconds(10), false),
              events::SendStatus::kOk);
    EXPECT_FALSE(jobsender::readJobAcknowledgement(reply));

    const testsupport::TemporaryFolder otherSockets;
    const testsupport::ScopedVariable sockets(events::kSocketFolderVariable,
                                              otherSockets.path().c_str());
    EXPECT_EQ(runAgentToEnd(), jobsender::kExitDone);
    EXPECT_TRUE(std::filesystem::is_empty(otherSockets.path()));
    job.close(true);
}

// Told to quit with a job in the queue where no display can show the question, the program keeps
// running, which loses nothing, and still ends on SIGTERM.
TEST_F(JobSenderProgram, WithoutADisplayAQuitWithJobsKeepsItRunning) {
    struct Case {
        const char* name;
        const char* display;  // null: none named
    };
    const std::string unserved = unservedXDisplay();
    for (const Case& c : {Case{"no display named", nullptr}, Case{"unserved", unserved.c_str()}}) {
        SCOPED_TRACE(c.name);
        const SenderEnvironment environment;  // a queue of its own
        const testsupport::ScopedVariable display("DISPLAY", c.display);
        const testsupport::ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
        const testsupport::ScopedVariable platform("QT_QPA_PLATFORM", nullptr);
        writeFile(environment.spoolRoot() / "ApplicationState", {0, 0, 0, 1});
        PrinterAddress printer;
        const std::uint32_t id = spoolJob(printer, stream({10}), 1, false, "kept.tif", "");
        AgentProcess agent;
        ASSERT_TRUE(tellAgent(jobsender::quitEvent()));
        const auto list = agentJobList();  // served after the quit was declined
        ASSERT_TRUE(list);
        ASSERT_EQ(list->jobs.size(), 1u);
        EXPECT_EQ(list->jobs[0].jobID, id);
        EXPECT_EQ(agent.terminate(), jobsender::kExitDone);
    }
}

// Killed in the middle of a job, the job sender finds the same queue when it starts again,
// stopped since the printer may have printed what it had, and sends the job from its start once
// the queue is restarted.
TEST_F(JobSenderProgram, TheQueueSurvivesAKillMidJob) {
    qdxa_test::ModelPrinter model;
    ASSERT_TRUE(model.printer->start()) << model.printer->error();
    PrinterAddress printer(model.printer->address().c_str());
    const Bytes data = stream({3000, 60000, 70, 0, 65535, 12});
    const std::size_t half = 63100;  // the first two packets and part of the third
    SpooledJob job(printer, "kill.tif", 1, "again");
    job.append(Bytes(data.begin(), data.begin() + half));
    auto agent = std::make_unique<AgentProcess>();
    ASSERT_TRUE(waitFor([] {
        const auto list = agentJobList();
        return list && !list->jobs.empty() &&
               list->jobs[0].state == jobsender::kStateSendingWritten;
    }));
    // The device job opens after the printer was asked whether it is online.
    ASSERT_TRUE(model.printer->waitForControlMessages(1, std::chrono::seconds(20)));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto before = agentJobList();
    agent->kill();
    agent.reset();

    AgentProcess restarted;
    const auto after = agentJobList();
    ASSERT_TRUE(after);
    ASSERT_EQ(after->jobs.size(), 1u);
    EXPECT_EQ(after->jobs[0].jobID, before->jobs[0].jobID);
    EXPECT_EQ(after->jobs[0].jobName, "kill.tif");
    EXPECT_EQ(after->jobs[0].comment, "again");
    EXPECT_TRUE(after->stopped);
    EXPECT_EQ(after->stopReason.find("job " + std::to_string(after->jobs[0].jobID) +
                                     " \"kill.tif\" was being sent to " + model.printer->address() +
                                     " when the job sender ended"),
              0u)
        << after->stopReason;

    job.append(Bytes(data.begin() + half, data.end()));
    job.close(false, kIOSAgencyErrSenderStopped);  // the spooling framework tells the job sender
    ASSERT_TRUE(tellAgent(jobsender::restartEvent()));
    ASSERT_TRUE(waitFor([&] {
        const auto jobs = model.printer->jobs();
        return !jobs.empty() && jobs.back().data == text(data);
    })) << model.printer->jobs().size()
        << " jobs";
    // What the killed job sender had sent is the stream's beginning, whole packets only.
    for (const auto& received : model.printer->jobs()) {
        EXPECT_EQ(received.data, text(data).substr(0, received.data.size()));
        EXPECT_TRUE(
            qdxastream::splitPackets(Bytes(received.data.begin(), received.data.end())).ok());
    }
    EXPECT_TRUE(waitFor([] {
        const auto list = agentJobList();
        return list && list->jobs.empty();
    }));
    EXPECT_TRUE(spool::readJobList(environment_.spoolRoot()).empty());
}

// A print that died while it wrote its job left a fragment marked as being written. The job
// sender started later never sends it, lists it as not whole until it is deleted, and the
// complete job behind it goes out at once.
TEST_F(JobSenderProgram, AJobWhoseWriterDiedNeverReachesThePrinter) {
    qdxa_test::ModelPrinter model;
    ASSERT_TRUE(model.printer->start()) << model.printer->error();
    PrinterAddress printer(model.printer->address().c_str());
    const Bytes data = stream({3000, 60000, 70});
    std::uint32_t dead = 0;
    {
        spooltest::WriterProcess writer(printer.get(), Bytes(data.begin(), data.begin() + 63100));
        dead = writer.id();
        ASSERT_NE(dead, 0u);
    }  // killed in the middle of its job
    spoolJob(printer, data, 1, false, "behind.tif", "");

    AgentProcess agent;
    ASSERT_TRUE(model.printer->waitForJobs(1, std::chrono::seconds(20)));
    EXPECT_TRUE(waitFor([&] {
        const auto list = agentJobList();
        return list && list->jobs.size() == 1 && list->jobs[0].jobID == dead &&
               list->jobs[0].state == jobsender::kStateError;
    }));
    const auto jobs = model.printer->jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].data, text(data));
    ASSERT_TRUE(tellAgent(jobsender::deleteJobEvent(dead)));
    EXPECT_TRUE(waitFor([&] {
        const auto list = agentJobList();
        return list && list->jobs.empty() &&
               !std::filesystem::exists(spool::jobFolder(environment_.spoolRoot(), dead));
    }));
}

/// What the job sender told, kept in `file`.
std::string toldIn(const std::filesystem::path& file) {
    return text(fileBytes(file));
}

/// True when one line of `told` names job `id` and says `reason`.
bool toldOfJob(const std::string& told, std::uint32_t id, const std::string& reason) {
    std::istringstream lines(told);
    const std::string job = "job " + std::to_string(id) + " ";
    for (std::string line; std::getline(lines, line);) {
        if (line.find(job) != std::string::npos && line.find(reason) != std::string::npos) {
            return true;
        }
    }
    return false;
}

/// Spoils a complete job's spool folder so that it can never be sent.
struct UnsendableJob {
    const char* what;
    std::function<void(const std::filesystem::path& folder, const Bytes& data)> spoil;
    const char* reason;
};

// Jobs that can never be sent, each complete: their data cut, garbage or a pipe, their job
// information far too large or asking for more copies than a print can, their printer address
// garbage. Each is set aside, shown as broken and told with its reason, and the job behind them
// all reaches the printer at once: the queue never stops.
TEST_F(JobSenderProgram, AJobThatCannotBeSentIsSetAsideAndTheQueueGoesOn) {
    qdxa_test::ModelPrinter model;
    ASSERT_TRUE(model.printer->start()) << model.printer->error();
    PrinterAddress printer(model.printer->address().c_str());
    const Bytes data = stream({60000, 60000, 60000});
    const auto setCopies = [](const std::filesystem::path& folder, std::int64_t copies) {
        cf::Value info;
        ASSERT_EQ(cf::readPropertyListFile(folder / spool::kJobInfoFile, info),
                  cf::PlistStatus::Ok);
        info.set(spool::kCopiesKey, copies);
        ASSERT_EQ(cf::writePropertyListFile(folder / spool::kJobInfoFile, info,
                                            cf::PropertyListFormat::Xml),
                  cf::PlistStatus::Ok);
    };
    const UnsendableJob unsendable[] = {
        {"cut.tif",
         [](const auto& folder, const Bytes& data) {
             writeFile(folder / "JobData", Bytes(data.begin(), data.begin() + 100000));
         },
         "its data ends in the middle of a packet"},
        {"garbage.tif",
         [](const auto& folder, const Bytes&) { writeFile(folder / "JobData", Bytes(5000, 'Z')); },
         "its data holds something other than job packets"},
        {"pipe.tif",
         [](const auto& folder, const Bytes&) {
             std::filesystem::remove(folder / "JobData");
             ASSERT_EQ(::mkfifo((folder / "JobData").c_str(), 0600), 0);
         },
         "its data cannot be read"},
        {"huge-info.tif",
         [](const auto& folder, const Bytes&) {
             std::filesystem::resize_file(folder / spool::kJobInfoFile, 70'000'000);
         },
         "its job information cannot be read"},
        {"copies.tif", [&](const auto& folder, const Bytes&) { setCopies(folder, 4294967295); },
         "its job information cannot be read"},
        {"address.tif",
         [](const auto& folder, const Bytes&) {
             writeFile(folder / spool::kPrinterAddressFile, Bytes(300, 0xA7));
         },
         "its printer address cannot be read"},
    };
    std::vector<std::uint32_t> ids;
    for (const UnsendableJob& job : unsendable) {
        ids.push_back(spoolJob(printer, data, 1, false, job.what, ""));
        job.spoil(spool::jobFolder(environment_.spoolRoot(), ids.back()), data);
    }
    spoolJob(printer, data, 2, false, "good.tif", "");

    const auto told = environment_.folder() / "told";
    AgentProcess agent(told);
    ASSERT_TRUE(model.printer->waitForJobs(2, std::chrono::seconds(20)));
    ASSERT_TRUE(waitFor([&] {
        const auto list = agentJobList();
        return list && list->jobs.size() == ids.size();
    }));
    const auto list = agentJobList();
    EXPECT_FALSE(list->stopped);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(unsendable[i].what);
        EXPECT_EQ(list->jobs.at(i).jobID, ids[i]);
        EXPECT_EQ(list->jobs.at(i).state, jobsender::kStateError);
        EXPECT_TRUE(toldOfJob(toldIn(told), ids[i], unsendable[i].reason)) << toldIn(told);
    }
    const auto jobs = model.printer->jobs();
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].data, text(data));
    EXPECT_EQ(jobs[1].data, text(data));
}

// The disks of the caches folders are full, whoever filled them: the job sender cannot set the
// device library up for its job. It lives, keeps the job in its queue and in the spool folder,
// tells why, and its job list, which jobsender-ctl shows, says that the job waits for room on the
// disk of the full folder; once room is made on the disk of the caches folder, the job goes out
// once and whole without a restart.
TEST_F(JobSenderProgram, AJobWaitsForRoomForThePrinterRegistryAndThenGoesOut) {
    if (!testsupport::CanMountSmallDisks()) {
        SKIP_OR_FAIL_IN_CI() << "no mount namespace with small disks of its own can be made here";
    }
    qdxa_test::ModelPrinter model;
    ASSERT_TRUE(model.printer->start()) << model.printer->error();
    PrinterAddress printer(model.printer->address().c_str());
    const Bytes data = stream({3000, 60000, 70});
    const std::uint32_t id = spoolJob(printer, data, 1, false, "full.tif", "");
    const auto caches = environment_.folder() / "caches";
    const auto homeCaches = environment_.folder() / "home/.cache";
    std::filesystem::create_directories(caches);
    std::filesystem::create_directories(homeCaches);
    const auto told = environment_.folder() / "told";
    AgentProcess agent(told, [&] {
        if (!testsupport::EnterOwnMountNamespace() ||
            !testsupport::MountSmallDisk(caches, kSmallDisk) ||
            !testsupport::MountSmallDisk(homeCaches, kSmallDisk)) {
            return false;
        }
        testsupport::FillDisk(caches);
        testsupport::FillDisk(homeCaches);
        return true;
    });
    ASSERT_TRUE(waitFor([&] { return toldOfJob(toldIn(told), id, "stays in the spool"); }))
        << toldIn(told);
    const auto waiting = agentJobList();
    ASSERT_TRUE(waiting);
    EXPECT_FALSE(waiting->stopped);
    ASSERT_EQ(waiting->jobs.size(), 1u);
    EXPECT_EQ(waiting->jobs[0].jobID, id);
    EXPECT_EQ(waiting->jobs[0].state, jobsender::kStateWaiting);
    EXPECT_EQ(waiting->jobs[0].progress, 0);
    const std::string reason =
        "waiting for room on the disk: " + (homeCaches / "Orvane/TARN/IJDovoLib").string();
    EXPECT_EQ(waiting->jobs[0].reason, reason);
    std::string listed;
    EXPECT_EQ(control("list", &listed), 0);
    EXPECT_NE(listed.find(std::to_string(id) + "\t" + reason + "\t0%\t1\tfull.tif"),
              std::string::npos)
        << listed;
    EXPECT_TRUE(std::filesystem::exists(spool::jobFolder(environment_.spoolRoot(), id)));
    EXPECT_TRUE(model.printer->jobs().empty());

    // Room on the disk the job sender sees, in its own mount namespace.
    const auto inAgentsView = std::filesystem::path("/proc") / std::to_string(agent.pid()) / "root";
    ASSERT_TRUE(std::filesystem::remove(inAgentsView / caches.relative_path() / "filler"));
    ASSERT_TRUE(model.printer->waitForJobs(1, kSetUpRetryPause * 4));
    EXPECT_TRUE(waitFor([] {
        const auto list = agentJobList();
        return list && list->jobs.empty();
    }));
    const auto jobs = model.printer->jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].data, text(data));
}

// In a spool folder that cannot be written, a job sent could not be recorded as sent, and every
// start of the job sender would send it again. It is never sent: each start stops the queue and
// tells why, in its job list too.
TEST_F(JobSenderProgram, AJobThatCouldNotBeRecordedSentIsNeverSent) {
    qdxa_test::ModelPrinter model;
    ASSERT_TRUE(model.printer->start()) << model.printer->error();
    PrinterAddress printer(model.printer->address().c_str());
    const std::uint32_t id = spoolJob(printer, stream({100}));
    // A job sender served the folder before: its lock file is there to be taken.
    writeFile(environment_.spoolRoot() / jobsender::kSpoolFolderLockFile, {});
    const LockedFolders locked(
        {environment_.spoolRoot(), spool::jobFolder(environment_.spoolRoot(), id)});
    const auto told = environment_.folder() / "told";
    const std::string cannot =
        "spool folder " + environment_.spoolRoot().string() + " cannot be written";
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        AgentProcess agent(told);
        EXPECT_TRUE(waitFor([] {
            const auto list = agentJobList();
            return list && list->stopped;
        }));
        EXPECT_NE(agentJobList()->stopReason.find(cannot), std::string::npos);
        EXPECT_EQ(agent.terminate(), jobsender::kExitDone);
    }
    EXPECT_TRUE(model.printer->jobs().empty());
    const std::string text = toldIn(told);
    const auto first = text.find(cannot);
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_NE(text.find(cannot, first + 1), std::string::npos) << text;
}

// Links in the spool folder lead out of it: a job folder that is a link (to a cancelled job, so
// that its files would be removed, or to a complete one, so that it would be sent), and a job's
// data that is a link. The job sender never follows them: nothing outside is read or removed,
// and the job behind them is sent.
TEST_F(JobSenderProgram, NoLinkIsFollowedOutOfTheSpoolFolder) {
    qdxa_test::ModelPrinter model;
    ASSERT_TRUE(model.printer->start()) << model.printer->error();
    PrinterAddress printer(model.printer->address().c_str());
    const Bytes outsideData = stream({300});
    const Bytes data = stream({100});
    const auto outside = environment_.folder() / "outside";
    std::filesystem::create_directory(outside);
    const auto moveOut = [&](std::uint32_t id, const char* name) {
        const auto folder = spool::jobFolder(environment_.spoolRoot(), id);
        std::filesystem::rename(folder, outside / name);
        std::filesystem::create_directory_symlink(outside / name, folder);
    };
    SpooledJob cancelled(printer, "cancelled.tif");
    cancelled.append(outsideData);
    cancelled.close(true);
    moveOut(cancelled.id(), "cancelled");
    moveOut(spoolJob(printer, outsideData, 1, false, "complete.tif"), "complete");
    const std::uint32_t linkedData = spoolJob(printer, data, 1, false, "linked.tif");
    writeFile(outside / "data", outsideData);
    const auto dataFile = spool::jobFolder(environment_.spoolRoot(), linkedData) / "JobData";
    std::filesystem::remove(dataFile);
    std::filesystem::create_symlink(outside / "data", dataFile);
    spoolJob(printer, data, 1, false, "behind.tif");

    const auto told = environment_.folder() / "told";
    AgentProcess agent(told);
    ASSERT_TRUE(model.printer->waitForJobs(1, std::chrono::seconds(20)));
    ASSERT_TRUE(waitFor([&] {
        const auto list = agentJobList();
        return list && list->jobs.size() == 1 && list->jobs[0].jobID == linkedData;
    }));
    EXPECT_TRUE(toldOfJob(toldIn(told), linkedData, "its data cannot be read")) << toldIn(told);
    ASSERT_TRUE(tellAgent(jobsender::deleteJobEvent(linkedData)));
    EXPECT_TRUE(waitFor([&] { return !std::filesystem::exists(dataFile.parent_path()); }));

    const auto jobs = model.printer->jobs();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].data, text(data));
    for (const char* job : {"cancelled", "complete"}) {
        for (const char* file : {"printerAddress", "JobInfo", "JobData"}) {
            EXPECT_TRUE(std::filesystem::exists(outside / job / file)) << job << "/" << file;
        }
    }
    EXPECT_EQ(fileBytes(outside / "data"), outsideData);
}

// A "JobList" of as many ids as it may hold, each but the last with an empty folder: those are no
// jobs, and the list costs only what its one job costs. That job is sent at once.
TEST_F(JobSenderProgram, IdsWithoutJobsCostNothing) {
    // The spool folder lies on a memory file system where there is one: a disk takes seconds to
    // make and remove so many folders.
    std::optional<testsupport::ScopedVariable> inMemory;
    if (std::filesystem::is_directory("/dev/shm")) {
        inMemory.emplace("TMPDIR", "/dev/shm");
    }
    const testsupport::TemporaryFolder spoolFolder;
    inMemory.reset();
    const testsupport::ScopedVariable root(spool::kRootVariable, spoolFolder.path().c_str());
    qdxa_test::ModelPrinter model;
    ASSERT_TRUE(model.printer->start()) << model.printer->error();
    PrinterAddress printer(model.printer->address().c_str());
    std::vector<std::uint32_t> empty(jobsender::kMaxLoadedJobs - 1);
    std::iota(empty.begin(), empty.end(), 1);
    for (const std::uint32_t id : empty) {
        std::filesystem::create_directory(spool::jobFolder(spoolFolder.path(), id));
    }
    writeFile(spoolFolder / "JobList", spool::encodeJobList(empty));
    const Bytes data = stream({100});
    spoolJob(printer, data);
    ASSERT_EQ(spool::readJobList(spoolFolder.path()).size(), jobsender::kMaxLoadedJobs);

    AgentProcess agent;
    ASSERT_TRUE(model.printer->waitForJobs(1, std::chrono::seconds(20)));
    EXPECT_EQ(model.printer->jobs().at(0).data, text(data));
    EXPECT_TRUE(waitFor([] {
        const auto list = agentJobList();
        return list && list->jobs.empty();
    }));
    EXPECT_EQ(agent.terminate(), jobsender::kExitDone);
}

// A pipe at the name of "JobList" or of a job's "JobData" never holds the program: it answers,
// and ends on SIGTERM. The list is read as none; the data cannot be read, which sets the job
// aside.
TEST_F(JobSenderProgram, PipesInTheSpoolFolderNeverHoldIt) {
    {
        const SenderEnvironment environment;
        ASSERT_EQ(::mkfifo((environment.spoolRoot() / "JobList").c_str(), 0600), 0);
        AgentProcess agent;
        const auto list = agentJobList();
        ASSERT_TRUE(list);
        EXPECT_TRUE(list->jobs.empty());
        EXPECT_EQ(agent.terminate(), jobsender::kExitDone);
    }
    PrinterAddress printer;
    const std::uint32_t id = spoolJob(printer, stream({10}));
    const auto data = spool::jobFolder(environment_.spoolRoot(), id) / "JobData";
    std::filesystem::remove(data);
    ASSERT_EQ(::mkfifo(data.c_str(), 0600), 0);
    AgentProcess agent;
    ASSERT_TRUE(waitFor([] {
        const auto list = agentJobList();
        return list && !list->jobs.empty() && list->jobs[0].state == jobsender::kStateError;
    }));
    EXPECT_EQ(agentJobList()->jobs.at(0).jobID, id);
    EXPECT_EQ(agent.terminate(), jobsender::kExitDone);
}

// Every process of the user that spools to the folder reaches its one job sender, whatever socket
// folder its own environment would choose: a print and jobsender-ctl's stop, list, delete and
// restart from another session reach the job sender that a first session started, and no second
// one is started. Once it has ended, its record is gone.
TEST_F(JobSenderProgram, EverySessionReachesTheOneJobSender) {
    AgentProcess agent;
    const auto first = agentSocket();
    const auto listAtFirst = [&first] {
        events::Event reply;
        EXPECT_EQ(
            events::sendEvent(first, jobsender::getInfoEvent(), &reply, std::chrono::seconds(10)),
            events::SendStatus::kOk);
        return jobsender::readJobList(reply).value_or(jobsender::JobListReply{});
    };
    const testsupport::TemporaryFolder otherSockets;
    const testsupport::ScopedVariable sockets(events::kSocketFolderVariable,
                                              otherSockets.path().c_str());
    const testsupport::ScopedVariable program("STRATOLINE_JOBSENDER", JOBSENDER_AGENT);

    EXPECT_EQ(control("stop"), 0);
    EXPECT_TRUE(listAtFirst().stopped);
    PrinterAddress printer;
    SpooledJob job(printer, "session.tif", 1, "two");
    job.append(stream({10}));
    job.close(false, kIOSAgencyErrSenderStopped);  // handed to the stopped queue
    std::string listed;
    EXPECT_EQ(control("list", &listed), 0);
    EXPECT_EQ(listed.find("listed from the spool folder"), std::string::npos) << listed;
    EXPECT_NE(listed.find(std::to_string(job.id()) + "\twaiting\t0%\t1\tsession.tif"),
              std::string::npos)
        << listed;
    EXPECT_EQ(control("delete " + std::to_string(job.id())), 0);
    EXPECT_TRUE(listAtFirst().jobs.empty());
    EXPECT_EQ(control("restart"), 0);
    EXPECT_FALSE(listAtFirst().stopped);
    EXPECT_TRUE(std::filesystem::is_empty(otherSockets.path())) << "a second job sender listened";

    ASSERT_EQ(events::sendEvent(first, jobsender::quitEvent(), nullptr, std::chrono::seconds(10)),
              events::SendStatus::kOk);
    EXPECT_EQ(agent.waitForExit(), jobsender::kExitDone);
    EXPECT_FALSE(std::filesystem::exists(environment_.spoolRoot() / jobsender::kSocketRecordFile));
}

// A spool folder that is not its user's own is never served: the job sender ends at once and
// says which folder and why, and so does jobsender-ctl.
TEST_F(JobSenderProgram, ASpoolFolderNotOfItsUsersOwnIsNotServed) {
    const auto root = environment_.spoolRoot();
    std::filesystem::permissions(root, std::filesystem::perms(01777));
    const auto told = environment_.folder() / "told";
    EXPECT_EQ(runAgentToEnd(std::chrono::seconds(5), told), jobsender::kExitNoSpool);
    EXPECT_NE(toldIn(told).find("the spool folder " + root.string() +
                                " is not served: other users can write in it"),
              std::string::npos)
        << toldIn(told);
    std::string output;
    EXPECT_EQ(control("list", &output), 2);
    EXPECT_NE(output.find("the spool folder " + root.string() +
                          " is not used: other users can write in it"),
              std::string::npos)
        << output;
}

// Where the spool folder's lock cannot be had, no job sender runs: it would be a second one,
// sending the jobs that the first sends. The program ends at once and says why; a client that
// would start it starts none and says why at once, and a print is kept, told so. A lock file of
// the user's own that it cannot open is met as "nobody" when the test runs as root, who opens
// every file: the test's folders are given to that user for the case.
TEST_F(JobSenderProgram, NoJobSenderRunsWithoutTheSpoolFoldersLock) {
    // Who meets the case: root alone can give a file away, and only a user without root's
    // privileges is refused a file of its own.
    enum class Who { kAnyone, kRoot, kUnprivileged };
    const auto lock = environment_.spoolRoot() / jobsender::kSpoolFolderLockFile;
    const struct {
        const char* what;
        std::function<void()> make;
        std::string why;
        Who who;
    } cases[] = {
        {"a folder at its name", [&] { std::filesystem::create_directory(lock); },
         "a folder stands at its name", Who::kAnyone},
        {"another user's file, left by a run of that user",
         [&] {
             writeFile(lock, {});
             std::filesystem::permissions(lock, std::filesystem::perms(0600));
             ASSERT_EQ(::chown(lock.c_str(), testsupport::kNobody, testsupport::kNoGroup), 0);
         },
         "it belongs to another user (user id " + std::to_string(testsupport::kNobody) + ")",
         Who::kRoot},
        {"a file of this user's that it cannot open",
         [&] {
             writeFile(lock, {});
             std::filesystem::permissions(lock, std::filesystem::perms::none);
         },
         "it cannot be opened (Permission denied)", Who::kUnprivileged},
    };
    const testsupport::ScopedVariable program("STRATOLINE_JOBSENDER", JOBSENDER_AGENT);
    PrinterAddress printer;
    const auto meet = [&](const auto& c) {
        std::filesystem::remove_all(lock);
        c.make();
        const auto told = environment_.folder() / "told";
        std::filesystem::remove(told);
        EXPECT_EQ(runAgentToEnd(std::chrono::seconds(5), told), jobsender::kExitNoLock);
        EXPECT_NE(toldIn(told).find("its lock " + lock.string() + " cannot be had, since " + c.why),
                  std::string::npos)
            << toldIn(told);

        jobsender::SenderFailure failure;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(jobsender::sendToJobSender(environment_.spoolRoot(), jobsender::restartEvent(),
                                             nullptr, std::chrono::seconds(1), true, &failure),
                  events::SendStatus::kNoListener);
        EXPECT_LT(std::chrono::steady_clock::now() - start, jobsender::kStartWait);
        EXPECT_EQ(failure.kind, jobsender::SenderFailure::Kind::kSpoolFolderLock);
        EXPECT_EQ(failure.where, lock);
        EXPECT_EQ(failure.reason, c.why);

        SpooledJob kept(printer, "kept.tif");
        kept.append(stream({10}));
        kept.close(false, kIOSAgencyErrSenderUnreachable);
    };
    const bool asRoot = ::geteuid() == 0;
    for (const auto& c : cases) {
        if (c.who == Who::kRoot && !asRoot) {
            continue;
        }
        SCOPED_TRACE(c.what);
        if (c.who != Who::kUnprivileged || !asRoot) {
            meet(c);
            continue;
        }
        const auto& folder = environment_.folder().path();
        ASSERT_TRUE(testsupport::giveTree(folder, testsupport::kNobody, testsupport::kNoGroup))
            << folder;
        EXPECT_EQ(testsupport::runUnprivileged([&] {
                      meet(c);
                      return ::testing::Test::HasFailure() ? 1 : 0;
                  }),
                  0)
            << "the case failed as " << testsupport::kNobody << " (its output is above)";
        ASSERT_TRUE(testsupport::giveTree(folder, 0, 0)) << folder;
    }
}

/// Puts a complete job for `printer` holding `data` at `id` in the spool folder `root` as a writer
/// that told nobody would leave it (one that died, or could not reach the job sender): written
/// through the spooling framework elsewhere, moved in, and named in "JobList" when `listed`.
void plantJob(const std::filesystem::path& root, std::uint32_t id, const PrinterAddress& printer,
              const Bytes& data, bool listed) {
    const testsupport::TemporaryFolder elsewhere;
    {
        const testsupport::ScopedVariable spool(spool::kRootVariable, elsewhere.path().c_str());
        std::filesystem::rename(spool::jobFolder(elsewhere.path(), spoolJob(printer, data)),
                                spool::jobFolder(root, id));
    }
    if (listed) {
        const spool::RootLock lock(root, kPatience);
        ASSERT_TRUE(lock.locked());
        std::vector<std::uint32_t> ids = spool::readJobList(root);
        ids.push_back(id);
        ASSERT_TRUE(spool::writeJobList(root, ids));
    }
}

/// The job folders, and what is left of removed ones, in the spool folder `root`.
std::vector<std::string> folderNames(const std::filesystem::path& root) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
        if (entry.is_directory()) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

// A complete job in the spool folder that the job sender was never told of is never lost: one
// named in "JobList" survives the job sender's next save of the list, and one in no list is
// found when the job sender starts, or before it quits. Each is sent once, and nothing is left.
TEST_F(JobSenderProgram, NoJobInTheSpoolFolderIsLost) {
    qdxa_test::ModelPrinter model;
    ASSERT_TRUE(model.printer->start()) << model.printer->error();
    PrinterAddress printer(model.printer->address().c_str());
    const struct {
        const char* what;
        bool listed;
        bool whileRunning;
        bool announced;    ///< another job is announced after it, and the list saved
        const char* idle;  ///< seconds before it quits when idle; null: its own time
    } cases[] = {
        {"named in JobList while it runs, then a job announced", true, true, true, nullptr},
        {"in no list before it starts", false, false, false, nullptr},
        {"in no list while it runs, until it would quit", false, true, false, "1"},
    };
    std::uint32_t planted = 500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const SenderEnvironment environment;
        const testsupport::ScopedVariable idle(jobsender::kIdleQuitVariable, c.idle);
        const std::size_t before = model.printer->jobs().size();
        const Bytes lost = stream({100, static_cast<std::size_t>(++planted)});
        const Bytes told = stream({200});
        std::optional<AgentProcess> agent;
        if (c.whileRunning) {
            agent.emplace();
        }
        plantJob(environment.spoolRoot(), planted, printer, lost, c.listed);
        if (!c.whileRunning) {
            agent.emplace();
        }
        if (c.announced) {
            spoolJob(printer, told);
        }
        const std::size_t expected = c.announced ? 2 : 1;
        ASSERT_TRUE(model.printer->waitForJobs(before + expected, std::chrono::seconds(20)));
        if (c.idle == nullptr) {
            ASSERT_TRUE(waitFor([] {
                const auto list = agentJobList();
                return list && list->jobs.empty();
            }));
            ASSERT_TRUE(tellAgent(jobsender::quitEvent()));
        }
        EXPECT_EQ(agent->waitForExit(), jobsender::kExitDone);
        const auto jobs = model.printer->jobs();
        ASSERT_EQ(jobs.size(), before + expected);
        std::vector<std::string> received;
        for (std::size_t i = before; i < jobs.size(); ++i) {
            received.push_back(jobs[i].data);
        }
        EXPECT_EQ(std::count(received.begin(), received.end(), text(lost)), 1);
        if (c.announced) {
            EXPECT_EQ(std::count(received.begin(), received.end(), text(told)), 1);
        }
        EXPECT_TRUE(folderNames(environment.spoolRoot()).empty())
            << testing::PrintToString(folderNames(environment.spoolRoot()));
    }
}

// A job that another process listed in "JobList" while the job sender runs stays listed when the
// job sender saves the list for a job announced after it: the saved list is the union of the
// queue and what the file names, seen in the file and in the job sender's queue while it runs
// (its queue stopped, so that nothing leaves by being sent).
TEST_F(JobSenderProgram, AJobListedWhileItRunsStaysListedWhenItSaves) {
    writeFile(environment_.spoolRoot() / "ApplicationState", {0, 0, 0, 1});
    PrinterAddress printer;
    AgentProcess agent;
    constexpr std::uint32_t kPlanted = 500;
    plantJob(environment_.spoolRoot(), kPlanted, printer, stream({100}), true);
    SpooledJob announced(printer, "announced.tif");
    announced.append(stream({10}));
    announced.close(false, kIOSAgencyErrSenderStopped);
    const auto listed = spool::readJobList(environment_.spoolRoot());
    EXPECT_EQ(std::count(listed.begin(), listed.end(), kPlanted), 1)
        << testing::PrintToString(listed);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), announced.id()), 1)
        << testing::PrintToString(listed);
    const auto queue = agentJobList();
    ASSERT_TRUE(queue);
    EXPECT_TRUE(std::any_of(queue->jobs.begin(), queue->jobs.end(),
                            [](const auto& job) { return job.jobID == kPlanted; }));
}

TEST_F(JobSenderProgram, TheCommandLineClientListsStopsRestartsAndDeletes) {
    const testsupport::ScopedVariable program("STRATOLINE_JOBSENDER", JOBSENDER_AGENT);
    std::string output;
    EXPECT_EQ(control("list", &output), 0);
    EXPECT_NE(output.find("not running"), std::string::npos) << output;

    // Stopping a job sender that does not run starts it stopped; a job handed to it waits, told.
    EXPECT_EQ(control("stop"), 0);
    PrinterAddress printer;
    SpooledJob waiting(printer, "ctl.tif", 3, "c");
    waiting.append(stream({5}));
    waiting.close(false, kIOSAgencyErrSenderStopped);
    const std::uint32_t id = waiting.id();
    ASSERT_TRUE(waitFor([] {
        const auto list = agentJobList();
        return list && list->jobs.size() == 1;
    }));
    EXPECT_EQ(control("list", &output), 0);
    EXPECT_NE(output.find(std::string("queue: stopped: ") + jobsender::kStoppedOnRequest + "\n"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find(std::to_string(id) + "\twaiting\t0%\t3\tctl.tif\t192.0.2.7\tc"),
              std::string::npos)
        << output;

    EXPECT_EQ(control("delete " + std::to_string(id)), 0);
    EXPECT_TRUE(waitFor([] {
        const auto list = agentJobList();
        return list && list->jobs.empty();
    }));
    EXPECT_EQ(control("restart"), 0);
    EXPECT_FALSE(agentJobList()->stopped);
    EXPECT_EQ(control("delete x"), 1);
    EXPECT_EQ(control("frobnicate"), 1);

    ASSERT_TRUE(tellAgent(jobsender::quitEvent()));
    EXPECT_TRUE(waitForAgentEnd());
}

}  // namespace
