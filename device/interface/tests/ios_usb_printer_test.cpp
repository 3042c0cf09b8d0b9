// USB printers through the library interface, on an emulated printer that libusb reaches through
// umockdev: jobs and administration over IEEE 1284.4 channels, and processes started from the test
// sharing the printer through the registry and the operation queue.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <thread>

#include "interface/lib_printer_status.h"
#include "interface/tests/interface_fixture.h"
#include "interface/tests/role_process.h"
#include "qdxa_protocol/codes.h"
#include "qdxa_protocol/packet_header.h"
#include "qdxa_protocol/time_unit.h"
#include "qdxa_responder.h"
#include "umockdev_usb_bed.h"

namespace {

using namespace interfacetest;
using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kJobSocket = 0x10;
constexpr std::uint8_t kControlDatagramSocket = 0x20;
constexpr std::uint8_t kControlStreamSocket = 0x30;
/// An administration request's answer that the printer is not online.
constexpr std::uint32_t kNotOnline = 22;
constexpr std::size_t kBlock = 65536;

Bytes jobData(std::size_t size, std::uint8_t tag) {
    Bytes data(size);
    for (std::size_t i = 0; i < size; ++i) {
        data[i] = static_cast<std::uint8_t>(tag + i * 13 + i / 509);
    }
    return data;
}

class EmulatedUsbPrinter : public InterfaceTest {
  protected:
    void SetUp() override {
        printer_ = &bed_.addPrinter();
        printer_->withPeer([this](usb_test::Ieee1284_4Peer& peer) {
            for (std::uint8_t socket : {kControlDatagramSocket, kControlStreamSocket}) {
                peer.setService(socket, usb_test::qdxaService([this](const Bytes& request) {
                                    if (statusSilent_ && operationOf(request) == qdxa::kOpGet2) {
                                        ++unanswered_;
                                        return std::vector<Bytes>{};
                                    }
                                    return responder_.answer(request);
                                }));
            }
            return 0;
        });
    }

    Bytes received() const {
        return printer_->withPeer(
            [](usb_test::Ieee1284_4Peer& peer) { return peer.received[kJobSocket]; });
    }

    static std::unique_ptr<Address> address() {
        return std::make_unique<Address>(
            CLibPrinterAddress::initWithConnectionType(0, "Stratoline X9", kURI).leak());
    }

    /// Opens a job, retrying while the printer is busy with another process's.
    static std::uint32_t openJob(void** job, void* address, std::chrono::seconds limit) {
        const auto deadline = Clock::now() + limit;
        std::uint32_t status = kIOS_ErrBusy;
        while (status == kIOS_ErrBusy && Clock::now() < deadline) {
            status = IOS_JobOpen(job, address, nullptr, nullptr);
            if (status == kIOS_ErrBusy) {
                std::this_thread::sleep_for(20ms);
            }
        }
        return status;
    }

    static std::uint32_t send(void* job, const Bytes& data) {
        for (std::size_t at = 0; at < data.size(); at += kBlock) {
            auto length = static_cast<std::uint32_t>(std::min(kBlock, data.size() - at));
            const std::uint32_t offered = length;
            const std::uint32_t status = IOS_JobSend(job, data.data() + at, &length, 0, nullptr);
            if (status != kIOS_NoErr || length != offered) {
                return status != kIOS_NoErr ? status : 1;
            }
        }
        return kIOS_NoErr;
    }

    /// Prints `data` as one job: 0, or the step that failed.
    static int print(const Bytes& data, std::chrono::seconds limit = 60s) {
        auto printer = address();
        void* job = nullptr;
        if (openJob(&job, printer->get(), limit) != kIOS_NoErr) {
            return 10;
        }
        if (send(job, data) != kIOS_NoErr) {
            return 11;
        }
        return IOS_JobClose(job, 0, nullptr) == kIOS_NoErr ? 0 : 12;
    }

    /// Asks the printer whether it is online on the open administration context `admin`: 0 when
    /// it answers that it is, the request's status when it fails, or kNotOnline.
    static std::uint32_t askOnline(void* admin) {
        Ticket request;
        Ticket response;
        IOS_TicketSetAttribute(request.get(), kPrinterOnlineKey, 4);
        const std::uint32_t status = IOS_AdminGetInfo(admin, request.get(), response.get());
        std::uint8_t online = 0;
        IOS_TicketGetBoolean(response.get(), kPrinterOnlineKey, &online);
        return status != kIOS_NoErr ? status : online != 1 ? kNotOnline : kIOS_NoErr;
    }

