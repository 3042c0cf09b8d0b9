// The job sender's records and how processes reach it: the byte layouts of the event values,
// the job list reply read back, texts cut to their fields, the socket of a spool folder, the
// program started or not, and what a print tells of the job sender's answers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>

#include "app/app_resources.h"
#include "bytes/byte_order.h"
#include "cf/folders.h"
#include "fake_job_sender.h"
#include "jobsender_protocol/job_sender_client.h"
#include "jobsender_protocol/job_sender_events.h"
#include "jobsender_protocol/lock_holder.h"
#include "jobsender_protocol/socket_record.h"
#include "jobsender_protocol/terminal_text.h"
#include "sender_fixture.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"
#include "terminal_check.h"

namespace {

using namespace jobsender;
using sendertest::FakeJobSender;
using Bytes = std::vector<std::uint8_t>;

// A value missing under that type comes back as no bytes, so a caller's comparison fails instead
// of reading an empty optional.
Bytes directObject(const events::Event& event, events::FourCharCode type) {
    const auto value = event.parameter(events::kKeyDirectObject, type);
    return value ? Bytes(value->begin(), value->end()) : Bytes{};
}

TEST(JobSenderRecords, EventValuesAreBigEndianExceptTheLaunchFlags) {
    // Each byte of the number differs, so a swapped order could not pass: 0x01020304 has to come
    // out as 1, 2, 3, 4.
    EXPECT_EQ(directObject(newJobEvent(0x01020304), kTypeNewJob), (Bytes{1, 2, 3, 4}));
    // The end of a job takes 8 bytes: the id in four, the flag in one, then three zeros.
    EXPECT_EQ(directObject(jobEndEvent(7, true), kTypeJobEnd), (Bytes{0, 0, 0, 7, 1, 0, 0, 0}));
    EXPECT_EQ(directObject(deleteJobEvent(258), kTypeDeleteJob), (Bytes{0, 0, 1, 2}));
    // The launch flags travel in the machine's own order, so the expected bytes are copied from an
    // integer rather than written out; a little-endian machine gives 3, 0, 0, 0.
    const std::int32_t flags = 3;
    Bytes host(4);
    std::memcpy(host.data(), &flags, 4);
    EXPECT_EQ(directObject(openApplicationEvent(3), events::kTypeLong), host);
    // Without flags the event carries no parameter at all, which a receiver can tell from flags of
    // 0.
    EXPECT_TRUE(openApplicationEvent(std::nullopt).parameters.empty());
    EXPECT_TRUE(getInfoEvent().wantsReply);
    EXPECT_EQ(quitEvent().eventClass, events::kClassCore);

    // 258 is 1 * 256 + 2, so the last two bytes are 1 and 2. An id of three bytes is refused
    // rather than filled up.
    EXPECT_EQ(readJobId(Bytes{0, 0, 1, 2}), 258u);
    EXPECT_FALSE(readJobId(Bytes{0, 0, 1}));
    // Only a flag byte of exactly 1 reads as true. A 2 still gives the job's id with false, unlike
    // an acknowledgement, where such a flag spoils the whole record. Four bytes, an id without its
    // flag, are no job end.
    EXPECT_EQ(readJobEnd(Bytes{0, 0, 0, 9, 1, 0, 0, 0}), (std::pair<std::uint32_t, bool>{9, true}));
    EXPECT_EQ(readJobEnd(Bytes{0, 0, 0, 9, 2, 0, 0, 0}),
              (std::pair<std::uint32_t, bool>{9, false}));
    EXPECT_FALSE(readJobEnd(Bytes{0, 0, 0, 9}));
    EXPECT_EQ(readLong(host), 3);
}

TEST(JobSenderRecords, TheJobListReplyReadsBack) {
    // At 431 bytes this is longer than a text field of the fixed record, so it can come back whole
    // only if it travels outside that record.
    const std::string longReason = "waiting for room on the disk: /" + std::string(400, 'f');
    JobListReply list;
    list.stopped = true;
    list.stopReason = "stopped on request";
    list.jobs.push_back({1, "one", "printer", 2, "comment", 3, 50, longReason});
    // The second job takes the edges: a name longer than its field, empty texts and a negative
    // progress.
    list.jobs.push_back({2, std::string(300, 'n'), "", 0, "", 0, -1, ""});
    events::Event reply;
    putJobList(reply, list);
    // The records are an attribute of the reply, while the queue's own state is a parameter under
    // the same keyword; the cases below remove or damage one and leave the other.
    const auto records = reply.attribute(events::kKeyDirectObject, kTypeJobData);
    ASSERT_TRUE(records);
    // This stops the test on a mismatch, because the lines below index into the bytes directly.
    ASSERT_EQ(records->size(), 2 * sizeof(JobDataRecord));
    // Offsets of the first record: id, name, printer name, copies, comment, state, progress.
    EXPECT_EQ((*records)[3], 1);
    EXPECT_EQ((*records)[4], 'o');
    EXPECT_EQ((*records)[260], 'p');
    EXPECT_EQ((*records)[519], 2);
    EXPECT_EQ((*records)[520], 'c');
    EXPECT_EQ((*records)[779], 3);
    EXPECT_EQ((*records)[783], 50);
    // The second record starts at 784 and its name 4 bytes later. The name has 256 bytes, so index
    // 255 is the last of them and has to stay zero although 300 characters were given.
    EXPECT_EQ((*records)[784 + 4 + 255], 0);  // a long name keeps its terminator

    const auto read = readJobList(reply);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->stopped);
    ASSERT_EQ(read->jobs.size(), 2u);
    EXPECT_EQ(read->jobs[0].comment, "comment");
    // 300 characters went in and 255 come out, one byte of the field being kept for the
    // terminator.
    EXPECT_EQ(read->jobs[1].jobName, std::string(255, 'n'));
    // A progress of -1 has to survive the four bytes as a signed number, not return as a huge
    // positive one.
    EXPECT_EQ(read->jobs[1].progress, -1);
    EXPECT_EQ(read->stopReason, "stopped on request");
    EXPECT_EQ(read->jobs[0].reason, longReason);  // whole, beside its fixed record
    EXPECT_EQ(read->jobs[1].reason, "");

