// Print jobs on a network printer: whole jobs against the test printer, cancel, close and the
// registry's life cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "interface/lib_context.h"
#include "interface/tests/fast_exchange_clock.h"
#include "interface/tests/interface_fixture.h"
#include "interface/tests/scripted_printer_status.h"
#include "printer/test_printer.h"
#include "qdxa/qdxa_channel.h"

namespace {

using namespace interfacetest;
using namespace std::chrono_literals;

// Each test gets its own test printer, taking LPR and raw jobs, while status_ answers the status
// check that a job's open makes; the printer itself does not answer such requests, so opens could
// not succeed without it.
class NetworkJob : public InterfaceTest {
  protected:
    // A fatal failure here makes GoogleTest skip the test's body, so no test runs against a
    // printer that did not start.
    void SetUp() override { ASSERT_TRUE(printer_.start()) << printer_.error(); }

    // The key that record() is asked with; it has to match, to the final slash, the URI under
    // which the library registers an LPR printer.
    std::string uri() const { return "lpd://" + printer_.address() + "/"; }

    // Sends every byte as the print core does: a block that was taken only in part is sent on.
    static std::uint32_t sendAll(void* job, const std::string& data) {
        // The limit counts sends in a row that take nothing, not sends in all, so a slow job may
        // need far more than 20.
        constexpr int kMaxStalls = 20;
        std::size_t offset = 0;
        for (int stalls = 0; offset < data.size() && stalls < kMaxStalls;) {
            // Goes in as the bytes offered and comes back as the bytes taken, so it is set anew
            // for each send.
            auto length = static_cast<std::uint32_t>(data.size() - offset);
            std::uint32_t subCode = 0;
            const std::uint32_t status =
                IOS_JobSend(job, data.data() + offset, &length, 0, &subCode);
            // A send that is put off ends the loop as well: unlike the library's callers, this
            // helper does not try again after a status other than kIOS_NoErr.
            if (status != kIOS_NoErr) {
                return status;
            }
            stalls = length == 0 ? stalls + 1 : 0;
            offset += length;
        }
        // Busy here means that 20 sends in a row succeeded without taking a byte. Empty data gives
        // kIOS_NoErr without a send.
        return offset == data.size() ? kIOS_NoErr : kIOS_ErrBusy;
    }

    // Static, because it runs in printer_'s initializer, before the fixture is fully built.
    static testsupport::TestPrinterOptions withRawPort() {
        testsupport::TestPrinterOptions options;
        options.rawPort = kRawPort;
        return options;
    }