    /// Asks the printer whether it is online through an administration context: 0 when it
    /// answers that it is, or the step that failed.
    static int askOnline() {
        auto printer = address();
        void* admin = nullptr;
        if (IOS_AdminOpen(&admin, printer->get()) != kIOS_NoErr) {
            return 20;
        }
        const std::uint32_t status = askOnline(admin);
        const bool closed = IOS_AdminClose(admin) == kIOS_NoErr;
        return status == kNotOnline ? 22 : status != kIOS_NoErr ? 21 : closed ? 0 : 23;
    }

  public:
    /// What a process started by `launch` does, by the name in front of `role`: 0, or the step
    /// that failed.
    static int playRole(const std::string& role) {
        std::istringstream words(role);
        std::string name;
        words >> name;
        if (name == "print" || name == "ask-then-print") {  // size, tag, seconds to wait
            std::size_t size = 0;
            unsigned tag = 0;
            long seconds = 0;
            words >> size >> tag >> seconds;
            const int online = name == "print" ? 0 : askOnline();
            return online != 0 ? online
                               : print(jobData(size, static_cast<std::uint8_t>(tag)),
                                       std::chrono::seconds(seconds));
        }
        if (name == "print-until-answered") {  // the signals' ends: job open, answered
            int jobOpen = -1;
            int answered = -1;
            words >> jobOpen >> answered;
            return printUntilAnswered(jobOpen, answered);
        }
        if (name == "ask-once-open") {  // the signals' ends: job open, answered
            int jobOpen = -1;
            int answered = -1;
            words >> jobOpen >> answered;
            if (!Signal::wait(jobOpen, 60s)) {
                return 30;
            }
            const int result = askOnline();
            Signal::post(answered);
            return result;
        }
        if (name == "hold-a-job") {  // the signal's end: sent
            int sent = -1;
            words >> sent;
            auto printer = address();
            void* job = nullptr;
            if (openJob(&job, printer->get(), 30s) != kIOS_NoErr || send(job, jobData(kBlock, 5))) {
                return 10;
            }
            Signal::post(sent);
            std::this_thread::sleep_for(120s);
            return 11;
        }
        return 99;
    }

  protected:
    /// The role that prints jobData(size, tag) as one job, waiting up to `limit` for the printer.
    static std::string printRole(std::size_t size, unsigned tag, std::chrono::seconds limit = 60s) {
        return "print " + std::to_string(size) + " " + std::to_string(tag) + " " +
               std::to_string(limit.count());
    }

    /// Opens a job and sends on it until the other process has had its answer (bounded).
    static int printUntilAnswered(int jobOpen, int answered) {
        auto printer = address();
        void* job = nullptr;
        if (openJob(&job, printer->get(), 30s) != kIOS_NoErr) {
            return 10;
        }
        Signal::post(jobOpen);
        const Bytes block = jobData(kBlock, 4);
        const auto deadline = Clock::now() + 90s;
        bool done = false;
        while (!done && Clock::now() < deadline) {
            if (send(job, block) != kIOS_NoErr) {
                return 11;
            }
            done = Signal::wait(answered, 5ms);
        }
        return IOS_JobClose(job, 0, nullptr) == kIOS_NoErr && done ? 0 : 12;
    }

    /// How the printer answers `command` for the job's channel from now on: `answer` is given
    /// the model's own reply and gives what goes instead (an empty packet: nothing), or nothing
    /// to keep it. It runs under the model's lock. Every other command is answered as ever.
    void answerOnJobChannel(std::uint8_t command,
                            std::function<std::optional<Bytes>(const Bytes& reply)> answer) {
        printer_->withPeer([&](usb_test::Ieee1284_4Peer& peer) {
            peer.transactionFilter = [command, answer](std::span<const std::uint8_t> asked,
                                                       const Bytes& reply) -> std::optional<Bytes> {
                if (asked.size() > 1 && asked[0] == command && asked[1] == kJobSocket) {
                    return answer(reply);
                }
                return std::nullopt;
            };
            return 0;
        });
    }

    void answerEveryCommand() {
        printer_->withPeer([](usb_test::Ieee1284_4Peer& peer) {
            peer.transactionFilter = nullptr;
            return 0;
        });
    }

