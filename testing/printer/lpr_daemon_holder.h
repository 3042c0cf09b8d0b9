// Another client of a printer's line printer daemon, which takes one connection at a time: it
// sends the receive-job command and, once answered, keeps the daemon waiting for its next command
// until it lets it go. A job that comes meanwhile waits in the printer's system, its commands
// unread.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>

namespace testsupport {

class LprDaemonHolder {
  public:
    /// Connects to the daemon on port 515 of `address` ("127.0.0.x") and waits for its answer.
    explicit LprDaemonHolder(const std::string& address)
        : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        constexpr std::uint16_t kLprPort = 515;
        const std::string receiveJob = "\x02held\n";  // RFC 1179 5.2
        sockaddr_in daemon{};
        daemon.sin_family = AF_INET;
        daemon.sin_port = htons(kLprPort);
        char answer = 1;
        holds_ =
            ::inet_pton(AF_INET, address.c_str(), &daemon.sin_addr) == 1 &&
            ::connect(socket_, reinterpret_cast<const sockaddr*>(&daemon), sizeof daemon) == 0 &&
            ::send(socket_, receiveJob.data(), receiveJob.size(), MSG_NOSIGNAL) ==
                static_cast<ssize_t>(receiveJob.size()) &&
            ::recv(socket_, &answer, 1, 0) == 1 && answer == 0;
    }
    ~LprDaemonHolder() { release(); }
    LprDaemonHolder(const LprDaemonHolder&) = delete;
    LprDaemonHolder& operator=(const LprDaemonHolder&) = delete;

    /// Whether the daemon answered the command: it serves this client now.
    bool holds() const { return holds_; }
    /// Ends the connection: the daemon takes the next one.
    void release() {
        if (socket_ >= 0) {
            ::close(socket_);
            socket_ = -1;
        }
        holds_ = false;
    }

  private:
    int socket_;
    bool holds_ = false;
};

}  // namespace testsupport
