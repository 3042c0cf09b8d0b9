// Printer-control datagrams (mode 1): only the printer's port is heard, datagrams are delivered
// in pieces, and an over-long one is refused.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "network_fixture.h"

namespace networktest {
namespace {

using Clock = std::chrono::steady_clock;

// Hundredths of a second, so 300 ms: short because the reads given it are expected to run into
// their limit.
constexpr std::int32_t kDatagramShortLimit = 30;

// Tests call startPrinter() and then openAndGreet() before anything else, since the greeting gives
// the printer an address to send to and fills the handle_ that read() uses.
class Datagram : public PrinterTest {
  protected:
    // Opens a handle to the printer and sends one datagram, so that the printer knows its peer.
    void openAndGreet() {
        handle_ = makeHandle(printer().address());
        ASSERT_EQ(
            caiolibOpen(handle_.get(), kCaioModeControlDatagram, 0, 0, nullptr, nullptr, 1000),
            kCaioNoErr);
        const std::string hello = "hello";
        std::uint64_t count = hello.size();
        ASSERT_EQ(
            caiolibWrite(handle_.get(), kCaioModeControlDatagram, hello.data(), &count, kLimit),
            kCaioNoErr);
        EXPECT_EQ(count, hello.size());
        // A datagram write returns before the printer has received anything; without this wait a
        // test could ask for the peer, or send to it, too early.
        ASSERT_TRUE(printer().waitForControlMessages(1, kWait));
    }

    // Passes `count` as the room and cuts `into` to the count that comes back, so comparing the
    // vector checks length and content together. The 0xEE fill shows up if a read reports bytes it
    // did not write.
    std::int32_t read(std::vector<std::uint8_t>& into, std::uint64_t count,
                      std::int32_t limit = kLimit) {
        into.assign(count, 0xEE);
        const std::int32_t status =
            caiolibRead(handle_.get(), kCaioModeControlDatagram, into.data(), &count, limit);
        into.resize(count);
        return status;
    }

    Handle handle_;
};

TEST_F(Datagram, WriteArrivesAsOneDatagram) {
    startPrinter();
    openAndGreet();
    const auto messages = printer().controlMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].channel, testsupport::ControlChannel::kDatagram);
    EXPECT_EQ(std::string(messages[0].bytes.begin(), messages[0].bytes.end()), "hello");
}

TEST_F(Datagram, DatagramsFromElsewhereAreDropped) {
    startPrinter();
    openAndGreet();
    const sockaddr_in peer = *printer().lastDatagramPeer();

    // From the printer's own host on another port, and from another loopback host.
    for (const std::string& source : {printer().address(), std::string("127.0.0.1")}) {
        const int stray = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        inet_pton(AF_INET, source.c_str(), &from.sin_addr);
        // Port 0 lets the system choose a free port, so the first stray differs from the printer
        // by port and the second by address, the two things isFromRemote compares.
        ASSERT_EQ(bind(stray, reinterpret_cast<sockaddr*>(&from), sizeof from), 0);
        const char strayBytes[] = "stray";
        EXPECT_EQ(sendto(stray, strayBytes, sizeof strayBytes, 0,
                         reinterpret_cast<const sockaddr*>(&peer), sizeof peer),
                  static_cast<ssize_t>(sizeof strayBytes));
        close(stray);
    }
    const std::vector<std::uint8_t> answer = patternBytes(12, 1);
    ASSERT_TRUE(printer().sendDatagram(answer));

    std::vector<std::uint8_t> received;
    EXPECT_EQ(read(received, 64), kCaioNoErr);
    EXPECT_EQ(received, answer);
    // Shows that the strays were dropped rather than kept for a later read. 4156 is 4096 + 60, the
    // time-out code with the status bit.
    EXPECT_EQ(read(received, 64, kDatagramShortLimit), 4156);
}