    // A reply without the reasons (an earlier job sender's), or with reasons that do not match
    // the records, reads as one without reasons.
    for (const auto& [what, reasons] :
         {std::pair<const char*, std::optional<Bytes>>{"none", std::nullopt},
          {"one text for two records", Bytes{'a', 0}},
          {"a text without its end", Bytes{'a', 0, 'b'}}}) {
        SCOPED_TRACE(what);
        // Each round starts from a fresh copy of the full reply, so one case's changes don't reach
        // the next.
        events::Event other = reply;
        // Everything but the direct object goes, the stop reason included, which is why that is
        // expected empty below. The job records are an attribute and stay.
        std::erase_if(other.parameters, [](const events::Descriptor& descriptor) {
            return descriptor.keyword != events::kKeyDirectObject;
        });
        if (reasons) {
            other.putParameter(kKeyJobReasons, kTypeJobReasons, *reasons);
        }
        const auto readOther = readJobList(other);
        ASSERT_TRUE(readOther);
        ASSERT_EQ(readOther->jobs.size(), 2u);
        EXPECT_EQ(readOther->jobs[0].reason, "");
        EXPECT_EQ(readOther->jobs[1].jobName, std::string(255, 'n'));
        EXPECT_EQ(readOther->stopReason, "");
    }

    // Counts and records that disagree are no reply.
    events::Event cut = reply;
    // One byte less leaves 1567 bytes where two records need 1568. The whole list is refused,
    // rather than the one complete record being returned.
    cut.attributes[0].bytes.pop_back();
    EXPECT_FALSE(readJobList(cut));
    events::Event noRecords = reply;
    // The reply still counts two jobs but holds no records, so it must not read as an empty queue.
    noRecords.attributes.clear();
    EXPECT_FALSE(readJobList(noRecords));
    // So is a stopped flag that is neither 0 nor 1, which no job sender puts.
    events::Event otherFlag = reply;
    // This relies on the queue's state being the first parameter that putJobList puts. A change of
    // that order would make the test damage something else.
    otherFlag.parameters[0].bytes[offsetof(JobInfoRecord, stopped)] = 2;
    EXPECT_FALSE(readJobList(otherFlag));
}

