// Any message as the job sender's answer to the job list request: the list read from it holds at
// most as many jobs as a reply carries, and put into a reply again it reads back the same, its
// texts at most cut to their fields, and its head is put again as it was read. The same message as
// its answer to a job's end or to any event: the acknowledgement and the spool folder it names read
// back as they were put, and the acknowledgement's record is put again as it was read: a value
// that its format does not hold is never read as another. As the answer to a delete, what became
// of the job, its name and why it was not deleted read back as they were put.
//
// The seeds job_end_stopped_flag_two and list_stopped_flag_two hold a stopped flag of 2, which was
// read as 0: a print was taken as handed to a running queue, and a list showed the queue running.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "events/event_codec.h"
#include "jobsender_protocol/job_sender_events.h"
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

/// Whether the first `size` bytes of the parameter `keyword` of type `type` are the same in both
/// events: the fields of a record before its reserved bytes.
bool sameFields(const events::Event& read, const events::Event& put, events::FourCharCode keyword,
                events::FourCharCode type, std::size_t size) {
    const auto original = read.parameter(keyword, type);
    const auto again = put.parameter(keyword, type);
    return original && again && original->size() >= size && again->size() >= size &&
           std::equal(original->begin(), original->begin() + static_cast<std::ptrdiff_t>(size),
                      again->begin());
}

/// Whether two jobs that an acknowledged job waits behind are the same, or both none. Their texts
/// may be cut when put again: a field read whole without its terminator.
bool samePlace(const std::optional<jobsender::QueuedBehind>& one,
               const std::optional<jobsender::QueuedBehind>& other) {
    return one.has_value() == other.has_value() &&
           (!one || (one->jobID == other->jobID && one->jobsAhead == other->jobsAhead));
}

// The acknowledgement of a job's end and the spool folder named, put into a reply again, read
// back the same.
void checkAcknowledgementAndFolder(const events::Event& reply) {
    events::Event rewritten = events::replyTo(reply);
    const auto acknowledgement = jobsender::readJobAcknowledgement(reply);
    if (acknowledgement) {
        testsupport::fuzzRequire(jobsender::holdsJobAcknowledgement(reply),
                                 "a reply whose acknowledgement is read holds one");
        jobsender::putJobAcknowledgement(rewritten, *acknowledgement);
        const auto again = jobsender::readJobAcknowledgement(rewritten);
        testsupport::fuzzRequire(again.has_value() && again->jobID == acknowledgement->jobID &&
                                     again->stopped == acknowledgement->stopped &&
                                     again->deleted == acknowledgement->deleted &&
                                     again->stopReason == acknowledgement->stopReason &&
                                     samePlace(again->behind, acknowledgement->behind),
                                 "the acknowledgement put into a reply reads back");
        testsupport::fuzzRequire(
            sameFields(reply, rewritten, jobsender::kKeyJobAcknowledgement,
                       jobsender::kTypeJobAcknowledgement,
                       offsetof(jobsender::JobAcknowledgementRecord, reserved)),
            "the acknowledgement's record is put again as it was read");
    }
    if (const auto folder = jobsender::spoolFolderOf(reply)) {
        jobsender::putSpoolFolder(rewritten, *folder);
        testsupport::fuzzRequire(jobsender::spoolFolderOf(rewritten) == folder,
                                 "the spool folder put into a reply reads back");
    }
}

// A delete's answer, put into a reply again, reads back the same: the reason why a job was not
// deleted only with that outcome.
void checkDeleteAnswer(const events::Event& reply) {
    const auto answer = jobsender::readDeleteAnswer(reply);
    if (!answer) {
        return;
    }
    events::Event rewritten = events::replyTo(reply);
    jobsender::putDeleteAnswer(rewritten, *answer);
    const auto again = jobsender::readDeleteAnswer(rewritten);
    const bool withReason = answer->outcome == jobsender::DeleteOutcome::kNotDeleted;
    testsupport::fuzzRequire(
        again.has_value() && again->jobID == answer->jobID && again->outcome == answer->outcome &&
            again->jobName == answer->jobName &&
            again->notDeletedReason == (withReason ? answer->notDeletedReason : ""),
        "the delete's answer put into a reply reads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto reply = events::decodeEvent({data, size});
    if (!reply) {
        return 0;
    }
    checkAcknowledgementAndFolder(*reply);
    checkDeleteAnswer(*reply);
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
    testsupport::fuzzRequire(
        sameFields(*reply, rewritten, events::kKeyDirectObject, jobsender::kTypeJobInfo,
                   offsetof(jobsender::JobInfoRecord, reserved)),
        "the list's head is put again as it was read");
    for (std::size_t i = 0; i < list->jobs.size(); ++i) {
        testsupport::fuzzRequire(sameJob(list->jobs[i], again->jobs[i]),
                                 "each job reads back, its texts at most cut");
    }
    return 0;
}
