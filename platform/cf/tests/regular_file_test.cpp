// Files that others can put in place: only regular files are read, and never with a wait.
#include "cf/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The file holds ten bytes, so asking for 4, 10 and 11 falls inside, at and past its end. The
// first two give exactly that many bytes, while the last gives nullopt rather than a short result.
TEST(RegularFile, ReadsOnlyRegularFilesHoldingEnoughBytes) {
    testsupport::TemporaryFolder folder;
    std::ofstream(folder / "file") << "0123456789";
    EXPECT_EQ(cf::regularFileSize(folder / "file"), 10u);
    EXPECT_EQ(cf::readRegularFileStart(folder / "file", 4), (Bytes{'0', '1', '2', '3'}));
    EXPECT_EQ(cf::readRegularFileStart(folder / "file", 10)->size(), 10u);
    EXPECT_EQ(cf::readRegularFileStart(folder / "file", 11), std::nullopt);
    EXPECT_EQ(cf::readRegularFileStart(folder / "missing", 1), std::nullopt);
    // Even a folder could supply zero bytes, so this refusal has to come from the kind of path and
    // not from its length.
    EXPECT_EQ(cf::readRegularFileStart(folder.path(), 0), std::nullopt) << "a folder";
}

TEST(RegularFile, WholeFilesWithTheReasonOfEachRefusal) {
    testsupport::TemporaryFolder folder;
    std::ofstream(folder / "file") << "0123456789";
    // A plain open of a FIFO for reading blocks until some process opens it for writing. Nothing
    // here ever does, so a reader that waited would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    fs::create_symlink(folder / "pipe", folder / "link-to-pipe");
    fs::create_symlink(folder / "gone", folder / "dangling");
    fs::create_symlink(folder / "file", folder / "link-to-file");

    struct Case {
        const char* name;
        fs::path path;
        // The limit is inclusive: the ten-byte file is Ok with 10 and TooLarge with 9. It refuses
        // the file and does not cut it short.
        std::size_t largest;
        cf::FileReadStatus status;
    };
    // Links are followed, so each one gets the status of its target: Ok for the file, NotRegular
    // for the pipe, and Missing where the target does not exist.
    const Case cases[] = {
        {"regular", folder / "file", 10, cf::FileReadStatus::Ok},
        {"through a link", folder / "link-to-file", 10, cf::FileReadStatus::Ok},
        {"one byte too many", folder / "file", 9, cf::FileReadStatus::TooLarge},
        {"missing", folder / "missing", 10, cf::FileReadStatus::Missing},
        {"dangling link", folder / "dangling", 10, cf::FileReadStatus::Missing},
        {"folder", folder.path(), 10, cf::FileReadStatus::NotRegular},
        {"pipe without a writer", folder / "pipe", 10, cf::FileReadStatus::NotRegular},
        {"link to a pipe", folder / "link-to-pipe", 10, cf::FileReadStatus::NotRegular},
        {"endless device", "/dev/zero", 10, cf::FileReadStatus::NotRegular},
    };
    for (const Case& each : cases) {
        // Filled afresh for each case, so that a refusal which cleared the buffer or wrote part of
        // a file into it would show. On success the old content must be replaced, not appended to.
        Bytes out = {'k', 'e', 'p', 't'};
        EXPECT_EQ(cf::readRegularFile(each.path, each.largest, out), each.status) << each.name;
        if (each.status == cf::FileReadStatus::Ok) {
            EXPECT_EQ(out, (Bytes{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'})) << each.name;
        } else {
            EXPECT_EQ(out, (Bytes{'k', 'e', 'p', 't'})) << each.name << ": output untouched";
        }
    }
}

TEST(RegularFile, HeadsAreTheFirstBytesOrTheWholeShorterFile) {
    testsupport::TemporaryFolder folder;
    std::ofstream(folder / "file") << "0123456789";
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        fs::path path;
        std::size_t largest;
        cf::FileReadStatus status;
        Bytes out;
    };
    // Here the limit cuts where readRegularFile would refuse: 4 of the ten bytes give "0123" with
    // Ok, and 100 gives all ten. In the refused rows, the expected 'k' is what the buffer held
    // before the call.
    const Case cases[] = {
        {"first bytes", folder / "file", 4, cf::FileReadStatus::Ok, {'0', '1', '2', '3'}},
        {"shorter file whole",
         folder / "file",
         100,
         cf::FileReadStatus::Ok,
         {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}},
        {"missing", folder / "missing", 4, cf::FileReadStatus::Missing, {'k'}},
        {"pipe without a writer", folder / "pipe", 4, cf::FileReadStatus::NotRegular, {'k'}},
        {"endless device", "/dev/zero", 4, cf::FileReadStatus::NotRegular, {'k'}},
        {"folder", folder.path(), 4, cf::FileReadStatus::NotRegular, {'k'}},
    };
    for (const Case& each : cases) {
        Bytes out = {'k'};
        EXPECT_EQ(cf::readRegularFileHead(each.path, each.largest, out), each.status) << each.name;
        EXPECT_EQ(out, each.out) << each.name;
    }
}

TEST(RegularFile, StreamsOpenOnlyOnRegularFiles) {
    testsupport::TemporaryFolder folder;
    std::ofstream(folder / "file") << "abc";
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    // The stream belongs to the caller, which has to close it with fclose.
    std::FILE* stream = cf::openRegularFileStream(folder / "file");
    ASSERT_NE(stream, nullptr);
    // One byte longer than the file and zeroed: fread asks for 4 bytes and gets 3, which shows
    // that the file ends there, and the fourth stays the null that EXPECT_STREQ needs.
    char got[4] = {};
    EXPECT_EQ(std::fread(got, 1, sizeof got, stream), 3u);
    EXPECT_STREQ(got, "abc");
    std::fclose(stream);
    for (const fs::path& path :
         {folder / "pipe", fs::path("/dev/zero"), folder.path(), folder / "missing"}) {
        EXPECT_EQ(cf::openRegularFileStream(path), nullptr) << path;
    }
}

TEST(RegularFile, ReleasedDescriptorBlocksAndStaysOpen) {
    testsupport::TemporaryFolder folder;
    std::ofstream(folder / "file") << "abc";
    cf::RegularFile file(folder / "file");
    ASSERT_TRUE(file.isOpen());
    // After release the object reports itself closed and the descriptor is the caller's, so the
    // test closes it itself. The read below happens while the object is still in scope and shows
    // that release did not close the descriptor.
    const int descriptor = file.release();
    EXPECT_FALSE(file.isOpen());
    ASSERT_GE(descriptor, 0);
    char got[3] = {};
    EXPECT_EQ(::read(descriptor, got, sizeof got), 3);
    ::close(descriptor);

    // A folder gives an object that holds no descriptor, and releasing that yields -1, which no
    // open descriptor can equal.
    cf::RegularFile folderFile(folder.path());
    EXPECT_EQ(folderFile.release(), -1);
}

}  // namespace
