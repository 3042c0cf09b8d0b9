// A private folder is made owner-only, and a name someone else holds in a shared folder is refused.
#include "cf/private_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "support/missing_environment.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// Serves as both user and group id; the test needs only an owner other than root.
constexpr uid_t kNobody = 65534;

TEST(PrivateFolder, MadeOwnerOnlyWhenMissingAndKeptWhenOurs) {
    testsupport::TemporaryFolder shared;
    const fs::path folder = shared / "mine";
    ASSERT_EQ(cf::privateFolder(folder), folder);
    struct stat info {};
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    std::ofstream(folder / "kept") << "x";
    // The second call takes the path for an existing folder, and the file inside shows that it was
    // not emptied or made anew.
    EXPECT_EQ(cf::privateFolder(folder), folder);
    EXPECT_TRUE(fs::exists(folder / "kept"));
}

// The creation mask takes no bit off, and an own folder that others may enter is closed to them.
TEST(PrivateFolder, ModeIsOwnerOnlyExactly) {
    testsupport::TemporaryFolder shared;
    // Under this mask a plain mkdir with 0700 would leave mode 0, so the bits must be set after
    // creation. The mask belongs to the whole process and is restored before the next folder is
    // made.
    const mode_t previous = ::umask(0777);
    const auto masked = cf::privateFolder(shared / "masked");
    ::umask(previous);
    fs::create_directory(shared / "open");
    ASSERT_EQ(::chmod((shared / "open").c_str(), 0777), 0);
    for (const auto& folder : {masked, cf::privateFolder(shared / "open")}) {
        ASSERT_TRUE(folder);
        struct stat info {};
        ASSERT_EQ(::lstat(folder->c_str(), &info), 0);
        // The wider 07777 also catches set-id and sticky bits.
        EXPECT_EQ(info.st_mode & 07777, 0700u) << *folder;
    }
}

TEST(PrivateFolder, NameTakenByAFileOrALinkIsRefused) {
    testsupport::TemporaryFolder shared;
    std::ofstream(shared / "file") << "x";
    fs::create_directory(shared / "target");
    // The link leads to a folder that would be accepted under its own name, so the refusal is for
    // the link itself.
    fs::create_directory_symlink(shared / "target", shared / "link");
    EXPECT_FALSE(cf::privateFolder(shared / "file"));
    EXPECT_FALSE(cf::privateFolder(shared / "link"));
    EXPECT_FALSE(cf::privateFolder(shared / "no-such-parent" / "folder"));
}

TEST(PrivateFolder, FolderOfAnotherUserIsRefused) {
    if (::geteuid() != 0) {
        SKIP_OR_FAIL_IN_CI() << "only root can give a folder to another user";
    }
    testsupport::TemporaryFolder shared;
    const fs::path folder = shared / "taken";
    fs::create_directory(folder);
    // Root could still enter this folder and change its mode, so the refusal has to come from its
    // owner, not from a failed call.
    ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
    EXPECT_FALSE(cf::privateFolder(folder));
}

}  // namespace
