#include "loaders/interface_bundle_id.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <fstream>

#include "support/python_oracle.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace {

constexpr char kShell[] = "com.stratoline.shell";

// Another process that holds the identifier file: a child that writes it, says so, and lets it go
// when told (or is killed holding it). Only for tests that run no other thread.
class OtherHolder {
  public:
    OtherHolder() {
        if (::pipe2(held_.data(), O_CLOEXEC) != 0 || ::pipe2(letGo_.data(), O_CLOEXEC) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            SetInterfaceBundleID(kShell);
            char word = 1;
            const bool told = ::write(held_[1], &word, 1) == 1 && ::read(letGo_[0], &word, 1) == 1;
            DeleteInterfaceBundleIDFile(nullptr);
            ::_exit(told ? 0 : 1);
        }
        ::close(held_[1]);
        ::close(letGo_[0]);
    }
    ~OtherHolder() {
        kill();
        ::close(held_[0]);
        ::close(letGo_[1]);
    }

    /// True once the child holds the file, within a bounded time.
    bool holds() {
        pollfd ready{held_[0], POLLIN, 0};
        char word = 0;
        return pid_ > 0 && ::poll(&ready, 1, kPatienceMs) == 1 && ::read(held_[0], &word, 1) == 1;
    }
    /// Tells the child to let the file go and waits for it to end; true when it ended as told.
    bool letGo() {
        char word = 1;
        int status = 0;
        const bool ended = ::write(letGo_[1], &word, 1) == 1 && ::waitpid(pid_, &status, 0) == pid_;
        pid_ = ended ? 0 : pid_;
        return ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    /// Ends the child at once, its hold with it.
    void kill() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
    }

  private:
    static constexpr int kPatienceMs = 10000;
    pid_t pid_ = 0;
    std::array<int, 2> held_{-1, -1};
    std::array<int, 2> letGo_{-1, -1};
};

class InterfaceBundleIDTest : public ::testing::Test {
  protected:
    testsupport::TemporaryFolder folder_;
    testsupport::ScopedVariable temporary_{"TMPDIR", folder_.path().c_str()};
};

TEST_F(InterfaceBundleIDTest, WrittenFileIsOneDictionaryWithTheIdentifier) {
    SetInterfaceBundleID("com.example.first");
    SetInterfaceBundleID(kShell);
    const auto file = folder_.path() / "TemporaryItems/InterfaceBundleID_PS.plist";
    ASSERT_EQ(interfaceBundleIDFile(), file);
    EXPECT_EQ(testsupport::runPython(std::string(LOADERS_ORACLE_DIR) + "/identifier_file_oracle.py",
                                     {file.string(), kShell}),
              0);
    EXPECT_EQ(GetInterfaceBundleID(), kShell);
    DeleteInterfaceBundleIDFile(nullptr);
    EXPECT_FALSE(std::filesystem::exists(file));
    DeleteInterfaceBundleIDFile(nullptr);
    EXPECT_EQ(GetInterfaceBundleID(), std::nullopt);
}

// Two processes name the same shell, say a print dialog and a print without one: whichever ends
// first leaves the file to the other, and the file goes with the last. A holder that is killed
// holds nothing any more.
TEST_F(InterfaceBundleIDTest, TheFileGoesOnlyWithItsLastHolder) {
    enum class First { ThisProcess, OtherProcess, OtherKilled };
    for (const First first : {First::ThisProcess, First::OtherProcess, First::OtherKilled}) {
        SCOPED_TRACE(static_cast<int>(first));
        SetInterfaceBundleID(kShell);
        OtherHolder other;
        ASSERT_TRUE(other.holds());
        if (first == First::ThisProcess) {
            DeleteInterfaceBundleIDFile(nullptr);
            EXPECT_EQ(GetInterfaceBundleID(), kShell) << "taken from the other holder";
            ASSERT_TRUE(other.letGo());
        } else {
            if (first == First::OtherKilled) {
                other.kill();
            } else {
                ASSERT_TRUE(other.letGo());
            }
            EXPECT_EQ(GetInterfaceBundleID(), kShell) << "taken from this process";
            DeleteInterfaceBundleIDFile(nullptr);
        }
        EXPECT_FALSE(std::filesystem::exists(interfaceBundleIDFile())) << "left behind";
    }
}

TEST_F(InterfaceBundleIDTest, FilesWithoutAStringIdentifierGiveNone) {
    const auto file = folder_.path() / "TemporaryItems/InterfaceBundleID_PS.plist";
    std::filesystem::create_directories(file.parent_path());
    for (const char* body : {
             "<plist version=\"1.0\"><dict><key>Other</key><string>x</string></dict></plist>",
             "<plist "
             "version=\"1.0\"><dict><key>IFBundleID</key><integer>3</integer></dict></plist>",
             "<plist version=\"1.0\"><array/></plist>",
             "not a property list",
         }) {
        std::ofstream(file, std::ios::trunc) << body;
        EXPECT_EQ(GetInterfaceBundleID(), std::nullopt) << body;
    }
}

TEST_F(InterfaceBundleIDTest, CheckURL) {
    const auto present = folder_.path();
    const auto absent = folder_.path() / "absent";
    EXPECT_EQ(checkURL(&present), 1);
    EXPECT_EQ(checkURL(&absent), 0);
    EXPECT_EQ(checkURL(nullptr), 0);
}

}  // namespace
