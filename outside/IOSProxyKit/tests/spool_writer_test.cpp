// The writer side of the job-spooling framework: spooled jobs written into a temporary spool
// folder, read back by an independent Python reader, the opens that must leave nothing, the
// writer's lock on its job, a spool disk without room, and job lists that are no regular files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "DovoCommonLib/ios_printer_address.h"
#include "IOSProxyKit/ios_agency.h"
#include "cf/property_list.h"
#include "spool_folder.h"
#include "support/bounded_call.h"
#include "support/file_size_limit.h"
#include "support/missing_environment.h"
#include "support/python_oracle.h"
#include "support/scoped_variable.h"
#include "support/small_disk.h"
#include "support/temporary_folder.h"
#include "writer_process.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

/// One QDXA packet: header (magic, version, flags 0, operation, sequence 1, parameter length,
/// identifiers 0, result 0) and its parameters.
Bytes packet(std::uint16_t operation, const Bytes& parameters) {
    const auto length = static_cast<std::uint16_t>(parameters.size());
    Bytes bytes = {0xCD,
                   0xCA,
                   0x10,
                   0,
                   static_cast<std::uint8_t>(operation >> 8),
                   static_cast<std::uint8_t>(operation),
                   0,
                   1,
                   static_cast<std::uint8_t>(length >> 8),
                   static_cast<std::uint8_t>(length)};
    // GCC 12 at -O2 reports copies past the end of the buffer inside the inlined growth of the
    // buffer, which makes room before it copies: a false report.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
    bytes.resize(20, 0);
    bytes.insert(bytes.end(), parameters.begin(), parameters.end());
#pragma GCC diagnostic pop
    return bytes;
}

/// The program these tests run in, in whose name the spooling framework tells of their jobs.
constexpr const char* kThisProgram = "iosproxykit_tests";

/// What the spooling framework last told, as IOS_Agency_GetLastNotice gives it: the sentences
/// alone, without the program's name.
std::string lastNotice() {
    std::string notice(kIOSAgencyNoticeBufferSize, '\0');
    EXPECT_EQ(IOS_Agency_GetLastNotice(notice.data()), kIOSAgencyNoErr);
    return notice.substr(0, notice.find('\0'));
}

class SpoolFolder : public ::testing::Test {
  protected:
    SpoolFolder() {
        EXPECT_EQ(IOS_PrinterAddressCreate("WQS_LPR", "192.0.2.7", nullptr, nullptr, &address_),
                  kIOS_NoErr);
    }
    ~SpoolFolder() override { IOS_PrinterAddressDispose(address_); }

    std::filesystem::path root() const { return folder_.path() / "Spool"; }

    /// Opens a job, sends `data` in pieces of at most `piece` bytes and closes it.
    void* spool(const char* name, std::uint16_t copies, const char* comment, bool single,
                const Bytes& data, bool cancelled, std::size_t piece = 7) {
        void* job = nullptr;
        EXPECT_EQ(IOS_Agency_JobOpen(&job, address_, name, copies, comment, single ? 1 : 0), 0);
        for (std::size_t offset = 0; offset < data.size(); offset += piece) {
            auto length = static_cast<std::uint32_t>(std::min(piece, data.size() - offset));
            const std::uint32_t offered = length;
            EXPECT_EQ(IOS_Agency_JobSend(job, data.data() + offset, &length), 0);
            EXPECT_EQ(length, offered);
        }
        EXPECT_EQ(IOS_Agency_JobClose(job, cancelled ? 1 : 0), 0);
        return job;
    }

    /// What IOS_Agency_ReadJobWriter says of the writer of job `id`.
    std::uint32_t writerOf(std::uint32_t id) const {
        std::uint32_t writer = 99;
        EXPECT_EQ(IOS_Agency_ReadJobWriter(&writer, spool::jobFolder(root(), id).c_str()),
                  kIOSAgencyNoErr);
        return writer;
    }

    cf::Value jobInfo(std::uint32_t id) const {
        cf::Value info;
        EXPECT_EQ(
            cf::readPropertyListFile(spool::jobFolder(root(), id) / spool::kJobInfoFile, info),
            cf::PlistStatus::Ok);
        return info;
    }

