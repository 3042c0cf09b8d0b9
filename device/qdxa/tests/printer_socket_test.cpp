// The codec over real sockets: the test printer on a loopback address answers with the QDXA
// printer model, over UDP datagrams (control channel) and a TCP stream (binary channel).
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "job_fetch.h"
#include "printer/test_printer.h"
#include "qdxa/qdxa_channel.h"
#include "qdxa/qdxa_error.h"
#include "qdxa/qdxa_job_list.h"
#include "qdxa/qdxa_operations.h"
#include "qdxa/qdxa_session.h"
#include "qdxa_printer_hook.h"
#include "time_zone.h"
#include "transport/caio_channel.h"

namespace qdxa_test {
namespace {

using namespace std::chrono_literals;

using Channel = CaioChannelPtr;

// Runs bind, echo, job list and resource calls against a test printer on real sockets, so requests
// and replies cross the network stack. A test sets what the responder is to answer, calls bind to
// open a session on the control or the binary channel, then makes codec calls on that session.
// SetUp has to start the printer before it reads the address, because that address becomes the URI
// of both channels. TearDown unbinds while the channels and the printer still exist, since members
// are destroyed only afterwards.
class PrinterSockets : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::TestPrinterOptions options;
        options.responder = hook.controlResponder();
        printer = std::make_unique<testsupport::TestPrinter>(std::move(options));
        ASSERT_TRUE(printer->start()) << printer->error();
        address = "net:" + printer->address();
        control.reset(caioCreate(address.c_str()));
        binary.reset(caioCreate(address.c_str()));
        ASSERT_NE(control, nullptr);
        ASSERT_NE(binary, nullptr);
    }
    void TearDown() override { EXPECT_EQ(QDXA_Unbind(session), kQDXASuccess); }

    // Both transports go into the record, and channelKind decides which one the session uses.
    // Endpoint kind 2 gives a control session a receive size of 4096 bytes.
    std::int32_t bind(std::uint8_t channelKind) {
        QDXABindRecord record;
        record.deviceURI = address.c_str();
        record.transport = control.get();
        record.binaryTransport = binary.get();
        record.channelKind = channelKind;
        QDXAEndpointAddress endpoint;
        endpoint.kind = 2;
        return QDXA_Bind(&record, &endpoint, &session);
    }

    // Declared before hook, which is built from it. Destruction runs in reverse, so the channels
    // go before the printer and the printer before the hook.
    Responder responder;
    PrinterHook hook{responder};
    std::unique_ptr<testsupport::TestPrinter> printer;
    std::string address;
    Channel control;
    Channel binary;
    // Stays null when bind refuses or is not reached; unbinding null reports success, so TearDown
    // needs no check.
    PacketSession* session = nullptr;
};

TEST_F(PrinterSockets, DatagramSessionChecksTheVersionAndReadsTheJobList) {
    TimeZone zone("UTC");
    responder.jobs = {
        {0x1001, {{4, codedString(1, "poster")}, {2007, u16Value(2)}}},
        {0x1002, {{6, codedString(1, "studio")}, {9, wireDate(2026, 12, 10, 4, 9, 30, 0)}}}};
    ASSERT_EQ(bind(qdxa::kChannelKindControl), kQDXASuccess);

    QDXAEchoReply version;
    ASSERT_EQ(QDXA_Echo(session, nullptr, nullptr, &version), kQDXASuccess);
    EXPECT_EQ(version.value, 0x10);
    const std::string question = "Support QDXA v2 Operations?";
    // The request points into question, which must outlive the call.
    QDXAEchoRequest ask{reinterpret_cast<const std::uint8_t*>(question.data()),
                        static_cast<std::uint16_t>(question.size())};
    QDXAEchoReply answer;
    ASSERT_EQ(QDXA_Echo(session, nullptr, &ask, &answer), kQDXASuccess);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(answer.bytes.copy.get()), answer.bytes.length),
              "yes");

    const FetchedJobs fetched = fetchJobs(session, {4, 6, 9, 2007});
    ASSERT_EQ(fetched.objectCount, 2);
    WqsMemHandle* data = Wqs_Mem_NewHandle(static_cast<std::uint32_t>(fetched.data.size()));
    std::copy(fetched.data.begin(), fetched.data.end(), data->data);
    JobAttrRecord* jobs = nullptr;
    ASSERT_EQ(get_JobAttrList_FromGet2(data, fetched.objectCount, &jobs), kQDXANoErr);
    ASSERT_NE(jobs, nullptr);
    ASSERT_NE(jobs->next, nullptr);
    // Element 0 holds the length: "poster" and "studio" both have 6 letters.
    EXPECT_EQ(jobs->jobName[0], 6);
    EXPECT_EQ(jobs->attr2007, 2);
    EXPECT_EQ(jobs->next->jobOwner[0], 6);
    EXPECT_EQ(jobs->next->jobTime.minute, 30);
    dispose_JobAttrList(jobs);
    Wqs_Mem_DisposeHandle(data);
}