    /// Whether the printer answers the close of the job's channel (it always takes it).
    void answerChannelClose(bool answer) {
        if (answer) {
            answerEveryCommand();
        } else {
            answerOnJobChannel(usb_test::kCloseChannel, [](const Bytes&) { return Bytes{}; });
        }
    }

    /// The printer keeps back its first answer to `command` for the job's channel, to send it
    /// late (sendLateReply); later ones go as ever.
    void keepBackFirstReply(std::uint8_t command) {
        answerOnJobChannel(command, [this](const Bytes& reply) -> std::optional<Bytes> {
            if (!lateReply_.empty()) {
                return std::nullopt;
            }
            lateReply_ = reply;
            return Bytes{};
        });
    }

    /// Sends the answer that the printer kept back, and answers every command as ever.
    void sendLateReply() {
        printer_->withPeer([this](usb_test::Ieee1284_4Peer& peer) {
            peer.transactionFilter = nullptr;
            peer.sendNow(lateReply_);
            lateReply_.clear();
            return 0;
        });
    }

    /// Forgets what the printer received and recorded.
    void forgetReceived() {
        printer_->withPeer([](usb_test::Ieee1284_4Peer& peer) {
            peer.received.clear();
            peer.hostPackets.clear();
            return 0;
        });
    }

    /// The closes of the job's channel that reached the printer.
    std::size_t jobChannelCloses() const {
        return printer_->withPeer([](usb_test::Ieee1284_4Peer& peer) {
            return std::count_if(
                peer.hostPackets.begin(), peer.hostPackets.end(), [](const Bytes& packet) {
                    return packet.size() > usb_test::kPacketHeaderSize + 1 &&
                           packet[usb_test::kPacketHeaderSize] == usb_test::kCloseChannel &&
                           packet[usb_test::kPacketHeaderSize + 1] == kJobSocket;
                });
        });
    }

    /// Waits until the printer has taken `count` closes of the job's channel (bounded).
    bool waitForChannelClose(std::size_t count) const {
        const auto deadline = Clock::now() + 20s;
        while (jobChannelCloses() < count && Clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        return jobChannelCloses() >= count;
    }

    static std::uint16_t operationOf(const Bytes& request) {
        constexpr std::size_t kAt = offsetof(qdxa::PacketHeader, operation);
        return static_cast<std::uint16_t>(request[kAt] << 8 | request[kAt + 1]);
    }

    /// An answer the printer kept back; guarded by the model's lock.
    Bytes lateReply_;
    qdxa_test::Responder responder_;
    /// The printer answers its sessions' opening, and never a request of its information (a
    /// status request among them); `unanswered_` counts those requests.
    std::atomic<bool> statusSilent_{false};
    std::atomic<int> unanswered_{0};
    usb_test::UmockdevUsbBed bed_;
    usb_test::UsbPrinterModel* printer_ = nullptr;
};

TEST_F(EmulatedUsbPrinter, PrintsAndAnswersAdministrationOverItsChannels) {
    EXPECT_EQ(askOnline(), 0);
    EXPECT_FALSE(responder_.requests.empty());
    EXPECT_FALSE(bed_.claimed(*printer_));  // the last close ended the connection

    auto printer = address();
    void* job = nullptr;
    ASSERT_EQ(IOS_JobOpen(&job, printer->get(), nullptr, nullptr), kIOS_NoErr);
    EXPECT_EQ(IOS_GetConnectionCount("USB"), 1u);
    const Bytes data = jobData(1 << 20, 1);
    EXPECT_EQ(send(job, data), kIOS_NoErr);
    EXPECT_EQ(IOS_JobClose(job, 0, nullptr), kIOS_NoErr);
    EXPECT_TRUE(received() == data);
    EXPECT_FALSE(bed_.claimed(*printer_));
    EXPECT_FALSE(registryExists());
}

TEST_F(EmulatedUsbPrinter, APrinterThatStopsReadingFailsTheSendAndTheJobCanStillBeCancelled) {
    auto printer = address();
    void* job = nullptr;
    ASSERT_EQ(IOS_JobOpen(&job, printer->get(), nullptr, nullptr), kIOS_NoErr);
    printer_->setReading(false);
    const Bytes data = jobData(kBlock, 2);
    // The first packet goes to the pipe and waits there for the printer: taken as far as this
    // host goes. The rest waits behind it and is not taken.
    auto length = static_cast<std::uint32_t>(data.size());
    EXPECT_EQ(IOS_JobSend(job, data.data(), &length, 0, nullptr), kIOS_NoErr);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, data.size());
    auto rest = static_cast<std::uint32_t>(data.size()) - length;
    const auto start = Clock::now();
    EXPECT_EQ(IOS_JobSend(job, data.data() + length, &rest, 0, nullptr), 4156u);
    EXPECT_LT(Clock::now() - start, 8s);  // the job data's limit is 5 s
    EXPECT_EQ(rest, 0u);
    ASSERT_EQ(IOS_JobCancel(&job), kIOS_NoErr);
    EXPECT_EQ(IOS_JobSend(job, data.data(), &length, 0, nullptr), kIOS_ErrJobAborted);
    const auto closing = Clock::now();
    IOS_JobClose(job, 0, nullptr);
    EXPECT_LT(Clock::now() - closing, 40s);
    EXPECT_EQ(LibProcessState().openCount, 0u);
    EXPECT_FALSE(bed_.claimed(*printer_));

