// The line printer daemon side of the test printer (RFC 1179 receive-job).
#include "printer/printer_lpr.h"

#include <cstdlib>
#include <string>

namespace testsupport {
namespace {

constexpr char kReceiveControlFile = 0x02;     // RFC 1179 6.2
constexpr char kReceiveDataFile = 0x03;        // RFC 1179 6.3
constexpr std::uint8_t kDataFileReceived = 0;  // RFC 1179 6.3: the file arrived whole

// The byte count that a receive-file subcommand announces after its code.
std::size_t announcedCount(const std::string& line) {
    return static_cast<std::size_t>(std::strtoull(line.c_str() + 1, nullptr, 10));
}

// The file and its terminating byte; a count that leaves no room for the terminator is no file.
void receiveControlFile(PrinterConnection& connection, std::size_t count, PrinterJob& job) {
    std::string file;
    if (count < file.max_size() && connection.readExactly(count + 1, file)) {
        job.controlFileTerminated = file.back() == '\0';
        job.controlFile = file.substr(0, count);
    }
}

void receiveDataFile(PrinterConnection& connection, std::size_t count,
                     const TestPrinterOptions& options, PrinterJob& job) {
    if (!options.readJobData) {
        if (options.onJobData) {
            options.onJobData();  // its bytes follow the announcement, never read
        }
        connection.waitUntilClosed();
        return;
    }
    if (connection.readSome(job.data, count) && options.onJobData) {
        options.onJobData();
    }
    // The data runs until the client's end of sending; having read it, the daemon acknowledges
    // the file. A printer that stops first acknowledges nothing.
    if (connection.readToEnd(job.data, count, options.dataPace)) {
        const std::uint8_t received[] = {kDataFileReceived};
        connection.writeAll(received);
    }
}

}  // namespace

PrinterJob receiveLprJob(PrinterConnection& connection, const TestPrinterOptions& options) {
    PrinterJob job;
    job.kind = PrinterJob::Kind::kLpr;
    connection.keepTranscript();
    const std::uint8_t ack[] = {options.lprAcknowledgement};

    std::string line;
    if (connection.readLine(line)) {
        job.commands.push_back(line);
        if (!options.answerLpr) {
            connection.waitUntilClosed();
        } else if (!options.lprCloseAfterReceiveJob && connection.writeAll(ack)) {
            while (connection.readLine(line)) {
                job.commands.push_back(line);
                if (!connection.writeAll(ack)) {
                    break;
                }
                if (line[0] == kReceiveControlFile) {
                    receiveControlFile(connection, announcedCount(line), job);
                    connection.writeAll(ack);
                } else if (line[0] == kReceiveDataFile) {
                    receiveDataFile(connection, announcedCount(line), options, job);
                    break;
                } else {
                    break;
                }
            }
        }
    }
    job.transcript = connection.transcript();
    return job;
}

}  // namespace testsupport