// The channel's reads with the time limit the exchange asks for recorded, each waiting a tenth
// of it on the real socket.
struct ShortenedReads {
    static constexpr std::int32_t kShortening = 10;
    static constexpr std::chrono::milliseconds kHundredth{10};

    // Shared through a function static because read is installed as a plain function and has no
    // object to record into. The list outlives a test, so it must be cleared before use.
    static std::vector<std::int32_t>& limits() {
        static std::vector<std::int32_t> asked;
        return asked;
    }
    static std::int32_t read(CaioChannel* channel, std::int32_t mode, void* buffer,
                             std::uint64_t* count, std::int32_t timeLimit) {
        limits().push_back(timeLimit);
        // Goes to the production table, not the active one, which would lead back here while the
        // override is in place. A limit of 300 hundredths becomes 30.
        return qdxaChannelSeam().production().read(channel, mode, buffer, count,
                                                   timeLimit / kShortening);
    }
};

TEST_F(PrinterSockets, ADatagramTimeOutSendsTheSameRequestAgain) {
    ASSERT_EQ(bind(qdxa::kChannelKindControl), kQDXASuccess);
    QDXAChannelOps ops = qdxaChannelSeam().production();
    ops.read = ShortenedReads::read;
    ShortenedReads::limits().clear();
    // Installed after bind and undone at the end of the body, so TearDown unbinds through the
    // production operations.
    const seam::ScopedOverride shortened(qdxaChannelSeam(), ops);
    // Only the first request goes unanswered; the repeat gets its reply.
    responder.script({ReplyFault::Silent});
    const auto start = std::chrono::steady_clock::now();
    QDXAEchoReply reply;
    ASSERT_EQ(QDXA_Echo(session, nullptr, nullptr, &reply), kQDXASuccess);
    // One read's wait: the 3 s asked for, shortened to a tenth (less a hundredth of margin).
    constexpr auto kShortenedWait =
        kCaioControlTimeLimit * ShortenedReads::kHundredth / ShortenedReads::kShortening;
    // 300 hundredths shortened to a tenth is 300 ms, and the margin lowers the bound to 290 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start,
              kShortenedWait - ShortenedReads::kHundredth);
    EXPECT_EQ(kCaioControlTimeLimit * ShortenedReads::kHundredth, 3s);
    ASSERT_FALSE(ShortenedReads::limits().empty());
    for (const std::int32_t limit : ShortenedReads::limits()) {
        EXPECT_EQ(limit, kCaioControlTimeLimit);
    }
    const auto messages = printer->controlMessages();
    ASSERT_EQ(messages.size(), 2u);
    // Equal bytes include the sequence number, so a repeat must not take a new one.
    EXPECT_EQ(messages[0].bytes, messages[1].bytes);
}

TEST_F(PrinterSockets, StreamSessionAcquiresAResourceInSeveralPackets) {
    for (int index = 0; index < 10000; ++index) {
        responder.resource.push_back(static_cast<std::uint8_t>(index * 7));
    }
    // 10000 bytes in packets of 3000 arrive as 3000, 3000, 3000 and 1000: three replies report
    // more to fetch and the fourth reports success.
    responder.resourcePacketSize = 3000;
    ASSERT_EQ(bind(qdxa::kChannelKindBinary), kQDXASuccess);
    std::uint16_t sequence = 0;
    QDXAAcquireResourceReply reply;
    std::vector<std::uint8_t> assembled;
    std::int32_t status = QDXA_AcquireResource(session, nullptr, 0x700303, &reply, &sequence);
    // The bound of 10 ends the test if the codec keeps reporting more to fetch.
    for (int packets = 1; packets <= 10; ++packets) {
        // Appended before the status is looked at, so that the last packet is kept too.
        assembled.insert(assembled.end(), reply.data.copy.get(),
                         reply.data.copy.get() + reply.data.length);
        if (status != kQDXAMoreToFetch) {
            break;
        }
        // Later calls pass 0 for the resource and continue through the same sequence variable.
        status = QDXA_AcquireResource(session, nullptr, 0, &reply, &sequence);
    }
    EXPECT_EQ(status, kQDXASuccess);
    EXPECT_EQ(assembled, responder.resource);
}

}  // namespace
}  // namespace qdxa_test