// Stray datagrams arriving without pause must not keep a read waiting beyond its limit.
TEST_F(Datagram, StreamOfStrayDatagramsCannotHoldTheReadForever) {
    startPrinter();
    openAndGreet();
    const sockaddr_in peer = *printer().lastDatagramPeer();
    std::atomic<bool> done{false};
    // A stray every 10 ms ends each socket wait long before its 300 ms, so only the deadline
    // across receives can stop the read. The cap of 500 rounds lets a read that ignores it fail
    // the test instead of hanging it.
    std::thread flood([&] {
        const int stray = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        const char bytes[] = "stray";
        for (int i = 0; i < 500 && !done; ++i) {  // at most 5 seconds
            sendto(stray, bytes, sizeof bytes, 0, reinterpret_cast<const sockaddr*>(&peer),
                   sizeof peer);
            std::this_thread::sleep_for(10ms);
        }
        close(stray);
    });
    std::vector<std::uint8_t> received;
    const auto start = Clock::now();
    // EXPECT, not ASSERT: returning early would destroy a thread that has not been joined, which
    // ends the process.
    EXPECT_EQ(read(received, 64, kDatagramShortLimit), 4156);
    // A receive begun just before the 300 ms deadline may wait another 300 ms, so about 600 ms is
    // legitimate; the rest is slack.
    EXPECT_LT(Clock::now() - start, 1500ms);
    done = true;
    flood.join();
}

TEST_F(Datagram, DatagramIsDeliveredInPiecesWithoutReceivingAgain) {
    startPrinter();
    openAndGreet();
    const std::vector<std::uint8_t> first = patternBytes(100, 3);
    const std::vector<std::uint8_t> second = patternBytes(50, 200);
    ASSERT_TRUE(printer().sendDatagram(first));
    ASSERT_TRUE(printer().sendDatagram(second));

    std::vector<std::uint8_t> received;
    ASSERT_EQ(read(received, 20), kCaioNoErr);
    EXPECT_EQ(received, std::vector<std::uint8_t>(first.begin(), first.begin() + 20));
    // The first read left 100 - 20 = 80 bytes held; asking for exactly 80 empties the buffer, so
    // the next read goes back to the socket.
    ASSERT_EQ(read(received, 80), kCaioNoErr);
    EXPECT_EQ(received, std::vector<std::uint8_t>(first.begin() + 20, first.end()));
    // Room for 200 still yields 50 bytes, as one read never joins two datagrams.
    ASSERT_EQ(read(received, 200), kCaioNoErr);
    EXPECT_EQ(received, second);
}

TEST_F(Datagram, DatagramThatFillsTheBufferIsRefused) {
    startPrinter();
    openAndGreet();
    // Must equal the size of the context's datagram buffer: 10240 bytes fill it and are refused,
    // 10239 are the most that pass.
    constexpr std::size_t kBufferSize = 10240;
    ASSERT_TRUE(printer().sendDatagram(patternBytes(kBufferSize)));
    const std::vector<std::uint8_t> largest = patternBytes(kBufferSize - 1, 9);
    ASSERT_TRUE(printer().sendDatagram(largest));

    std::vector<std::uint8_t> received;
    EXPECT_EQ(read(received, 2 * kBufferSize), kCaioFailure);
    // The refused datagram has already left the socket and nothing of it is held, so this read
    // starts cleanly at the next one.
    EXPECT_EQ(read(received, 2 * kBufferSize), kCaioNoErr);
    EXPECT_EQ(received, largest);
}

TEST_F(Datagram, ReadWithNothingToReceiveTimesOutAfterTheLimit) {
    startPrinter();
    openAndGreet();
    std::vector<std::uint8_t> received;
    const auto start = Clock::now();
    EXPECT_EQ(read(received, 64, kDatagramShortLimit), 4156);
    const auto elapsed = Clock::now() - start;
    EXPECT_GE(elapsed, 290ms);
    EXPECT_LT(elapsed, 3s);
}

// Once nothing listens on the printer's control port (its process is gone), the read of an
// answer fails as refused at once instead of waiting out its limit.
TEST_F(Datagram, ReadFromAPrinterThatWentAwayIsRefusedAtOnce) {
    startPrinter();
    openAndGreet();
    printer().stop();
    const std::string question = "anyone there?";
    std::uint64_t count = question.size();
    // Succeeds although the port is closed, because sending only hands the datagram to the system.
    // The refusal comes back afterwards as a pending socket error, which the read below picks up
    // as ECONNREFUSED.
    ASSERT_EQ(
        caiolibWrite(handle_.get(), kCaioModeControlDatagram, question.data(), &count, kLimit),
        kCaioNoErr);
    std::vector<std::uint8_t> received;
    const auto start = Clock::now();
    EXPECT_EQ(read(received, 64), caioStatusFromCode(kCaioCodeNotConnected));
    EXPECT_LT(Clock::now() - start, 1s);
}

}  // namespace
}  // namespace networktest