    printer_->setReading(true);
    printer_->withPeer([](usb_test::Ieee1284_4Peer& peer) { return peer.take(1 << 20); });
    EXPECT_EQ(print(jobData(1000, 3)), 0);
}

// A cancel from another thread ends a job's call that waits for the printer within a second,
// whatever it waits for: the printer's status, asked through the operation queue while the job
// opens, or room for the job's data. The job then closes at once, and the printer, answering
// again, prints the next job.
TEST_F(EmulatedUsbPrinter, ACancelEndsACallWaitingForThePrinterWithinASecond) {
    constexpr auto kCancelTime = 1s;
    const Bytes block = jobData(kBlock, 8);
    enum class Call { kOpen, kSend, kClose };
    const struct {
        const char* what;
        Call call;
    } cases[] = {{"an open waiting for the printer's status", Call::kOpen},
                 {"a send waiting for room", Call::kSend},
                 {"a close waiting for the printer to answer the channel's close", Call::kClose}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto printer = address();
        void* job = nullptr;
        std::future<std::uint32_t> call;
        if (c.call == Call::kSend) {
            ASSERT_EQ(IOS_JobOpen(&job, printer->get(), nullptr, nullptr), kIOS_NoErr);
            printer_->setReading(false);
            call = std::async(std::launch::async, [&] {
                auto length = static_cast<std::uint32_t>(block.size());
                return IOS_JobSend(job, block.data(), &length, 0, nullptr);
            });
            std::this_thread::sleep_for(1s);  // the write waits for room, five seconds at most
        } else if (c.call == Call::kClose) {
            ASSERT_EQ(IOS_JobOpen(&job, printer->get(), nullptr, nullptr), kIOS_NoErr);
            ASSERT_EQ(send(job, block), kIOS_NoErr);
            // Every byte is taken; the printer takes the channel's close and never answers it.
            answerChannelClose(false);
            const std::size_t closesBefore = jobChannelCloses();
            call = std::async(std::launch::async, [&] { return IOS_JobClose(job, 0, nullptr); });
            ASSERT_TRUE(waitForChannelClose(closesBefore + 1));
        } else {
            statusSilent_ = true;
            call = std::async(std::launch::async,
                              [&] { return IOS_JobOpen(&job, printer->get(), nullptr, nullptr); });
            const auto deadline = Clock::now() + 20s;
            while (unanswered_ == 0 && Clock::now() < deadline) {
                std::this_thread::sleep_for(10ms);
            }
            ASSERT_GT(unanswered_, 0);
        }
        EXPECT_EQ(IOS_JobCancel(&job), kIOS_NoErr);
        const auto cancelled = Clock::now();
        ASSERT_EQ(call.wait_for(kCancelTime), std::future_status::ready);
        EXPECT_EQ(call.get(), kIOS_ErrJobAborted);
        // A close that was given up has let the job go.
        if (job != nullptr && c.call != Call::kClose) {
            EXPECT_EQ(IOS_JobClose(job, 1, nullptr), kIOS_NoErr);
        }
        EXPECT_LT(Clock::now() - cancelled, kCancelTime * 2);  // the close as well
        EXPECT_EQ(LibProcessState().openCount, 0u);

        statusSilent_ = false;
        answerChannelClose(true);
        printer_->setReading(true);
        printer_->withPeer([](usb_test::Ieee1284_4Peer& peer) { return peer.take(1 << 20); });
        EXPECT_EQ(print(jobData(1000, 9)), 0);
        EXPECT_FALSE(bed_.claimed(*printer_));
    }
}

// A close waits for the printer to answer the close of the job's channel, the printer's word that
// it has the job's end, as long as a write of the job waits; a printer that has not answered by
// then puts the close off (busy or offline, as its status says) and the job stays for another
// close. One that stops reading answers once it reads again, and that close ends the job.
TEST_F(EmulatedUsbPrinter, ACloseThePrinterDoesNotAnswerIsPutOffAfterOneWriteLimit) {
    constexpr std::int32_t kWriteLimit = 100;  // hundredths of a second
    // The close's wait and the status asked after it, each a write limit at most.
    constexpr auto kPutOffTime = 2 * qdxa::Hundredths{kWriteLimit} + 2s;
    const struct {
        const char* what;
        bool readsAgain;  // false: it takes the channel's close and never answers it
    } cases[] = {{"a printer that stops reading", true},
                 {"a printer that never answers the channel's close", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto printer = address();
        Ticket options;
        setWriteLimit(options, kWriteLimit);
        void* job = nullptr;
        ASSERT_EQ(IOS_JobOpen(&job, printer->get(), options.get(), nullptr), kIOS_NoErr);
        const Bytes data = jobData(kBlock, 11);
        ASSERT_EQ(send(job, data), kIOS_NoErr);
        c.readsAgain ? printer_->setReading(false) : answerChannelClose(false);

        const auto start = Clock::now();
        const std::uint32_t status = IOS_JobClose(job, 0, nullptr);
        EXPECT_TRUE(IOS_IsPutOff(status)) << status;
        EXPECT_LT(Clock::now() - start, kPutOffTime);
        if (!IOS_IsPutOff(status)) {
            continue;  // the close let the job go
        }
        EXPECT_TRUE(bed_.claimed(*printer_));  // the job holds its channel
        if (c.readsAgain) {
            printer_->setReading(true);
            EXPECT_EQ(IOS_JobClose(job, 0, nullptr), kIOS_NoErr);
            EXPECT_EQ(jobChannelCloses(), 1u);  // sent once, answered at the second close
        } else {
            EXPECT_TRUE(IOS_IsPutOff(IOS_JobClose(job, 0, nullptr)));
            EXPECT_EQ(IOS_JobClose(job, 1, nullptr), kIOS_NoErr);  // given up: let go at once
            answerChannelClose(true);
        }
        EXPECT_TRUE(received() == data);
        EXPECT_EQ(LibProcessState().openCount, 0u);
        EXPECT_FALSE(bed_.claimed(*printer_));
        printer_->withPeer([](usb_test::Ieee1284_4Peer& peer) {
            peer.received.clear();
            peer.hostPackets.clear();
            return peer.take(1 << 20);
        });
        EXPECT_EQ(print(jobData(1000, 12)), 0);
        printer_->withPeer([](usb_test::Ieee1284_4Peer& peer) {
            peer.received.clear();
            peer.hostPackets.clear();
            return 0;
        });
    }
}

// Over USB the printer's answer to the close of the job's channel is its only word that it has the
// job's end. A job whose close it refuses (results 3 and 4), whose close cannot be sent or whose
// answer cannot be read is never told printed, two jobs in a row: a refusal is put off as offline
// (sub-code 0 while the printer tells that it is online) and the close tried again tells the
// refusal; a close whose exchange broke tells the connection lost. The next job prints.
TEST_F(EmulatedUsbPrinter, AJobIsToldPrintedOnlyOnceThePrinterAcceptsTheCloseOfItsChannel) {
    const auto refusedWith = [this](std::uint8_t result) {
        return [this, result] {
            answerOnJobChannel(usb_test::kCloseChannel, [result](const Bytes&) {
                const Bytes refusal{usb_test::kCloseChannel | usb_test::kReplyBit, result,
                                    kJobSocket, kJobSocket};
                return usb_test::makePacket(0, 0, 1, refusal);
            });
        };
    };
    const auto isJobChannelClose = [](std::span<const std::uint8_t> bytes) {
        return bytes.size() > usb_test::kPacketHeaderSize + 1 && bytes[0] == 0 && bytes[1] == 0 &&
               bytes[usb_test::kPacketHeaderSize] == usb_test::kCloseChannel &&
               bytes[usb_test::kPacketHeaderSize + 1] == kJobSocket;
    };
    const auto holdsItsAnswer = [](std::span<const std::uint8_t> bytes) {
        const Bytes answer = usb_test::makePacket(
            0, 0, 1,
            Bytes{usb_test::kCloseChannel | usb_test::kReplyBit, 0, kJobSocket, kJobSocket});
        return std::search(bytes.begin(), bytes.end(), answer.begin(), answer.end()) != bytes.end();
    };
    const std::vector<std::uint32_t> refused{kIOS_ErrOffline, kIOS_ErrJobRefused};
    const std::vector<std::uint32_t> lost{kIOS_ErrConnectionReset};
    const struct {
        const char* what;
        std::function<void()> arrange;  // for each job's close
        std::vector<std::uint32_t> closes;
    } cases[] = {
        {"refused with result 3", refusedWith(3), refused},
        {"refused with result 4", refusedWith(4), refused},
        {"the close cannot be sent",
         [&] {
             printer_->failTransferOnce([&](usb_test::Pipe pipe, std::span<const std::uint8_t> b) {
                 return pipe == usb_test::Pipe::kOut && isJobChannelClose(b);
             });
         },
         lost},
        {"its answer cannot be read",
         [&] {
             printer_->failTransferOnce([&](usb_test::Pipe pipe, std::span<const std::uint8_t> b) {
                 return pipe == usb_test::Pipe::kIn && holdsItsAnswer(b);
             });
         },
         lost},
        {"answered with an error",
         [&] {
             answerOnJobChannel(usb_test::kCloseChannel, [](const Bytes&) {
                 return usb_test::makePacket(0, 0, 1, Bytes{usb_test::kError, 0});
             });
         },
         lost},
    };
    // After a broken exchange the printer's status is asked on the connection that broke, and
    // waited for as long as a write of the job waits.
    Ticket options;
    setWriteLimit(options, 30);  // hundredths of a second
    auto printer = address();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (unsigned n = 0; n < 2; ++n) {
            SCOPED_TRACE("job " + std::to_string(n + 1));
            void* job = nullptr;
            ASSERT_EQ(IOS_JobOpen(&job, printer->get(), options.get(), nullptr), kIOS_NoErr);
            const Bytes data = jobData(100000, static_cast<std::uint8_t>(40 + n));
            ASSERT_EQ(send(job, data), kIOS_NoErr);
            c.arrange();
            // Closed again while put off, as the callers do (three times at most).
            std::vector<std::uint32_t> closes;
            std::uint32_t status = kIOS_ErrOffline;
            while (IOS_IsPutOff(status) && closes.size() < 3) {
                constexpr std::uint32_t kUnwritten = 77;
                std::uint32_t subCode = kUnwritten;
                status = IOS_JobClose(job, 0, &subCode);
                closes.push_back(status);
                if (status == kIOS_ErrOffline) {
                    EXPECT_EQ(subCode, 0u);
                }
            }
            if (IOS_IsPutOff(status)) {
                IOS_JobClose(job, 1, nullptr);
            }
            EXPECT_EQ(closes, c.closes);
            EXPECT_EQ(LibProcessState().openCount, 0u);
            EXPECT_TRUE(received() == data);
            EXPECT_FALSE(bed_.claimed(*printer_));
            answerEveryCommand();
            forgetReceived();
        }
    }
    const Bytes data = jobData(1000, 49);
    EXPECT_EQ(print(data), 0);
    EXPECT_TRUE(received() == data);
}

// A reply that the printer sends after the host stopped waiting for it (to the close of the job's
// channel, or to a request for credit) waits in its pipe for the next connection, which
// recognises it as late and drops it: the next job opens and prints.
TEST_F(EmulatedUsbPrinter, ALateReplyIsDroppedAndTheNextJobOpensAndPrints) {
    constexpr std::int32_t kWriteLimit = 20;  // hundredths of a second
    const struct {
        const char* what;
        std::uint8_t command;
    } cases[] = {
        {"the answer to the close of the job's channel", usb_test::kCloseChannel},
        {"credit for the job", usb_test::kCreditRequest},
    };
    auto printer = address();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Ticket options;
        setWriteLimit(options, kWriteLimit);
        void* job = nullptr;
        ASSERT_EQ(IOS_JobOpen(&job, printer->get(), options.get(), nullptr), kIOS_NoErr);
        keepBackFirstReply(c.command);
        // Beyond the credit that the printer grants at the open: the data asks for more.
        const std::uint32_t sent = send(job, jobData(6 * kBlock, 50));
        if (c.command == usb_test::kCloseChannel) {
            ASSERT_EQ(sent, kIOS_NoErr);
            EXPECT_TRUE(IOS_IsPutOff(IOS_JobClose(job, 0, nullptr)));
        } else {
            EXPECT_EQ(sent, kIOS_ErrTimedOut);
        }
        // The job is given up, and the printer answers.
        EXPECT_EQ(IOS_JobCancel(&job), kIOS_NoErr);
        EXPECT_EQ(IOS_JobClose(job, 1, nullptr), kIOS_NoErr);
        EXPECT_FALSE(bed_.claimed(*printer_));
        sendLateReply();

        forgetReceived();
        const Bytes next = jobData(3000, 51);
        EXPECT_EQ(print(next), 0);
        EXPECT_TRUE(received() == next) << received().size() << " bytes";
        forgetReceived();
    }
}

