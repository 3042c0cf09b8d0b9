// A crowd of printers' control ports for searches in a private network: each on a loopback
// address of its own answers the echo broadcast from that address and, when told to, the echoes
// sent to it alone (the search's, and those that open an administration session) as the printer
// model does; none answers anything else, so that a session with one waits in silence. One thread
// serves them all.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <span>
#include <thread>
#include <vector>

#include "qdxa_protocol/codes.h"
#include "qdxa_protocol/packet_header.h"
#include "qdxa_responder.h"

namespace discoverytest {

class EchoCrowd {
  public:
    /// `count` addresses from 127.1.0.1 on; `confirms`: each answers its own echo as well.
    EchoCrowd(std::size_t count, bool confirms) : confirms_(confirms) {
        for (std::size_t i = 0; i < count; ++i) {
            addresses_.push_back(kFirstAddress + static_cast<std::uint32_t>(i));
        }
    }
    ~EchoCrowd() {
        if (thread_.joinable()) {
            const char stop = 0;
            [[maybe_unused]] const ssize_t written = ::write(wake_[1], &stop, 1);
            thread_.join();
        }
        for (const int socket : sockets_) {
            ::close(socket);
        }
        for (const int end : wake_) {
            if (end >= 0) {
                ::close(end);
            }
        }
    }
    EchoCrowd(const EchoCrowd&) = delete;
    EchoCrowd& operator=(const EchoCrowd&) = delete;

    /// Binds the broadcast listener and every address and starts serving; false when a socket
    /// cannot be made or bound.
    bool start() {
        if (::pipe2(wake_, O_CLOEXEC) != 0 || !bind(kLimitedBroadcast, true)) {
            return false;
        }
        for (const std::uint32_t address : addresses_) {
            if (!bind(address, false)) {
                return false;
            }
        }
        thread_ = std::thread([this] { serve(); });
        return true;
    }

    const std::vector<std::uint32_t>& addresses() const { return addresses_; }
    /// The echoes sent to a crowd address alone.
    std::size_t ownEchoes() const { return ownEchoes_; }
    /// The other requests that reached a crowd address (those of administration sessions).
    std::size_t otherRequests() const { return otherRequests_; }

  private:
    static constexpr std::uint32_t kFirstAddress = 0x7F010001;  // 127.1.0.1
    static constexpr std::uint32_t kLimitedBroadcast = 0xFFFFFFFF;
    static constexpr std::uint16_t kControlPort = 47545;
    static constexpr std::size_t kDatagramSize = 2048;

    bool bind(std::uint32_t address, bool shared) {
        const int made = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (made < 0) {
            return false;
        }
        sockets_.push_back(made);
        const int on = 1;
        if (shared) {
            ::setsockopt(made, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        }
        sockaddr_in bound{AF_INET, htons(kControlPort), {htonl(address)}, {}};
        return ::bind(made, reinterpret_cast<sockaddr*>(&bound), sizeof bound) == 0;
    }

    void serve() {
        std::vector<pollfd> waits{{wake_[0], POLLIN, 0}};
        for (const int socket : sockets_) {
            waits.push_back({socket, POLLIN, 0});
        }
        std::vector<std::uint8_t> datagram(kDatagramSize);
        for (;;) {
            if (::poll(waits.data(), waits.size(), -1) < 0 && errno != EINTR) {
                return;
            }
            if (waits[0].revents != 0) {
                return;
            }
            for (std::size_t i = 1; i < waits.size(); ++i) {
                if (waits[i].revents == 0) {
                    continue;
                }
                sockaddr_in peer{};
                socklen_t size = sizeof peer;
                while (true) {
                    const ssize_t got = ::recvfrom(waits[i].fd, datagram.data(), datagram.size(), 0,
                                                   reinterpret_cast<sockaddr*>(&peer), &size);
                    if (got < 0) {
                        break;
                    }
                    take(i - 1, {datagram.data(), static_cast<std::size_t>(got)}, peer);
                    size = sizeof peer;
                }
            }
        }
    }

    // A datagram that reached socket `index` (0 the broadcast listener, then the addresses).
    void take(std::size_t index, std::span<const std::uint8_t> request, const sockaddr_in& peer) {
        const auto header = qdxa::readHeader(request);
        const bool echo = header && header->operation == qdxa::kOpEcho;
        if (index == 0) {
            if (echo) {
                for (std::size_t i = 1; i < sockets_.size(); ++i) {
                    answer(sockets_[i], request, peer);
                }
            }
            return;
        }
        if (!echo) {
            ++otherRequests_;
        } else {
            ++ownEchoes_;
            if (confirms_) {
                answer(sockets_[index], request, peer);
            }
        }
    }

    void answer(int socket, std::span<const std::uint8_t> request, const sockaddr_in& peer) {
        for (const qdxa_test::Bytes& reply : model_.answer(request)) {
            ::sendto(socket, reply.data(), reply.size(), 0,
                     reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
        }
    }

    bool confirms_;
    qdxa_test::Responder model_;  // used by the serving thread alone
    std::vector<std::uint32_t> addresses_;
    std::vector<int> sockets_;  // the broadcast listener, then one per address
    int wake_[2] = {-1, -1};
    std::atomic<std::size_t> ownEchoes_{0};
    std::atomic<std::size_t> otherRequests_{0};
    std::thread thread_;
};

}  // namespace discoverytest
