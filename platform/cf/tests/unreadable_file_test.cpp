// Unreadable files are renamed aside byte for byte, never over one set aside before, and each is
// told once.
#include "cf/unreadable_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

ino_t inodeOf(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST(UnreadableFile, EachFileGoesToTheNextFreeNameBesideIt) {
    testsupport::TemporaryFolder folder;
    const fs::path file = folder / "job3.xml";
    const std::string damaged[] = {std::string("<plist>\xff</plist>", 17), "<plist><dict>",
                                   "third"};
    const char* keptNames[] = {"job3.xml.unreadable", "job3.xml.unreadable.2",
                               "job3.xml.unreadable.3"};
    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        write(file, damaged[i]);
        const ino_t inode = inodeOf(file);
        EXPECT_EQ(cf::setAsideUnreadableFile(file), folder / keptNames[i]);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(inodeOf(folder / keptNames[i]), inode) << "renamed, not copied";
    }
    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        EXPECT_EQ(contentOf(folder / keptNames[i]), damaged[i]) << keptNames[i];
    }
}

TEST(UnreadableFile, TakesNoFreeNameThatAFileOfTheUserHolds) {
    testsupport::TemporaryFolder folder;
    write(folder / "ui3.xml.unreadable", "kept earlier");
    write(folder / "ui3.xml", "damaged");
    EXPECT_EQ(cf::setAsideUnreadableFile(folder / "ui3.xml"), folder / "ui3.xml.unreadable.2");
    EXPECT_EQ(contentOf(folder / "ui3.xml.unreadable"), "kept earlier");
    EXPECT_EQ(contentOf(folder / "ui3.xml.unreadable.2"), "damaged");
}

TEST(UnreadableFile, LeavesMissingNamesAndFoldersAlone) {
    testsupport::TemporaryFolder folder;
    fs::create_directory(folder / "folder");
    write(folder / "target", "elsewhere");
    fs::create_symlink(folder / "target", folder / "link");
    fs::create_symlink(folder / "gone", folder / "dangling");
    fs::create_symlink(folder / "folder", folder / "link-to-folder");

    EXPECT_EQ(cf::setAsideUnreadableFile(folder / "missing"), std::nullopt);
    EXPECT_FALSE(fs::exists(folder / "missing.unreadable"));
    EXPECT_EQ(cf::setAsideUnreadableFile(folder / "dangling"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(folder / "dangling"));
    EXPECT_EQ(cf::setAsideUnreadableFile(folder / "folder"), std::nullopt);
    EXPECT_TRUE(fs::is_directory(folder / "folder"));
    EXPECT_EQ(cf::setAsideUnreadableFile(folder / "link-to-folder"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(folder / "link-to-folder"));

    // A link is moved itself; what it points at stays where it is.
    EXPECT_EQ(cf::setAsideUnreadableFile(folder / "link"), folder / "link.unreadable");
    EXPECT_TRUE(fs::is_symlink(folder / "link.unreadable"));
    EXPECT_EQ(contentOf(folder / "target"), "elsewhere");
}

TEST(UnreadableFile, TellsEachFileSetAsideOnce) {
    testsupport::TemporaryFolder folder;
    cf::SetAsideFiles files;
    write(folder / "ui3.xml", "damaged");
    write(folder / "user3.xml", "damaged");
    files.setAside(folder / "ui3.xml");
    files.setAside(folder / "missing.xml");
    files.setAside(folder / "user3.xml");

    const std::vector<cf::SetAsideFile> expected = {
        {folder / "ui3.xml", folder / "ui3.xml.unreadable"},
        {folder / "user3.xml", folder / "user3.xml.unreadable"},
    };
    EXPECT_EQ(files.take(), expected);
    EXPECT_TRUE(files.take().empty());
}

}  // namespace
