// The host stand-in as a program: an image it cannot print ends it at once with one line that
// names the file and the reason and the usage exit status, never with an uncaught exception, a
// wait for a writer, a read without end or a kill by a file-size limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "helpers/running_applications.h"
#include "image_file.h"
#include "image_fixtures.h"
#include "jpeg_writer.h"
#include "printer/printer_process.h"
#include "qt/window_search.h"
#include "qt/xvfb_display.h"
#include "support/missing_environment.h"
#include "support/processor_wait.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace {

constexpr int kExitUsage = 2;
constexpr std::chrono::seconds kLongestRun{30};
constexpr std::chrono::seconds kAlertTime{60};
constexpr std::chrono::milliseconds kPollStep{50};

struct HostRun {
    bool ended = false;  ///< within kLongestRun, else killed
    int exitStatus = -1;
    int signal = 0;      ///< the signal that ended it, if one did
    std::string errors;  ///< what it wrote to its standard error (when that is the pipe)
};

// Runs the host program with `options` on `image`, its standard error into a pipe or into
// `errorFile`, under the file-size limit `fileSizeLimit` when given; kills it after kLongestRun.
HostRun runHost(const std::filesystem::path& image, int errorFile = -1,
                std::optional<rlim_t> fileSizeLimit = std::nullopt,
                const std::vector<std::string>& options = {}) {
    std::vector<char*> arguments{const_cast<char*>("stratoline-host")};
    for (const std::string& option : options) {
        arguments.push_back(const_cast<char*>(option.c_str()));
    }
    arguments.push_back(const_cast<char*>(image.c_str()));
    arguments.push_back(nullptr);
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        if (fileSizeLimit) {
            const rlimit limit{*fileSizeLimit, *fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::dup2(errorFile >= 0 ? errorFile : pipe[1], STDERR_FILENO);
        ::execv(HOST_PROGRAM, arguments.data());
        ::_exit(127);
    }
    ::close(pipe[1]);
    HostRun run;
    const auto deadline = std::chrono::steady_clock::now() + kLongestRun;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{pipe[0], POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(kPollStep.count())) > 0) {
            char buffer[512];
            const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
            if (got > 0) {
                run.errors.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
        }
        if (::waitpid(child, &status, WNOHANG) == child) {
            run.ended = true;
            break;
        }
    }
    if (!run.ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ::close(pipe[0]);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

TEST(HostProgram, EndsOnAnImageItCannotPrintWithOneLineNamingTheFileAndTheReason) {
    const testsupport::TemporaryFolder folder;
    std::filesystem::create_directory(folder / "folder.png");
    ASSERT_EQ(::mkfifo((folder / "fifo.tif").c_str(), 0600), 0);
    writeBytes(folder / "huge.png", hosttest::pngWithOneRow(32768, 32768));
    writeBytes(folder / "wide.png", hosttest::pngWithOneRow(100000, 10000));
    hosttest::writeTiffWithOneStrip(folder / "huge.tif", 32768, 32768, COMPRESSION_NONE, 16);
    hosttest::writeTiffWithOneStrip(folder / "wide.tif", 100000, 10000, COMPRESSION_NONE, 16);
    writeBytes(folder / "profile.png", hosttest::pngWithProfile(hosttest::garbageProfile()));
    host::Image rgb;
    rgb.width = rgb.height = 2;
    rgb.channels = 3;
    rgb.bits = 8;
    rgb.samples.assign(2 * 2 * 3, 0x40);
    rgb.iccProfile = hosttest::garbageProfile();
    ASSERT_TRUE(host::writeTiff(rgb, folder / "profile.tif", nullptr));
    constexpr std::uint32_t kJpegSide = 16;
    hosttest::JpegPicture jpeg;
    jpeg.width = jpeg.height = kJpegSide;
    jpeg.samples.assign(kJpegSide * kJpegSide * 3, 0x40);
    std::vector<std::uint8_t> jpegBytes = hosttest::jpegBytes(jpeg);
    writeBytes(folder / "huge.jpg", hosttest::jpegClaimingSides(jpegBytes, 32768, 32768));
    jpegBytes.resize(jpegBytes.size() - kJpegSide);
    writeBytes(folder / "cut.jpg", jpegBytes);
    jpeg.icc = hosttest::garbageProfile();
    writeBytes(folder / "profile.jpg", hosttest::jpegBytes(jpeg));

    constexpr const char* kTooShort = "the file is too short for the image size in its header";
    constexpr const char* kBadProfile = "the image's embedded profile cannot be read";
    const struct {
        std::filesystem::path image;
        const char* reason;
    } cases[] = {
        {folder / "folder.png", "not a regular file"},
        {folder / "fifo.tif", "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {folder / "missing.tif", "no such file"},
        {folder / "huge.png", kTooShort},
        {folder / "wide.png", kTooShort},
        {folder / "huge.tif", kTooShort},
        {folder / "wide.tif", kTooShort},
        {folder / "huge.jpg", kTooShort},
        {folder / "cut.jpg", "JPEG file cut short"},
        {folder / "profile.png", kBadProfile},
        {folder / "profile.tif", kBadProfile},
        {folder / "profile.jpg", kBadProfile},
    };
    for (const auto& c : cases) {
        const HostRun run = runHost(c.image);
        EXPECT_TRUE(run.ended) << c.image;
        EXPECT_EQ(run.signal, 0) << c.image;
        EXPECT_EQ(run.exitStatus, kExitUsage) << c.image;
        EXPECT_EQ(run.errors, "stratoline-host: " + c.image.string() + ": " + c.reason + "\n");
    }
}

// A file-size limit makes writes fail instead of killing the program: here the limit cuts its
// message short, and it still ends with its own exit status.
TEST(HostProgram, EndsWithItsExitStatusUnderAFileSizeLimit) {
    const testsupport::TemporaryFolder folder;
    std::filesystem::create_directory(folder / "folder.png");
    constexpr rlim_t kLimit = 8;
    const int errors =
        ::open((folder / "errors.txt").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(errors, 0);
    const HostRun run = runHost(folder / "folder.png", errors, kLimit);
    ::close(errors);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitStatus, kExitUsage);
    EXPECT_EQ(std::filesystem::file_size(folder / "errors.txt"), kLimit);
}

// A dialog the program cannot open ends it at once with one line: without a display, and with a
// printer to install that has no address.
TEST(HostProgram, RefusesADialogItCannotOpenWithOneLine) {
    const testsupport::TemporaryFolder folder;
    const testsupport::ScopedVariable temporary("TMPDIR", folder.path().c_str());
    host::Image rgb;
    rgb.width = rgb.height = 2;
    rgb.channels = 3;
    rgb.bits = 16;
    rgb.samples.assign(2 * 2 * 3, 0x4000);
    ASSERT_TRUE(host::writeTiff(rgb, folder / "image.tif", nullptr));
    const struct {
        const char* display;
        std::vector<std::string> options;
        const char* message;
    } cases[] = {
        {nullptr, {"--dialog"}, "a dialog needs a display (DISPLAY or WAYLAND_DISPLAY)"},
        {nullptr, {"--version-dialog"}, "a dialog needs a display (DISPLAY or WAYLAND_DISPLAY)"},
        {":99",
         {"--dialog", "--printer", "printer.example"},
         "printer.example is no IPv4 or IPv6 address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.back());
        const testsupport::ScopedVariable display("DISPLAY", c.display);
        const testsupport::ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
        const HostRun run = runHost(folder / "image.tif", -1, std::nullopt, c.options);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitStatus, kExitUsage);
        EXPECT_EQ(run.errors, std::string("stratoline-host: ") + c.message + "\n");
    }
}

// True once the process `pid` ignores SIGXFSZ, as the program's main function does at its start.
bool mainHasBegun(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigIgn:", 0) == 0) {
            const unsigned long long ignored = std::stoull(
                line.substr(line.find_first_not_of(" \t", sizeof "SigIgn:" - 1)), nullptr, 16);
            return (ignored >> (SIGXFSZ - 1) & 1) != 0;
        }
    }
    return false;
}

// Told to end at its first moment, while a large photo still loads, the program cancels the
// print as the progress window's cancel would: it says so and ends with its failure status
// instead of being killed by the signal without a word.
TEST(HostProgram, ASignalWhileThePhotoLoadsCancelsThePrint) {
    constexpr int kExitFailed = 1;
    constexpr std::uint32_t kWidth = 2000;
    constexpr std::uint32_t kHeight = 1500;
    const testsupport::TemporaryFolder folder;
    writeBytes(folder / "large.png",
               hosttest::assemblePng({kWidth,
                                      kHeight,
                                      8,
                                      PNG_COLOR_TYPE_RGB,
                                      std::vector<std::uint8_t>((1 + kWidth * 3) * kHeight),
                                      {}}));
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const std::filesystem::path said = folder / "said.txt";
        const int out = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(out, 0);
        const std::string image = (folder / "large.png").string();
        char* arguments[] = {const_cast<char*>("stratoline-host"), const_cast<char*>("--printer"),
                             const_cast<char*>("127.0.0.1"), const_cast<char*>(image.c_str()),
                             nullptr};
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(out, STDOUT_FILENO);
            ::execv(HOST_PROGRAM, arguments);
            ::_exit(127);
        }
        ::close(out);
        const auto deadline = std::chrono::steady_clock::now() + kLongestRun;
        while (!mainHasBegun(child) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
        ::kill(child, signal);
        int status = 0;
        pid_t ended = 0;
        while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(kPollStep);
        }
        if (ended == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        ASSERT_NE(ended, 0) << "the program did not end within " << kLongestRun.count() << " s";
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), kExitFailed);
        std::ifstream text(said);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(text), {}),
                  "the print was cancelled\n");
    }
}