// An acknowledgement is read only as the job sender puts one: 8 bytes of its own type whose
// stopped and deleted flags are 0 or 1, with the queue's reason when stopped, in a running queue
// the job it waits behind, from a record of that job's size, and of a deleted job what its printer
// was sent. Any other is none, though the reply holds one.
TEST(JobSenderRecords, AnAcknowledgementHoldsOnlyWhatItsFormatHolds) {
    // Both records are of job 258 and differ only in the fifth byte, the stopped flag.
    const Bytes running = {0, 0, 1, 2, 0, 0, 0, 0};
    const Bytes stopped = {0, 0, 1, 2, 1, 0, 0, 0};
    const QueuedBehind sending{7, 2, "a", "p"};
    // The record of the job ahead is made by the function that a job sender would use, so the test
    // follows its layout without repeating it.
    events::Event putBehind;
    putJobAcknowledgement(putBehind, {258, false, "", false, sending, ""});
    const Bytes behind(putBehind.parameter(kKeyQueuedBehind, kTypeQueuedBehind).value().begin(),
                       putBehind.parameter(kKeyQueuedBehind, kTypeQueuedBehind).value().end());
    // One byte short, this record no longer has the size its format asks for.
    Bytes behindCut = behind;
    behindCut.pop_back();
    // An empty `record` puts no acknowledgement into the reply, and an empty `read` means that
    // none may be read from it. `queuedBehind` is put beside the acknowledgement when given.
    struct Case {
        const char* acknowledgement;
        std::optional<Bytes> record;
        events::FourCharCode type;
        std::optional<JobAcknowledgement> read;
        std::optional<Bytes> queuedBehind = std::nullopt;
    };
    // The extra values count only where the flags call for them. A stopped queue drops the job
    // ahead though its record is whole, and a running one drops the "paused" that each reply
    // holds. A damaged record of the job ahead costs only itself: the acknowledgement still reads,
    // without it.
    const Case cases[] = {
        {"of a running queue", running, kTypeJobAcknowledgement,
         JobAcknowledgement{258, false, "", false, std::nullopt, ""}},
        {"of a running queue, behind the job being sent", running, kTypeJobAcknowledgement,
         JobAcknowledgement{258, false, "", false, sending, ""}, behind},
        {"of a running queue, behind a record a byte short", running, kTypeJobAcknowledgement,
         JobAcknowledgement{258, false, "", false, std::nullopt, ""}, behindCut},
        {"of a stopped queue", stopped, kTypeJobAcknowledgement,
         JobAcknowledgement{258, true, "paused", false, std::nullopt, ""}, behind},
        {"of a job deleted while it was written", Bytes{0, 0, 1, 2, 0, 1, 0, 0},
         kTypeJobAcknowledgement,
         JobAcknowledgement{258, false, "", true, std::nullopt, "sent 5 bytes"}},
        {"whose stopped flag is 2", Bytes{0, 0, 1, 2, 2, 0, 0, 0}, kTypeJobAcknowledgement, {}},
        {"whose deleted flag is 2", Bytes{0, 0, 1, 2, 0, 2, 0, 0}, kTypeJobAcknowledgement, {}},
        {"whose stopped flag is 255",
         Bytes{0, 0, 1, 2, 0xFF, 0, 0, 0},
         kTypeJobAcknowledgement,
         {}},
        {"of 7 bytes", Bytes{0, 0, 1, 2, 0, 0, 0}, kTypeJobAcknowledgement, {}},
        {"of another type", running, events::kTypeLong, {}},
        {"none", std::nullopt, kTypeJobAcknowledgement, {}, behind},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.acknowledgement);
        events::Event reply;
        if (c.record) {
            // The type comes from the case, so the reply can hold the right keyword with a type
            // that must not be read.
            reply.putParameter(kKeyJobAcknowledgement, c.type, *c.record);
        }
        if (c.queuedBehind) {
            reply.putParameter(kKeyQueuedBehind, kTypeQueuedBehind, *c.queuedBehind);
        }
        // The stop reason and the text of what was sent go into each reply, whatever its flags
        // say, so the cases show that the reader leaves them out when they don't apply.
        reply.putParameter(kKeyStopReason, kTypeText, Bytes{'p', 'a', 'u', 's', 'e', 'd'});
        const std::string sent = "sent 5 bytes";
        reply.putParameter(kKeySentToPrinter, kTypeText, Bytes(sent.begin(), sent.end()));
        // Holding an acknowledgement and being able to read it are separate questions. A record
        // with a flag of 2 is held but not readable, which lets a caller tell a bad answer from
        // one that has none.
        EXPECT_EQ(holdsJobAcknowledgement(reply), c.record.has_value());
        const auto read = readJobAcknowledgement(reply);
        // The comparison ends the test on a mismatch, since the fields below are read from both
        // optionals.
        ASSERT_EQ(read.has_value(), c.read.has_value());
        if (read) {
            EXPECT_EQ(read->jobID, c.read->jobID);
            EXPECT_EQ(read->stopped, c.read->stopped);
            EXPECT_EQ(read->stopReason, c.read->stopReason);
            EXPECT_EQ(read->deleted, c.read->deleted);
            EXPECT_EQ(read->behind, c.read->behind);
            EXPECT_EQ(read->sentToPrinter, c.read->sentToPrinter);
        }
    }
    // The cases above put the sent text in by hand; here the writing function has to put it itself
    // for a deleted job.
    events::Event deleted;
    putJobAcknowledgement(deleted, {258, false, "", true, std::nullopt, "sent 5 bytes"});
    const auto read = readJobAcknowledgement(deleted);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->sentToPrinter, "sent 5 bytes");
}

// A text longer than a terminal shows is cut after kMaxShownCharacters characters, whatever bytes
// each takes, and "…" shows where; one that long is shown whole.
TEST(TerminalText, LongTextsAreCutAfterTheCharactersShown) {
    constexpr std::size_t kShown = kMaxShownCharacters;
    const std::string ellipsis = "\xE2\x80\xA6";
    const std::string face = "\xF0\x9F\x98\x80";  // U+1F600, four bytes
    // An escape byte is shown as this picture, so one byte of input becomes three bytes of output
    // but still counts as one character.
    const std::string escapePicture = "\xE2\x90\x9B";
    const std::string replacement = "\xEF\xBF\xBD";
    const auto times = [](const std::string& text, std::size_t count) {
        std::string all;
        for (std::size_t i = 0; i < count; ++i) {
            all += text;
        }
        return all;
    };
    struct Case {
        const char* text;
        std::string bytes;
        std::string shown;
    };
    // The limit counts characters, not bytes: kShown four-byte characters take 4 * kShown bytes
    // and are still shown whole. A bad byte within the limit becomes one replacement character and
    // fills the last place without a cut. Bad bytes past the limit leave no trace but the
    // ellipsis.
    const Case cases[] = {
        {"ASCII, as long as is shown", std::string(kShown, 'a'), std::string(kShown, 'a')},
        {"ASCII, one more", std::string(kShown + 1, 'a'), std::string(kShown, 'a') + ellipsis},
        {"four-byte characters, as many as are shown", times(face, kShown), times(face, kShown)},
        {"four-byte characters, one more", times(face, kShown + 1), times(face, kShown) + ellipsis},
        {"a megabyte of escapes", std::string(1'000'000, '\x1b'),
         times(escapePicture, kShown) + ellipsis},
        {"bytes that are not UTF-8 past the end", std::string(kShown, 'a') + "\xFF\xFF",
         std::string(kShown, 'a') + ellipsis},
        {"bytes that are not UTF-8 up to the end", std::string(kShown - 1, 'a') + "\xFF",
         std::string(kShown - 1, 'a') + replacement},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string shown = terminalTextOf(c.bytes);
        // The size is compared first, and the texts inside EXPECT_TRUE, so a failure reports two
        // numbers instead of printing both long texts.
        EXPECT_EQ(shown.size(), c.shown.size());
        EXPECT_TRUE(shown == c.shown);
    }
}

