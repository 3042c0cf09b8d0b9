// The test printer: its own loopback address, clear failures, and the program form.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

#include "printer/printer_job_folder.h"
#include "printer/printer_process.h"
#include "printer/test_printer.h"
#include "support/temporary_folder.h"

namespace {

using namespace std::chrono_literals;

constexpr std::uint16_t kRawPort = 9102;

// A TCP connection to host:port that has sent `bytes`, or -1.
int connectAndSend(const std::string& host, std::uint16_t port, const std::string& bytes) {
    const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    inet_pton(AF_INET, host.c_str(), &address.sin_addr);
    if (connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(bytes.size())) {
        return client;
    }
    close(client);
    return -1;
}

// Sends `bytes` to host:port over TCP and closes.
bool sendRaw(const std::string& host, std::uint16_t port, const std::string& bytes) {
    const int client = connectAndSend(host, port, bytes);
    close(client);
    return client >= 0;
}

// What the printer sends on `client` until it closes, or until `limit` bytes came; each wait
// bounded.
std::string readAnswer(int client, std::size_t limit = SIZE_MAX) {
    std::string answer;
    pollfd wait{client, POLLIN, 0};
    char chunk[64];
    ssize_t received = 0;
    while (answer.size() < limit && poll(&wait, 1, 5000) > 0 &&
           (received = recv(client, chunk, std::min(sizeof chunk, limit - answer.size()), 0)) > 0) {
        answer.append(chunk, static_cast<std::size_t>(received));
    }
    return answer;
}

// Sends `bytes` to host:port over TCP, ends the sending side and returns what came back until
// the printer closed.
std::string exchangeRaw(const std::string& host, std::uint16_t port, const std::string& bytes) {
    const int client = connectAndSend(host, port, bytes);
    std::string answer;
    if (client >= 0 && shutdown(client, SHUT_WR) == 0) {
        answer = readAnswer(client);
    }
    close(client);
    return answer;
}

TEST(TestPrinter, EachPrinterGetsItsOwnLoopbackAddress) {
    testsupport::TestPrinter first;
    testsupport::TestPrinter second;
    ASSERT_TRUE(first.start()) << first.error();
    ASSERT_TRUE(second.start()) << second.error();
    EXPECT_NE(first.address(), second.address());
    EXPECT_EQ(first.address().rfind("127.0.0.", 0), 0u);
}

TEST(TestPrinter, TakenAddressFailsWithAMessage) {
    testsupport::TestPrinter first;
    ASSERT_TRUE(first.start()) << first.error();
    testsupport::TestPrinterOptions options;
    options.loopbackHost = std::stoi(first.address().substr(first.address().rfind('.') + 1));
    testsupport::TestPrinter second(options);
    EXPECT_FALSE(second.start());
    EXPECT_NE(second.error().find("cannot bind " + first.address() + ":515"), std::string::npos)
        << second.error();
}

// A control file announced with the largest count cannot arrive; the job records none.
TEST(TestPrinter, ControlFileThatCannotArriveIsNotRecorded) {
    testsupport::TestPrinter printer;
    ASSERT_TRUE(printer.start()) << printer.error();
    // The acknowledgements are read, so that the printer's writes all land.
    const std::string acknowledgements = exchangeRaw(printer.address(), 515,
                                                     "\x02Q\n\x02"
                                                     "18446744073709551615 cfA001h\n");
    EXPECT_EQ(acknowledgements.size(), 3u);
    ASSERT_TRUE(printer.waitForJobs(1, 5s));
    EXPECT_EQ(printer.jobCount(), 1u);
    const testsupport::PrinterJob job = printer.jobs()[0];
    EXPECT_EQ(job.commands.size(), 2u);
    EXPECT_FALSE(job.controlFileTerminated);
    EXPECT_TRUE(job.controlFile.empty());
}

// The data file is acknowledged once the client's end of sending has been read, never when the
// printer stops first: a daemon acknowledges only a file it received whole.
TEST(TestPrinter, DataFileIsAcknowledgedOnlyAtTheClientsEnd) {
    const std::string exchange =
        "\x02Q\n\x03"
        "125899906843000 dfA001h\nsome data";
    for (const bool clientEnds : {true, false}) {
        SCOPED_TRACE(clientEnds);
        testsupport::TestPrinter printer;
        ASSERT_TRUE(printer.start()) << printer.error();
        const int client = connectAndSend(printer.address(), 515, exchange);
        ASSERT_GE(client, 0);
        // Both commands acknowledged: the printer is at the data file.
        std::string answer = readAnswer(client, 2);
        if (clientEnds) {
            ASSERT_EQ(shutdown(client, SHUT_WR), 0);
        } else {
            printer.stop();
        }
        answer += readAnswer(client);
        close(client);
        EXPECT_EQ(answer, std::string(clientEnds ? 3 : 2, '\0'));
    }
}

// Ended as a person ends it, even while stopped, the program writes every job it received, and
// they read back as received.
TEST(TestPrinter, ProgramEndedWritesItsJobsForTheTestToReadBack) {
    testsupport::TemporaryFolder folder;
    testsupport::PrinterProcess printer(
        {"--raw-port", std::to_string(kRawPort), "--out", folder.path().string()});
    ASSERT_FALSE(printer.address().empty()) << "the test printer did not start";
    ASSERT_TRUE(sendRaw(printer.address(), kRawPort, "raw job bytes"));
    ASSERT_TRUE(printer.sendSignal(SIGSTOP));
    ASSERT_TRUE(printer.finish()) << "the program did not end by itself";
    const std::vector<testsupport::PrinterJob> jobs = testsupport::readPrinterJobs(folder.path());
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].kind, testsupport::PrinterJob::Kind::kRaw);
    EXPECT_EQ(jobs[0].data, "raw job bytes");
}

// The program stops itself just after it tells a job's data: a SIGCONT sent before the stop would
// be lost, and the printer would stay stopped for good.
TEST(TestPrinter, ProgramThatStopsAtDataHasStoppedWhenItsDataIsTold) {
    testsupport::PrinterProcess printer({"--raw-port", std::to_string(kRawPort), "--stop-at-data"});
    ASSERT_FALSE(printer.address().empty()) << "the test printer did not start";
    const int client = connectAndSend(printer.address(), kRawPort, "raw job bytes");
    ASSERT_GE(client, 0);
    ASSERT_TRUE(printer.waitForJobData(testsupport::PrinterProcess::kStartTime));
    siginfo_t stopped{};
    ASSERT_EQ(waitid(P_ALL, 0, &stopped, WSTOPPED | WNOHANG | WNOWAIT), 0);
    EXPECT_NE(stopped.si_pid, 0) << "the printer had not stopped yet";
    close(client);
}

}  // namespace
