// The job sender's events and records.
#include "jobsender_protocol/job_sender_events.h"

#include <algorithm>
#include <cstring>

#include "bytes/byte_order.h"
#include "bytes/utf8_text.h"

namespace jobsender {
namespace {

using events::Event;

// Sets only the class and the id. Parameters, and a wish for a reply, are added by the builder
// that needs them.
Event eventOf(events::FourCharCode eventClass, events::FourCharCode eventId) {
    Event event;
    event.eventClass = eventClass;
    event.eventId = eventId;
    return event;
}

// The span points into `record` itself and copies nothing, so the record has to outlive every use
// of it. The callers pass a local record and hand the span on within the same statement.
template <typename Record>
std::span<const std::uint8_t> bytesOf(const Record& record) {
    return {reinterpret_cast<const std::uint8_t*>(&record), sizeof(record)};
}

// The new-job and delete events carry the same record, so only the event id and the parameter's
// type tell them apart.
Event jobIdEvent(events::FourCharCode eventId, events::FourCharCode type, std::uint32_t jobID) {
    Event event = eventOf(kClassJobSender, eventId);
    JobIdRecord record{};
    bytes::storeBE32(record.jobID, jobID);
    event.putParameter(events::kKeyDirectObject, type, bytesOf(record));
    return event;
}

/// `text` up to its first zero byte, if it holds one.
std::string_view textBeforeZero(std::string_view text) {
    // Without a zero byte `find` gives npos and the whole text is kept. "ab\0cd" becomes "ab".
    return text.substr(0, text.find('\0'));
}

/// The texts of `bytes`, each ended by a zero byte; none when the last is not ended.
std::vector<std::string> zeroTerminatedTexts(std::span<const std::uint8_t> bytes) {
    std::vector<std::string> texts;
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Besides refusing a cut-off list, this makes sure that every `find` below succeeds. An npos
    // there would wrap `end + 1` to 0 and the loop would start over without end.
    if (!all.empty() && all.back() != '\0') {
        return texts;
    }
    // Two zero bytes in a row make an empty text, so positions are kept. For "a\0\0" the first
    // pass takes "a" and moves `start` to 2, the second takes "" and moves it to 3, the size,
    // which ends the loop.
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = all.find('\0', start);
        texts.emplace_back(all.substr(start, end - start));
        start = end + 1;
    }
    return texts;
}

// The job's reason is not part of the fixed-size record; `readJobList` fills it in afterwards from
// a parameter of its own.
JobEntry entryOf(const JobDataRecord& record) {
    JobEntry entry;
    entry.jobID = bytes::loadBE32(record.jobID);
    entry.jobName = fieldText(record.jobName, kTextFieldBytes);
    entry.printerName = fieldText(record.printerName, kTextFieldBytes);
    entry.copies = bytes::loadBE32(record.copies);
    entry.comment = fieldText(record.comment, kTextFieldBytes);
    entry.state = bytes::loadBE32(record.state);
    // A negative progress travels as its two's complement bits: -1 is stored as FFFFFFFF and the
    // cast turns it back into -1.
    entry.progress = static_cast<std::int32_t>(bytes::loadBE32(record.progress));
    return entry;
}

// The inverse of `entryOf`, and likewise without the reason. Both must treat the same fields in
// the same byte order. Numbers are stored big-endian and texts are cut to fit their fields.
JobDataRecord recordOf(const JobEntry& entry) {
    JobDataRecord record{};
    bytes::storeBE32(record.jobID, entry.jobID);
    fillTextField(record.jobName, kTextFieldBytes, entry.jobName);
    fillTextField(record.printerName, kTextFieldBytes, entry.printerName);
    bytes::storeBE32(record.copies, entry.copies);
    fillTextField(record.comment, kTextFieldBytes, entry.comment);
    bytes::storeBE32(record.state, entry.state);
    bytes::storeBE32(record.progress, static_cast<std::uint32_t>(entry.progress));
    return record;
}

std::span<const std::uint8_t> textBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Keeps zero bytes that the value holds; callers that want the text to end at the first one pass
// the result through `textBeforeZero`.
std::string_view bytesText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

/// Puts the stopped queue's reason, up to its first zero byte, when there is one.
void putStopReason(Event& reply, std::string_view reason) {
    // An empty reason adds no parameter, and `stopReasonOf` reads a missing parameter back as the
    // empty string.
    if (!reason.empty()) {
        reply.putParameter(kKeyStopReason, kTypeText, textBytes(textBeforeZero(reason)));
    }
}

/// The value of a flag byte that holds 1 or 0; nothing for any other value, which no writer of
/// the record puts.
std::optional<bool> flagOf(std::uint8_t byte) {
    if (byte > 1) {
        return std::nullopt;
    }
    return byte == 1;
}

void putQueuedBehind(Event& reply, const QueuedBehind& behind) {
    QueuedBehindRecord record{};
    bytes::storeBE32(record.jobID, behind.jobID);
    bytes::storeBE32(record.jobsAhead, behind.jobsAhead);
    fillTextField(record.jobName, kTextFieldBytes, behind.jobName);
    fillTextField(record.printerName, kTextFieldBytes, behind.printerName);
    reply.putParameter(kKeyQueuedBehind, kTypeQueuedBehind, bytesOf(record));
}

std::optional<QueuedBehind> queuedBehindOf(const Event& reply) {
    const auto bytes = reply.parameter(kKeyQueuedBehind, kTypeQueuedBehind);
    // The exact size is required before the copy below, which always takes a whole record from the
    // value.
    if (!bytes || bytes->size() != sizeof(QueuedBehindRecord)) {
        return std::nullopt;
    }
    QueuedBehindRecord record;
    // Copied into a real record rather than cast in place, because the bytes of a parameter need
    // not be aligned for the record type.
    std::memcpy(&record, bytes->data(), sizeof(record));
    // The names are copied into strings because `fieldText` only gives views into `record`, which
    // ends with this function.
    return QueuedBehind{.jobID = bytes::loadBE32(record.jobID),
                        .jobsAhead = bytes::loadBE32(record.jobsAhead),
                        .jobName = std::string(fieldText(record.jobName, kTextFieldBytes)),
                        .printerName = std::string(fieldText(record.printerName, kTextFieldBytes))};
}

std::string stopReasonOf(const Event& reply) {
    const auto reason = reply.parameter(kKeyStopReason, kTypeText);
    return reason ? std::string(textBeforeZero(bytesText(*reason))) : std::string();
}

}  // namespace

