// The reader side of the job-spooling framework: the spool folders and what a job's "JobInfo"
// says, for jobs the writer made and for "JobInfo" files it did not make.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "DovoCommonLib/ios_printer_address.h"
#include "IOSProxyKit/ios_agency.h"
#include "cf/property_list.h"
#include "spool_folder.h"
#include "support/binary_list_builder.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace {

// Checks the reads of a job's information on two kinds of input: jobs opened and closed through
// the writer's calls, and files the tests write themselves and can spoil at will. Each test gets a
// fresh temporary folder, and the spool variable points the framework at a root inside it, so the
// first job opened there has id 1, which the tests rely on. The files written by hand lie beside
// that root and reach the reads by their path. The fixture's printer address is there because a
// job cannot be opened without one.
class SpoolReader : public ::testing::Test {
  protected:
    // EXPECT, since a constructor cannot use ASSERT, which returns from its function; after a
    // failure here the test body still runs.
    SpoolReader() {
        EXPECT_EQ(IOS_PrinterAddressCreate("WQS_LPR", "192.0.2.7", nullptr, nullptr, &address_),
                  kIOS_NoErr);
    }
    ~SpoolReader() override { IOS_PrinterAddressDispose(address_); }

    // The parent "deep" does not exist at first, so whatever makes the root has to make its parent
    // too.
    std::filesystem::path root() const { return folder_.path() / "deep/Spool"; }

    std::string jobInfo(std::uint32_t id) const {
        return (spool::jobFolder(root(), id) / spool::kJobInfoFile).string();
    }

    /// A "JobInfo" of its own: the dictionary `info` as an XML property list.
    std::string writeInfo(const cf::Value& info) const {
        // One fixed name outside the spool root: a second call in the same test replaces what the
        // first wrote.
        const auto path = folder_.path() / "JobInfo";
        EXPECT_EQ(cf::writePropertyListFile(path, info, cf::PropertyListFormat::Xml),
                  cf::PlistStatus::Ok);
        return path.string();
    }

    // Has no "JobID": cases built on this dictionary are read without error, so the reads do not
    // depend on that key.
    cf::Value goodInfo() const {
        cf::Value info = cf::Value::emptyDictionary();
        info.set(spool::kJobNameKey, "name");
        info.set(spool::kCopiesKey, std::int64_t{2});
        info.set(spool::kCommentKey, "comment");
        info.set(spool::kSingleJobKey, true);
        info.set(spool::kJobFileStateKey, std::int64_t{1});
        return info;
    }

    // Must stay declared before spoolRoot_, whose initializer calls root() and so needs this
    // folder. Members are destroyed in reverse order, so the folder also outlasts the variable
    // that names it.
    testsupport::TemporaryFolder folder_;
    testsupport::ScopedVariable spoolRoot_{spool::kRootVariable, root().c_str()};
    testsupport::ScopedVariable noJobSender_{"STRATOLINE_JOBSENDER", ""};
    void* address_ = nullptr;
};

