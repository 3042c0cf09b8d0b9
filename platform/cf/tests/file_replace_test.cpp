// Whole-file replacement clears away the temporary files that killed writers left in the folder,
// and nothing else.
#include "cf/file_replace.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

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

// A child process that runs until the object ends, waiting on a pipe that it then finds closed.
class RunningChild {
  public:
    RunningChild() {
        int ends[2] = {-1, -1};
        if (::pipe(ends) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ends[1]);
            char byte = 0;
            while (::read(ends[0], &byte, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(ends[0]);
        writeEnd_ = ends[1];
    }
    ~RunningChild() {
        ::close(writeEnd_);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    RunningChild(const RunningChild&) = delete;
    RunningChild& operator=(const RunningChild&) = delete;

    pid_t pid() const { return pid_; }

  private:
    pid_t pid_ = -1;
    int writeEnd_ = -1;
};

std::string id(pid_t pid) {
    return std::to_string(pid);
}

void makeFile(const fs::path& path) {
    std::ofstream(path) << "left behind";
}

TEST(FileReplace, RemovesOnlyTheTemporaryFilesOfWritersThatNoLongerRun) {
    testsupport::TemporaryFolder folder;
    const RunningChild running;
    ASSERT_GT(running.pid(), 0);
    const std::string dead = id(endedProcess());
    const std::string alive = id(running.pid());
    const std::string self = id(::getpid());

    const std::vector<std::string> removed = {
        ".ui3.xml." + dead + ".0.tmp",
        ".job3.xml." + dead + ".17.tmp",
        ".name.with.dots." + dead + ".3.tmp",
    };
    const std::vector<std::string> kept = {
        ".ui3.xml." + alive + ".0.tmp",         // a writer that still runs
        ".ui3.xml." + self + ".0.tmp",          // this process: another thread may be writing
        "ui3.xml." + dead + ".0.tmp",           // no leading dot
        ".ui3.xml." + dead + ".tmp",            // no count
        ".ui3.xml." + dead + ".0.tmp.bak",      // more after the suffix
        ".ui3.xml." + dead + ".00.tmp",         // a leading zero, which no writer writes
        ".ui3.xml." + dead + ".x.tmp",          // a count that is no number
        ".ui3.xml.+" + dead + ".0.tmp",         // a signed pid
        "." + dead + ".0.tmp",                  // no target name
        ".ui3.xml.0.0.tmp",                     // pid 0 would name a process group
        ".ui3.xml.99999999999999999999.0.tmp",  // a pid beyond any pid
        "ui3.xml",                              // the user's file
    };
    for (const std::string& name : removed) {
        makeFile(folder / name);
    }
    for (const std::string& name : kept) {
        makeFile(folder / name);
    }
    // Under a dead writer's name but no regular file: a folder and a link, whose target stays.
    fs::create_directory(folder / (".folder." + dead + ".0.tmp"));
    makeFile(folder / "target");
    fs::create_symlink(folder / "target", folder / (".link." + dead + ".0.tmp"));

    const std::uint8_t bytes[] = {'n', 'e', 'w'};
    ASSERT_TRUE(cf::replaceFile(folder / "connect3.xml", bytes));

    for (const std::string& name : removed) {
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    }
    for (const std::string& name : kept) {
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    }
    EXPECT_TRUE(fs::is_directory(folder / (".folder." + dead + ".0.tmp")));
    EXPECT_TRUE(fs::is_symlink(folder / (".link." + dead + ".0.tmp")));
    EXPECT_TRUE(fs::exists(folder / "target"));
    EXPECT_EQ(fs::file_size(folder / "connect3.xml"), sizeof bytes);
}

}  // namespace