    testsupport::TemporaryFolder folder_;
    testsupport::ScopedVariable spoolRoot_{spool::kRootVariable,
                                           (folder_.path() / "Spool").c_str()};
    testsupport::ScopedVariable noJobSender_{"STRATOLINE_JOBSENDER", ""};
    void* address_ = nullptr;
};

TEST_F(SpoolFolder, JobsReadBackByAnIndependentReader) {
    const Bytes first = [] {
        Bytes data = packet(0x11, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0});
        const Bytes block = packet(0x1A, Bytes(300, 0x42));
        data.insert(data.end(), block.begin(), block.end());
        const Bytes end = packet(0x13, {0});
        data.insert(data.end(), end.begin(), end.end());
        return data;
    }();
    const Bytes second = packet(0x16, {});
    spool("photo.tif", 3, "caption", true, first, false);
    spool("Caf\xC3\xA9 print", 1, "", false, second, true, 100);

    for (const auto& [id, data] : {std::pair{1, first}, std::pair{2, second}}) {
        std::ofstream(folder_ / ("expected" + std::to_string(id)), std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()),
                   static_cast<std::streamsize>(data.size()));
    }
    const std::string expected = R"({"jobList": [1, 2], "jobs": [
        {"id": 1, "JobName": "photo.tif", "Copies": 3, "Comment": "caption", "SingleJob": true,
         "JobFileState": 1, "printerName": "192.0.2.7", "printerURI": "lpd://192.0.2.7/",
         "packets": [[17, 13], [26, 300], [19, 1]], "dataFile": ")" +
                                 (folder_ / "expected1").string() + R"("},
        {"id": 2, "JobName": "Caf\u00e9 print", "Copies": 1, "Comment": "", "SingleJob": false,
         "JobFileState": 2, "printerName": "192.0.2.7", "printerURI": "lpd://192.0.2.7/",
         "packets": [[22, 0]], "dataFile": ")" +
                                 (folder_ / "expected2").string() + R"("}]})";
    std::ofstream(folder_ / "expected.json") << expected;
    EXPECT_EQ(testsupport::runPython(SPOOL_READER,
                                     {root().string(), (folder_ / "expected.json").string()}),
              0);
}

TEST_F(SpoolFolder, AJobBeingWrittenSaysSoAndNewIdsFollowEveryIdInUse) {
    std::filesystem::create_directories(spool::jobFolder(root(), 7));
    ASSERT_TRUE(spool::writeJobList(root(), {3}));
    void* job = nullptr;
    ASSERT_EQ(IOS_Agency_JobOpen(&job, address_, "a", 1, "b", 0), 0);
    EXPECT_EQ(spool::readJobList(root()), (std::vector<std::uint32_t>{3, 8}));
    EXPECT_EQ(jobInfo(8).find(spool::kJobFileStateKey)->integer(), spool::kJobBeingWritten);
    EXPECT_EQ(IOS_Agency_JobClose(job, 0), 0);
    EXPECT_EQ(jobInfo(8).find(spool::kJobFileStateKey)->integer(), spool::kJobComplete);

    // Past the largest id the numbering starts again at the lowest free one.
    ASSERT_TRUE(spool::writeJobList(root(), {UINT32_MAX, 1}));
    ASSERT_EQ(IOS_Agency_JobOpen(&job, address_, "a", 1, "b", 0), 0);
    EXPECT_EQ(spool::readJobList(root()), (std::vector<std::uint32_t>{UINT32_MAX, 1, 2}));
    EXPECT_EQ(IOS_Agency_JobClose(job, 1), 0);
}