TEST(JobSenderRecords, TextFieldsAreCutToWholeCharactersAndZeroFilled) {
    struct Case {
        std::string text;
        std::size_t kept;
    };
    const std::string e = "\xC3\xA9";
    const std::string euro = "\xE2\x82\xAC";
    // The field has 8 bytes, of which 7 can hold text. Five x and the two-byte letter make 7 and
    // fit; six x and the letter make 8, and half a letter may not stay, so 6 are kept. Five x and
    // the three-byte sign also make 8, and the cut goes back to 5 although two more bytes had
    // room.
    const Case cases[] = {
        {"", 0},          {"short", 5},      {std::string(7, 'x'), 7}, {std::string(8, 'x'), 7},
        {"xxxxx" + e, 7}, {"xxxxxx" + e, 6}, {"xxxx" + euro, 7},       {"xxxxx" + euro, 5},
    };
    for (const Case& c : cases) {
        char field[8];
        // Filling the field with 'z' first makes any byte that fillTextField leaves alone show up
        // in the loop below.
        std::memset(field, 'z', sizeof(field));
        fillTextField(field, sizeof(field), c.text);
        EXPECT_EQ(fieldText(field, sizeof(field)), c.text.substr(0, c.kept)) << c.text;
        // The whole rest has to be zero, not just the first byte after the text, so nothing that
        // was in the memory before goes out with a record.
        for (std::size_t i = c.kept; i < sizeof(field); ++i) {
            EXPECT_EQ(field[i], '\0') << c.text << " at " << i;
        }
    }
    // A full field without a terminator is read up to its size and no further.
    const char full[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(fieldText(full, sizeof(full)), "abcd");
}

TEST(JobSenderClient, EachSpoolFolderHasASocketOfItsOwn) {
    const testsupport::TemporaryFolder folder;
    const testsupport::ScopedVariable sockets(events::kSocketFolderVariable, folder.path().c_str());
    // With no socket name given, the name has to come from the spool folder itself.
    const testsupport::ScopedVariable unnamed(kSocketNameVariable, nullptr);
    const auto a = jobSenderSocket("/var/spool/a").socket;
    ASSERT_TRUE(a);
    EXPECT_EQ(a->parent_path(), folder.path());
    // Only the length is compared: the fixed prefix, 24 places and the suffix. The digits in the
    // sample name stand for no real folder.
    EXPECT_EQ(a->filename().string().size(),
              std::string("JobSenderAgent-0123456789abcdef01234567.socket").size());
    // Different spellings of one folder must lead to one socket, or a client that writes a
    // trailing slash would miss the job sender that is running.
    EXPECT_EQ(jobSenderSocket("/var/spool/a/").socket, a);
    EXPECT_EQ(jobSenderSocket("/var/spool/./a").socket, a);
    EXPECT_NE(jobSenderSocket("/var/spool/b").socket, a);
    EXPECT_EQ(spoolFolderIdentity("/var/spool/./a/"), "/var/spool/a");

    // A name set in the environment overrides the one made from the folder, so two spool folders
    // can share a socket. That is one way a client can reach another folder's job sender, and why
    // answers name their folder.
    const testsupport::ScopedVariable named(kSocketNameVariable, "shared.socket");
    EXPECT_EQ(jobSenderSocket("/var/spool/a").socket, folder.path() / "shared.socket");
    EXPECT_EQ(jobSenderSocket("/var/spool/b").socket, folder.path() / "shared.socket");
}

// An event is taken only when the job sender of this very spool folder answers it in time; the
// event names the spool folder it is meant for.
TEST(JobSenderClient, OnlyTheAnswerOfThisSpoolFoldersJobSenderCounts) {
    const testsupport::TemporaryFolder folder;
    const testsupport::ScopedVariable sockets(events::kSocketFolderVariable, folder.path().c_str());
    // With an empty program no real job sender is started, so the fake one is the only one that
    // can answer.
    const testsupport::ScopedVariable noProgram(kProgramVariable, "");
    const std::filesystem::path spool = folder / "spool";
    const std::string own = spoolFolderIdentity(spool);
    // An empty name gives a reply that names no spool folder at all, not one with an empty name in
    // it.
    const auto naming = [](std::string name) {
        return [name](const events::Event& event) {
            events::Event reply = events::replyTo(event);
            if (!name.empty()) {
                putSpoolFolder(reply, name);
            }
            return reply;
        };
    };
    using Kind = SenderFailure::Kind;
    // Both bad replies give the same status, and only the failure's kind tells them apart: a reply
    // naming another folder says whose it is, one naming none counts as unreachable. `where` is
    // filled only for the former, because the other failures are checked against the socket's
    // path.
    const struct {
        const char* name;
        std::function<events::Event(const events::Event&)> answer;
        events::SendStatus status;
        Kind kind;
        std::string where;
    } cases[] = {
        {"this spool folder's", naming(own), events::SendStatus::kOk, Kind::kNone, ""},
        {"another spool folder's", naming("/elsewhere/Spool"), events::SendStatus::kBadReply,
         Kind::kOtherSpoolFolder, "/elsewhere/Spool"},
        {"one that names none", naming(""), events::SendStatus::kBadReply, Kind::kUnreachable, ""},
        {"one that never answers", nullptr, events::SendStatus::kTimedOut, Kind::kNotAnswering, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::string> meant;
        std::function<events::Event(const events::Event&)> answer;
        // The wrapper is made only around a real answer. Wrapped, the empty function of the silent
        // case would no longer be empty, and the fake would call it instead of staying silent.
        if (c.answer) {
            answer = [&](const events::Event& event) {
                meant = spoolFolderOf(event);
                return c.answer(event);
            };
        }
        // The sender is declared after `meant` and `answer`, so it is destroyed before the
        // variables its answer refers to.
        const FakeJobSender sender(spool, answer);
        SenderFailure failure;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(sendToJobSender(spool, restartEvent(), nullptr, std::chrono::milliseconds(300),
                                  true, &failure),
                  c.status);
        // The silent case has to end by the 300 ms given to the send; the two seconds leave room
        // for a slow machine while still catching a wait without limit.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(failure.kind, c.kind);
        if (c.kind == Kind::kOtherSpoolFolder) {
            EXPECT_EQ(failure.where, c.where);
        } else if (c.kind != Kind::kNone) {
            EXPECT_EQ(failure.where, *jobSenderSocket(spool).socket);
        }
        if (c.answer) {
            // What the fake saw in the event is compared with the folder's normalized path, the
            // same text that the reply is held against.
            EXPECT_EQ(meant, own);
        }
    }
}

/// A fake job sender's answer: a reply naming `spoolRoot`'s spool folder.
std::function<events::Event(const events::Event&)> answeringFor(
    const std::filesystem::path& spoolRoot) {
    // The identity is worked out once and kept by value, so the answer doesn't depend on the path
    // that was passed in.
    return [identity = spoolFolderIdentity(spoolRoot)](const events::Event& event) {
        events::Event reply = events::replyTo(event);
        putSpoolFolder(reply, identity);
        return reply;
    };
}

// A client finds the job sender where its spool folder records it, whatever socket folder its own
// environment would choose; a record where nobody listens is one that a job sender that died left
// behind, and the client goes where its own environment has the socket.
TEST(JobSenderClient, TheJobSenderIsFoundWhereTheSpoolFolderRecordsIt) {
    const testsupport::TemporaryFolder folder;
    const auto spool = folder / "spool";
    std::filesystem::create_directories(spool);
    std::filesystem::create_directories(folder / "other");
    const testsupport::ScopedVariable sockets(events::kSocketFolderVariable, folder.path().c_str());
    const testsupport::ScopedVariable noProgram(kProgramVariable, "");
    // The fake listens at the socket that the environment gives at this moment; the inner scope
    // below changes only what the client would choose.
    const FakeJobSender sender(spool, answeringFor(spool));
    ASSERT_TRUE(recordSocket(spool, *jobSenderSocket(spool).socket));
    {
        // Nobody listens in the other folder, so a success here can come only from the record.
        const testsupport::ScopedVariable otherSession(events::kSocketFolderVariable,
                                                       (folder / "other").c_str());
        EXPECT_EQ(sendToJobSender(spool, restartEvent(), nullptr, std::chrono::seconds(1), false),
                  events::SendStatus::kOk);
    }
    // The inner scope has ended, so the environment leads to the fake again while the record leads
    // nowhere. A client that trusted the record alone would fail here.
    ASSERT_TRUE(recordSocket(spool, folder / "other" / "gone.socket"));
    EXPECT_EQ(sendToJobSender(spool, restartEvent(), nullptr, std::chrono::seconds(1), false),
              events::SendStatus::kOk);
    removeSocketRecord(spool);
    EXPECT_FALSE(std::filesystem::exists(spool / kSocketRecordFile));
}

// The record is taken only as a job sender writes it: a regular file of this user's own in the
// spool folder, naming an absolute path that fits a socket's address, in a folder of this user's
// own that no other user can write. Anything else at its name, or in it, is no record.
TEST(JobSenderClient, TheRecordedSocketIsTakenOnlyAsAJobSenderWritesIt) {
    const testsupport::TemporaryFolder folder;
    const auto spool = folder / "spool";
    const auto sockets = folder / "sockets";
    const auto shared = folder / "shared";
    for (const auto& made : {spool, sockets, shared}) {
        std::filesystem::create_directories(made);
    }
    // All users may write to this folder. The sticky bit limits who may delete files, but it
    // doesn't keep others from creating a socket there.
    std::filesystem::permissions(shared, std::filesystem::perms(01777));
    // The link leads to a folder that is accepted by its own name, so a refusal can come only from
    // the link.
    std::filesystem::create_directory_symlink(sockets, folder / "linked");
    constexpr uid_t kOtherUser = 65534;
    const auto othersSockets = folder / "others";
    std::filesystem::create_directory(othersSockets);
    // Only root can give the folder away. For other users it stays their own, and the case that
    // needs it is skipped below.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(othersSockets.c_str(), kOtherUser, kOtherUser), 0);
    }
    const auto record = spool / kSocketRecordFile;
    const auto writeRecord = [](const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    };
    const std::string socket = (sockets / "sender.socket").string();
    // `make` puts the thing to be tested at the record's name, `taken` says whether it counts as a
    // record, and `asRoot` marks the cases that need a change of owner.
    const struct {
        const char* what;
        std::function<void()> make;
        bool taken;
        bool asRoot = false;
    } cases[] = {
        {"the socket's path", [&] { writeRecord(record, socket); }, true},
        {"nothing", [] {}, false},
        {"a link to a record elsewhere",
         [&] {
             // The file behind the link holds a path that would be accepted, so this case turns on
             // the link alone.
             writeRecord(folder / "elsewhere", socket);
             std::filesystem::create_symlink(folder / "elsewhere", record);
         },
         false},
        {"a folder", [&] { std::filesystem::create_directory(record); }, false},
        {"a relative path", [&] { writeRecord(record, "sockets/sender.socket"); }, false},
        {"a path with a zero byte", [&] { writeRecord(record, socket + std::string(1, '\0')); },
         false},
        {"a path too long for a socket's address",
         [&] {
             // The file name by itself is as long as the limit for a whole path, so with the
             // folder in front it is too long wherever the temporary folder lies.
             writeRecord(record,
                         (sockets / std::string(events::kMaxSocketPathBytes, 's')).string());
         },
         false},
        {"a socket in a folder others can write",
         [&] { writeRecord(record, (shared / "sender.socket").string()); }, false},
        {"a socket in a folder that is a link",
         [&] { writeRecord(record, (folder / "linked" / "sender.socket").string()); }, false},
        {"a socket in another user's folder",
         [&] { writeRecord(record, (othersSockets / "sender.socket").string()); }, false, true},
        {"a record of another user's",
         [&] {
             writeRecord(record, socket);
             // A failed assertion leaves only this lambda; the loop goes on to the check with the
             // record as it is.
             ASSERT_EQ(::chown(record.c_str(), kOtherUser, kOtherUser), 0);
         },
         false, true},
    };
    for (const auto& c : cases) {
        if (c.asRoot && ::geteuid() != 0) {
            continue;  // only root can give a file away
        }
        SCOPED_TRACE(c.what);
        // The case before may have left a file, a link or a folder, and remove_all takes away each
        // of them; of a link it removes the link and not its target.
        std::filesystem::remove_all(record);
        c.make();
        const auto found = recordedSocket(spool);
        EXPECT_EQ(found.has_value(), c.taken);
        if (c.taken && found) {
            EXPECT_EQ(*found, socket);
        }
    }
}

// Whoever holds the spool folder's lock is told as what it is: a job sender that cannot be
// reached, or another program of the user's, each with its process; nobody, once it has gone.
TEST(JobSenderClient, TheLockHolderIsToldAsWhatItIs) {
    const testsupport::TemporaryFolder folder;
    const auto lock = folder / "JobSenderLock";
    const struct {
        const char* program;
        std::string told;
    } holders[] = {
        {"JobSenderAgent", "a job sender that cannot be reached holds it (process "},
        {"editor", "the program editor (process "},
    };
    for (const auto& holder : holders) {
        SCOPED_TRACE(holder.program);
        // The pipe tells the parent when the child is ready. Without it the lock could be looked
        // at before the child has it.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            // The child takes the lock first and its name second, and reports "y" only if both
            // worked. The kernel cuts process names to 15 characters, and "JobSenderAgent" has 14,
            // so it is kept whole.
            const int file = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            const bool held = file >= 0 && ::flock(file, LOCK_EX) == 0 &&
                              ::prctl(PR_SET_NAME, holder.program) == 0;
            // After its report the child sleeps with the lock held until it is killed; its death
            // closes the file and frees the lock for the next round.
            if (::write(ready[1], held ? "y" : "n", 1) == 1) {
                ::pause();
            }
            ::_exit(0);
        }
        ASSERT_GT(child, 0);
        char held = 0;
        EXPECT_EQ(::read(ready[0], &held, 1), 1);
        EXPECT_EQ(held, 'y');
        // The holder is described while the child still lives, because its name and process can't
        // be looked up afterwards.
        const std::string told = describeLockHolder(lock);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(ready[0]);
        ::close(ready[1]);
        // Position 0 means that the text begins this way; for a child with process 123 it would
        // start "the program editor (process 123)".
        EXPECT_EQ(told.find(holder.told + std::to_string(child) + ")"), 0u) << told;
    }
    // The last child has been waited for, so no process can be named and the general text comes
    // back.
    EXPECT_EQ(describeLockHolder(lock), "another process holds it");
}