// An exchange of an administration session that breaks (its request cannot be sent, its answer
// cannot be read or does not come in time) fails that request alone: the session's connection is
// opened again, so that the next requests are answered at once with the printer's state, and once
// the session closes the next job opens and prints.
TEST_F(EmulatedUsbPrinter, AnAdministrationSessionAnswersAgainAtOnceAfterAnExchangeBroke) {
    // A control channel's writes and reads each wait 3 s at most.
    constexpr auto kAnswerTime = 3s;
    const auto failNextControlTransfer = [this](usb_test::Pipe direction) {
        printer_->failTransferOnce(
            [direction](usb_test::Pipe pipe, std::span<const std::uint8_t> bytes) {
                return pipe == direction && bytes.size() > usb_test::kPacketHeaderSize &&
                       bytes[0] == bytes[1] &&
                       (bytes[0] == kControlDatagramSocket || bytes[0] == kControlStreamSocket);
            });
    };
    const struct {
        const char* what;
        std::function<void()> breakNextExchange;
    } cases[] = {
        {"the request cannot be sent", [&] { failNextControlTransfer(usb_test::Pipe::kOut); }},
        {"its answer cannot be read", [&] { failNextControlTransfer(usb_test::Pipe::kIn); }},
        {"its answer does not come in time", [this] { statusSilent_ = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto printer = address();
        void* admin = nullptr;
        ASSERT_EQ(IOS_AdminOpen(&admin, printer->get()), kIOS_NoErr);
        EXPECT_EQ(askOnline(admin), kIOS_NoErr);
        c.breakNextExchange();
        EXPECT_NE(askOnline(admin), kIOS_NoErr);
        statusSilent_ = false;
        for (int asked = 0; asked < 2; ++asked) {
            const auto start = Clock::now();
            EXPECT_EQ(askOnline(admin), kIOS_NoErr);
            EXPECT_LT(Clock::now() - start, kAnswerTime);
        }
        const auto closing = Clock::now();
        EXPECT_EQ(IOS_AdminClose(admin), kIOS_NoErr);
        EXPECT_LT(Clock::now() - closing, kAnswerTime);
        EXPECT_FALSE(bed_.claimed(*printer_));

        forgetReceived();
        const Bytes data = jobData(3000, 52);
        EXPECT_EQ(print(data, 5s), 0);
        EXPECT_TRUE(received() == data);
        forgetReceived();
    }
}

// A block that the printer does not read within the write limit has gone to the USB pipe all the
// same, and arrives once the printer reads again: the send counts it taken, so that a caller that
// sends again what was not taken sends it once. The next block waits behind it and is not taken.
TEST_F(EmulatedUsbPrinter, ABlockSentWhileThePrinterStopsReadingArrivesOnce) {
    auto printer = address();
    Ticket options;
    setWriteLimit(options, 100);  // hundredths of a second
    void* job = nullptr;
    ASSERT_EQ(IOS_JobOpen(&job, printer->get(), options.get(), nullptr), kIOS_NoErr);
    const Bytes first = jobData(1000, 21);
    ASSERT_EQ(send(job, first), kIOS_NoErr);
    printer_->setReading(false);
    const std::vector<Bytes> blocks{jobData(3000, 22), jobData(2000, 23)};
    std::vector<std::uint32_t> taken;
    for (const Bytes& block : blocks) {
        auto length = static_cast<std::uint32_t>(block.size());
        IOS_JobSend(job, block.data(), &length, 0, nullptr);
        taken.push_back(length);
    }
    EXPECT_EQ(taken, (std::vector<std::uint32_t>{3000, 0}));

    // The printer reads again; what was not taken is sent again.
    printer_->setReading(true);
    Bytes whole = first;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(send(job, Bytes(blocks[i].begin() + taken[i], blocks[i].end())), kIOS_NoErr);
        whole.insert(whole.end(), blocks[i].begin(), blocks[i].end());
    }
    EXPECT_EQ(IOS_JobClose(job, 0, nullptr), kIOS_NoErr);
    EXPECT_TRUE(received() == whole) << received().size() << " bytes for " << whole.size();
}

TEST_F(EmulatedUsbPrinter, TwoProcessesPrintInTurn) {
    constexpr std::size_t kFirstSize = 300000;
    constexpr std::size_t kSecondSize = 200000;
    constexpr unsigned kFirstTag = 10;
    constexpr unsigned kSecondTag = 20;
    const Bytes first = jobData(kFirstSize, kFirstTag);
    const Bytes second = jobData(kSecondSize, kSecondTag);
    const pid_t a = launch(printRole(kFirstSize, kFirstTag));
    const pid_t b = launch(printRole(kSecondSize, kSecondTag));
    EXPECT_EQ(exitStatus(a, 120s), 0);
    EXPECT_EQ(exitStatus(b, 120s), 0);
    Bytes inOrder = first;
    inOrder.insert(inOrder.end(), second.begin(), second.end());
    Bytes otherOrder = second;
    otherOrder.insert(otherOrder.end(), first.begin(), first.end());
    const Bytes got = received();
    EXPECT_TRUE(got == inOrder || got == otherOrder) << got.size() << " bytes";
    EXPECT_FALSE(bed_.claimed(*printer_));
}

TEST_F(EmulatedUsbPrinter, AThirdProcessIsAnsweredThroughTheQueueWhileAJobRuns) {
    Signal jobOpen;
    Signal answered;
    const std::string ends =
        std::to_string(jobOpen.writeEnd()) + " " + std::to_string(answered.readEnd());
    const pid_t printing = launch("print-until-answered " + ends);
    const pid_t asking = launch("ask-once-open " + std::to_string(jobOpen.readEnd()) + " " +
                                std::to_string(answered.writeEnd()));
    EXPECT_EQ(exitStatus(asking, 120s), 0);
    EXPECT_EQ(exitStatus(printing, 120s), 0);
    EXPECT_FALSE(bed_.claimed(*printer_));
}

TEST_F(EmulatedUsbPrinter, AQueueOwnerKilledMidJobIsTakenOverAndNothingStaysLocked) {
    Signal sent;
    const pid_t killed = launch("hold-a-job " + std::to_string(sent.writeEnd()));
    ASSERT_GT(killed, 0);
    ASSERT_TRUE(sent.wait(60s));
    ::kill(killed, SIGKILL);
    EXPECT_EQ(exitStatus(killed, 10s), -1);

    constexpr std::size_t kSize = 100000;
    constexpr unsigned kTag = 6;
    const Bytes data = jobData(kSize, kTag);
    const auto start = Clock::now();
    const pid_t next = launch("ask-then-" + printRole(kSize, kTag));
    EXPECT_EQ(exitStatus(next, 150s), 0);
    EXPECT_LT(Clock::now() - start, 90s);
    const Bytes got = received();
    ASSERT_GE(got.size(), data.size());
    EXPECT_TRUE(Bytes(got.end() - static_cast<long>(data.size()), got.end()) == data);

    // Every lock is free again: yet another process opens, prints and closes at once.
    const auto again = Clock::now();
    EXPECT_EQ(exitStatus(launch(printRole(1000, 7, 5s)), 60s), 0);
    EXPECT_LT(Clock::now() - again, 20s);
}

[[maybe_unused]] const bool kRolesPlayed = playRolesWith(&EmulatedUsbPrinter::playRole);

using NoUsbPrinter = InterfaceTest;

TEST_F(NoUsbPrinter, OpensFailWithTheTransportsCodeAndLeaveNothingBehind) {
    usb_test::UmockdevUsbBed bed;
    auto made = CLibPrinterAddress::initWithConnectionType(0, "Stratoline X9", kURI);
    Address printer(made.leak());
    void* context = nullptr;
    EXPECT_EQ(IOS_JobOpen(&context, printer.get(), nullptr, nullptr), 4150u);
    EXPECT_EQ(IOS_AdminOpen(&context, printer.get()), 4150u);
    EXPECT_EQ(context, nullptr);
    EXPECT_FALSE(registryExists());
}

}  // namespace