Event newJobEvent(std::uint32_t jobID) {
    return jobIdEvent(kEventNewJob, kTypeNewJob, jobID);
}

Event jobEndEvent(std::uint32_t jobID, bool cancelled) {
    Event event = eventOf(kClassJobSender, kEventJobEnd);
    JobEndRecord record{};
    bytes::storeBE32(record.jobID, jobID);
    // `readJobEnd` takes exactly 1 as cancelled, so the flag is written as 1 or 0.
    record.cancelled = cancelled ? 1 : 0;
    event.putParameter(events::kKeyDirectObject, kTypeJobEnd, bytesOf(record));
    return event;
}

Event deleteJobEvent(std::uint32_t jobID) {
    return jobIdEvent(kEventDelete, kTypeDeleteJob, jobID);
}

Event stopEvent() {
    return eventOf(kClassJobSender, kEventStop);
}

Event restartEvent() {
    return eventOf(kClassJobSender, kEventRestart);
}

Event getInfoEvent() {
    Event event = eventOf(kClassJobSender, kEventGetInfo);
    // Asked for here because the job list comes back in the reply; the other builders leave this
    // member as it is.
    event.wantsReply = true;
    return event;
}

Event openApplicationEvent(std::optional<std::int32_t> flags) {
    Event event = eventOf(events::kClassCore, kEventOpenApplication);
    // Without flags the event has no direct object at all, which differs from sending flags of 0.
    if (flags) {
        std::uint8_t value[sizeof(std::int32_t)];
        std::memcpy(value, &*flags, sizeof(value));  // host order
        event.putParameter(events::kKeyDirectObject, events::kTypeLong, value);
    }
    return event;
}