// The job sender's queue lists a job by the name and comment its job information holds: as a
// person reads them, however the caller's bytes came (a photo named in Latin-1 was listed as
// "caf"), and cut back to whole characters within the sender's fields.
TEST_F(SpoolFolder, TextsAreListedAsAPersonReadsThemWithinTheSendersFields) {
    const struct {
        const char* name;
        std::string given;
        std::string listed;
    } cases[] = {
        {"Latin-1 file name", "caf\xE9.png", "caf\uFFFD.png"},
        {"UTF-8", "Caf\u00e9.png", "Caf\u00e9.png"},
        {"control character", "bell\x07", "bell\u2407"},
        {"character cut at the end", "cut \xC3", "cut \uFFFD"},
        {"too long", std::string(300, 'n'), std::string(255, 'n')},
        {"mark that just fits", std::string(252, 'n') + "\xE9", std::string(252, 'n') + "\uFFFD"},
        {"mark that does not fit", std::string(253, 'n') + "\xE9", std::string(253, 'n')},
    };
    std::uint32_t id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        spool(c.given.c_str(), 1, c.given.c_str(), false, {}, false);
        const std::string info = (spool::jobFolder(root(), ++id) / spool::kJobInfoFile).string();
        char name[kIOSAgencyTextBufferSize];
        char comment[kIOSAgencyTextBufferSize];
        std::uint32_t copies = 0;
        ASSERT_EQ(IOS_Agency_ReadJobInfoFromFile(name, &copies, comment, info.c_str()),
                  kIOSAgencyNoErr);
        EXPECT_EQ(std::string(name), c.listed);
        EXPECT_EQ(std::string(comment), c.listed);
    }
    spool(nullptr, 0, nullptr, false, {}, false);
    EXPECT_EQ(*jobInfo(++id).find(spool::kJobNameKey)->string(), "");
}

TEST_F(SpoolFolder, FailedOpensLeaveNothingBehind) {
    void* job = &job;
    EXPECT_EQ(IOS_Agency_JobOpen(nullptr, address_, "a", 1, "b", 0), kIOSAgencyErrParam);
    EXPECT_EQ(IOS_Agency_JobOpen(&job, nullptr, "a", 1, "b", 0), kIOSAgencyErrParam);
    EXPECT_EQ(job, nullptr);
    // More copies than a print asks for.
    EXPECT_EQ(IOS_Agency_JobOpen(&job, address_, "a", kIOSAgencyMaxCopies + 1, "b", 0),
              kIOSAgencyErrParam);
    EXPECT_EQ(job, nullptr);
    EXPECT_FALSE(std::filesystem::exists(root() / spool::kJobListFile));

    // A root that is a file is no folder to hold jobs.
    std::ofstream(root().string()) << "not a folder";
    job = &job;
    EXPECT_EQ(IOS_Agency_JobOpen(&job, address_, "a", 1, "b", 0), kIOSAgencyErrSpoolFolderRefused);
    EXPECT_EQ(job, nullptr);

    // An address that cannot be written: the job's folder goes again.
    std::filesystem::remove(root());
    void* unwritable = nullptr;
    ASSERT_EQ(IOS_PrinterAddressCreate("Rendezvous", "Studio", "_pdl-datastream._tcp.", "local.",
                                       &unwritable),
              kIOS_NoErr);
    const std::uint32_t written =
        IOS_WritePrinterAddressToFile(unwritable, (folder_.path() / "probe").c_str());
    if (written != kIOS_NoErr) {
        EXPECT_EQ(IOS_Agency_JobOpen(&job, unwritable, "a", 1, "b", 0), kIOSAgencyErrIO);
        EXPECT_FALSE(std::filesystem::exists(spool::jobFolder(root(), 1)));
        EXPECT_TRUE(spool::readJobList(root()).empty());
    }
    IOS_PrinterAddressDispose(unwritable);
}

