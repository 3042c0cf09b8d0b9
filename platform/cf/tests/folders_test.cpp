// Folder look-ups follow their environment variables and fall back to the Linux defaults.
#include "cf/folders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for one scope and restores the earlier value.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

struct FolderCase {
    const char* variable;
    std::function<std::filesystem::path()> lookup;
    std::filesystem::path fallbackUnderHome;  // empty: the fallback is absolute
    std::filesystem::path absoluteFallback;
};

TEST(Folders, EnvironmentFirstThenDefault) {
    ScopedVariable home("HOME", "/home/tester");
    const FolderCase cases[] = {
        {"XDG_CONFIG_HOME", cf::Folders::preferences, ".config", {}},
        {"XDG_CACHE_HOME", cf::Folders::userCaches, ".cache", {}},
        {"STRATOLINE_DESKTOP", cf::Folders::desktop, "Desktop", {}},
        {"STRATOLINE_CACHES", cf::Folders::sharedCaches, {}, "/var/tmp"},
    };
    for (const auto& folder : cases) {
        {
            ScopedVariable set(folder.variable, "/elsewhere/folder");
            EXPECT_EQ(folder.lookup(), "/elsewhere/folder") << folder.variable;
        }
        ScopedVariable unset(folder.variable, nullptr);
        const auto expected =
            folder.fallbackUnderHome.empty()
                ? folder.absoluteFallback
                : std::filesystem::path("/home/tester") / folder.fallbackUnderHome;
        EXPECT_EQ(folder.lookup(), expected) << folder.variable;
    }
}

// Without TMPDIR, each user has a temporary folder of their own, which no other user can enter:
// a file one user's programs leave there is never in another user's way.
TEST(Folders, TemporaryFolderIsTheUsersOwn) {
    {
        ScopedVariable set("TMPDIR", "/elsewhere/folder");
        EXPECT_EQ(cf::Folders::temporary(), "/elsewhere/folder");
    }
    ScopedVariable unset("TMPDIR", nullptr);
    const std::filesystem::path folder = cf::Folders::temporary();
    EXPECT_EQ(folder, "/tmp/stratoline-" + std::to_string(::geteuid()));
    struct stat info {};
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(Folders, DriverRootDefaultsToTheBuildsOutsideFolder) {
    ScopedVariable unset("STRATOLINE_ROOT", nullptr);
    EXPECT_EQ(cf::Folders::driverRoot().filename(), "outside");
    ScopedVariable set("STRATOLINE_ROOT", "/opt/driver");
    EXPECT_EQ(cf::Folders::driverRoot(), "/opt/driver");
}

}  // namespace
