// Unreadable files are renamed aside byte for byte, never over one set aside before, and each is
// told once.
#include "cf/unreadable_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary, so null bytes and line ends come through unchanged. A file that cannot be
// opened gives an empty string.
std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening for output truncates a file that already exists and keeps its inode, so writing to the
// same path twice changes the content but not the identity of the file.
void write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Uses lstat, so a link gives its own inode and not that of its target. On failure it gives 0.
ino_t inodeOf(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

TEST(UnreadableFile, EachFileGoesToTheNextFreeNameBesideIt) {
    testsupport::TemporaryFolder folder;
    const fs::path file = folder / "job3.xml";
    // The length 17 counts the literal's closing null along with its 16 characters. The content
    // thus holds both a byte 0xff and a null, and anything that treated it as a C string would
    // lose the last byte.
    const std::string damaged[] = {std::string("<plist>\xff</plist>", 17), "<plist><dict>",
                                   "third"};
    // The first name has no number and counts as number one, which is why the next ends in 2.
    const char* keptNames[] = {"job3.xml.unreadable", "job3.xml.unreadable.2",
                               "job3.xml.unreadable.3"};
    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        write(file, damaged[i]);
        const ino_t inode = inodeOf(file);
        EXPECT_EQ(cf::setAsideUnreadableFile(file), folder / keptNames[i]);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(inodeOf(folder / keptNames[i]), inode) << "renamed, not copied";
    }
    // Contents are compared only after all three moves, so a later move that overwrote an earlier
    // file would show.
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
    // exists() follows links and would say false for a dangling one even when it is still there,
    // so the link itself is checked.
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
    // A missing file gives nullopt and leaves no record, so the list below holds two entries, in
    // the order of the calls.
    EXPECT_EQ(files.setAside(folder / "missing.xml"), std::nullopt);
    files.setAside(folder / "user3.xml", cf::SetAsideReason::partlyRead);

    const std::vector<cf::SetAsideFile> expected = {
        {folder / "ui3.xml", folder / "ui3.xml.unreadable", cf::SetAsideReason::unreadable},
        {folder / "user3.xml", folder / "user3.xml.unreadable", cf::SetAsideReason::partlyRead},
    };
    EXPECT_EQ(files.take(), expected);
    // The first take handed the records over and emptied the list.
    EXPECT_TRUE(files.take().empty());
    EXPECT_TRUE(files.replaceable(folder / "ui3.xml")) << "its name is free for the defaults";
}

// Every set-aside name of "job3.xml" is taken by a file of the user.
void takeEverySetAsideName(const fs::path& folder) {
    // Has to cover every name that setAsideUnreadableFile tries, or it would find a free one and
    // move the file. The plain name is the first of the 1000, so the numbered ones run from 2 to
    // 1000.
    constexpr unsigned kSetAsideNames = 1000;
    write(folder / "job3.xml.unreadable", "kept 1");
    for (unsigned n = 2; n <= kSetAsideNames; ++n) {
        write(folder / ("job3.xml.unreadable." + std::to_string(n)), "kept " + std::to_string(n));
    }
}

TEST(UnreadableFile, AFileWithNoFreeNameStaysAndIsNotReplaceableUntilItChanges) {
    testsupport::TemporaryFolder folder;
    takeEverySetAsideName(folder.path());
    const fs::path file = folder / "job3.xml";
    write(file, "refused");
    EXPECT_EQ(cf::setAsideUnreadableFile(file), std::nullopt);
    // Tells that the names ran out. errno is checked straight after the call, since later library
    // calls may change it.
    EXPECT_EQ(errno, EEXIST);

    cf::SetAsideFiles files;
    // An empty second field means that the file was refused but could not be moved. That differs
    // from the plain nullopt for a missing file, where there is nothing to tell.
    const cf::SetAsideFile left{file, std::nullopt, cf::SetAsideReason::unreadable};
    EXPECT_EQ(files.setAside(file), left);
    EXPECT_EQ(contentOf(file), "refused");
    EXPECT_EQ(contentOf(folder / "job3.xml.unreadable.1000"), "kept 1000");
    EXPECT_EQ(files.take(), std::vector<cf::SetAsideFile>{left}) << "told like one set aside";
    // The refused file still stands under its own name, so writing there would destroy the user's
    // only copy of it.
    EXPECT_FALSE(files.replaceable(file));
    EXPECT_FALSE(files.replaceable(file)) << "held while it stays as it was";
    // The hold is on one path and does not spread to other files in the folder.
    EXPECT_TRUE(files.replaceable(folder / "ui3.xml"));

    // Refused again (the next opening of the dialog) by two readers: told again once, still held.
    EXPECT_EQ(files.setAside(file), left);
    EXPECT_EQ(files.setAside(file), left);
    EXPECT_EQ(files.take(), std::vector<cf::SetAsideFile>{left});
    EXPECT_FALSE(files.replaceable(file));

    // The user mends it: it is no longer the file refused.
    write(file, "mended by the user");
    EXPECT_TRUE(files.replaceable(file));

    // Refused once more, then a name is freed: the next refusal sets it aside and lets it go.
    EXPECT_EQ(files.setAside(file), (cf::SetAsideFile{file, std::nullopt}));
    // The search takes the first free name, so the gap at 7 is filled. What moves there is the
    // mended text, the content at the time of this refusal.
    fs::remove(folder / "job3.xml.unreadable.7");
    EXPECT_EQ(files.setAside(file), (cf::SetAsideFile{file, folder / "job3.xml.unreadable.7"}));
    EXPECT_TRUE(files.replaceable(file));
    EXPECT_EQ(contentOf(folder / "job3.xml.unreadable.7"), "mended by the user");
}

TEST(UnreadableFile, AHeldFileRemovedOrReplacedIsReplaceable) {
    testsupport::TemporaryFolder folder;
    takeEverySetAsideName(folder.path());
    const fs::path file = folder / "job3.xml";
    // Each round starts with a new SetAsideFiles and a new refused file, while the names taken
    // above stay taken for both.
    for (const bool removed : {true, false}) {
        write(file, "refused");
        cf::SetAsideFiles files;
        files.setAside(file);
        // Makes sure that the file is held at this point; otherwise the check at the end of the
        // round would pass without showing anything.
        ASSERT_FALSE(files.replaceable(file));
        if (removed) {
            fs::remove(file);
        } else {
            // Both files exist at the same time, so their inodes differ. After the rename, path,
            // size and bytes are as before, and the hold must still end.
            write(folder / "new", "refused");  // same bytes, another file
            fs::rename(folder / "new", file);
        }
        EXPECT_TRUE(files.replaceable(file)) << (removed ? "removed" : "replaced");
    }
}

}  // namespace
