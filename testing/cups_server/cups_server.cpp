/*
 * Runs cupsd as a child process on configuration files written into a temporary folder, and points
 * libcups at its socket. The constructor prepares the folders and the queues, then makes up to
 * three start attempts, each with a new port and a rewritten cupsd.conf. An attempt forks, then
 * polls the socket until it accepts a connection, the child ends or the time runs out. `pid_`
 * carries the state between the methods: it is positive only while there is a child to stop, and
 * goes back to -1 once that child has been reaped. A failed attempt leaves its reason in
 * `failure_`.
 */
#include "cups_server.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string_view>
#include <thread>

namespace testsupport {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kStartTimeout = 15s;
constexpr auto kStopTimeout = 5s;
constexpr auto kPollStep = 20ms;
// A port taken by someone else between our probe and cupsd's bind makes cupsd exit; try anew.
constexpr int kStartAttempts = 3;
// The longest path of a socket: what a socket address holds before its terminating zero.
constexpr std::size_t kMaxSocketPathBytes = sizeof(sockaddr_un::sun_path) - 1;
// How cupsd's error log marks an error line.
constexpr std::string_view kErrorLinePrefix = "E [";

// A port of 127.0.0.1 that nothing listens on right now.
int freeLoopbackPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0) {
        return 0;
    }
    // The port stays zero, which asks the kernel to pick a free one; `getsockname` then reads the
    // choice back. Closing the probe releases the port for cupsd.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(probe);
    return port;
}

bool acceptsConnections(const fs::path& socketPath) {
    const int client = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (client < 0) {
        return false;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The zeroed address keeps a terminator after the copy. The constructor has already turned
    // away paths that would be cut here.
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    const bool connected =
        ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(client);
    return connected;
}

// The last line of `file` that starts with `prefix` (any line for none); empty when there is none.
std::string lastLineOf(const fs::path& file, std::string_view prefix = {}) {
    std::ifstream in(file);
    std::string last;
    for (std::string line; std::getline(in, line);) {
        // Empty lines are passed over even without a prefix, so trailing blank lines do not hide
        // the last message.
        if (!line.empty() && line.starts_with(prefix)) {
            last = line;
        }
    }
    return last;
}

}  // namespace

bool CupsServer::installed() {
    return ::access(kCupsd, X_OK) == 0;
}

CupsServer::CupsServer(const std::vector<CupsQueue>& queues) {
    if (!installed()) {
        failure_ = std::string(kCupsd) + " is not installed";
        return;
    }
    // Made first, since opening an output file or copying a PPD does not create missing folders.
    for (const char* folder : {"root/ppd", "bin", "cache", "state", "spool", "tmp", "log"}) {
        fs::create_directories(folder_ / folder);
    }
    if (socket().string().size() > kMaxSocketPathBytes) {
        failure_ = "cupsd cannot listen on " + socket().string() +
                   ": the path is longer than the " + std::to_string(kMaxSocketPathBytes) +
                   " bytes a socket address holds";
        return;
    }
    writeConfiguration(queues);
    // The attempts run in the loop condition, which ends at the first success.
    for (int attempt = 0; attempt < kStartAttempts && !start(); ++attempt) {
    }
    if (running()) {
        cupsSetServer(socket().c_str());
    }
}

CupsServer::~CupsServer() {
    // After a failed start libcups was never redirected and no child is left, so there is nothing
    // to undo.
    if (running()) {
        cupsSetServer(nullptr);
        stop();
    }
}

// Writes what stays the same across start attempts; cupsd.conf holds the port and is left to
// `start()`.
void CupsServer::writeConfiguration(const std::vector<CupsQueue>& queues) const {
    const fs::path root = folder_ / "root";
    std::ofstream files(root / "cups-files.conf");
    files << "ServerRoot " << root.string() << "\n"
          << "ServerBin " << (folder_ / "bin").string() << "\n"
          << "CacheDir " << (folder_ / "cache").string() << "\n"
          << "StateDir " << (folder_ / "state").string() << "\n"
          << "RequestRoot " << (folder_ / "spool").string() << "\n"
          << "TempDir " << (folder_ / "tmp").string() << "\n"
          << "ErrorLog " << (folder_ / "log/error_log").string() << "\n"
          << "AccessLog " << (folder_ / "log/access_log").string() << "\n"
          << "PageLog " << (folder_ / "log/page_log").string() << "\n";

    // The queues are written as the scheduler's own saved state, so that device URIs it would
    // refuse from a client (an IPv6 literal in percent escapes) stand as the test gives them.
    std::ofstream printers(root / "printers.conf");
    for (const CupsQueue& queue : queues) {
        printers << "<Printer " << queue.name << ">\n"
                 << "DeviceURI " << queue.deviceUri << "\n"
                 << "State Idle\nAccepting Yes\n</Printer>\n";
        // The copy is named after its queue, which is how cupsd finds the PPD of a printer: queue
        // "a" gets ppd/a.ppd.
        if (queue.ppd) {
            fs::copy_file(*queue.ppd, root / "ppd" / (queue.name + ".ppd"),
                          fs::copy_options::overwrite_existing);
        }
    }
}

