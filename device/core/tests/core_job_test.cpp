// The job path: print data through a recording network transport.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/core_context.h"
#include "core/core_error.h"
#include "core/core_job.h"
#include "core/tests/core_context_ptr.h"
#include "transport/tests/recording_transport.h"

namespace {

using devicetest::RecordingTransport;
using Calls = std::vector<std::string>;

using ContextPtr = devicetest::CoreContextPtr;

// Runs the job calls of the core (initialise, start, write, end, terminate) against a recording
// transport and compares the calls that reach the channel, in order, with the expected list. Tests
// script the transport through fields such as openStatus or writeAccepted and then check both the
// returned core code and the recorded calls. The contexts are locals of the test bodies, so they
// die before the fixture's transport, and a channel released by the context's deleter is still
// counted in liveHandles.
class CoreJob : public ::testing::Test {
  protected:
    ContextPtr makeContext(const char* uri = "lpd://192.0.2.7/queue") {
        return devicetest::makeInitialisedContext(uri, CoreJobInitialize);
    }

    RecordingTransport network{CaioTransportKind::network};
};

TEST_F(CoreJob, LprJobOpensWritesAndCloses) {
    ContextPtr context = makeContext();
    // The default job channel: no port, not raw.
    ASSERT_EQ(CoreJobStart(context.get(), 0xFFFFFFFFu, 0), kCoreNoErr);
    // The length goes in as the number of bytes offered and comes back as the number taken, so it
    // has to be a variable that is checked after the write.
    std::uint32_t length = 5;
    EXPECT_EQ(CoreJobWrite(context.get(), "hello", &length), kCoreNoErr);
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(CoreJobEnd(context.get()), kCoreNoErr);
    CoreJobTerminate(context.get());
    // The port 0xFFFFFFFF shows up as -1 in the open. Terminate adds no entry of its own after the
    // close and destroy of CoreJobEnd.
    EXPECT_EQ(network.calls, (Calls{"create 192.0.2.7", "open 0 -1 0 500", "write 0 hello 500",
                                    "close 0", "destroy"}));
    EXPECT_EQ(network.liveHandles, 0);
}

TEST_F(CoreJob, RawJobOpensTheGivenPort) {
    ContextPtr context = makeContext("socket://192.0.2.7:9100");
    // The raw flag goes in as 7 and is recorded as 1, so the job's nonzero values need not be
    // exactly 1.
    ASSERT_EQ(CoreJobStart(context.get(), 9100, 7), kCoreNoErr);
    // The context is still alive here, so the list must not yet hold a close or destroy.
    EXPECT_EQ(network.calls, (Calls{"create 192.0.2.7", "open 0 9100 1 500"}));
}

TEST_F(CoreJob, FailedOpenLeavesNoChannel) {
    const struct {
        std::int32_t status;
        std::uint32_t core;
    } cases[] = {{4150, 5}, {4157, 6}, {4112, 7}, {4131, 9}, {4203, 13}, {-1, 12}};
    for (const auto& c : cases) {
        // The recorder is shared by the rounds; without clearing it, the last call could be a
        // "destroy" left by an earlier round.
        network.calls.clear();
        network.openStatus = c.status;
        ContextPtr context = makeContext();
        EXPECT_EQ(CoreJobStart(context.get(), 515, 0), c.core) << c.status;
        EXPECT_EQ(context->transport, nullptr);
        EXPECT_EQ(network.calls.back(), "destroy");
        EXPECT_EQ(network.liveHandles, 0);
        // With no channel left, a write has to be refused as a bad argument instead of reaching
        // the destroyed one.
        std::uint32_t length = 1;
        EXPECT_EQ(CoreJobWrite(context.get(), "x", &length), kCoreParamErr);
    }
}

// A printer that did not answer the open in time may still: the channel stays, and the next start
// opens the same channel again, going on where the first open stopped.
TEST_F(CoreJob, TimedOutOpenKeepsItsChannelForTheNextStart) {
    ContextPtr context = makeContext();
    network.openStatus = 4156;
    EXPECT_EQ(CoreJobStart(context.get(), 0xFFFFFFFFu, 0), kCoreTimedOutErr);
    EXPECT_NE(context->transport, nullptr);
    network.openStatus = 0;
    EXPECT_EQ(CoreJobStart(context.get(), 0xFFFFFFFFu, 0), kCoreNoErr);
    // One create followed by two opens, with no destroy between them, proves that the second start
    // reused the channel.
    EXPECT_EQ(network.calls, (Calls{"create 192.0.2.7", "open 0 -1 0 500", "open 0 -1 0 500"}));
    context.reset();
    EXPECT_EQ(network.liveHandles, 0);
}

TEST_F(CoreJob, ChannelThatCannotBeMadeIsAMemoryFailure) {
    network.failCreate = true;
    // The temporary context lives until the end of the full expression, so it outlasts the start
    // call that uses its raw pointer.
    EXPECT_EQ(CoreJobStart(makeContext().get(), 515, 0), kCoreMemErr);
    network.failCreate = false;
    // Drops what the failed create may have recorded, so that the empty list below speaks only for
    // the two signatures that follow.
    network.calls.clear();
    // No transport knows these signatures.
    EXPECT_EQ(CoreJobStart(makeContext("file:///tmp/x").get(), 515, 0), kCoreMemErr);
    EXPECT_EQ(
        CoreJobStart(makeContext("dnssd://Printer._pdl-datastream._tcp.local./").get(), 515, 0),
        kCoreMemErr);
    EXPECT_TRUE(network.calls.empty());
}

TEST_F(CoreJob, WriteReportsWhatTheChannelTook) {
    ContextPtr context = makeContext();
    ASSERT_EQ(CoreJobStart(context.get(), 515, 0), kCoreNoErr);
    network.writeAccepted = 3;
    std::uint32_t length = 5;
    EXPECT_EQ(CoreJobWrite(context.get(), "hello", &length), kCoreNoErr);
    EXPECT_EQ(length, 3u);
    // A stream write that times out takes nothing and is no failure.
    network.writeAccepted = 0;
    // The write before this one overwrote the length with 3, so the offer has to be set again.
    length = 5;
    EXPECT_EQ(CoreJobWrite(context.get(), "hello", &length), kCoreNoErr);
    EXPECT_EQ(length, 0u);
    network.writeAccepted.reset();
    network.writeStatus = 4156;
    EXPECT_EQ(CoreJobWrite(context.get(), "hello", &length), kCoreTimedOutErr);
    // A connection that broke under the write is lost as a reset one is.
    network.writeStatus = 4128;
    EXPECT_EQ(CoreJobWrite(context.get(), "hello", &length), kCoreResetErr);
}

TEST_F(CoreJob, EndDestroysTheChannelEvenWhenTheCloseFails) {
    ContextPtr context = makeContext();
    ASSERT_EQ(CoreJobStart(context.get(), 515, 0), kCoreNoErr);
    network.closeStatus = 4203;
    EXPECT_EQ(CoreJobEnd(context.get()), kCorePrinterRefusedErr);
    EXPECT_EQ(context->transport, nullptr);
    // The destroy follows the failed close, and the close's status is still what the caller gets.
    // A second end would find no channel to close.
    EXPECT_EQ(network.calls, (Calls{"create 192.0.2.7", "open 0 515 0 500", "close 0", "destroy"}));
    EXPECT_EQ(network.liveHandles, 0);
}

TEST_F(CoreJob, DeletingAnUnendedJobReleasesItsChannel) {
    ContextPtr context = makeContext();
    ASSERT_EQ(CoreJobStart(context.get(), 515, 0), kCoreNoErr);
    // Ends the job only through the context's deleter, without CoreJobEnd, so deletion itself must
    // give the channel back.
    context.reset();
    EXPECT_EQ(network.liveHandles, 0);
    EXPECT_EQ(network.calls.back(), "destroy");
}

TEST_F(CoreJob, MissingPiecesAreBadArguments) {
    std::uint32_t length = 1;
    EXPECT_EQ(CoreJobInitialize(nullptr), kCoreParamErr);
    EXPECT_EQ(CoreJobStart(nullptr, 515, 0), kCoreParamErr);
    EXPECT_EQ(CoreJobWrite(nullptr, "x", &length), kCoreParamErr);
    EXPECT_EQ(CoreJobEnd(nullptr), kCoreParamErr);
    ContextPtr context = makeContext();
    ASSERT_EQ(CoreJobStart(context.get(), 515, 0), kCoreNoErr);
    EXPECT_EQ(CoreJobWrite(context.get(), nullptr, &length), kCoreParamErr);
    EXPECT_EQ(CoreJobWrite(context.get(), "x", nullptr), kCoreParamErr);
    // Both refused writes left no trace: the arguments are checked before the channel is touched.
    EXPECT_EQ(network.calls, (Calls{"create 192.0.2.7", "open 0 515 0 500"}));
}

}  // namespace
