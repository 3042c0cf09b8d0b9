// The job driver: step order, result mapping, the cancel channel and the observer's lifetime,
// driven through a table of recording steps.
#include "job/main_process.h"
#include "run_job.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "cf/notification_center.h"
#include "rastercore/progress.h"
#include "rastercore/result_codes.h"
#include "record/job_context.h"
#include "record/result_table.h"
#include "util/memory.h"

namespace {

using jobtest::runJob;
using namespace rastercore;
using Calls = std::vector<std::string>;

// Records every step the driver calls and answers with the configured results.
struct RecordingJob {
    // Step names in the order the driver called them. Tests compare the whole list, so an extra,
    // missing or swapped call fails.
    Calls calls;
    std::map<std::string, std::int32_t> results;  // step name -> result; 0 when absent
    bool printerAcceptsCancel = false;            // jobCancel leaves the close flag clear
    // The initialize step puts this packet's address into the context, and jobOpen checks that the
    // driver passes on the same one.
    QDXA_Info packet{};
    std::int32_t bitsPerPixel = 24;
    std::uint32_t imageLineWidth = 10;
    std::uint32_t bandLineWidth = 12;
    double scale = 1.0;
    std::function<void(PLGContext*)> duringStart;  // runs inside startJob
    std::function<void(PLGContext*)> duringPages;  // runs inside the band or pattern loop
    std::uint16_t copiesMade = 1;
    // The context is gone once the run returns, so the endJob step saves the copy number here for
    // the test to read.
    std::uint16_t currentCopyAtEnd = 0;

    // The call is logged before its result is looked up, so a step that is set to fail still
    // appears in the list.
    std::int32_t answer(const std::string& step) {
        calls.push_back(step);
        const auto found = results.find(step);
        return found != results.end() ? found->second : kResultOk;
    }

    // Stands in for both page loops. It leaves currentCopy one past the last copy: with copiesMade
    // at 3 it stores 4, and the driver has to take one back so that endJob sees 3. The hook runs
    // first, while the context is as the driver prepared it.
    std::int32_t pages(const std::string& step, PLGContext* context) {
        if (duringPages) {
            duringPages(context);
        }
        context->currentCopy = static_cast<std::uint16_t>(copiesMade + 1);
        return answer(step);
    }

    // The steps capture this object by address, so it has to outlive the run that uses the table.
    JobSteps steps() {
        JobSteps steps;
        // Fills the context with the values the driver works from after this step, such as the
        // pixel size and line widths used for the band line. They are set even when the configured
        // result is a failure, and terminate then still gets a usable context.
        steps.initialize = [this](void*, CoreCommonInfoTbl** table, PLGContext* context) {
            context->jobRecord = *table;
            context->modelTable = (*table)->modelAtlas;
            context->qdxaInfo = &packet;
            context->bitsPerPixel = bitsPerPixel;
            context->imageLineWidth = imageLineWidth;
            context->bandLineWidth = bandLineWidth;
            context->scale[0] = scale;
            return answer("initialize");
        };
        steps.jobOpen = [this](QDXA_Info* info) {
            EXPECT_EQ(info, &packet);
            return answer("jobOpen");
        };
        steps.startJob = [this](PLGContext* context) {
            if (duringStart) {
                duringStart(context);
            }
            return answer("startJob");
        };
        steps.bandLoop = [this](PLGContext* context) { return pages("bandLoop", context); };
        steps.patternCreateCaption = [this](PLGContext*) { return answer("patternCreateCaption"); };
        steps.patternPrintLoop = [this](PLGContext* context) {
            return pages("patternPrintLoop", context);
        };
        steps.endJob = [this](PLGContext* context) {
            currentCopyAtEnd = context->currentCopy;
            return answer("endJob");
        };
        // This step has no result of its own and answers through the flag alone. By default it
        // asks for a cancelled close; printerAcceptsCancel makes it leave the flag false.
        steps.jobCancel = [this](QDXA_Info*, bool* closeAsCancelled) {
            calls.push_back("jobCancel");
            *closeAsCancelled = !printerAcceptsCancel;
        };
        steps.jobClose = [this](QDXA_Info*, bool closeAsCancelled) {
            // The flag becomes part of the logged name, so the call lists tell a cancelled close
            // from a normal one. A result configured for "jobClose" applies to the normal close
            // only.
            return answer(closeAsCancelled ? "jobClose(cancelled)" : "jobClose");
        };
        // Runs last on every path, also after a failed initialize, and releases what the driver
        // allocated. The band line goes first because it is reached through the context. It can be
        // null here, as in a pattern job.
        steps.terminate = [this](PLGContext* context) {
            calls.push_back("terminate");
            Dispose_MemoryClear(&context->bandLine, kUnusedKind);
            Dispose_MemoryClear(&context, kUnusedKind);
            return kResultOk;
        };
        return steps;
    }
};

// A zeroed job record of a large-format printer, linked to a host record of `hostType`.
struct JobRecord {
    // The table points at this member, so a copied JobRecord would still refer to the host record
    // of the original.
    CommonInfoTable host{};
    CoreCommonInfoTbl table{};
    explicit JobRecord(std::uint8_t hostType) {
        host.hostType = hostType;
        table.commonInfo = &host;
        // Size 1 sends the pages through the band loop. The failure table below also uses 0, which
        // skips the page step, and 2, which fails after startJob.
        table.modelAtlas.PrinterSize = 1;
    }
};

class ScriptedProgress : public ProgressObject {
  public:
    explicit ScriptedProgress(bool cancel) : cancel_(cancel) {}
    // True asks the driver to cancel. The calls are counted so that tests can tell how often the
    // driver polled.
    bool idleProgress() override {
        ++idleCalls;
        return cancel_;
    }
    bool idleProgressJobOpen() override { return cancel_; }
    void setProgressValue(int) override {}
    void setStatusMessage(int) override {}
    int idleCalls = 0;