bool CupsServer::start() {
    port_ = freeLoopbackPort();
    const fs::path root = folder_ / "root";
    {
        // The enclosing block closes the stream, so the file is complete before cupsd reads it.
        std::ofstream daemon(root / "cupsd.conf");
        daemon << "Listen " << socket().string() << "\n"
               << "Listen 127.0.0.1:" << port_ << "\n"
               << "LogLevel info\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
               << "<Location />\nOrder allow,deny\nAllow all\n</Location>\n";
    }
    const std::string daemonConf = (root / "cupsd.conf").string();
    const std::string filesConf = (root / "cups-files.conf").string();
    const std::string output = (folder_ / "log/cupsd.out").string();
    // The -f option keeps cupsd in the foreground. Without it the daemon would detach, and `pid_`
    // would not be the process that serves the socket.
    const char* arguments[] = {kCupsd, "-f", "-c", daemonConf.c_str(), "-s", filesConf.c_str(),
                               nullptr};

    const pid_t child = ::fork();
    // The child only redirects its output and executes cupsd. If that fails, `_exit` ends it with
    // 127 without running the parent's exit handlers or flushing its copied stream buffers.
    if (child == 0) {
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
        }
        ::execv(kCupsd, const_cast<char* const*>(arguments));
        ::_exit(127);
    }
    if (child < 0) {
        failure_ = "fork failed";
        return false;
    }
    pid_ = child;
    std::string ended = "it did not answer on its socket within " +
                        std::to_string(std::chrono::seconds(kStartTimeout).count()) + " seconds";
    // Counts sleep steps, not clock time: 15 s in steps of 20 ms is at most 750 polls.
    for (auto waited = 0ms; waited < kStartTimeout; waited += kPollStep) {
        if (acceptsConnections(socket())) {
            return true;
        }
        int status = 0;
        // A child that has ended is reaped here, and `pid_` is cleared so that `stop()` cannot
        // signal a process that later gets the same id.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            ended = WIFEXITED(status)
                        ? "it ended with status " + std::to_string(WEXITSTATUS(status))
                        : "it was ended by signal " + std::to_string(WTERMSIG(status));
            break;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    // Ends a child that is still running after the timeout; does nothing when the loop has already
    // reaped it.
    stop();
    // The last error it logged (without its level and time), else the last line it wrote.
    std::string error = lastLineOf(folder_ / "log/error_log", kErrorLinePrefix);
    // "E [time] Unable to bind" becomes "Unable to bind": the cut takes everything through the
    // bracket and the space after it.
    if (const std::size_t timeEnd = error.find("] "); timeEnd != std::string::npos) {
        error.erase(0, timeEnd + 2);
    }
    // Covers a cupsd that ended before logging an error, through the output the child redirected
    // to cupsd.out.
    if (error.empty()) {
        error = lastLineOf(output);
    }
    failure_ =
        "cupsd did not start: " + ended + (error.empty() ? "" : "; its last error: " + error);
    return false;
}

void CupsServer::stop() {
    // Also protects the `kill` below, where -1 would address every process the user may signal and
    // 0 the whole process group.
    if (pid_ <= 0) {
        return;
    }
    ::kill(pid_, SIGTERM);
    int status = 0;
    // Gives cupsd up to 5 s to end by itself. After that SIGKILL cannot be ignored, so the last
    // wait may block until the child is reaped.
    for (auto waited = 0ms; waited < kStopTimeout; waited += kPollStep) {
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(kPollStep);
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

}  // namespace testsupport