    testsupport::TestPrinter printer_{withRawPort()};
    ScriptedPrinterStatus status_;
};

TEST_F(NetworkJob, LprJobArrivesByteExact) {
    Address address("WQS_LPR", printer_.address());
    void* job = nullptr;
    // A value the open would not give, so that the 0 checked below must have been written by the
    // open.
    std::uint32_t subCode = 77;
    ASSERT_EQ(IOS_JobOpen(&job, address.get(), nullptr, &subCode), kIOS_NoErr);
    EXPECT_EQ(subCode, 0u);
    // The open asks for the status once and closes that session again before it returns; the job
    // does not keep it.
    EXPECT_EQ(status_.calls, (std::vector<std::string>{"open", "get", "close"}));
    ASSERT_NE(record(uri()), nullptr);
    EXPECT_EQ(record(uri())->attachCount, 1u);

    std::string sent;
    // The sizes are 1000, 1077, 1154, 1231 and 3145728 bytes, 3150190 in all.
    for (int block = 0; block < 5; ++block) {
        // Blocks of different sizes, the last one large enough to need several writes.
        std::string data(block == 4 ? 3 * 1024 * 1024 : 1000 + block * 77, '\0');
        for (std::size_t i = 0; i < data.size(); ++i) {
            // The pattern repeats after 251 bytes, a prime, so it does not line up with buffers
            // sized in powers of two: data moved by 4096 bytes is 80 places off in the pattern.
            // The block's number shifts the start, so swapped blocks show too.
            data[i] = static_cast<char>((i * 7 + block) % 251);
        }
        ASSERT_EQ(sendAll(job, data), kIOS_NoErr);
        sent += data;
    }
    ASSERT_EQ(IOS_JobClose(job, 0, &subCode), kIOS_NoErr);
    ASSERT_TRUE(printer_.waitForJobs(1, 10s));
    const auto jobs = printer_.jobs();
    EXPECT_EQ(jobs[0].kind, testsupport::PrinterJob::Kind::kLpr);
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of data.
    EXPECT_TRUE(jobs[0].data == sent);
    // The last context closed: the registry is gone.
    EXPECT_FALSE(registryExists());
}

TEST_F(NetworkJob, JobOpen2SendsRawToAnotherPort) {
    Address address("WQS_LPR", printer_.address());
    void* job = nullptr;
    // The port argument decides how the job travels: the address is an LPR one, yet the printer
    // must record a raw job.
    ASSERT_EQ(IOS_JobOpen2(&job, address.get(), nullptr, nullptr, kRawPort, 0x20), kIOS_NoErr);
    ASSERT_EQ(sendAll(job, "raw job data"), kIOS_NoErr);
    // Closed as cancelled (1), and the bytes sent before still have to arrive whole.
    ASSERT_EQ(IOS_JobClose(job, 1, nullptr), kIOS_NoErr);
    ASSERT_TRUE(printer_.waitForJobs(1, 10s));
    EXPECT_EQ(printer_.jobs()[0].kind, testsupport::PrinterJob::Kind::kRaw);
    EXPECT_EQ(printer_.jobs()[0].data, "raw job data");
}

TEST_F(NetworkJob, SendAfterCancelIsRefusedAndCloseStillEndsTheJob) {
    Address address("WQS_LPR", printer_.address());
    void* job = nullptr;
    ASSERT_EQ(IOS_JobOpen(&job, address.get(), nullptr, nullptr), kIOS_NoErr);
    ASSERT_EQ(sendAll(job, "before"), kIOS_NoErr);
    // Cancel takes the address of the handle's variable and leaves the handle in it: the job still
    // has to be closed through it.
    EXPECT_EQ(IOS_JobCancel(&job), kIOS_NoErr);
    std::uint32_t length = 5;
    EXPECT_EQ(IOS_JobSend(job, "after", &length, 0, nullptr), kIOS_ErrJobAborted);
    // Closing as a normal end (0) succeeds although the job was cancelled, and the printer keeps
    // what came before the cancel.
    EXPECT_EQ(IOS_JobClose(job, 0, nullptr), kIOS_NoErr);
    ASSERT_TRUE(printer_.waitForJobs(1, 10s));
    EXPECT_EQ(printer_.jobs()[0].data, "before");

    // The variable still holds the closed job's handle, which a cancel no longer reaches.
    EXPECT_EQ(IOS_JobCancel(&job), kIOS_ErrParam);
    void* none = nullptr;
    EXPECT_EQ(IOS_JobCancel(&none), kIOS_ErrParam);
    EXPECT_EQ(IOS_JobCancel(nullptr), kIOS_ErrParam);
}

TEST_F(NetworkJob, JobAndAdministrationShareOneRecord) {
    Address address("WQS_LPR", printer_.address());
    void* job = nullptr;
    void* admin = nullptr;
    ASSERT_EQ(IOS_JobOpen(&job, address.get(), nullptr, nullptr), kIOS_NoErr);
    ASSERT_EQ(IOS_AdminOpen(&admin, address.get()), kIOS_NoErr);
    // Two contexts, one record: the count goes from 2 to 1 when the job closes, and the registry
    // stays until the administration context closes too.
    EXPECT_EQ(record(uri())->attachCount, 2u);
    EXPECT_EQ(LibProcessState().openCount, 2u);
    ASSERT_EQ(IOS_JobClose(job, 0, nullptr), kIOS_NoErr);
    EXPECT_EQ(record(uri())->attachCount, 1u);
    EXPECT_TRUE(registryExists());
    ASSERT_EQ(IOS_AdminClose(admin), kIOS_NoErr);
    EXPECT_FALSE(registryExists());
}

TEST_F(NetworkJob, ArgumentsAndContextKinds) {
    Address address("WQS_LPR", printer_.address());
    // Not null and not a handle, so the null check further down shows that a failed open cleared
    // the variable.
    void* job = reinterpret_cast<void*>(1);
    EXPECT_EQ(IOS_JobOpen(nullptr, address.get(), nullptr, nullptr), kIOS_ErrParam);
    EXPECT_EQ(IOS_JobOpen(&job, nullptr, nullptr, nullptr), kIOS_ErrParam);
    EXPECT_EQ(IOS_JobOpen2(&job, nullptr, nullptr, nullptr, 515, 16), kIOS_ErrParam);

    // A Bonjour printer whose name does not resolve has no device URI.
    void* bonjour = nullptr;
    ASSERT_EQ(IOS_PrinterAddressCreate("Rendezvous", "Studio", "_pdl-datastream._tcp.", "local.",
                                       &bonjour),
              kIOS_NoErr);
    Address unresolved(bonjour);
    EXPECT_EQ(IOS_JobOpen(&job, unresolved.get(), nullptr, nullptr), kIOS_ErrNoDeviceURI);
    EXPECT_EQ(job, nullptr);
    EXPECT_EQ(IOS_AdminOpen(&job, unresolved.get()), kIOS_ErrNoDeviceURI);

    void* admin = nullptr;
    ASSERT_EQ(IOS_AdminOpen(&admin, address.get()), kIOS_NoErr);
    std::uint32_t length = 1;
    // A valid handle of the wrong kind is told apart from a null one: kIOS_ErrContextType here,
    // kIOS_ErrParam below.
    EXPECT_EQ(IOS_JobSend(admin, "x", &length, 0, nullptr), kIOS_ErrContextType);
    EXPECT_EQ(IOS_JobClose(admin, 0, nullptr), kIOS_ErrContextType);
    EXPECT_EQ(IOS_JobSend(nullptr, "x", &length, 0, nullptr), kIOS_ErrParam);
    // Null arguments are checked before the context's kind: admin is the wrong kind here too, yet
    // the answer is kIOS_ErrParam.
    EXPECT_EQ(IOS_JobSend(admin, nullptr, &length, 0, nullptr), kIOS_ErrParam);
    EXPECT_EQ(IOS_JobSend(admin, "x", nullptr, 0, nullptr), kIOS_ErrParam);
    EXPECT_EQ(IOS_JobClose(nullptr, 0, nullptr), kIOS_ErrParam);
    // The refused IOS_JobClose left the context open, so its own close still succeeds; the same
    // holds for the job below.
    EXPECT_EQ(IOS_AdminClose(admin), kIOS_NoErr);

    ASSERT_EQ(IOS_JobOpen(&job, address.get(), nullptr, nullptr), kIOS_NoErr);
    Ticket request;
    Ticket response;
    EXPECT_EQ(IOS_AdminGetInfo(job, request.get(), response.get()), kIOS_ErrContextType);
    EXPECT_EQ(IOS_AdminControlInfo(job, request.get(), response.get()), kIOS_ErrContextType);
    EXPECT_EQ(IOS_AdminClose(job), kIOS_ErrContextType);
    EXPECT_EQ(IOS_JobClose(job, 0, nullptr), kIOS_NoErr);
}

}  // namespace