TEST(JobSenderClient, TheProgramComesFromTheEnvironmentOrTheDriverRoot) {
    {
        // A variable that is not set and one that is empty mean different things: the first gives
        // the program under the driver root, the second says that there is none to start.
        const testsupport::ScopedVariable unset(kProgramVariable, nullptr);
        EXPECT_EQ(jobSenderProgram(), cf::Folders::driverRoot() / kProgramUnderDriverRoot);
    }
    {
        const testsupport::ScopedVariable none(kProgramVariable, "");
        EXPECT_FALSE(jobSenderProgram());
    }
    const testsupport::ScopedVariable named(kProgramVariable, "/opt/sender");
    EXPECT_EQ(jobSenderProgram(), std::filesystem::path("/opt/sender"));
}

// Why: none was to be started, or its program is missing, or no folder holds its socket.
TEST(JobSenderClient, NobodyListensWhenNoJobSenderCanBeStarted) {
    const testsupport::TemporaryFolder folder;
    // A socket's address holds 108 bytes on Linux, so a folder name of 120 characters can't lead
    // to a usable socket.
    const std::string tooLong = (folder.path() / std::string(120, 'l')).string();
    // An empty program is a choice and not a failure, so its kind is kNone. The last two cases
    // name the same missing program, but without a folder for the socket that is what gets told,
    // and no ENOENT appears.
    const struct {
        const char* program;
        std::string folders;
        events::SendStatus status;
        SenderFailure::Kind kind;
        int error;
    } cases[] = {
        {"", folder.path().string(), events::SendStatus::kNoListener, SenderFailure::Kind::kNone,
         0},
        {"/nonexistent/JobSenderAgent", folder.path().string(), events::SendStatus::kNoListener,
         SenderFailure::Kind::kCannotRun, ENOENT},
        {"/nonexistent/JobSenderAgent", tooLong, events::SendStatus::kFailed,
         SenderFailure::Kind::kNoEventsFolder, 0},
    };
    for (const auto& c : cases) {
        // The brackets make a std::string of the right-hand part first; without them two character
        // pointers would be added, which doesn't compile.
        SCOPED_TRACE(c.program + (" in " + c.folders));
        const testsupport::ScopedVariable sockets(events::kSocketFolderVariable, c.folders.c_str());
        // The other folders that the environment can offer are unset or point to the same place,
        // so the case with the long path can't get by on a shorter one from the test's
        // surroundings.
        const testsupport::ScopedVariable runtime("XDG_RUNTIME_DIR", nullptr);
        const testsupport::ScopedVariable temporary("TMPDIR", c.folders.c_str());
        const testsupport::ScopedVariable caches("XDG_CACHE_HOME", c.folders.c_str());
        const testsupport::ScopedVariable named(kProgramVariable, c.program);
        SenderFailure failure;
        EXPECT_EQ(sendToJobSender(folder.path(), stopEvent(), nullptr,
                                  std::chrono::milliseconds(100), true, &failure),
                  c.status);
        EXPECT_EQ(failure.kind, c.kind);
        EXPECT_EQ(failure.error, c.error);
        if (c.kind == SenderFailure::Kind::kNoEventsFolder) {
            // The user has to be told which folder was unusable, so the message must hold the
            // whole path.
            EXPECT_NE(describeSenderFailure(failure).find(tooLong), std::string::npos)
                << describeSenderFailure(failure);
        }
    }
}

