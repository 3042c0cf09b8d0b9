// Whole-file replacement clears away the temporary files that killed writers of the same file left
// behind, and nothing else.
#include "cf/file_replace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cf/file_replace_internal.h"
#include "support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

// A child process that has ended and been reaped: its pid names no process.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// A child process that runs until the object ends, waiting on a pipe that it then finds closed;
// given a file, it holds an exclusive lock on it meanwhile, as a writer holds its temporary file.
class RunningChild {
  public:
    explicit RunningChild(const fs::path& held = {}) {
        int ready[2] = {-1, -1};
        int done[2] = {-1, -1};
        if (::pipe(ready) != 0 || ::pipe(done) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(done[1]);
            const int fd = held.empty() ? -1 : ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
            const char locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 1 : 0;
            if (::write(ready[1], &locked, 1) != 1) {
                ::_exit(1);
            }
            char byte = 0;
            while (::read(done[0], &byte, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(done[0]);
        char locked = 0;
        locked_ = ::read(ready[0], &locked, 1) == 1 && locked == 1;
        ::close(ready[0]);
        writeEnd_ = done[1];
    }
    ~RunningChild() {
        ::close(writeEnd_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;

    pid_t pid() const { return pid_; }
    bool holdsLock() const { return locked_; }

  private:
    pid_t pid_ = -1;
    int writeEnd_ = -1;
    bool locked_ = false;
};

// An open file of this process with an exclusive lock on it, as another thread writing it holds.
class HeldHere {
  public:
    explicit HeldHere(const fs::path& file) : fd_(::open(file.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~HeldHere() { ::close(fd_); }
    HeldHere(const HeldHere&) = delete;
    HeldHere& operator=(const HeldHere&) = delete;

    bool lock() const { return fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }

  private:
    int fd_;
};

std::string id(pid_t pid) {
    return std::to_string(pid);
}

void makeFile(const fs::path& path) {
    std::ofstream(path) << "left behind";
}

// Exporting a favourite into a folder of the user's: only the temporary files of that very file
// that no writer holds any longer go; the user's own files of like names stay, and so do those of
// other files and those of live writers, whatever process id their names carry (a writer in
// another process namespace has a pid that names no process here, or another one).
TEST(FileReplace, RemovesOnlyAbandonedTemporariesOfTheFileReplaced) {
    testsupport::TemporaryFolder folder;
    const RunningChild running;
    ASSERT_GT(running.pid(), 0);
    const std::string dead = id(endedProcess());
    const std::string alive = id(running.pid());
    const std::string self = id(::getpid());
    const std::string temporary = ".portrait.pjb2.";

    const std::vector<std::string> removed = {
        temporary + dead + ".0.tmp", temporary + dead + ".17.tmp",
        temporary + alive + ".2.tmp",    // a pid reused by a process that is no writer
        temporary + self + ".9000.tmp",  // left by an ended writer that had this pid
    };
    const std::vector<std::string> kept = {
        ".thesis." + dead + ".1.tmp",  // the user's own files
        ".photos.tar." + dead + ".2.tmp",
        ".ui3.xml." + dead + ".0.tmp",             // another file's
        ".portrait.pjb2.bak." + dead + ".0.tmp",   // another file's, whose name starts alike
        "portrait.pjb2." + dead + ".0.tmp",        // no leading dot
        temporary + dead + ".tmp",                 // no count
        temporary + dead + ".0.tmp.bak",           // more after the suffix
        temporary + dead + ".00.tmp",              // a leading zero, which no writer writes
        temporary + dead + ".x.tmp",               // a count that is no number
        temporary + "+" + dead + ".0.tmp",         // a signed pid
        temporary + "0.0.tmp",                     // pid 0
        temporary + "99999999999999999999.0.tmp",  // a pid beyond any pid
        temporary + dead + ".3.tmp",               // held by a live writer in another process
        temporary + self + ".9001.tmp",            // held by another thread of this process
        "portrait.pjb2",                           // the file replaced is replaced
    };
    for (const std::string& name : removed) {
        makeFile(folder / name);
    }
    for (const std::string& name : kept) {
        makeFile(folder / name);
    }
    const RunningChild writer(folder / (temporary + dead + ".3.tmp"));
    ASSERT_TRUE(writer.holdsLock());
    const HeldHere thread(folder / (temporary + self + ".9001.tmp"));
    ASSERT_TRUE(thread.lock());
    // Under the file's temporary names but no regular file: a folder and a link, whose target
    // stays.
    fs::create_directory(folder / (temporary + dead + ".4.tmp"));
    makeFile(folder / "target");
    fs::create_symlink(folder / "target", folder / (temporary + dead + ".5.tmp"));

    const std::uint8_t bytes[] = {'n', 'e', 'w'};
    ASSERT_TRUE(cf::replaceFile(folder / "portrait.pjb2", bytes));

    for (const std::string& name : removed) {
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    }
    for (const std::string& name : kept) {
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    }
    EXPECT_TRUE(fs::is_directory(folder / (temporary + dead + ".4.tmp")));
    EXPECT_TRUE(fs::is_symlink(folder / (temporary + dead + ".5.tmp")));
    EXPECT_TRUE(fs::exists(folder / "target"));
    EXPECT_EQ(fs::file_size(folder / "portrait.pjb2"), sizeof bytes);
}

// Temporary files under this process's own pid, as a dead writer that had the same pid left them
// or as a live writer with the same pid in another process namespace holds them: the save passes
// over the names in use and succeeds.
TEST(FileReplace, TemporaryNamesOfThisPidInUseDoNotFailTheSave) {
    testsupport::TemporaryFolder folder;
    const std::string temporary = ".connect3.xml." + id(::getpid()) + ".";
    constexpr unsigned kHeldNames = 16;   // fewer than the names a save tries
    constexpr unsigned kLeftNames = 256;  // more than the saves of this test program
    std::vector<std::unique_ptr<HeldHere>> held;
    for (unsigned n = 0; n < kLeftNames; ++n) {
        makeFile(folder / (temporary + std::to_string(n) + ".tmp"));
        if (n < kHeldNames) {
            held.push_back(
                std::make_unique<HeldHere>(folder / (temporary + std::to_string(n) + ".tmp")));
            ASSERT_TRUE(held.back()->lock());
        }
    }

    const std::uint8_t bytes[] = {'n', 'e', 'w'};
    ASSERT_TRUE(cf::replaceFile(folder / "connect3.xml", bytes));
    EXPECT_EQ(fs::file_size(folder / "connect3.xml"), sizeof bytes);
    for (unsigned n = 0; n < kLeftNames; ++n) {
        EXPECT_EQ(fs::exists(folder / (temporary + std::to_string(n) + ".tmp")), n < kHeldNames)
            << n;
    }
}

// Every name a file may have can be replaced, the longest ones too (a favourite exported under a
// long name), although the temporary file's name adds to the target's; a writer killed while
// replacing such a file leaves a temporary file that the next writer of it removes, and a writer
// of another long name that starts alike leaves that one alone.
TEST(FileReplace, EveryLegalNameCanBeReplaced) {
    const std::string accented = "\u00e9";  // two bytes
    const std::string names[] = {
        std::string(200, 'a'),
        std::string(228, 'b'),
        std::string(229, 'c'),
        std::string(NAME_MAX, 'd'),
        std::string(NAME_MAX - 5, 'e') + ".pjb2",
        [&] {
            std::string name;
            while (name.size() + accented.size() <= NAME_MAX) {
                name += accented;
            }
            return name + "x";
        }(),
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        testsupport::TemporaryFolder folder;
        const fs::path target = folder / name;
        const fs::path alike = folder / (name.substr(0, name.size() - 1) + "z");
        for (const fs::path& killedWriterOf : {target, alike}) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::_exit(cf::createHeldTemporary(killedWriterOf) ? 0 : 1);
            }
            int status = -1;
            ::waitpid(child, &status, 0);
            ASSERT_EQ(status, 0) << "the killed writer made its temporary file";
        }
        ASSERT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()),
                  2);

        const std::uint8_t first[] = {'o', 'l', 'd'};
        const std::uint8_t second[] = {'n', 'e', 'w', '!'};
        ASSERT_TRUE(cf::replaceFile(target, first)) << std::strerror(errno);
        ASSERT_TRUE(cf::replaceFile(target, second)) << std::strerror(errno);
        EXPECT_EQ(fs::file_size(target), sizeof second);
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            left.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(left.size(), 2u) << "the target and the other writer's temporary file";
        EXPECT_NE(std::find(left.begin(), left.end(), name), left.end());
    }
}

}  // namespace