namespace {

using namespace interfacetest;
using namespace std::chrono_literals;

// The library's own administration layer, whose status requests the test printer does not
// answer: only a job that skips the status check opens.
class NetworkJobUnchecked : public InterfaceTest {
  protected:
    void SetUp() override { ASSERT_TRUE(printer_.start()) << printer_.error(); }
    testsupport::TestPrinter printer_;
    const QDXAChannelOps fastOps_ = FastExchangeClock::ops();
    // Must stay declared after fastOps_: members are built in declaration order, and this one is
    // built from that table. It is also destroyed first.
    seam::ScopedOverride<QDXAChannelOps> fastExchange_{qdxaChannelSeam(), fastOps_};
};

TEST_F(NetworkJobUnchecked, IgnoreOffLineOpensWithoutAStatusAnswer) {
    Address address("WQS_LPR", printer_.address());
    void* job = nullptr;
    // Any failure will do; what counts is that the open fails and leaves the handle null.
    EXPECT_NE(IOS_JobOpen(&job, address.get(), nullptr, nullptr), kIOS_NoErr);
    EXPECT_EQ(job, nullptr);

    Ticket options;
    // With this option set, the same open on the same silent printer succeeds.
    ASSERT_EQ(IOS_TicketSetBoolean(options.get(), "orvane.wqs.IgnoreOffLine", 1), kIOS_NoErr);
    ASSERT_EQ(IOS_JobOpen(&job, address.get(), options.get(), nullptr), kIOS_NoErr);
    // The length of "unchecked". It is sent in one call without sendAll, so the count is checked
    // to show that all of it was taken.
    std::uint32_t length = 9;
    ASSERT_EQ(IOS_JobSend(job, "unchecked", &length, 0, nullptr), kIOS_NoErr);
    EXPECT_EQ(length, 9u);
    ASSERT_EQ(IOS_JobClose(job, 0, nullptr), kIOS_NoErr);
    ASSERT_TRUE(printer_.waitForJobs(1, 10s));
    // Exactly one: the open that failed left no job of its own at the printer.
    EXPECT_EQ(printer_.jobs().size(), 1u);
    EXPECT_EQ(printer_.jobs()[0].data, "unchecked");
}

}  // namespace