  private:
    bool cancel_;
};

const Calls kWholeJob{"initialize", "jobOpen",  "startJob", "bandLoop",
                      "endJob",     "jobClose", "terminate"};

TEST(MainProcess, NullRecordCallsNothing) {
    RecordingJob job;
    // A missing record is answered before any step runs, so not even terminate is called.
    EXPECT_EQ(runJob(job.steps(), nullptr, nullptr, nullptr), 0xFFFFFFFFu);
    EXPECT_TRUE(job.calls.empty());
}

TEST(MainProcess, ResultCodesMapToPluginErrors) {
    const struct {
        std::int32_t internal;
        std::uint32_t plugin;
    } cases[] = {
        {0, 0},
        {-1300, 0},
        {1100, 0x50104},
        {-1000, 0x40103},
        {10020, 0x40103},
        {11020, 0x40103},
        {12020, 0x40103},
        {13020, 0x40103},
        {14020, 0x40103},
        {-1200, 0x10100},
        {-1210, 0x350134},
        {-1220, 0x4D014C},
        {-1240, 0x520151},
        {-1400, 0x290128},
        {12040, 0x1A0119},
        {14000, 0x1A0119},
        {14030, 0x4A0149},
        {14040, 0x4B014A},
        {14050, 0x4C014B},
        {-1, 0x1A0119},
        {12010, 0x1A0119},
        {0x40103, 0x1A0119},
    };
    // Codes without a mapping, such as -1, fall back to 0x1A0119. That includes 0x40103: a value
    // that already is a plug-in code is not passed through. The negative code -1300 maps to 0, so
    // a negative result does not by itself mean an error.
    for (const auto& c : cases) {
        EXPECT_EQ(pluginErrorFromResult(c.internal), c.plugin) << c.internal;
    }
}

TEST(MainProcess, PrintJobRunsEveryStepInOrder) {
    RecordingJob job;
    job.copiesMade = 3;
    JobRecord record(0);
    EXPECT_EQ(runJob(job.steps(), nullptr, &record.table, nullptr), 0u);
    EXPECT_EQ(job.calls, kWholeJob);
    EXPECT_EQ(job.currentCopyAtEnd, 3);  // one past the last copy, taken back before the end
}

TEST(MainProcess, PatternJobPrintsThroughThePatternSteps) {
    RecordingJob job;
    JobRecord record(0);
    record.table.patternPrint = 1;
    // A pattern job does not use the band loop, so no band line may have been allocated for it.
    job.duringPages = [](PLGContext* context) { EXPECT_EQ(context->bandLine, nullptr); };
    EXPECT_EQ(runJob(job.steps(), nullptr, &record.table, nullptr), 0u);
    EXPECT_EQ(job.calls, (Calls{"initialize", "jobOpen", "startJob", "patternCreateCaption",
                                "patternPrintLoop", "endJob", "jobClose", "terminate"}));
}

TEST(MainProcess, BandLineIsSizedForTheImageLineAtEveryScale) {
    for (const double scale : {1.0, 1.5}) {
        RecordingJob job;
        // A pixel of 48 bits takes 6 bytes, so the image line of 7 pixels needs 42 bytes. The two
        // widths differ to show which one counts, and the size stays the same at scale 1.5.
        job.bitsPerPixel = 48;
        job.imageLineWidth = 7;
        job.bandLineWidth = 9;
        job.scale = scale;
        job.duringPages = [](PLGContext* context) {
            ASSERT_NE(context->bandLine, nullptr);
            // Writing the whole line is clean under AddressSanitizer only when sized right.
            std::memset(context->bandLine, 1, 6 * 7);
        };
        JobRecord record(0);
        EXPECT_EQ(runJob(job.steps(), nullptr, &record.table, nullptr), 0u);
    }
}

TEST(MainProcess, FailingStepsEndTheJobWithTheirCode) {
    // The ending for failures after jobOpen has succeeded. When initialize or jobOpen itself fails
    // there is no open job to cancel or close, and only terminate follows.
    const Calls cancelled{"jobCancel", "jobClose(cancelled)", "terminate"};
    const auto join = [](Calls head, const Calls& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // The step matters as well as the code: -1000 gives 0x40103 from initialize but 0x1A0119 from
    // startJob, and 11020 from endJob also gives 0x1A0119, although pluginErrorFromResult maps it
    // to 0x40103. A failing jobClose comes after the job's end, so it changes the result without
    // starting a cancel.
    const struct {
        const char* step;
        std::int32_t result;
        std::int32_t printerClass;
        std::uint32_t expected;
        Calls calls;
    } cases[] = {
        {"initialize", -1, 1, 0x1A0119, {"initialize", "terminate"}},
        {"initialize", -1300, 1, 0, {"initialize", "terminate"}},
        {"initialize", 12040, 1, 0x1A0119, {"initialize", "terminate"}},
        {"initialize", -1000, 1, 0x40103, {"initialize", "terminate"}},
        {"jobOpen", -1200, 1, 0x10100, {"initialize", "jobOpen", "terminate"}},
        {"jobOpen", 1100, 1, 0x50104, {"initialize", "jobOpen", "terminate"}},
        {"jobOpen", -1210, 1, 0x350134, {"initialize", "jobOpen", "terminate"}},
        {"jobOpen", 14050, 1, 0x4C014B, {"initialize", "jobOpen", "terminate"}},
        {"startJob", 1100, 1, 0x50104, join({"initialize", "jobOpen", "startJob"}, cancelled)},
        {"startJob", -1000, 1, 0x1A0119, join({"initialize", "jobOpen", "startJob"}, cancelled)},
        {"bandLoop", -1400, 1, 0x290128,
         join({"initialize", "jobOpen", "startJob", "bandLoop"}, cancelled)},
        {"bandLoop", 12020, 1, 0x40103,
         join({"initialize", "jobOpen", "startJob", "bandLoop"}, cancelled)},
        {"bandLoop", 1100, 1, 0x50104,
         join({"initialize", "jobOpen", "startJob", "bandLoop"}, cancelled)},
        {"endJob", 1100, 1, 0x50104,
         join({"initialize", "jobOpen", "startJob", "bandLoop", "endJob"}, cancelled)},
        {"endJob", 11020, 1, 0x1A0119,
         join({"initialize", "jobOpen", "startJob", "bandLoop", "endJob"}, cancelled)},
        {"startJob", -1210, 1, 0x350134, join({"initialize", "jobOpen", "startJob"}, cancelled)},
        {"endJob", -1210, 1, 0x350134,
         join({"initialize", "jobOpen", "startJob", "bandLoop", "endJob"}, cancelled)},
        {"none", 0, 2, 0x1A0119, join({"initialize", "jobOpen", "startJob"}, cancelled)},
        {"none", 0, 0, 0, {"initialize", "jobOpen", "startJob", "endJob", "jobClose", "terminate"}},
        // The printer went away before it took the job's last bytes.
        {"jobClose",
         14000,
         1,
         0x1A0119,
         {"initialize", "jobOpen", "startJob", "bandLoop", "endJob", "jobClose", "terminate"}},
        {"jobClose",
         14030,
         1,
         0x4A0149,
         {"initialize", "jobOpen", "startJob", "bandLoop", "endJob", "jobClose", "terminate"}},
        {"jobClose",
         14040,
         1,
         0x4B014A,
         {"initialize", "jobOpen", "startJob", "bandLoop", "endJob", "jobClose", "terminate"}},
        // What the printer did is told from any step that sends.
        {"startJob", 14040, 1, 0x4B014A, join({"initialize", "jobOpen", "startJob"}, cancelled)},
        {"bandLoop", 14040, 1, 0x4B014A,
         join({"initialize", "jobOpen", "startJob", "bandLoop"}, cancelled)},
        {"bandLoop", 14050, 1, 0x4C014B,
         join({"initialize", "jobOpen", "startJob", "bandLoop"}, cancelled)},
        {"jobClose",
         14050,
         1,
         0x4C014B,
         {"initialize", "jobOpen", "startJob", "bandLoop", "endJob", "jobClose", "terminate"}},
        {"endJob", 14030, 1, 0x4A0149,
         join({"initialize", "jobOpen", "startJob", "bandLoop", "endJob"}, cancelled)},
    };
    // The whole table runs for two host types because the ending has to be the same for both. Type
    // 2 registers a cancel observer, which must be gone after each of these endings.
    for (const std::uint8_t hostType : {0, 2}) {
        for (const auto& c : cases) {
            RecordingJob job;
            // The name "none" matches no step, so in those rows every step succeeds and the
            // printer size alone decides the outcome.
            job.results[c.step] = c.result;
            JobRecord record(hostType);
            record.table.modelAtlas.PrinterSize = c.printerClass;
            EXPECT_EQ(runJob(job.steps(), nullptr, &record.table, nullptr), c.expected)
                << c.step << " " << c.result;
            EXPECT_EQ(job.calls, c.calls) << c.step << " " << c.result;
            // The center is shared by the whole process, so an observer left over here would carry
            // into later runs and point at a record that no longer exists.
            EXPECT_EQ(cf::NotificationCenter::localCenter().observerCount(), 0u);
        }
    }
}

TEST(MainProcess, PatternCaptionFailureSkipsThePatternLoop) {
    RecordingJob job;
    // The caption step comes before the pattern loop and its failure has to stop the job there. As
    // the job is already open, it ends through jobCancel and the cancelled close.
    job.results["patternCreateCaption"] = 13020;
    JobRecord record(0);
    record.table.patternPrint = 1;
    EXPECT_EQ(runJob(job.steps(), nullptr, &record.table, nullptr), 0x40103u);
    EXPECT_EQ(job.calls, (Calls{"initialize", "jobOpen", "startJob", "patternCreateCaption",
                                "jobCancel", "jobClose(cancelled)", "terminate"}));
}

// The printer may not list the job yet (its cancel search finds nothing): the partial job must
// still be closed as cancelled, whatever the search answered and over every connection.
TEST(MainProcess, FailedOrCancelledJobClosesCancelledWhateverThePrinterSideSearchFound) {
    for (const char* connection : {"WQS_LPR", "AppleTalk"}) {
        for (const std::int32_t result : {-1, 1100}) {
            RecordingJob job;
            // The jobCancel step now leaves the flag false, so the cancelled close expected below
            // can only come from the driver itself.
            job.printerAcceptsCancel = true;
            job.results["bandLoop"] = result;
            JobRecord record(0);
            std::strcpy(record.table.connectionTypeName, connection);
            runJob(job.steps(), nullptr, &record.table, nullptr);
            // The close is the last call but one, with terminate always behind it.
            EXPECT_EQ(job.calls.at(job.calls.size() - 2), "jobClose(cancelled)")
                << connection << " " << result;
        }
    }
}

TEST(MainProcess, ImageEditorCancelBeforeOpenOpensNothing) {
    RecordingJob job;
    // This object asks for cancel at its first poll. The driver polls between initialize and
    // jobOpen, so the job ends before anything is opened and needs neither jobCancel nor jobClose.
    ScriptedProgress progress(true);
    JobRecord record(1);
    EXPECT_EQ(runJob(job.steps(), nullptr, &record.table, &progress), 0x50104u);
    EXPECT_EQ(job.calls, (Calls{"initialize", "terminate"}));
    EXPECT_EQ(progress.idleCalls, 1);
}

TEST(MainProcess, ImageEditorProgressObjectReachesContextAndPacketRecord) {
    RecordingJob job;
    ScriptedProgress progress(false);
    JobRecord record(1);
    // The pointers are checked inside a step because terminate frees the context before the run
    // returns. The full call list below confirms that startJob was reached.
    job.duringStart = [&](PLGContext* context) {
        EXPECT_EQ(context->progress, &progress);
        EXPECT_EQ(context->qdxaInfo->progress, &progress);
    };
    EXPECT_EQ(runJob(job.steps(), nullptr, &record.table, &progress), 0u);
    EXPECT_EQ(job.calls, kWholeJob);
    // The recording steps do not poll, so the single call is the driver's own check before the
    // open.
    EXPECT_EQ(progress.idleCalls, 1);
}

TEST(MainProcess, PhotoApplicationCancelByteAlreadySetOpensNothing) {
    RecordingJob job;
    JobRecord record(2);
    // The byte is set before the run starts, so no notification is needed: the driver has to look
    // at the record itself before jobOpen.
    record.table.cancelRequest = 1;
    EXPECT_EQ(runJob(job.steps(), nullptr, &record.table, nullptr), 0x50104u);
    EXPECT_EQ(job.calls, (Calls{"initialize", "terminate"}));
    EXPECT_EQ(cf::NotificationCenter::localCenter().observerCount(), 0u);
}

TEST(MainProcess, CancelNotificationDuringTheJobSetsTheCancelByte) {
    RecordingJob job;
    JobRecord record(2);
    // The notification is posted from inside a step, while the driver's observer is registered.
    // Delivery is immediate: the byte is already set when post returns.
    job.duringStart = [&](PLGContext*) {
        EXPECT_EQ(cf::NotificationCenter::localCenter().observerCount(), 1u);
        cf::NotificationCenter::localCenter().post(kRasterCoreCancelNotification);
        EXPECT_EQ(record.table.cancelRequest, 1);
    };
    // The observer only sets the byte. The running step has to report the cancel as its result,
    // which then becomes 0x50104.
    job.results["startJob"] = kResultCancelled;
    EXPECT_EQ(runJob(job.steps(), nullptr, &record.table, nullptr), 0x50104u);
    EXPECT_EQ(cf::NotificationCenter::localCenter().observerCount(), 0u);
    // After the job no observer is left to write into the caller's record.
    record.table.cancelRequest = 0;
    // An observer still registered would set the byte again, so its staying 0 shows more than the
    // count alone does.
    cf::NotificationCenter::localCenter().post(kRasterCoreCancelNotification);
    EXPECT_EQ(record.table.cancelRequest, 0);
}

TEST(MainProcess, ColorSpaceSuiteIsTakenForTheImageEditorOnly) {
    // Static variables can be used by the suite's function without a capture. They keep their
    // values between cases, so the loop sets both again each time.
    static int acquired;
    static std::int32_t answer;
    static HostBasicSuite suite{[](const char* name, std::int32_t version, const void** out) {
        EXPECT_STREQ(name, kColorSpaceSuiteName);
        EXPECT_EQ(version, 1);
        *out = &suite;
        ++acquired;
        return answer;
    }};
    const struct {
        std::uint8_t hostType;
        std::int32_t answer;
        int acquired;
        std::uint32_t expected;
    } cases[] = {{0, 0, 1, 0}, {1, 0, 1, 0}, {1, -5, 1, 0x1A0119}, {2, -5, 0, 0}};
    // Host types 0 and 1 ask for the suite once. For type 1 the answer -5 fails the job with
    // 0x1A0119, while type 2 never asks, so the same answer has no effect on it.
    for (const auto& c : cases) {
        acquired = 0;
        answer = c.answer;
        HostImageRecord image{};
        image.basicSuite = &suite;
        RecordingJob job;
        JobRecord record(c.hostType);
        auto steps = job.steps();
        // The original step is copied out first. The replacement calls this copy; calling through
        // the table would make it call itself.
        auto initialize = steps.initialize;
        steps.initialize = [&](void* reserved, CoreCommonInfoTbl** table, PLGContext* context) {
            // The host image has to be in the context by the end of initialize, since the driver
            // finds the suite through it.
            context->hostImage = &image;
            return initialize(reserved, table, context);
        };
        EXPECT_EQ(runJob(steps, nullptr, &record.table, nullptr), c.expected);
        EXPECT_EQ(acquired, c.acquired);
    }
}

TEST(MainProcess, CoreStepsNotBuiltYetFailTheJob) {
    // Host type 2 is chosen because it involves the cancel observer, so the count below also
    // checks that a failing job removes it.
    JobRecord record(2);
    EXPECT_EQ(PLG_CCC_Main_Process(nullptr, &record.table, nullptr), 0x1A0119u);
    EXPECT_EQ(cf::NotificationCenter::localCenter().observerCount(), 0u);
}

}  // namespace
