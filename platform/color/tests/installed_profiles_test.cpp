// The installed-profile walk visits the user, system and driver folders and stops when told.
#include "color/installed_profiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/scoped_variable.h"
#include "support/temporary_folder.h"
#include "test_profiles.h"

namespace {

namespace fs = std::filesystem;

// Points the user and driver folders into a temporary folder, while the system folder stays the
// machine's own unless a test redirects it.
class InstalledProfiles : public testing::Test {
  protected:
    InstalledProfiles()
        : home_("HOME", folder_.path().c_str()),
          data_("XDG_DATA_HOME", (folder_ / "data").c_str()),
          root_("STRATOLINE_ROOT", (folder_ / "root").c_str()) {}

    // Hands the path back once its parent folders exist, so it can wrap the argument of a profile
    // writer.
    fs::path made(const fs::path& file) {
        fs::create_directories(file.parent_path());
        return file;
    }

    // Must stay the first member: the variables below are initialised after it, from its path.
    testsupport::TemporaryFolder folder_;
    testsupport::ScopedVariable home_;
    testsupport::ScopedVariable data_;
    testsupport::ScopedVariable root_;
};

TEST_F(InstalledProfiles, FoldersFollowTheEnvironment) {
    const std::vector<fs::path> folders = color::installedProfileFolders();
    // The order matters as well, since the walk's test relies on it. The third entry holds only
    // while STRATOLINE_SYSTEM_ICC is unset.
    const std::vector<fs::path> expected = {folder_ / "data/icc", folder_ / ".color/icc",
                                            "/usr/share/color/icc",
                                            folder_ / "root/Orvane/TARN/Profiles"};
    EXPECT_EQ(folders, expected);

    const testsupport::ScopedVariable system("STRATOLINE_SYSTEM_ICC", (folder_ / "system").c_str());
    EXPECT_EQ(color::installedProfileFolders()[2], folder_ / "system");
    EXPECT_EQ(color::systemProfileFolder(), folder_ / "system");
}

TEST_F(InstalledProfiles, WalkFindsEveryFolderAndSkipsWhatIsNoProfile) {
    color_test::writeGreyProfile(made(folder_ / "data/icc/sub/grey.icc"), "User grey");
    color_test::writeRgbPrinterProfile(made(folder_ / ".color/icc/rgb.icc"), "Old-place RGB");
    color_test::writeCmykPrinterProfile(made(folder_ / "root/Orvane/TARN/Profiles/paper.icc"),
                                        "Driver paper");
    // If the walk reported this file, seen[0] or seen[1] would no longer match.
    std::ofstream(folder_ / "data/icc/notes.txt") << "not a profile";

    std::vector<std::string> seen;
    bool sawSystemRgb1998 = false;
    EXPECT_TRUE(
        color::forEachInstalledProfile([&](const color::Profile& profile, const fs::path& file) {
            seen.push_back(profile.description());
            sawSystemRgb1998 |= file == color_test::kRgb1998;
            return true;
        }));
    // Three profiles written here and at least one from the system folder; stopping on failure
    // also protects the indexing below.
    ASSERT_GE(seen.size(), 4U);
    EXPECT_EQ(seen[0], "User grey");
    EXPECT_EQ(seen[1], "Old-place RGB");
    // Checked from the back because the number of system profiles before it varies by machine.
    EXPECT_EQ(seen.back(), "Driver paper");
    EXPECT_TRUE(sawSystemRgb1998);
}

TEST_F(InstalledProfiles, WalkStopsWhereTheVisitorSays) {
    color_test::writeGreyProfile(made(folder_ / "data/icc/a.icc"), "First");
    color_test::writeGreyProfile(made(folder_ / "data/icc/b.icc"), "Second");
    std::vector<std::string> seen;
    EXPECT_FALSE(
        color::forEachInstalledProfile([&](const color::Profile& profile, const fs::path&) {
            seen.push_back(profile.description());
            // Returns false at the second profile, so the walk must return false too and never
            // reach the system folder.
            return profile.description() != "Second";
        }));
    EXPECT_EQ(seen, (std::vector<std::string>{"First", "Second"}));
}

}  // namespace