Event quitEvent() {
    return eventOf(events::kClassCore, kEventQuit);
}

// Reads the number from the first bytes of the value, so `jobID` has to stay the first member of
// `JobIdRecord`. A value of any other size gives nothing.
std::optional<std::uint32_t> readJobId(std::span<const std::uint8_t> value) {
    if (value.size() != sizeof(JobIdRecord)) {
        return std::nullopt;
    }
    return bytes::loadBE32(value.data());
}

// The pair is the job's number and whether it was cancelled. Any flag byte other than 1 counts as
// not cancelled; unlike the flags read through `flagOf`, it does not make the record unreadable.
std::optional<std::pair<std::uint32_t, bool>> readJobEnd(std::span<const std::uint8_t> value) {
    if (value.size() != sizeof(JobEndRecord)) {
        return std::nullopt;
    }
    return std::pair{bytes::loadBE32(value.data()), value[offsetof(JobEndRecord, cancelled)] == 1};
}

// Copies in host order, matching `openApplicationEvent`, and not big-endian like the records.
std::optional<std::int32_t> readLong(std::span<const std::uint8_t> value) {
    std::int32_t flags = 0;
    if (value.size() != sizeof(flags)) {
        return std::nullopt;
    }
    std::memcpy(&flags, value.data(), sizeof(flags));
    return flags;
}

// The list is spread over the reply: a head with count and stopped flag, the fixed-size records as
// an attribute, the reasons as zero-ended texts in the same order, and the reason for the stop.
// `readJobList` needs the first two and does without the others.
void putJobList(Event& reply, const JobListReply& list) {
    // Jobs past the limit are left out, and the head counts only those sent. `readJobList` refuses
    // a greater count, so without this cap a long list could not be read at all.
    const std::size_t count = std::min(list.jobs.size(), kMaxJobRecords);
    JobInfoRecord head{};
    bytes::storeBE32(head.count, static_cast<std::uint32_t>(count));
    head.stopped = list.stopped ? 1 : 0;
    reply.putParameter(events::kKeyDirectObject, kTypeJobInfo, bytesOf(head));
    std::vector<std::uint8_t> records;
    std::vector<std::uint8_t> reasons;
    records.reserve(count * sizeof(JobDataRecord));
    for (std::size_t i = 0; i < count; ++i) {
        const JobDataRecord record = recordOf(list.jobs[i]);
        const auto bytes = bytesOf(record);
        records.insert(records.end(), bytes.begin(), bytes.end());
        // Cut at its first zero byte so that each job adds exactly one ended text, even an empty
        // one. Reasons "" and "jam" give the bytes 0, j, a, m, 0, which split into two texts
        // again; a zero inside a reason would shift all that follow.
        const std::string_view reason = textBeforeZero(list.jobs[i].reason);
        reasons.insert(reasons.end(), reason.begin(), reason.end());
        reasons.push_back(0);
    }
    reply.putAttribute(events::kKeyDirectObject, kTypeJobData, records);
    reply.putParameter(kKeyJobReasons, kTypeJobReasons, reasons);
    putStopReason(reply, list.stopReason);
}

