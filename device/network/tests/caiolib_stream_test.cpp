// Printer-control stream (mode 2): exchanges, and reads and writes that time out or find the
// connection closed.
#include <algorithm>
#include <iterator>

#include "network_fixture.h"

namespace networktest {
namespace {

using Clock = std::chrono::steady_clock;

// Hundredths of a second, like kLimit: a call that makes no progress gives up after about 200 ms.
constexpr std::int32_t kStreamShortLimit = 20;

testsupport::ControlReply echo(const testsupport::ControlMessage& message) {
    testsupport::ControlReply reply;
    reply.bytes = {'o', 'k', ':'};
    std::ranges::copy(message.bytes, std::back_inserter(reply.bytes));
    return reply;
}

// A test calls startPrinter before open, because open takes the address from the running printer.
// The handle belongs to this class and the printer to the base, so the handle is destroyed first.
class Stream : public PrinterTest {
  protected:
    void open() {
        handle_ = makeHandle(printer().address());
        ASSERT_EQ(caiolibOpen(handle_.get(), kCaioModeControlStream, 0, 0, nullptr, nullptr, 1000),
                  kCaioNoErr);
    }
    // Gives back only the status and drops the number of bytes taken; a test that needs the number
    // calls caiolibWrite itself.
    std::int32_t write(const std::string& text) {
        std::uint64_t count = text.size();
        return caiolibWrite(handle_.get(), kCaioModeControlStream, text.data(), &count, kLimit);
    }

    Handle handle_;
};

TEST_F(Stream, WriteReachesThePrinterAndItsReplyIsRead) {
    testsupport::TestPrinterOptions options;
    options.responder = echo;
    startPrinter(options);
    open();
    ASSERT_EQ(write("ping"), kCaioNoErr);

    char buffer[64] = {};
    // Goes in as the buffer's capacity, 64, and comes back as the bytes received, here 7 for
    // "ok:ping".
    std::uint64_t count = sizeof buffer;
    ASSERT_EQ(caiolibRead(handle_.get(), kCaioModeControlStream, buffer, &count, kLimit),
              kCaioNoErr);
    EXPECT_EQ(std::string(buffer, count), "ok:ping");
    // Must succeed before message 0 is indexed below, hence an assertion that ends the test.
    ASSERT_TRUE(printer().waitForControlMessages(1, kWait));
    EXPECT_EQ(printer().controlMessages()[0].channel, testsupport::ControlChannel::kStream);
}

TEST_F(Stream, ReadWithNothingArrivingReportsSuccessAndLeavesTheCount) {
    startPrinter();
    open();
    char buffer[16] = "untouched";
    std::uint64_t count = sizeof buffer;
    const auto start = Clock::now();
    EXPECT_EQ(caiolibRead(handle_.get(), kCaioModeControlStream, buffer, &count, kStreamShortLimit),
              kCaioNoErr);
    // Shows that the read waits out its limit instead of returning at once; 190 rather than 200
    // leaves room for timer rounding.
    EXPECT_GE(Clock::now() - start, 190ms);
    // The status is success, so a caller cannot learn from it that nothing arrived: the count
    // still says 16, not 0.
    EXPECT_EQ(count, sizeof buffer);
    EXPECT_STREQ(buffer, "untouched");
}

TEST_F(Stream, ReadOnAClosedConnectionReportsSuccessAndLeavesTheCount) {
    testsupport::TestPrinterOptions options;
    options.responder = [](const testsupport::ControlMessage&) {
        // No reply bytes; the test relies on the true flag to make the printer close the
        // connection after this message.
        return testsupport::ControlReply{{}, true};
    };
    startPrinter(options);
    open();
    ASSERT_EQ(write("bye"), kCaioNoErr);
    // Keeps the read below from racing the printer's handling of "bye".
    ASSERT_TRUE(printer().waitForIdle(kWait));

    char buffer[16] = "untouched";
    std::uint64_t count = sizeof buffer;
    EXPECT_EQ(caiolibRead(handle_.get(), kCaioModeControlStream, buffer, &count, kLimit),
              kCaioNoErr);
    EXPECT_EQ(count, sizeof buffer);
    EXPECT_STREQ(buffer, "untouched");

    // Writing on: one write may still be taken, then the broken connection is reported.
    std::int32_t status = kCaioNoErr;
    // Stops at the first status other than success; the bound of 20 ends the test if none ever
    // comes.
    for (int attempt = 0; attempt < 20 && status == kCaioNoErr; ++attempt) {
        status = write("more");
    }
    EXPECT_EQ(status, 4128);
}

TEST_F(Stream, WriteThatCannotProgressReportsZeroBytes) {
    testsupport::TestPrinterOptions options;
    // With nobody reading, the written data piles up in the socket buffers until no more fits.
    options.readControlStream = false;
    startPrinter(options);
    open();
    const std::vector<std::uint8_t> block = patternBytes(1 << 20);
    constexpr int kMaxBlocks = 200;  // far beyond what the socket buffers hold
    bool stalled = false;
    for (int i = 0; i < kMaxBlocks && !stalled; ++i) {
        // Set anew each round, because the call replaces it with the bytes taken. A partly taken
        // block is not continued: only the amount matters here, not the content.
        std::uint64_t count = block.size();
        ASSERT_EQ(caiolibWrite(handle_.get(), kCaioModeControlStream, block.data(), &count,
                               kStreamShortLimit),
                  kCaioNoErr);
        // A stall shows as success with a count of 0, not as an error status.
        stalled = count == 0;
    }
    EXPECT_TRUE(stalled);
}

}  // namespace
}  // namespace networktest