// A process that holds the spool folder's lock and never lets it go (a job sender stopped while
// it writes "JobList") does not hold a print for more than the lock's wait of five seconds: the
// job is made and closed whole, unlisted, for the job sender to take in from its announcement or
// its folder. What the print stood ready to run while other tests held the processors does not
// count against the wait.
TEST_F(SpoolFolder, APrintIsNotHeldByALockThatIsNeverLetGo) {
    // The longest a print waits for the lock.
    constexpr std::chrono::seconds kLockWait{1};
    // The print's own work besides the wait: the fork that runs it, the job's few files and the
    // announcement that no job sender answers, under two tenths of a second on a test machine.
    constexpr std::chrono::seconds kPrintWork{1};
    // Of processor time: a print that spins instead of waiting is stopped after this.
    constexpr std::chrono::seconds kPrintLimit{4};
    ASSERT_TRUE(spool::makeRootFolder(root()));
    ASSERT_TRUE(spool::writeJobList(root(), {3}));
    const int holder = ::open(root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    const Bytes data = packet(0x16, {});
    const auto print = [&] {
        void* job = nullptr;
        auto length = static_cast<std::uint32_t>(data.size());
        return IOS_Agency_JobOpen(&job, address_, "photo.tif", 1, "", 0) == kIOSAgencyNoErr &&
               IOS_Agency_JobSend(job, data.data(), &length) == kIOSAgencyNoErr &&
               IOS_Agency_JobClose(job, 0) == kIOSAgencyNoErr;
    };
    testsupport::BoundedTimes took;
    testing::internal::CaptureStderr();
    EXPECT_EQ(testsupport::runBounded(print, kPrintLimit, &took),
              testsupport::BoundedOutcome::kTrue);
    const std::string told = testing::internal::GetCapturedStderr();
    ::close(holder);
    EXPECT_NE(told.find("the spool folder's lock is held by the program "), std::string::npos)
        << told;
    EXPECT_NE(told.find("(process " + std::to_string(::getpid()) +
                        "): the print \"photo.tif\" "
                        "is spooled without being listed"),
              std::string::npos)
        << told;
    EXPECT_LE(took.clock - took.processorWait, kLockWait + kPrintWork)
        << "the print took "
        << std::chrono::duration_cast<std::chrono::milliseconds>(took.clock).count()
        << " ms, of which it waited "
        << std::chrono::duration_cast<std::chrono::milliseconds>(took.processorWait).count()
        << " ms for a processor";
    EXPECT_EQ(spool::readJobList(root()), std::vector<std::uint32_t>{3});
    const cf::Value info = jobInfo(4);
    const cf::Value* state = info.find(spool::kJobFileStateKey);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->integer(), spool::kJobComplete);
}