TEST_F(SpoolReader, FoldersOfTheRootAndOfEachJob) {
    char folder[kIOSAgencyPathBufferSize];
    // Filled with a nonzero byte, so that the zero expected in the last byte can only come from
    // the call, which has to clear the buffer beyond the path's own terminator.
    std::memset(folder, 'x', sizeof(folder));
    ASSERT_EQ(IOS_Agency_GetRootSpoolFolder(folder), kIOSAgencyNoErr);
    EXPECT_EQ(std::string(folder), root().string());
    EXPECT_EQ(folder[sizeof(folder) - 1], '\0');
    struct stat made {};
    // Nothing in the test made this folder: asking for the root's path created it, open to its
    // owner alone.
    ASSERT_EQ(::stat(root().c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0700u);

    // No job is open yet, so id 1 has no folder. After the open below the same call finds it,
    // though the job is still being written.
    EXPECT_EQ(IOS_Agency_GetSpoolFolder(1, folder), kIOSAgencyErrNoJob);
    void* job = nullptr;
    ASSERT_EQ(IOS_Agency_JobOpen(&job, address_, "photo", 3, "note", 1), kIOSAgencyNoErr);
    ASSERT_EQ(IOS_Agency_GetSpoolFolder(1, folder), kIOSAgencyNoErr);
    EXPECT_EQ(std::string(folder), spool::jobFolder(root(), 1).string());
    EXPECT_EQ(IOS_Agency_GetRootSpoolFolder(nullptr), kIOSAgencyErrParam);
    EXPECT_EQ(IOS_Agency_GetSpoolFolder(1, nullptr), kIOSAgencyErrParam);
    ASSERT_EQ(IOS_Agency_JobClose(job, 0), kIOSAgencyNoErr);
}

TEST_F(SpoolReader, WhatTheWriterRecordedReadsBack) {
    void* job = nullptr;
    ASSERT_EQ(IOS_Agency_JobOpen(&job, address_, "photo", 3, "note", 1), kIOSAgencyNoErr);
    // 99 is no job state, so a call that succeeds without storing one is caught.
    std::uint32_t state = 99;
    ASSERT_EQ(IOS_Agency_ReadJobFileState(&state, jobInfo(1).c_str()), kIOSAgencyNoErr);
    EXPECT_EQ(state, kIOSAgencyJobBeingWritten);
    // The 0 closes the job as complete, not cancelled, so the recorded state moves from being
    // written to complete.
    ASSERT_EQ(IOS_Agency_JobClose(job, 0), kIOSAgencyNoErr);
    ASSERT_EQ(IOS_Agency_ReadJobFileState(&state, jobInfo(1).c_str()), kIOSAgencyNoErr);
    EXPECT_EQ(state, kIOSAgencyJobComplete);

    char name[kIOSAgencyTextBufferSize];
    char comment[kIOSAgencyTextBufferSize];
    std::memset(name, 'x', sizeof(name));
    std::memset(comment, 'x', sizeof(comment));
    std::uint32_t copies = 0;
    ASSERT_EQ(IOS_Agency_ReadJobInfoFromFile(name, &copies, comment, jobInfo(1).c_str()),
              kIOSAgencyNoErr);
    EXPECT_EQ(std::string(name), "photo");
    EXPECT_EQ(std::string(comment), "note");
    EXPECT_EQ(copies, 3u);
    // Byte 5 ends "photo", as the comparison above shows; the bytes from 6 on must be zero as
    // well, so that nothing is left of the 'x' filling.
    EXPECT_EQ(std::string(name + 6, sizeof(name) - 6), std::string(sizeof(name) - 6, '\0'));
    std::uint32_t single = 0;
    ASSERT_EQ(IOS_Agency_ReadSingleJob(&single, jobInfo(1).c_str()), kIOSAgencyNoErr);
    EXPECT_EQ(single, 1u);
}

// Texts longer than a field are cut before the UTF-8 character that does not fit whole.
TEST_F(SpoolReader, LongTextsAreCutToWholeCharacters) {
    std::string long2;
    for (int i = 0; i < 200; ++i) {
        long2 += "\xC3\xA9";
    }
    cf::Value info = goodInfo();
    info.set(spool::kJobNameKey, long2);
    info.set(spool::kCommentKey, "x" + long2);
    const std::string path = writeInfo(info);
    char name[kIOSAgencyTextBufferSize];
    char comment[kIOSAgencyTextBufferSize];
    std::uint32_t copies = 0;
    ASSERT_EQ(IOS_Agency_ReadJobInfoFromFile(name, &copies, comment, path.c_str()),
              kIOSAgencyNoErr);
    // A field holds 255 bytes and a terminator. 127 two-byte characters take 254 bytes; the 128th
    // would need bytes 254 and 255 and leave no room for the terminator, so the text ends at byte
    // 254.
    EXPECT_EQ(std::string(name), long2.substr(0, 254));
    EXPECT_EQ(name[254], '\0');
    // The one-byte "x" moves the boundary: 1 + 127 × 2 = 255 bytes fill the field exactly, so the
    // same 127 characters still fit.
    EXPECT_EQ(std::string(comment), "x" + long2.substr(0, 254));
}

// The largest "JobInfo" the writer makes, its texts cut to their fields and each character of
// them one that XML writes as a 5-byte reference, is read back whole.
TEST_F(SpoolReader, TheLargestJobInfoTheWriterMakesReadsBack) {
    // As long as the whole buffer, one character more than fits beside the terminator, so the text
    // must be cut to 255. At 5 bytes each that is 1275 bytes in the file, 2550 for both texts, and
    // the size limit of the reads has to leave room for them.
    const std::string ampersands(kIOSAgencyTextBufferSize, '&');
    // A return has to be written as a reference, because an XML parser turns a bare one into a
    // line feed and the text would come back changed.
    const std::string returns(kIOSAgencyTextBufferSize, '\r');
    void* job = nullptr;
    ASSERT_EQ(IOS_Agency_JobOpen(&job, address_, ampersands.c_str(), 3, returns.c_str(), 1),
              kIOSAgencyNoErr);
    ASSERT_EQ(IOS_Agency_JobClose(job, 0), kIOSAgencyNoErr);
    std::uint32_t state = 0;
    ASSERT_EQ(IOS_Agency_ReadJobFileState(&state, jobInfo(1).c_str()), kIOSAgencyNoErr);
    EXPECT_EQ(state, kIOSAgencyJobComplete);
    char name[kIOSAgencyTextBufferSize];
    char comment[kIOSAgencyTextBufferSize];
    std::uint32_t copies = 0;
    ASSERT_EQ(IOS_Agency_ReadJobInfoFromFile(name, &copies, comment, jobInfo(1).c_str()),
              kIOSAgencyNoErr);
    // The characters are all alike, so dropping one from the front gives the 255 that fit.
    EXPECT_EQ(std::string(name), ampersands.substr(1));
    EXPECT_EQ(std::string(comment), returns.substr(1));
}

// Each case changes a good dictionary in one way and puts it to all three reads, so the table
// shows which read refuses the change and also that the others still succeed: a fault in one entry
// does not spoil the reads of the rest.
TEST_F(SpoolReader, JobInfoThatIsNotWhatTheWriterMakesIsRefused) {
    // Which of the three reads refuses the file.
    enum Refused { kInfo = 1, kState = 2, kSingle = 4, kAll = 7 };
    struct Case {
        const char* what;
        // Takes the value by reference, so that a case can replace it whole, as the last one does
        // with a plain integer.
        std::function<void(cf::Value&)> change;
        // Bits of Refused; 0 when all three reads must succeed.
        int refused;
    };
    // The copies cases guard against narrowing before checking. The low 32 bits of 1 << 33 are 0,
    // a count that is accepted, so a read that narrowed first would let it pass; -1 would turn
    // into 4294967295, which is refused in its own right.
    const Case cases[] = {
        {"no name", [](cf::Value& info) { info.erase(spool::kJobNameKey); }, kInfo},
        {"copies negative", [](cf::Value& info) { info.set(spool::kCopiesKey, std::int64_t{-1}); },
         kInfo},
        {"copies too large",
         [](cf::Value& info) { info.set(spool::kCopiesKey, std::int64_t{1} << 33); }, kInfo},
        {"copies the most a 32-bit count holds",
         [](cf::Value& info) { info.set(spool::kCopiesKey, std::int64_t{4294967295}); }, kInfo},
        {"more copies than a print asks for",
         [](cf::Value& info) {
             // One past the limit is refused, while the next case accepts the limit itself: the
             // bound is inclusive.
             info.set(spool::kCopiesKey, std::int64_t{kIOSAgencyMaxCopies + 1});
         },
         kInfo},
        {"as many copies as a print asks for",
         [](cf::Value& info) { info.set(spool::kCopiesKey, std::int64_t{kIOSAgencyMaxCopies}); },
         0},
        {"no copies", [](cf::Value& info) { info.set(spool::kCopiesKey, std::int64_t{0}); }, 0},
        {"comment a number", [](cf::Value& info) { info.set(spool::kCommentKey, std::int64_t{1}); },
         kInfo},
        {"no state", [](cf::Value& info) { info.erase(spool::kJobFileStateKey); }, kState},
        {"single a string", [](cf::Value& info) { info.set(spool::kSingleJobKey, "yes"); },
         kSingle},
        {"no dictionary", [](cf::Value& info) { info = cf::Value(std::int64_t{1}); }, kAll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so that no change carries over into the next.
        cf::Value info = goodInfo();
        c.change(info);
        const std::string path = writeInfo(info);
        char name[kIOSAgencyTextBufferSize];
        char comment[kIOSAgencyTextBufferSize];
        std::uint32_t number = 0;
        const int32_t read = IOS_Agency_ReadJobInfoFromFile(name, &number, comment, path.c_str());
        const int32_t state = IOS_Agency_ReadJobFileState(&number, path.c_str());
        const int32_t single = IOS_Agency_ReadSingleJob(&number, path.c_str());
        // For "no state", refused is 2: 2 & 1 and 2 & 4 are 0, so the information and single-job
        // reads must succeed, while 2 & 2 is not 0 and the state read must fail.
        EXPECT_EQ(read, (c.refused & kInfo) != 0 ? kIOSAgencyErrIO : kIOSAgencyNoErr);
        EXPECT_EQ(state, (c.refused & kState) != 0 ? kIOSAgencyErrIO : kIOSAgencyNoErr);
        EXPECT_EQ(single, (c.refused & kSingle) != 0 ? kIOSAgencyErrIO : kIOSAgencyNoErr);
    }
    const auto missing = (folder_.path() / "missing").string();
    std::uint32_t state = 0;
    EXPECT_EQ(IOS_Agency_ReadJobFileState(&state, missing.c_str()), kIOSAgencyErrIO);
    // The file is missing here too, yet the answer is the parameter error: a null result pointer
    // takes precedence over a file that cannot be read.
    EXPECT_EQ(IOS_Agency_ReadJobFileState(nullptr, missing.c_str()), kIOSAgencyErrParam);

    // A file far larger than any job information is not read at all.
    std::ofstream(folder_.path() / "huge") << std::string(1 << 20, ' ');
    EXPECT_EQ(IOS_Agency_ReadJobFileState(&state, (folder_.path() / "huge").c_str()),
              kIOSAgencyErrIO);
}

// Links lead out of the spool folder: a link at a job folder's name is no job folder, and a
// "JobInfo" that is a link, or in a folder that is one, is never read.
TEST_F(SpoolReader, NoLinkIsFollowedOutOfTheSpoolFolder) {
    void* job = nullptr;
    ASSERT_EQ(IOS_Agency_JobOpen(&job, address_, "photo", 3, "note", 1), kIOSAgencyNoErr);
    ASSERT_EQ(IOS_Agency_JobClose(job, 0), kIOSAgencyNoErr);
    const auto outside = folder_.path() / "outside";
    // Job 1 keeps its complete, readable files and only their place changes, so a refusal below is
    // owed to the link and not to the content.
    std::filesystem::rename(spool::jobFolder(root(), 1), outside);
    std::filesystem::create_directory_symlink(outside, spool::jobFolder(root(), 1));
    // Job 2 is the other arrangement: a real folder in which only "JobInfo" is a link.
    std::filesystem::create_directory(spool::jobFolder(root(), 2));
    std::filesystem::create_symlink(outside / spool::kJobInfoFile,
                                    spool::jobFolder(root(), 2) / spool::kJobInfoFile);

    char folder[kIOSAgencyPathBufferSize];
    EXPECT_EQ(IOS_Agency_GetSpoolFolder(1, folder), kIOSAgencyErrNoJob);
    // Job 2 was never opened, and its folder alone is enough for this call; the link inside
    // matters only to the reads of the file.
    EXPECT_EQ(IOS_Agency_GetSpoolFolder(2, folder), kIOSAgencyNoErr);
    for (const std::uint32_t id : {1, 2}) {
        SCOPED_TRACE(id);
        char name[kIOSAgencyTextBufferSize];
        char comment[kIOSAgencyTextBufferSize];
        std::uint32_t number = 0;
        EXPECT_EQ(IOS_Agency_ReadJobInfoFromFile(name, &number, comment, jobInfo(id).c_str()),
                  kIOSAgencyErrIO);
        EXPECT_EQ(IOS_Agency_ReadJobFileState(&number, jobInfo(id).c_str()), kIOSAgencyErrIO);
        EXPECT_EQ(IOS_Agency_ReadSingleJob(&number, jobInfo(id).c_str()), kIOSAgencyErrIO);
    }
    std::uint32_t state = 0;
    // The control: the same file read by its real path succeeds, which proves that the links alone
    // caused the refusals above.
    EXPECT_EQ(IOS_Agency_ReadJobFileState(&state, (outside / spool::kJobInfoFile).c_str()),
              kIOSAgencyNoErr);
}

// A "JobInfo" of 12 KB whose binary property list refers a million times to one 4 KB data object:
// parsing it would copy the data a million times (an abort on running out of memory). Every read
// refuses it as it refuses any file it cannot read.
TEST_F(SpoolReader, JobInfoSharingDataAMillionTimesIsRefused) {
    // A million copies of 4096 bytes would come to about 4 GB, so the small size of the file says
    // nothing of what parsing it would take.
    const std::vector<std::uint8_t> list = testsupport::sharedDataList(1000, 4096);
    const auto path = (folder_.path() / "JobInfo").string();
    // The stream is a temporary, closed at the end of this statement, so the reads below find the
    // file complete.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(list.data()),
               static_cast<std::streamsize>(list.size()));
    char name[kIOSAgencyTextBufferSize];
    char comment[kIOSAgencyTextBufferSize];
    std::uint32_t number = 0;
    // Each read is given the file separately, so each has to refuse it by itself.
    EXPECT_EQ(IOS_Agency_ReadJobInfoFromFile(name, &number, comment, path.c_str()),
              kIOSAgencyErrIO);
    EXPECT_EQ(IOS_Agency_ReadJobFileState(&number, path.c_str()), kIOSAgencyErrIO);
    EXPECT_EQ(IOS_Agency_ReadSingleJob(&number, path.c_str()), kIOSAgencyErrIO);
}

}  // namespace