// Whatever listens at the job sender's socket answers a print's end of its job, and its answer is
// outside text: a spool folder that it names, or the reason of its stopped queue, a megabyte long
// and full of escape sequences, control characters and bytes that are not UTF-8, is told on
// standard error on one line that a terminal shows as it is, within some kilobytes. An
// acknowledgement that holds what its format does not is a bad answer: told, and the job is kept
// whole in the spool folder, never taken as printed.
TEST(JobSenderHandOff, AnswersAreToldSafelyAndABadAcknowledgementKeepsTheJob) {
    const sendertest::SenderEnvironment environment;
    const std::string identity = spoolFolderIdentity(environment.spoolRoot());
    constexpr std::size_t kHostileBytes = 1'000'000;
    const std::string hostilePiece = "\x1b[2J\x1b]0;owned\x07\r\n\t\xff\xc3(\x7f\xc2\x9b";
    std::string hostile;
    // Only whole pieces are added, so the text stays within a million bytes and ends with a
    // complete piece.
    while (hostile.size() + hostilePiece.size() <= kHostileBytes) {
        hostile += hostilePiece;
    }
    // A few texts of at most kMaxShownCharacters characters each, three bytes for a picture.
    constexpr std::size_t kToldAtMost = 64 * 1024;
    // These bytes are put together by hand because putJobAcknowledgement takes true or false and
    // can't write a flag of 2 or a short record. The size is applied last and cuts the finished
    // record.
    const auto acknowledgement = [](std::uint32_t id, std::uint8_t stopped, std::size_t size) {
        Bytes record(sizeof(JobAcknowledgementRecord), 0);
        bytes::storeBE32(record.data(), id);
        record[offsetof(JobAcknowledgementRecord, stopped)] = stopped;
        record.resize(size);
        return record;
    };
    // `answerEnd` fills the reply to the end of the job and is given the job's id, which is known
    // only once the print runs. `closed` is the result that closing must give, and `told` a part
    // of the message that must appear.
    struct Case {
        const char* answer;
        std::function<void(events::Event&, std::uint32_t)> answerEnd;
        std::int32_t closed;
        const char* told;
    };
    const Case cases[] = {
        {"another spool folder's, named in a megabyte",
         [&](events::Event& reply, std::uint32_t) { putSpoolFolder(reply, hostile); },
         kIOSAgencyErrSenderUnreachable, "held by the job sender of another spool folder"},
        {"a stopped queue's with a reason of a megabyte",
         [&](events::Event& reply, std::uint32_t id) {
             // The right folder is named first; without it the reply would be refused before its
             // stop reason was looked at.
             putSpoolFolder(reply, identity);
             putJobAcknowledgement(reply, {id, true, hostile, false, std::nullopt, ""});
         },
         kIOSAgencyErrSenderStopped, "waits in the job sender's queue, which is stopped"},
        {"a running queue's, behind a job named in a megabyte",
         [&](events::Event& reply, std::uint32_t id) {
             putSpoolFolder(reply, identity);
             // The job ahead takes the id before this one, and both of its texts are hostile. The
             // print ends without an error, so even a success message has to cut and clean what it
             // quotes.
             putJobAcknowledgement(
                 reply, {id, false, "", false, QueuedBehind{id - 1, 3, hostile, hostile}, ""});
         },
         kIOSAgencyNoErr, "is handed to the job sender and queued behind job "},
        {"an acknowledgement whose stopped flag is 2",
         [&](events::Event& reply, std::uint32_t id) {
             // The id, size and folder are all right here, which leaves the flag of 2 as the only
             // ground for refusal.
             putSpoolFolder(reply, identity);
             reply.putParameter(kKeyJobAcknowledgement, kTypeJobAcknowledgement,
                                acknowledgement(id, 2, sizeof(JobAcknowledgementRecord)));
         },
         kIOSAgencyErrSenderUnreachable,
         "an acknowledgement that cannot be read as one of the job"},
        {"an acknowledgement of 7 bytes",
         [&](events::Event& reply, std::uint32_t id) {
             // The flags are valid this time and only the size is wrong: 7 bytes instead of 8.
             putSpoolFolder(reply, identity);
             reply.putParameter(kKeyJobAcknowledgement, kTypeJobAcknowledgement,
                                acknowledgement(id, 0, sizeof(JobAcknowledgementRecord) - 1));
         },
         kIOSAgencyErrSenderUnreachable,
         "an acknowledgement that cannot be read as one of the job"},
    };
    sendertest::PrinterAddress printer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const FakeJobSender sender(environment.spoolRoot(), [&](const events::Event& event) {
            events::Event reply = events::replyTo(event);
            const auto value = event.parameter(events::kKeyDirectObject, kTypeJobEnd);
            // Only the end of a job gets the case's answer. Other events get a plain reply from
            // the right folder, so that the print gets as far as its end.
            if (const auto end = value ? readJobEnd(*value) : std::nullopt) {
                c.answerEnd(reply, end->first);
            } else {
                putSpoolFolder(reply, identity);
            }
            return reply;
        });
        // The name of the print is outside text too: the spooling framework keeps its line breaks.
        sendertest::SpooledJob job(printer, "\x1b[31mphoto\n.tif\r");
        job.append(sendertest::stream({10}));
        // The capture covers only the closing of the job, so the count of lines below concerns
        // what that step tells.
        testing::internal::CaptureStderr();
        job.close(false, c.closed);
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(sendertest::showsAsItIs(told));
        // The job's name and the hostile texts bring line breaks of their own, so a single one,
        // ending the message, shows that theirs were replaced.
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << "one line";
        EXPECT_LT(told.size(), kToldAtMost);
        // A failure prints only the first 1000 bytes of what was told.
        EXPECT_NE(told.find(c.told), std::string::npos) << told.substr(0, 1000);

        // Kept whole: listed, complete, its data there.
        const auto folder = spool::jobFolder(environment.spoolRoot(), job.id());
        // This list is read from the spool folder itself, not from a reply, so it shows what is
        // really left on disk.
        const auto listed = spool::readJobList(environment.spoolRoot());
        EXPECT_NE(std::find(listed.begin(), listed.end(), job.id()), listed.end());
        // The state starts as one that would fail the check, so a read that leaves it untouched
        // can't pass.
        std::uint32_t state = kIOSAgencyJobBeingWritten;
        EXPECT_EQ(IOS_Agency_ReadJobFileState(&state, (folder / spool::kJobInfoFile).c_str()),
                  kIOSAgencyNoErr);
        EXPECT_EQ(state, kIOSAgencyJobComplete);
        // The data must equal what was appended, byte for byte; a job that is listed but emptied
        // would be lost all the same.
        EXPECT_EQ(sendertest::fileBytes(folder / spool::kJobDataFile), sendertest::stream({10}));
    }
}