// A job deleted while it is written leaves the names of jobs, its folder renamed, and another
// folder may come to stand at its name: the writer knows its folder by what it is, not by its
// name, so that it stops writing the deleted job, its close says so, and nothing is written into
// the other folder.
TEST_F(SpoolFolder, AJobDeletedWhileWrittenIsKnownByItsFolderNotItsName) {
    const Bytes data = packet(0x16, {1, 2, 3});
    void* job = nullptr;
    ASSERT_EQ(IOS_Agency_JobOpen(&job, address_, "gone.tif", 1, "", 0), kIOSAgencyNoErr);
    const auto folder = spool::jobFolder(root(), 1);
    std::filesystem::rename(folder, folder.string() + ".removed");
    std::filesystem::create_directory(folder);
    auto length = static_cast<std::uint32_t>(data.size());
    EXPECT_EQ(IOS_Agency_JobSend(job, data.data(), &length), kIOSAgencyErrJobDeleted);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(IOS_Agency_JobClose(job, 0), kIOSAgencyErrJobDeleted);
    EXPECT_EQ(lastNotice().find("the print \"gone.tif\" was deleted from the job sender's queue "
                                "while it was written"),
              0u)
        << lastNotice();
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(SpoolFolder, SendsRefuseMissingArguments) {
    void* job = nullptr;
    ASSERT_EQ(IOS_Agency_JobOpen(&job, address_, "a", 1, "b", 0), 0);
    std::uint32_t length = 4;
    EXPECT_EQ(IOS_Agency_JobSend(job, nullptr, &length), kIOSAgencyErrParam);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(IOS_Agency_JobSend(job, "data", nullptr), kIOSAgencyErrParam);
    EXPECT_EQ(IOS_Agency_JobSend(nullptr, "data", &length), kIOSAgencyErrParam);
    EXPECT_EQ(IOS_Agency_JobClose(nullptr, 0), kIOSAgencyErrParam);
    EXPECT_EQ(IOS_Agency_JobClose(job, 0), 0);
}

// The writer holds its job's lock while it writes, and removes it with the job's final state; a
// writer that dies, or cannot record that state, leaves it unlocked behind: its writer is gone.
TEST_F(SpoolFolder, TheWriterLocksItsJobUntilTheJobsStateIsFinal) {
    void* job = nullptr;
    ASSERT_EQ(IOS_Agency_JobOpen(&job, address_, "a", 1, "b", 0), 0);
    EXPECT_EQ(writerOf(1), kIOSAgencyWriterWriting);
    EXPECT_EQ(IOS_Agency_JobClose(job, 0), 0);
    EXPECT_EQ(writerOf(1), kIOSAgencyWriterUnknown);
    EXPECT_FALSE(std::filesystem::exists(spool::jobFolder(root(), 1) / spool::kJobWriterLockFile));

    spooltest::WriterProcess dies(address_, packet(0x1A, Bytes(100, 1)));
    ASSERT_EQ(dies.id(), 2u);
    EXPECT_EQ(writerOf(2), kIOSAgencyWriterWriting);
    dies.kill();
    EXPECT_EQ(writerOf(2), kIOSAgencyWriterGone);
    EXPECT_EQ(jobInfo(2).find(spool::kJobFileStateKey)->integer(), spool::kJobBeingWritten);

    // No room to record the end: the job still says it is being written, and its writer is gone.
    ASSERT_EQ(IOS_Agency_JobOpen(&job, address_, "a", 1, "b", 0), 0);
    {
        const testsupport::FileSizeLimit full(1);
        EXPECT_EQ(IOS_Agency_JobClose(job, 0), kIOSAgencyErrDiskFull);
    }
    EXPECT_EQ(writerOf(3), kIOSAgencyWriterGone);
    EXPECT_EQ(jobInfo(3).find(spool::kJobFileStateKey)->integer(), spool::kJobBeingWritten);

    std::uint32_t writer = 0;
    EXPECT_EQ(IOS_Agency_ReadJobWriter(nullptr, root().c_str()), kIOSAgencyErrParam);
    EXPECT_EQ(IOS_Agency_ReadJobWriter(&writer, nullptr), kIOSAgencyErrParam);
    EXPECT_EQ(IOS_Agency_ReadJobWriter(&writer, (root() / "none").c_str()), kIOSAgencyNoErr);
    EXPECT_EQ(writer, kIOSAgencyWriterUnknown);
}

// A job that finds no room on the spool disk (here: the file-size limit that a full disk acts
// like) says so, instead of failing as any other write.
TEST_F(SpoolFolder, NoRoomForTheJobIsToldApart) {
    void* job = nullptr;
    {
        const testsupport::FileSizeLimit full(10);
        EXPECT_EQ(IOS_Agency_JobOpen(&job, address_, "a", 1, "b", 0), kIOSAgencyErrDiskFull);
    }
    EXPECT_EQ(job, nullptr);
    EXPECT_FALSE(std::filesystem::exists(spool::jobFolder(root(), 1)));
    EXPECT_TRUE(spool::readJobList(root()).empty());

    ASSERT_EQ(IOS_Agency_JobOpen(&job, address_, "a", 1, "b", 0), 0);
    const Bytes data(300, 7);
    auto length = static_cast<std::uint32_t>(data.size());
    {
        const testsupport::FileSizeLimit full(200);
        EXPECT_EQ(IOS_Agency_JobSend(job, data.data(), &length), kIOSAgencyErrDiskFull);
    }
    EXPECT_EQ(length, 200u);  // what found room
    EXPECT_EQ(IOS_Agency_JobClose(job, 1), 0);
    EXPECT_EQ(jobInfo(1).find(spool::kJobFileStateKey)->integer(), spool::kJobCancelled);
}

// A complete job whose job sender cannot be started is kept whole, and its close says why it was
// not handed on; a cancelled one is dropped without a word; a job sender that is not to be
// started (the program set empty) is no failure.
TEST_F(SpoolFolder, AJobWhoseJobSenderCannotBeStartedIsKeptAndToldApart) {
    const std::filesystem::path notAProgram = folder_.path() / "not-a-program";
    std::ofstream(notAProgram) << "#!/bin/sh\n";
    // No folder holds a socket's path: every folder the socket may lie in is this long.
    constexpr std::size_t kTooLong = 120;
    const std::filesystem::path tooLong = folder_.path() / std::string(kTooLong, 'l');
    std::filesystem::create_directories(tooLong);
    const testsupport::ScopedVariable runtime("XDG_RUNTIME_DIR", nullptr);
    const testsupport::ScopedVariable temporary("TMPDIR", tooLong.c_str());
    const testsupport::ScopedVariable caches("XDG_CACHE_HOME", tooLong.c_str());
    const struct {
        const char* what;
        std::string program;
        std::string events;
        std::int32_t closed;
    } cases[] = {
        {"a missing program", (folder_.path() / "missing").string(), "",
         kIOSAgencyErrSenderCannotRun},
        {"a file that is no program", notAProgram.string(), "", kIOSAgencyErrSenderCannotRun},
        {"no folder for its socket", notAProgram.string(), tooLong.string(),
         kIOSAgencyErrSenderUnreachable},
        {"no program to start", "", "", kIOSAgencyNoErr},
    };
    const Bytes data = packet(0x16, {});
    std::uint32_t id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testsupport::ScopedVariable program("STRATOLINE_JOBSENDER", c.program.c_str());
        const testsupport::ScopedVariable events(
            "STRATOLINE_EVENTS", c.events.empty() ? folder_.path().c_str() : c.events.c_str());
        for (const bool cancelled : {false, true}) {
            void* job = nullptr;
            ASSERT_EQ(IOS_Agency_JobOpen(&job, address_, "photo", 1, "", 0), kIOSAgencyNoErr);
            ++id;
            auto length = static_cast<std::uint32_t>(data.size());
            EXPECT_EQ(IOS_Agency_JobSend(job, data.data(), &length), kIOSAgencyNoErr);
            EXPECT_EQ(IOS_Agency_JobClose(job, cancelled ? 1 : 0),
                      cancelled ? kIOSAgencyNoErr : c.closed);
            // What the close told of a kept job is the caller's to show, and only that close's.
            const bool kept = !cancelled && c.closed != kIOSAgencyNoErr;
            EXPECT_EQ(lastNotice().starts_with("the print \"photo\" is kept in the spool folder "),
                      kept)
                << lastNotice();
            EXPECT_EQ(lastNotice().empty(), !kept) << lastNotice();
            EXPECT_EQ(jobInfo(id).find(spool::kJobFileStateKey)->integer(),
                      cancelled ? spool::kJobCancelled : spool::kJobComplete);
            EXPECT_EQ(
                std::filesystem::file_size(spool::jobFolder(root(), id) / spool::kJobDataFile),
                data.size());
        }
    }
    EXPECT_EQ(spool::readJobList(root()).size(), id);
}

