// The LPR search on loopback addresses: the echo and its answers, a search directed to one
// printer, and the LPR list builder that asks each printer found for its model.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "discovery/lpr_search.h"
#include "discovery/search_status.h"
#include "discovery_printers.h"
#include "qdxa_protocol/codes.h"

namespace {

using namespace discoverytest;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// Lets buildPacket frame a reply, then overwrites byte 0 and cuts the packet to `size`, or pads it
// with zeros. The defaults give an answer that is accepted for sequence 1, so each caller spoils
// just the one property it tests.
Bytes echoAnswer(std::uint16_t sequence, std::uint8_t magic0 = 0xCD, std::size_t size = 21) {
    Bytes answer = qdxa_test::buildPacket(1, sequence, 0x01, 0, Bytes{0x10});
    answer[0] = magic0;
    answer.resize(size);
    return answer;
}

std::vector<std::uint32_t> entryAddresses(const cf::Value& entries) {
    std::vector<std::uint32_t> addresses;
    for (const cf::Value& entry : *entries.array()) {
        addresses.push_back(
            static_cast<std::uint32_t>(*device::Int32Value(entry.find("PrinterAddress"))));
    }
    return addresses;
}

TEST(LprEcho, TheRequestIsTheTwentyByteEchoAndAnswersAreCheckedByMagicAndSequence) {
    const EchoRequest request = LocalEchoRequest();
    EXPECT_EQ(Bytes(request.begin(), request.end()),
              (Bytes{0xCD, 0xCA, 0x10, 0x04, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
                     0,    0,    0,    0,    0,    0,    0,    0,    0,    0}));
    // Each refused row but the empty one differs from an accepted row in one point. 20 bytes pass
    // and 19 do not, which fixes the least length at the bare header.
    const struct {
        const char* what;
        Bytes datagram;
        bool accepted;
    } cases[] = {
        {"an answer", echoAnswer(1), true},
        {"the bare header", echoAnswer(1, 0xCD, 20), true},
        {"sequence 2", echoAnswer(2), false},
        {"another magic", echoAnswer(1, 0xCE), false},
        {"cut to 19 bytes", echoAnswer(1, 0xCD, 19), false},
        {"empty", Bytes{}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LocalIsEchoAnswer(c.datagram), c.accepted) << c.what;
    }
}

TEST(LprEcho, EndpointsTakeTheFirstFreePortOfTheirRange) {
    // Both endpoints stay open until the end of the test. Were the first closed before the second
    // opened, both could get the same port and the last check would fail.
    LocalUDPEndpoint first;
    LocalUDPEndpoint second;
    ASSERT_EQ(first.open(), kSearchNoErr);
    ASSERT_EQ(second.open(), kSearchNoErr);
    for (const LocalUDPEndpoint* endpoint : {&first, &second}) {
        EXPECT_GE(endpoint->port(), kFirstSearchPort);
        EXPECT_LE(endpoint->port(), kLastSearchPort);
    }
    EXPECT_NE(first.port(), second.port());
}

class LprSearch : public ::testing::Test {
  protected:
    // A fatal failure here keeps gtest from running the test body, so no test searches for a
    // printer that did not start.
    void SetUp() override { ASSERT_TRUE(printer.start()) << printer.printer->error(); }