// The program's standard output while it prints `image` to `printer` without a display, into a
// pseudo-terminal (`terminal`) or into a file; empty when it could not run.
std::string printingOutput(const std::filesystem::path& image, const std::string& printer,
                           bool terminal) {
    const testsupport::TemporaryFolder folder;
    const std::filesystem::path file = folder / "output.txt";
    int output = -1;
    int reader = -1;
    if (terminal) {
        reader = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (reader < 0 || ::grantpt(reader) != 0 || ::unlockpt(reader) != 0) {
            return {};
        }
        output = ::open(::ptsname(reader), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } else {
        output = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        reader = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (output < 0 || reader < 0) {
        return {};
    }
    const std::string folderText = folder.path().string();
    char* arguments[] = {const_cast<char*>("stratoline-host"), const_cast<char*>("--printer"),
                         const_cast<char*>(printer.c_str()), const_cast<char*>(image.c_str()),
                         nullptr};
    const pid_t child = ::fork();
    if (child == 0) {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "TMPDIR", "STRATOLINE_CACHES"}) {
            ::setenv(name, folderText.c_str(), 1);
        }
        ::setenv("STRATOLINE_JOBSENDER", "", 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::dup2(output, STDOUT_FILENO);
        ::execv(HOST_PROGRAM, arguments);
        ::_exit(127);
    }
    ::close(output);
    // A terminal holds little: it is read while the program writes.
    std::string said;
    const auto deadline = std::chrono::steady_clock::now() + kLongestRun;
    int status = 0;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() < deadline) {
        ended = ::waitpid(child, &status, WNOHANG) == child;
        char buffer[512];
        pollfd ready{reader, POLLIN, 0};
        while (::poll(&ready, 1, static_cast<int>(kPollStep.count())) > 0) {
            const ssize_t got = ::read(reader, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            said.append(buffer, static_cast<std::size_t>(got));
        }
    }
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ::close(reader);
    return said;
}

// A print's progress, told on the program's output: drawn in place on a terminal, and where the
// output is kept (a file, a pipe, a log) a few lines a person can read, one as each quarter is
// reached, instead of the in-place drawing run together into one line of some 1,200 characters.
TEST(HostProgram, TellsAPrintsProgressInPlaceOnATerminalAndInAFewLinesElsewhere) {
    const testsupport::TemporaryFolder folder;
    host::Image rgb;
    rgb.width = 64;
    rgb.height = 600;
    rgb.channels = 3;
    rgb.bits = 16;
    rgb.samples.assign(std::size_t{rgb.width} * rgb.height * 3, 0x4000);
    ASSERT_TRUE(host::writeTiff(rgb, folder / "image.tif", nullptr));
    const testsupport::PrinterProcess printer;
    ASSERT_FALSE(printer.address().empty()) << "the test printer did not start";
    constexpr char kPrinted[] = "printed";

    const std::string kept = printingOutput(folder / "image.tif", printer.address(), false);
    EXPECT_EQ(kept.find('\r'), std::string::npos) << kept;
    std::vector<std::string> lines;
    for (std::size_t start = 0, end = 0; (end = kept.find('\n', start)) != std::string::npos;
         start = end + 1) {
        lines.push_back(kept.substr(start, end - start));
    }
    // The last lines: one for each quarter, then the result.
    const std::vector<std::string> quarters{"printing 25 %", "printing 50 %", "printing 75 %",
                                            "printing 100 %", kPrinted};
    ASSERT_GE(lines.size(), quarters.size()) << kept;
    EXPECT_EQ(
        std::vector<std::string>(lines.end() - static_cast<long>(quarters.size()), lines.end()),
        quarters)
        << kept;

    const std::string drawn = printingOutput(folder / "image.tif", printer.address(), true);
    EXPECT_NE(drawn.find("\rprinting 1 %\rprinting 2 %"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("\rprinting 100 %"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find(kPrinted), std::string::npos) << drawn;
}

// The machine of the program's dialogs: a private X server, and the folders of one user.
class DialogMachine {
  public:
    DialogMachine() {
        std::filesystem::create_directories(temporary());
        // Whole stacks, so that the leak Qt's accessibility bridge can leave at the end of a
        // program with windows is known by the name cmake/lsan_suppressions.txt gives it; the
        // sanitizer options the tests were run with are kept.
        const char* runOptions = std::getenv("ASAN_OPTIONS");
        const std::string sanitizerOptions =
            (runOptions != nullptr && *runOptions != '\0' ? std::string(runOptions) + ":" : "") +
            "fast_unwind_on_malloc=0";
        const std::pair<const char*, std::string> variables[] = {
            {"TMPDIR", temporary()},
            {"HOME", folder_.path()},
            {"XDG_CONFIG_HOME", folder_ / "preferences"},
            {"STRATOLINE_CACHES", folder_.path()},
            {"STRATOLINE_JOBSENDER", ""},
            {"DISPLAY", display_.name()},
            {"QT_QPA_PLATFORM", "xcb"},
            {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/session-bus"},
            {"ASAN_OPTIONS", sanitizerOptions},
        };
        for (const auto& [name, value] : variables) {
            scoped_.push_back(std::make_unique<testsupport::ScopedVariable>(name, value.c_str()));
        }
        host::Image rgb;
        rgb.width = rgb.height = 64;
        rgb.channels = 3;
        rgb.bits = 16;
        rgb.samples.assign(64 * 64 * 3, 0x4000);
        imageWritten_ = host::writeTiff(rgb, image(), nullptr);
    }

    /// Why no dialog can be opened here, or empty.
    std::string missing() const {
        if (display_.name().empty()) {
            return display_.failure();
        }
        return imageWritten_ ? "" : "the image cannot be written";
    }
    const std::string& display() const { return display_.name(); }
    std::filesystem::path temporary() const { return folder_ / "temporary"; }
    std::filesystem::path image() const { return folder_ / "image.tif"; }

    /// True once a print dialog is open (while the plug-in's marker file exists), within
    /// kLongestRun of the time that the program `host`, which opens it, could run: the time it
    /// stood ready to run while the processors were busy with other tests is waited for as well.
    bool dialogOpens(pid_t host) const {
        const auto start = std::chrono::steady_clock::now();
        testsupport::ProcessorWaitWatch heldBack(std::to_string(host));
        while (!std::filesystem::exists(marker()) &&
               std::chrono::steady_clock::now() - start <
                   kLongestRun + heldBack.waitedSinceStart()) {
            std::this_thread::sleep_for(kPollStep);
        }
        return std::filesystem::exists(marker());
    }

  private:
    std::filesystem::path marker() const { return temporary() / ".PlugInState"; }

    testsupport::TemporaryFolder folder_;
    qt_test::XvfbDisplay display_;
    std::vector<std::unique_ptr<testsupport::ScopedVariable>> scoped_;
    bool imageWritten_ = false;
};

// The program run with `options` on the machine's image as a child process, its standard error
// kept; killed when the object goes.
class HostProcess {
  public:
    HostProcess(const DialogMachine& machine, const std::vector<std::string>& options) {
        std::vector<std::string> words{"stratoline-host"};
        words.insert(words.end(), options.begin(), options.end());
        words.push_back(machine.image().string());
        std::vector<char*> arguments;
        for (std::string& word : words) {
            arguments.push_back(word.data());
        }
        arguments.push_back(nullptr);
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(pipe[1], STDERR_FILENO);
            ::execv(HOST_PROGRAM, arguments.data());
            ::_exit(127);
        }
        ::close(pipe[1]);
        errorPipe_ = pipe[0];
    }
    ~HostProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(errorPipe_);
    }
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    pid_t pid() const { return pid_; }
    /// What it wrote to its standard error so far.
    const std::string& errors() const { return errors_; }

    /// True once its standard error holds `text`, within kLongestRun.
    bool says(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + kLongestRun;
        while (errors_.find(text) == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            readErrors();
        }
        return errors_.find(text) != std::string::npos;
    }

    /// Sends `signal` when one is given, then waits, within kLongestRun, for the program to end;
    /// its exit status, or -1 when it had to be killed.
    int end(int signal = 0) {
        if (signal != 0) {
            ::kill(pid_, signal);
        }
        const auto deadline = std::chrono::steady_clock::now() + kLongestRun;
        int status = 0;
        pid_t ended = 0;
        while ((ended = ::waitpid(pid_, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < deadline) {
            readErrors();
        }
        if (ended == 0) {
            return -1;  // killed when the object goes
        }
        pid_ = 0;
        readErrors();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    void readErrors() {
        pollfd ready{errorPipe_, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(kPollStep.count())) > 0) {
            char buffer[512];
            const ssize_t got = ::read(errorPipe_, buffer, sizeof buffer);
            if (got > 0) {
                errors_.append(buffer, static_cast<std::size_t>(got));
            }
        }
    }

    pid_t pid_ = 0;
    int errorPipe_ = -1;
    std::string errors_;
};

// The plug-in counts the running hosts that open the dialog and opens no dialog beside a second.
void expectNoOtherHost() {
    ASSERT_EQ(runningProgramCount(kImageEditingHostPrograms), 0)
        << "an image-editing host runs already, and the print plug-in will not open its dialog "
           "beside it: end it, or run the test through CTest, which gives it processes of its own";
}

// Told to end while its dialog is open, the program takes down the printer it installed for the
// run (no scheduler left running, no folder left behind) and ends with 128 + the signal.
TEST(HostProgram, EndsOnASignalDuringADialogWithThePrinterTakenDown) {
    expectNoOtherHost();
    const DialogMachine machine;
    if (!machine.missing().empty()) {
        SKIP_OR_FAIL_IN_CI() << machine.missing();
    }
    HostProcess dialog(machine, {"--dialog", "--printer", "127.0.0.1"});
    const bool opened = machine.dialogOpens(dialog.pid());
    const int status = dialog.end(SIGTERM);
    ASSERT_TRUE(opened) << "the dialog did not open: " << dialog.errors();
    EXPECT_EQ(status, 128 + SIGTERM);
    // The scheduler and the driver mirror lived in folders of the temporary folder.
    for (const auto& entry : std::filesystem::directory_iterator(machine.temporary())) {
        EXPECT_EQ(entry.path().filename().string().rfind("strato-test-", 0), std::string::npos)
            << entry.path() << " was left behind";
    }
    for (const auto& process : std::filesystem::directory_iterator("/proc")) {
        std::ifstream commandLine(process.path() / "cmdline");
        const std::string text{std::istreambuf_iterator<char>(commandLine), {}};
        EXPECT_EQ(text.find(machine.temporary().string()), std::string::npos)
            << "process " << process.path().filename() << " still runs: " << text;
    }
}

// A print with its progress window on a desktop's display, from a terminal of a session without a
// runtime folder (XDG_RUNTIME_DIR: a login through su, a container): the toolkit makes a folder of
// its own, and its line that says so, which the person cannot act on, stays off the terminal.
// Standard error holds what the program says, here nothing.
TEST(HostProgram, APrintWithItsWindowSaysNothingOfTheToolkitOnTheTerminal) {
    const DialogMachine machine;
    if (!machine.missing().empty()) {
        SKIP_OR_FAIL_IN_CI() << machine.missing();
    }
    const testsupport::ScopedVariable noRuntimeFolder("XDG_RUNTIME_DIR", nullptr);
    const testsupport::PrinterProcess printer;
    ASSERT_FALSE(printer.address().empty()) << "the test printer did not start";
    HostProcess printing(machine, {"--quiet", "--printer", printer.address()});
    EXPECT_EQ(printing.end(), 0) << printing.errors();
    EXPECT_EQ(printing.errors(), "");
}

// A print without the dialog (the program printing to a printer that has stopped at its data)
// is no image editor beside the dialog: the dialog opens all the same.
TEST(HostProgram, TheDialogOpensWhileAPrintWithoutItRuns) {
    expectNoOtherHost();
    const DialogMachine machine;
    if (!machine.missing().empty()) {
        SKIP_OR_FAIL_IN_CI() << machine.missing();
    }
    testsupport::PrinterProcess printer({"--stop-at-data"});
    ASSERT_FALSE(printer.address().empty()) << "the test printer did not start";
    HostProcess printing(machine, {"--quiet", "--printer", printer.address()});
    ASSERT_TRUE(printer.waitForJobData(kLongestRun)) << printing.errors();
    HostProcess dialog(machine, {"--dialog", "--printer", "127.0.0.1"});
    EXPECT_TRUE(machine.dialogOpens(dialog.pid()))
        << "the dialog did not open: " << dialog.errors();
    EXPECT_EQ(dialog.end(SIGTERM), 128 + SIGTERM);
    printer.stop();
}

/// What an alert's icon shows, told by the colours of the window's picture: the caution's yellow
/// or the error's red.
struct IconColours {
    int yellow = 0;
    int red = 0;
};

/// The yellow and the red pixels of the window `window` on `display`, as the server shows it.
std::optional<IconColours> windowColours(const std::string& display, const std::string& window) {
    const std::string command =
        "import -display " + display + " -window " + window + " -depth 8 ppm:-";
    const std::unique_ptr<FILE, int (*)(FILE*)> picture(::popen(command.c_str(), "r"), ::pclose);
    if (picture == nullptr) {
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int largest = 0;
    constexpr int kEightBits = 255;
    if (std::fscanf(picture.get(), "P6 %d %d %d", &width, &height, &largest) != 3 ||
        largest != kEightBits || std::fgetc(picture.get()) == EOF) {
        return std::nullopt;
    }
    // Strong colours only: the window's greys, its text and the icons' edges count for neither.
    constexpr int kStrong = 180;
    constexpr int kWeak = 90;
    IconColours colours;
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        if (std::fread(row.data(), 1, row.size(), picture.get()) != row.size()) {
            return std::nullopt;
        }
        for (std::size_t x = 0; x < row.size(); x += 3) {
            const int red = row[x];
            const int green = row[x + 1];
            const int blue = row[x + 2];
            if (red < kStrong || blue > kWeak) {
                continue;
            }
            if (green >= kStrong) {
                ++colours.yellow;
            } else if (green <= kWeak) {
                ++colours.red;
            }
        }
    }
    return colours;
}

// Beside a host whose dialog is open, a second one is refused: the plug-in's alert says why, that
// a print dialog is open already (the host that shows it is a second image editor as well), with
// the caution icon, and so does its line on standard error at once; once the person has answered
// the alert (a real key press on the display), the program says that the dialog did not open and
// ends with 1.
TEST(HostProgram, ADialogRefusedSaysWhyAndEndsWithAFailure) {
    expectNoOtherHost();
    const DialogMachine machine;
    if (!machine.missing().empty()) {
        SKIP_OR_FAIL_IN_CI() << machine.missing();
    }
    HostProcess first(machine, {"--dialog", "--printer", "127.0.0.1"});
    ASSERT_TRUE(machine.dialogOpens(first.pid())) << first.errors();
    HostProcess second(machine, {"--dialog", "--printer", "127.0.0.1"});
    EXPECT_TRUE(
        second.says("Stratoline Print Plug-In: the print dialog does not open: The print dialog "
                    "is already open in another program."))
        << second.errors();
    // The alert is the second program's one window, titled with the plug-in's name. The key goes
    // to the focused window through the server, as a keyboard's does: the press closes the alert,
    // and a release sent to the alert's window itself would fail (BadWindow) once it is gone.
    const std::string alert = qt_test::findVisibleWindow(
        machine.display(), "--all --pid " + std::to_string(second.pid()) + " --name 'Stratoline'",
        kAlertTime);
    ASSERT_FALSE(alert.empty()) << "the alert did not show: " << second.errors();
    const std::optional<IconColours> icon = windowColours(machine.display(), alert);
    ASSERT_TRUE(icon.has_value()) << "no picture of the alert";
    EXPECT_GT(icon->yellow, 0) << "no caution icon";
    EXPECT_EQ(icon->red, 0) << "an error icon";
    const std::string answer =
        "timeout 60 xdotool windowfocus --sync " + alert + " && xdotool key Return";
    EXPECT_EQ(std::system(answer.c_str()), 0) << answer;
    EXPECT_EQ(second.end(), 1) << second.errors();
    EXPECT_NE(second.errors().find("stratoline-host: the print dialog did not open\n"),
              std::string::npos)
        << second.errors();
    EXPECT_EQ(first.end(SIGTERM), 128 + SIGTERM);
}

}  // namespace