// The spool folder is the user's own, or it is not used: a link at its name, a folder others can
// write (as the shared temporary folder, or a group's) and another user's folder would let others
// put jobs in, take them out or block the queue. The print is refused, standard error names the
// folder and why, and nothing is written there.
TEST_F(SpoolFolder, ASpoolFolderNotOfThisUsersOwnIsRefusedAndTold) {
    constexpr uid_t kOtherUser = 65534;
    const std::filesystem::path elsewhere = folder_.path() / "elsewhere";
    const struct {
        const char* what;
        std::function<void()> make;
        std::string why;
        bool asRoot;
    } cases[] = {
        {"a link to a folder of this user's",
         [&] {
             std::filesystem::create_directory(elsewhere);
             std::filesystem::create_directory_symlink(elsewhere, root());
         },
         "it is a link", false},
        {"a folder everyone can write, as /tmp",
         [&] {
             std::filesystem::create_directory(root());
             std::filesystem::permissions(root(), std::filesystem::perms(01777));
         },
         "other users can write in it", false},
        {"a folder its group can write",
         [&] {
             std::filesystem::create_directory(root());
             std::filesystem::permissions(root(), std::filesystem::perms(0770));
         },
         "other users can write in it", false},
        {"another user's folder",
         [&] {
             std::filesystem::create_directory(root());
             ASSERT_EQ(::chown(root().c_str(), kOtherUser, kOtherUser), 0);
         },
         "it belongs to another user (user id " + std::to_string(kOtherUser) + ")", true},
    };
    for (const auto& c : cases) {
        if (c.asRoot && ::geteuid() != 0) {
            continue;  // only root can give a folder away
        }
        SCOPED_TRACE(c.what);
        std::filesystem::remove(root());
        std::filesystem::remove_all(elsewhere);
        c.make();
        void* job = &job;
        testing::internal::CaptureStderr();
        EXPECT_EQ(IOS_Agency_JobOpen(&job, address_, "photo.tif", 1, "", 0),
                  kIOSAgencyErrSpoolFolderRefused);
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(job, nullptr);
        EXPECT_NE(told.find("\"photo.tif\" is not spooled: the spool folder " + root().string() +
                            " is not used: " + c.why),
                  std::string::npos)
            << told;
        EXPECT_EQ(std::string(kThisProgram) + ": " + lastNotice() + "\n", told);
        std::error_code error;
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere, error) || error);
        EXPECT_FALSE(std::filesystem::exists(root() / spool::kJobListFile));

        char folder[kIOSAgencyPathBufferSize] = {};
        EXPECT_EQ(IOS_Agency_GetRootSpoolFolder(folder), kIOSAgencyErrSpoolFolderRefused);
        EXPECT_EQ(root().string(), folder);
    }
}

