// Any message as the job sender's answer to the job list request: the list read from it holds at
// most as many jobs as a reply carries, and put into a reply again it reads back the same, its
// texts at most cut to their fields.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto reply = events::decodeEvent({data, size});
    if (!reply) {
        return 0;
    }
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