    PrivateRegistry registry;
    ModelPrinter printer{"Stratoline SL-7440"};
};

TEST_F(LprSearch, ADirectedHostIsConfirmedByOneEchoOnly) {
    cf::Value entries = cf::Value::emptyArray();
    const auto context = lprContext(printer.number(), 200);
    ASSERT_EQ(SearchLPRPrinterAddressList(context, entries), kSearchNoErr);
    // Both sides are host-order numbers, as the address given to lprContext is.
    EXPECT_EQ(entryAddresses(entries), std::vector<std::uint32_t>{printer.number()});
    // The answer to the first echo is enough: the host is not asked a second time.
    EXPECT_EQ(printer.echoes(), 1u);
    // The printer's view of the sender shows that the search sends from a port of its own range.
    // The port is in network order, hence ntohs.
    const auto sender = printer.printer->lastDatagramPeer();
    ASSERT_TRUE(sender);
    EXPECT_GE(ntohs(sender->sin_port), kFirstSearchPort);
    EXPECT_LE(ntohs(sender->sin_port), kLastSearchPort);
}

// A printer found has 3 s to answer its own echo; a silent one is waited for a shortened time.
constexpr std::chrono::milliseconds kConfirmWait = 3s;
// Only the confirmation wait is shortened; the wait for the models keeps its production value.
constexpr LprSearchWaits kShortenedConfirm{200ms, kLprSearchWaits.models};

TEST_F(LprSearch, AHostThatDoesNotAnswerProperlyIsLeftOut) {
    // Read before any override, so that the shortened wait below cannot hide a change of the
    // production value.
    EXPECT_EQ(lprSearchWaitsSeam().production().confirmation, kConfirmWait);
    const struct {
        const char* what;
        Bytes answer;
    } cases[] = {
        {"silent", {}},
        {"sequence 2", echoAnswer(2)},
        {"cut", echoAnswer(1, 0xCD, 12)},
        {"another magic", echoAnswer(1, 0xCE)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TestPrinterOptions options;
        // The responder holds a reference to the row, which outlives the printer made in this pass
        // of the loop.
        options.responder = [&c](const testsupport::ControlMessage&) {
            return testsupport::ControlReply{c.answer};
        };
        testsupport::TestPrinter odd(std::move(options));
        ASSERT_TRUE(odd.start()) << odd.error();
        // inet_pton writes network order, while the search context takes a host-order number; that
        // is why ntohl is applied below.
        in_addr address{};
        ::inet_pton(AF_INET, odd.address().c_str(), &address);
        cf::Value entries = cf::Value::emptyArray();
        std::optional<seam::ScopedOverride<LprSearchWaits>> shortened;
        // The other rows keep the 3 s wait on purpose: only then does an end within 2 s show that
        // the wrong answer stopped the waiting.
        if (c.answer.empty()) {
            shortened.emplace(lprSearchWaitsSeam(), kShortenedConfirm);
        }
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(SearchLPRPrinterAddressList(lprContext(ntohl(address.s_addr), 100), entries),
                  kSearchNoErr);
        EXPECT_TRUE(entries.array()->empty());
        // Without this check the list could be empty merely because the host was never asked.
        EXPECT_TRUE(odd.waitForControlMessages(1, 1s));
        const auto elapsed = std::chrono::steady_clock::now() - start;
        // A wrong answer ends the wait for the host as a right one would; silence takes the
        // whole wait.
        if (!c.answer.empty()) {
            // 2 s leaves room for a slow machine and is still below the full 3 s wait.
            EXPECT_LT(elapsed, 2s);
        } else {
            EXPECT_GE(elapsed, kShortenedConfirm.confirmation);
        }
    }
}

TEST_F(LprSearch, TheListNamesEachPrinterByModelAndAddressWhenAKeyMatches) {
    const std::string address = printer.printer->address();
    const auto context = lprContext(printer.number(), 200);
    // One matching key is enough: "SL-5170" does not occur in the model name, "SL-7440" does.
    EXPECT_EQ(
        findPrinters("WQS_LPR", &context, Keys{"SL-5170", "SL-7440"}),
        (std::vector<Found>{{"Stratoline SL-7440 (" + address + ")", "lpd://" + address + "/"}}));
    // Starts at 1 so that a status which is never written does not pass for success.
    std::uint32_t status = 1;
    EXPECT_TRUE(findPrinters("WQS_LPR", &context, Keys{"SL-5170"}, &status).empty());
    EXPECT_EQ(status, kIOS_NoErr);
    // Without keys nothing is listed, although the printer is there and answers.
    EXPECT_TRUE(findPrinters("WQS_LPR", &context, Keys{}).empty());
}

TEST_F(LprSearch, APrinterThatAnswersTheEchoButNotTheModelQueryIsLeftOut) {
    // The model is withheld in two ways: the object that holds it is gone, and the filter below
    // refuses each kOpGet2 request. The echo still works, so the printer is found first and
    // dropped afterwards.
    printer.responder.objects.erase(101);
    printer.responder.filters.push_back(
        [](std::uint16_t operation, auto, std::uint16_t& result, Bytes&) {
            if (operation == qdxa::kOpGet2) {
                result = 50;  // refused
            }
        });
    const auto context = lprContext(printer.number(), 200);
    std::uint32_t status = 1;
    // "Stratoline" would match the real name and "UNKNOWN" a placeholder, so the empty list shows
    // that neither was used. A printer without a model does not make the whole call fail.
    EXPECT_TRUE(findPrinters("WQS_LPR", &context, Keys{"Stratoline", "UNKNOWN"}, &status).empty());
    EXPECT_EQ(status, kIOS_NoErr);
}

}  // namespace
