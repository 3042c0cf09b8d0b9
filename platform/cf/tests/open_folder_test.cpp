// Folders held by their descriptors: no link at the folder's name is followed, and a removal
// removes links as links, never what they point to.
#include "cf/open_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "cf/regular_file.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

class OpenFolderTest : public ::testing::Test {
  protected:
    OpenFolderTest() {
        fs::create_directories(outside() / "inner");
        std::ofstream(outside() / "file") << "kept";
        std::ofstream(outside() / "inner" / "file") << "kept";
        fs::create_directory(folder_ / "spool");
    }

    fs::path outside() const { return folder_ / "outside"; }
    fs::path spool() const { return folder_ / "spool"; }

    testsupport::TemporaryFolder folder_;
};

TEST_F(OpenFolderTest, ALinkAtTheFolderNameIsNoFolder) {
    fs::create_directory_symlink(outside(), spool() / "link");
    EXPECT_FALSE(cf::OpenFolder(spool() / "link").isOpen());
    EXPECT_FALSE(cf::OpenFolder(spool() / "missing").isOpen());
    const cf::OpenFolder folder(spool());
    ASSERT_TRUE(folder.isOpen());
    const auto link = folder.entry("link");
    ASSERT_TRUE(link);
    EXPECT_TRUE(S_ISLNK(link->st_mode));
    EXPECT_FALSE(folder.entry("missing"));
}

// Files of an open folder are read by name; a link at the name is no regular file.
TEST_F(OpenFolderTest, FilesAreReadWithoutFollowingALink) {
    std::ofstream(spool() / "file") << "0123";
    fs::create_symlink(outside() / "file", spool() / "link");
    const cf::OpenFolder folder(spool());
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(cf::readRegularFile(folder.descriptor(), "file", 10, bytes), cf::FileReadStatus::Ok);
    EXPECT_EQ(bytes.size(), 4u);
    EXPECT_EQ(cf::readRegularFile(folder.descriptor(), "link", 10, bytes),
              cf::FileReadStatus::NotRegular);
    EXPECT_EQ(cf::readRegularFile(folder.descriptor(), "missing", 10, bytes),
              cf::FileReadStatus::Missing);
}

// A folder tree goes with its files; the links in it, and a link at the removed name, go as
// links, and what they point to stays.
TEST_F(OpenFolderTest, RemovalNeverFollowsALink) {
    const fs::path job = spool() / "job";
    fs::create_directories(job / "sub");
    std::ofstream(job / "data") << "x";
    std::ofstream(job / "sub" / "data") << "x";
    fs::create_directory_symlink(outside(), job / "sub" / "away");
    fs::create_symlink(outside() / "file", job / "file");
    fs::create_directory_symlink(outside(), spool() / "link");
    const cf::OpenFolder folder(spool());
    EXPECT_FALSE(folder.remove("job"));
    EXPECT_FALSE(folder.remove("link"));
    EXPECT_EQ(folder.remove("missing"), std::errc::no_such_file_or_directory);
    EXPECT_FALSE(fs::exists(fs::symlink_status(job)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(spool() / "link")));
    EXPECT_TRUE(fs::exists(outside() / "file"));
    EXPECT_TRUE(fs::exists(outside() / "inner" / "file"));
}

// A tree nested deeper than any job's folder is refused as not empty, and left as it is.
TEST_F(OpenFolderTest, ADeepTreeIsNotRemoved) {
    fs::path deep = spool() / "deep";
    for (int level = 0; level < 40; ++level) {
        deep /= "d";
    }
    fs::create_directories(deep);
    EXPECT_EQ(cf::OpenFolder(spool()).remove("deep"), std::errc::directory_not_empty);
    EXPECT_TRUE(fs::exists(deep));
}

}  // namespace
