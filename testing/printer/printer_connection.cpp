// Reads and writes on one connection of the test printer.
#include "printer/printer_connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace testsupport {

// Buffers one socket's input so that callers can take it by line, by exact count or up to the end
// of the stream. Receiving happens in fill alone, which appends to pending_; the read methods
// consume from its front through take, so bytes left over by one read go to the next. The waits
// also watch the wake socket but never read it, so a single wake reaches everything that polls it.
PrinterConnection::PrinterConnection(int socket, int wakeSocket)
    : socket_(socket), wakeSocket_(wakeSocket) {}

PrinterConnection::~PrinterConnection() {
    ::close(socket_);
}

bool PrinterConnection::fill(std::size_t limit) {
    pollfd waits[2] = {{socket_, POLLIN, 0}, {wakeSocket_, POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0 || (waits[1].revents & POLLIN) != 0) {
        return false;
    }
    char chunk[kChunk];
    const ssize_t received = ::recv(socket_, chunk, std::min(limit, sizeof chunk), 0);
    // Lets readToEnd tell the peer's end of sending, which is a receive of 0 bytes, from an error
    // or a stop.
    peerEnded_ = received == 0;
    if (received <= 0) {
        return false;
    }
    pending_.append(chunk, static_cast<std::size_t>(received));
    if (keepTranscript_) {
        transcript_.append(chunk, static_cast<std::size_t>(received));
    }
    return true;
}

std::string PrinterConnection::take(std::size_t count) {
    std::string taken = pending_.substr(0, count);
    pending_.erase(0, count);
    return taken;
}

bool PrinterConnection::readSome(std::string& into, std::size_t limit) {
    if (pending_.empty() && !fill()) {
        return false;
    }
    into += take(limit);
    return true;
}

bool PrinterConnection::readLine(std::string& line) {
    std::size_t end = pending_.find('\n');
    while (end == std::string::npos) {
        if (!fill()) {
            return false;
        }
        end = pending_.find('\n');
    }
    // With "ab\ncd" pending, end is 2 and take(3) returns "ab\n", leaving "cd" for the next read.
    line = take(end + 1);
    return true;
}

bool PrinterConnection::readExactly(std::size_t count, std::string& out) {
    while (pending_.size() < count) {
        if (!fill()) {
            return false;
        }
    }
    out = take(count);
    return true;
}

bool PrinterConnection::rest(std::chrono::milliseconds pause) {
    pollfd wake{wakeSocket_, POLLIN, 0};
    return ::poll(&wake, 1, static_cast<int>(pause.count())) == 0;
}

bool PrinterConnection::readToEnd(std::string& out, std::size_t limit, ReadPace pace) {
    if (pace.step == 0) {
        while (out.size() < limit && readSome(out, limit - out.size())) {
        }
        return out.size() >= limit || peerEnded_;
    }
    while (out.size() < limit) {
        // Bytes already in out count towards limit: with 300 there, a limit of 1000 and a step of
        // 500, the steps are 500 and then 200.
        const std::size_t step = std::min(pace.step, limit - out.size());
        if (pending_.empty() && !fill(step)) {
            return peerEnded_;
        }
        out += take(step);
        if (!rest(pace.pause)) {
            return false;
        }
    }
    return out.size() >= limit || peerEnded_;
}

bool PrinterConnection::writeAll(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE, which
        // would end the process by default.
        const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(sent));
    }
    return true;
}

void PrinterConnection::waitUntilClosed() {
    // Hang-ups and errors are reported whatever is asked; POLLRDHUP is the peer's close.
    pollfd waits[2] = {{socket_, POLLRDHUP, 0}, {wakeSocket_, POLLIN, 0}};
    while (::poll(waits, 2, -1) < 0 && errno == EINTR) {
    }
}

}  // namespace testsupport