std::optional<JobListReply> readJobList(const Event& reply) {
    const auto head = reply.parameter(events::kKeyDirectObject, kTypeJobInfo);
    const auto records = reply.attribute(events::kKeyDirectObject, kTypeJobData);
    if (!head || head->size() != sizeof(JobInfoRecord) || !records) {
        return std::nullopt;
    }
    const std::uint32_t count = bytes::loadBE32(head->data());
    const auto stopped = flagOf((*head)[offsetof(JobInfoRecord, stopped)]);
    // The count must be within the limit and agree exactly with the size of the records, so the
    // loop below never reads past them. With a count of 3, anything but three whole records is
    // refused.
    if (count > kMaxJobRecords || records->size() != count * sizeof(JobDataRecord) || !stopped) {
        return std::nullopt;
    }
    JobListReply list;
    list.stopped = *stopped;
    for (std::uint32_t i = 0; i < count; ++i) {
        JobDataRecord record;
        std::memcpy(&record, records->data() + i * sizeof(JobDataRecord), sizeof(record));
        list.jobs.push_back(entryOf(record));
    }
    if (const auto reasons = reply.parameter(kKeyJobReasons, kTypeJobReasons)) {
        const auto texts = zeroTerminatedTexts(*reasons);
        // Reasons are matched to jobs by position alone. When their number differs from the count
        // none is used, and the jobs are still returned with their reasons unset.
        if (texts.size() == count) {
            for (std::uint32_t i = 0; i < count; ++i) {
                list.jobs[i].reason = texts[i];
            }
        }
    }
    list.stopReason = stopReasonOf(reply);
    return list;
}

// The folder goes in whole, without a cut at a zero byte, because the client compares the identity
// in the answer with its own for equality.
void putSpoolFolder(Event& event, std::string_view spoolFolder) {
    event.putParameter(kKeySpoolFolder, kTypeText, textBytes(spoolFolder));
}

// A missing parameter gives nothing rather than an empty text, so that `sendToJobSender` can tell
// an answer naming no folder from one naming another folder.
std::optional<std::string> spoolFolderOf(const Event& event) {
    const auto folder = event.parameter(kKeySpoolFolder, kTypeText);
    return folder ? std::optional(std::string(bytesText(*folder))) : std::nullopt;
}

void putJobAcknowledgement(Event& reply, const JobAcknowledgement& acknowledgement) {
    JobAcknowledgementRecord record{};
    bytes::storeBE32(record.jobID, acknowledgement.jobID);
    record.stopped = acknowledgement.stopped ? 1 : 0;
    record.deleted = acknowledgement.deleted ? 1 : 0;
    reply.putParameter(kKeyJobAcknowledgement, kTypeJobAcknowledgement, bytesOf(record));
    // A stopped queue takes precedence: `behind` is not sent then, even if it is set.
    // `readJobAcknowledgement` makes the same choice, so the two conditions must change together.
    if (acknowledgement.stopped) {
        putStopReason(reply, acknowledgement.stopReason);
    } else if (acknowledgement.behind) {
        putQueuedBehind(reply, *acknowledgement.behind);
    }
    if (acknowledgement.deleted && !acknowledgement.sentToPrinter.empty()) {
        reply.putParameter(kKeySentToPrinter, kTypeText,
                           textBytes(textBeforeZero(acknowledgement.sentToPrinter)));
    }
}

std::optional<JobAcknowledgement> readJobAcknowledgement(const Event& reply) {
    const auto record = reply.parameter(kKeyJobAcknowledgement, kTypeJobAcknowledgement);
    if (!record || record->size() != sizeof(JobAcknowledgementRecord)) {
        return std::nullopt;
    }
    const auto stopped = flagOf((*record)[offsetof(JobAcknowledgementRecord, stopped)]);
    const auto deleted = flagOf((*record)[offsetof(JobAcknowledgementRecord, deleted)]);
    // A flag byte other than 0 or 1 makes the whole acknowledgement unreadable instead of being
    // taken for true or false.
    if (!stopped || !deleted) {
        return std::nullopt;
    }
    JobAcknowledgement acknowledgement;
    acknowledgement.jobID = bytes::loadBE32(record->data());
    acknowledgement.stopped = *stopped;
    acknowledgement.deleted = *deleted;
    if (acknowledgement.stopped) {
        acknowledgement.stopReason = stopReasonOf(reply);
    } else {
        acknowledgement.behind = queuedBehindOf(reply);
    }
    // The printer text counts only for a deleted job, as in `putJobAcknowledgement`; otherwise it
    // is ignored even when present.
    if (const auto sent = reply.parameter(kKeySentToPrinter, kTypeText);
        sent && acknowledgement.deleted) {
        acknowledgement.sentToPrinter = textBeforeZero(bytesText(*sent));
    }
    return acknowledgement;
}

