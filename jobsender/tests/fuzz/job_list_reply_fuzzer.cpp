// Any message as the job sender's answer to the job list request: the list read from it holds at
// most as many jobs as a reply carries, and put into a reply again it reads back the same, its
// texts at most cut to their fields. The same message as its answer to a job's end or to any
// event: the acknowledgement and the spool folder it names read back as they were put.
#include <cstddef>
#include <cstdint>

#include "events/event_codec.h"
#include "protocol/job_sender_events.h"
#include "support/fuzz_check.h"

namespace {

using jobsender::JobEntry;

bool sameJob(const JobEntry& read, const JobEntry& again) {
    return read.jobID == again.jobID && read.copies == again.copies && read.state == again.state &&
           read.progress == again.progress && read.reason == again.reason &&
           read.jobName.starts_with(again.jobName) &&
           read.printerName.starts_with(again.printerName) &&
           read.comment.starts_with(again.comment);
}

// The acknowledgement of a job's end and the spool folder named, put into a reply again, read
// back the same.
void checkAcknowledgementAndFolder(const events::Event& reply) {
    events::Event rewritten = events::replyTo(reply);
    const auto acknowledgement = jobsender::readJobAcknowledgement(reply);
    if (acknowledgement) {
        jobsender::putJobAcknowledgement(rewritten, *acknowledgement);
        const auto again = jobsender::readJobAcknowledgement(rewritten);
        testsupport::fuzzRequire(again.has_value() && again->jobID == acknowledgement->jobID &&
                                     again->stopped == acknowledgement->stopped &&
                                     again->stopReason == acknowledgement->stopReason,
                                 "the acknowledgement put into a reply reads back");
    }
    if (const auto folder = jobsender::spoolFolderOf(reply)) {
        jobsender::putSpoolFolder(rewritten, *folder);
        testsupport::fuzzRequire(jobsender::spoolFolderOf(rewritten) == folder,
                                 "the spool folder put into a reply reads back");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto reply = events::decodeEvent({data, size});
    if (!reply) {
        return 0;
    }
    checkAcknowledgementAndFolder(*reply);
    const auto list = jobsender::readJobList(*reply);
    if (!list) {
        return 0;
    }
    testsupport::fuzzRequire(list->jobs.size() <= jobsender::kMaxJobRecords,
                             "no more jobs than a reply carries");
    events::Event rewritten = events::replyTo(*reply);
    jobsender::putJobList(rewritten, *list);
    const auto again = jobsender::readJobList(rewritten);
    testsupport::fuzzRequire(again.has_value() && again->stopped == list->stopped &&
                                 again->stopReason == list->stopReason &&
                                 again->jobs.size() == list->jobs.size(),
                             "the list put into a reply reads back");
    for (std::size_t i = 0; i < list->jobs.size(); ++i) {
        testsupport::fuzzRequire(sameJob(list->jobs[i], again->jobs[i]),
                                 "each job reads back, its texts at most cut");
    }
    return 0;
}