TEST(JobSenderResources, PreferredLanguagesFromTheLocaleVariables) {
    struct Case {
        const char* language;
        const char* all;
        const char* messages;
        const char* lang;
        std::vector<std::string> languages;
    };
    // LANGUAGE comes first and may list several, its empty entry being dropped. After it come
    // LC_ALL, LC_MESSAGES and LANG, where the first one set decides and is cut to its language:
    // "de_DE.UTF-8" gives "de", and "fr_FR@euro" gives "fr". An empty LANGUAGE counts as not set,
    // and with nothing set the list is empty.
    const Case cases[] = {
        {"de:fr::en", "ja_JP", nullptr, nullptr, {"de", "fr", "en"}},
        {nullptr, "de_DE.UTF-8", "fr_FR", nullptr, {"de"}},
        {"", nullptr, "fr_FR@euro", "ja", {"fr"}},
        {nullptr, nullptr, nullptr, "ja.UTF-8", {"ja"}},
        {nullptr, nullptr, nullptr, nullptr, {}},
    };
    for (const Case& c : cases) {
        // All four variables are controlled in each round, also those a case leaves out, so the
        // locale of whoever runs the test has no say.
        const testsupport::ScopedVariable language("LANGUAGE", c.language);
        const testsupport::ScopedVariable all("LC_ALL", c.all);
        const testsupport::ScopedVariable messages("LC_MESSAGES", c.messages);
        const testsupport::ScopedVariable lang("LANG", c.lang);
        EXPECT_EQ(preferredLanguages(), c.languages);
    }
}

}  // namespace