// A job's id is never given to another job of the spool folder while ids last: once a job was
// sent and its folder and entry removed, the next job takes the next id, so that an id read from
// a list names that job or none.
TEST_F(SpoolFolder, AnIdIsNeverGivenToAnotherJob) {
    for (std::uint32_t expected = 1; expected <= 3; ++expected) {
        spool("a", 1, "", false, packet(0x16, {}), false);
        EXPECT_EQ(spool::readJobList(root()), std::vector<std::uint32_t>{expected});
        // Sent: the job sender removes its folder and its entry.
        std::filesystem::remove_all(spool::jobFolder(root(), expected));
        ASSERT_TRUE(spool::writeJobList(root(), {}));
    }
    EXPECT_EQ(spool::lastGivenJobId(root()), 3u);
}

// A spool folder on a read-only file system: the job is not spooled, refused as a spool folder
// that cannot be used, never as a printer that cannot be opened, and standard error names the
// folder and why. The writer runs in a mount namespace of its own, where the folder is read-only.
TEST_F(SpoolFolder, AReadOnlySpoolFolderIsToldAsSuch) {
    if (!testsupport::CanMountSmallDisks()) {
        SKIP_OR_FAIL_IN_CI() << "no mount namespace with folders of its own can be made here";
    }
    ASSERT_TRUE(spool::makeRootFolder(root()));
    const auto address = folder_ / "address";
    const auto data = folder_ / "data";
    const auto told = folder_ / "told";
    const auto written = folder_ / "written";
    ASSERT_EQ(IOS_WritePrinterAddressToFile(address_, address.c_str()), kIOS_NoErr);
    std::ofstream(data, std::ios::binary) << "data";
    const pid_t child = ::fork();
    if (child == 0) {
        const int error = ::open(told.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int output = ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int input = ::open("/dev/null", O_RDONLY);
        if (error < 0 || output < 0 || input < 0 || ::dup2(error, STDERR_FILENO) < 0 ||
            ::dup2(output, STDOUT_FILENO) < 0 || ::dup2(input, STDIN_FILENO) < 0 ||
            !testsupport::EnterOwnMountNamespace() || !testsupport::MountReadOnly(root())) {
            ::_exit(126);
        }
        ::execl(SPOOL_JOB_WRITER, SPOOL_JOB_WRITER, address.c_str(), data.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::ifstream toldFile(told);
    const std::string stderrText{std::istreambuf_iterator<char>(toldFile),
                                 std::istreambuf_iterator<char>()};
    // Told in the name of the program that printed, the writer here.
    EXPECT_NE(stderrText.find("spool_job_writer: the print \"dies.tif\" is not spooled: the "
                              "spool folder " +
                              root().string() +
                              " cannot be written: it is on a read-only file system.\n"),
              std::string::npos)
        << stderrText;
    EXPECT_NE(stderrText.find("(status " + std::to_string(kIOSAgencyErrSpoolFolderRefused) + ")"),
              std::string::npos)
        << stderrText;
    EXPECT_EQ(std::filesystem::file_size(written), sizeof(std::uint32_t));
    EXPECT_TRUE(std::filesystem::is_empty(root()));
}

// A "JobList" that is a pipe, an endless device or too long to be a list is read as no list,
// without a wait; a new job replaces it with a list of its own.
TEST_F(SpoolFolder, AJobListThatIsNoRegularFileIsReadAsNone) {
    constexpr std::chrono::seconds kLimit{5};
    const auto jobList = root() / spool::kJobListFile;
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"pipe", [&] { ASSERT_EQ(::mkfifo(jobList.c_str(), 0600), 0); }},
        {"link to an endless device",
         [&] { std::filesystem::create_symlink("/dev/zero", jobList); }},
        {"too long",
         [&] {
             std::ofstream(jobList).put('\0');
             std::filesystem::resize_file(jobList, (spool::kMaxJobListIds + 1) * 4);
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(root());
        ASSERT_TRUE(spool::makeRootFolder(root()));
        make();
        EXPECT_EQ(
            testsupport::runBounded([&] { return spool::readJobList(root()).empty(); }, kLimit),
            testsupport::BoundedOutcome::kTrue);
        EXPECT_EQ(testsupport::runBounded(
                      [&] {
                          void* job = nullptr;
                          return IOS_Agency_JobOpen(&job, address_, "a", 1, "b", 0) == 0 &&
                                 IOS_Agency_JobClose(job, 0) == 0;
                      },
                      kLimit),
                  testsupport::BoundedOutcome::kTrue);
        const bool replaced =
            std::filesystem::is_regular_file(std::filesystem::symlink_status(jobList));
        EXPECT_TRUE(replaced);
        if (replaced) {
            EXPECT_EQ(spool::readJobList(root()), std::vector<std::uint32_t>{1});
        }
    }
}

// A file of the spool folder that cannot be written (a folder stands at its name) keeps the print
// from being spooled: the open answers that a spool file failed, never that the printer did, and
// says which file and why; nothing of the job is left behind.
TEST_F(SpoolFolder, ASpoolFileThatCannotBeWrittenIsNamedWithWhy) {
    for (const char* file : {spool::kLastJobIdFile, spool::kJobListFile}) {
        SCOPED_TRACE(file);
        std::filesystem::remove_all(root());
        ASSERT_TRUE(spool::makeRootFolder(root()));
        std::filesystem::create_directory(root() / file);
        void* job = &job;
        testing::internal::CaptureStderr();
        EXPECT_EQ(IOS_Agency_JobOpen(&job, address_, "blocked.tif", 1, "", 0), kIOSAgencyErrIO);
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(job, nullptr);
        EXPECT_EQ(told, std::string(kThisProgram) +
                            ": the print \"blocked.tif\" is not spooled: the spool folder's file " +
                            (root() / file).string() + " cannot be written: is a directory.\n");
        EXPECT_FALSE(std::filesystem::exists(spool::jobFolder(root(), 1)));
    }
}

TEST(JobList, WholeWordsOnlyAndBackAgain) {
    const Bytes nine = {0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFE, 9};
    const std::vector<std::uint32_t> ids = spool::parseJobList(nine);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 0xFFFFFFFE}));
    EXPECT_EQ(spool::encodeJobList(ids), Bytes(nine.begin(), nine.begin() + 8));
    EXPECT_TRUE(spool::parseJobList({}).empty());
}

TEST(JobList, FolderNamesThatAreJobIds) {
    EXPECT_EQ(spool::jobIdOfFolderName("17"), 17u);
    EXPECT_EQ(spool::jobIdOfFolderName("4294967295"), 4294967295u);
    for (const char* name : {"", "0", "017", "4294967296", "12a", "JobList", "-1", "99999999999"}) {
        EXPECT_FALSE(spool::jobIdOfFolderName(name)) << name;
    }
}

}  // namespace
