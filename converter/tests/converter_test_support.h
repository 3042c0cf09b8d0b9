// Running the migration program over Preferences and profile folders of the test's own, with
// the old files of data/ put in place.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "fixture_profiles.h"
#include "history/print_jobs.h"
#include "settings/tests/settings_test_support.h"
#include "support/python_oracle.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

extern char** environ;

namespace convertertest {

namespace fs = std::filesystem;

inline constexpr const char* kPrinter = "SL-7440";
inline constexpr const char* kProduct = "Stratoline Print Plug-In";

/// The bytes of the big-endian record count that starts an old history file.
inline constexpr std::size_t kCountBytes = 2;

/// Far longer than a run takes under the sanitizers; a run still going then waits for good.
inline constexpr std::chrono::seconds kRunLimit{60};

/// Runs the program with `arguments` (after the program's own name), its standard error written
/// to the file `errors` when one is given; its exit status, or -1 when it did not exit normally
/// (it aborted, or was stopped after kRunLimit). The program is spawned, not forked: a fork of
/// this process copies the page tables of all the memory the sanitizers hold, which over the few
/// hundred runs took a tenth of the tests' processor time.
inline int runConverter(const std::vector<std::string>& arguments, const fs::path& errors = {}) {
    std::vector<char*> argv{const_cast<char*>(DATA_CONVERTER)};
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errors.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    // The child's process descriptor becomes readable when it exits.
    const int exitEvent = static_cast<int>(::syscall(SYS_pidfd_open, child, 0));
    const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
    bool exited = false;
    for (auto now = std::chrono::steady_clock::now(); exitEvent >= 0 && !exited && now < deadline;
         now = std::chrono::steady_clock::now()) {
        pollfd event{exitEvent, POLLIN, 0};
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        exited = ::poll(&event, 1, static_cast<int>(left.count())) > 0;
    }
    if (exitEvent >= 0) {
        ::close(exitEvent);
    }
    int status = 0;
    if (!exited) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return -1;
    }
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline int check(const char* printer = kPrinter, const char* product = kProduct) {
    return runConverter({printer, product, "check"});
}

inline int convert(const char* printer = kPrinter, const char* product = kProduct) {
    return runConverter({printer, product, "convert"});
}

/// The convert pass, its standard error written to `errors`.
inline int convertTellingTo(const fs::path& errors) {
    return runConverter({kPrinter, kProduct, "convert"}, errors);
}

/// The names of a list's entries in order, "(none)" for an entry without one.
inline std::vector<std::string> entryNames(const PrintJobs& list) {
    std::vector<std::string> result;
    for (const SetDataList& entry : list.entries) {
        result.push_back(entry.NameString.value_or("(none)"));
    }
    return result;
}

/// Preferences, the user's profile folder with the two profiles the old dialog settings name,
/// and an empty driver root.
class Folders {
  public:
    Folders() {
        profile_test::FixtureProfile glossy;
        glossy.version = 2.4;
        glossy.description = "Glossy Photo";
        profile_test::writeFixtureProfile(profiles() / "Glossy Photo.icc", glossy);
        profile_test::FixtureProfile proof = glossy;
        proof.space = color::kSpaceCmyk;
        proof.description = "Proof Paper";
        profile_test::writeFixtureProfile(profiles() / "Proof Paper.icc", proof);
        fs::create_directories(other_ / "root");
    }

    fs::path preferences() const { return preferences_.preferences(); }
    fs::path profiles() const { return other_ / "data/icc"; }
    fs::path common() const { return preferences() / "Stratoline Common"; }
    fs::path printer(const char* printer = kPrinter, const char* product = kProduct) const {
        return preferences() / product / printer;
    }

    /// Copies the old file `fixture` of data/ to folder/name, making the folder.
    static void place(const std::string& fixture, const fs::path& folder, const std::string& name) {
        fs::create_directories(folder);
        fs::copy_file(fs::path(CONVERTER_DATA) / fixture, folder / name,
                      fs::copy_options::overwrite_existing);
    }

  private:
    settingstest::PreferencesFolder preferences_;
    testsupport::TemporaryFolder other_;
    testsupport::ScopedVariable home_{"HOME", other_.path().c_str()};
    testsupport::ScopedVariable data_{"XDG_DATA_HOME", (other_ / "data").c_str()};
    testsupport::ScopedVariable root_{"STRATOLINE_ROOT", (other_ / "root").c_str()};
    testsupport::ScopedVariable encoding_{"STRATOLINE_LEGACY_ENCODING", nullptr};
};

/// Compares a converted file with the values the checker expects of `oracleCase`.
inline int oracle(const std::string& oracleCase, const fs::path& file, const Folders& folders,
                  const char* printer = kPrinter) {
    return testsupport::runPython(
        CONVERTER_ORACLE, {oracleCase, file.string(), printer, folders.profiles().string()});
}

}  // namespace convertertest