// Looks at the keyword alone, not at type or size. It is therefore also true for an
// acknowledgement that `readJobAcknowledgement` cannot read, which lets a caller tell a malformed
// one from none.
bool holdsJobAcknowledgement(const Event& reply) {
    return std::any_of(reply.parameters.begin(), reply.parameters.end(),
                       [](const events::Descriptor& parameter) {
                           return parameter.keyword == kKeyJobAcknowledgement;
                       });
}

// The job's name is put even when empty, while the reason goes along only with the outcome
// `kNotDeleted`.
void putDeleteAnswer(Event& reply, const DeleteAnswer& answer) {
    DeleteAnswerRecord record{};
    bytes::storeBE32(record.jobID, answer.jobID);
    record.outcome = static_cast<std::uint8_t>(answer.outcome);
    reply.putParameter(kKeyDeleteAnswer, kTypeDeleteAnswer, bytesOf(record));
    reply.putParameter(kKeyJobName, kTypeText, textBytes(textBeforeZero(answer.jobName)));
    if (answer.outcome == DeleteOutcome::kNotDeleted) {
        reply.putParameter(kKeyNotDeletedReason, kTypeText,
                           textBytes(textBeforeZero(answer.notDeletedReason)));
    }
}

std::optional<DeleteAnswer> readDeleteAnswer(const Event& reply) {
    const auto record = reply.parameter(kKeyDeleteAnswer, kTypeDeleteAnswer);
    if (!record || record->size() != sizeof(DeleteAnswerRecord)) {
        return std::nullopt;
    }
    const std::uint8_t outcome = (*record)[offsetof(DeleteAnswerRecord, outcome)];
    // Checked before the cast, so that no value above the enumeration's bound gets through.
    // `kNotDeleted` serves as the highest outcome: one added after it would be refused here until
    // this bound is moved.
    if (outcome > static_cast<std::uint8_t>(DeleteOutcome::kNotDeleted)) {
        return std::nullopt;
    }
    DeleteAnswer answer;
    answer.jobID = bytes::loadBE32(record->data());
    answer.outcome = static_cast<DeleteOutcome>(outcome);
    if (const auto name = reply.parameter(kKeyJobName, kTypeText)) {
        answer.jobName = textBeforeZero(bytesText(*name));
    }
    if (const auto why = reply.parameter(kKeyNotDeletedReason, kTypeText)) {
        answer.notDeletedReason = textBeforeZero(bytesText(*why));
    }
    return answer;
}

void fillTextField(char* field, std::size_t size, std::string_view text) {
    // With a size of 0 there is no room even for the ending zero, and `size - 1` below would wrap
    // to a huge limit.
    if (size == 0) {
        return;
    }
    const std::size_t length = bytes::utf8CutLength(text, size - 1);
    // Clearing the whole field first gives the text its ending zero and leaves no old bytes behind
    // it. In a field of 8 bytes, "ab" is followed by six zeros.
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), length);
}

std::string_view fieldText(const char* field, std::size_t size) {
    // The result is a view into `field`, valid only as long as the record. `strnlen` stops at
    // `size`, so a field filled to its last byte without a zero gives all its bytes and nothing
    // beyond them.
    return {field, strnlen(field, size)};
}

}  // namespace jobsender
