// The job connection: TCP to the printer, with the LPR receive-job exchange (RFC 1179) on port 515.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "network/caiolib_internal.h"
#include "qdxa_protocol/time_unit.h"

namespace {

constexpr char kLprReceiveJob = 0x02;          // RFC 1179 5.2: receive a printer job
constexpr char kLprReceiveControlFile = 0x02;  // RFC 1179 6.2: receive control file
constexpr char kLprReceiveDataFile = 0x03;     // RFC 1179 6.3: receive data file
constexpr char kLprLineEnd = '\n';
constexpr unsigned long kJobNumberModulus = 1000;  // RFC 1179 7.2: three-digit job number
constexpr std::size_t kJobNumberDigits = 3;

// What the daemon sent that nothing asked for yet, looked at without taking it or waiting.
enum class Unasked { kNothing, kBytes, kClosed };

// The daemon's unasked word; 0, or the code of a failed look.
std::int32_t lookForUnasked(const CaiolibContext& context, Unasked& found) {
    char byte = 0;
    for (;;) {
        const ssize_t peeked = ::recv(context.socket, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        if (peeked >= 0) {
            found = peeked > 0 ? Unasked::kBytes : Unasked::kClosed;
            return kCaioNoErr;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            found = Unasked::kNothing;
            return kCaioNoErr;
        }
        if (errno != EINTR) {
            return caiolibCodeFromCurrentErrno();
        }
    }
}

std::int32_t localHostName(std::string& host) {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0) {
        return kCaioFailure;
    }
    host = device::lprHostName(name);
    return kCaioNoErr;
}

/// One command of the receive-job exchange, answered by the daemon before the next goes.
struct LprCommand {
    std::string text;
    bool terminated = false;  ///< followed by a zero byte (a file's end)
};

// The receive-job command for the queue, the control file's announcement and the file, and the
// data file's announcement, in the order they go. The data file is announced with a size no job
// reaches; the data then runs until close.
std::vector<LprCommand> receiveJobCommands(const std::string& address, const std::string& host) {
    const std::string jobNumber = device::lprJobNumber(::getpid());
    const std::string controlFile = device::lprControlFile(host, jobNumber);
    std::vector<LprCommand> commands;
    commands.push_back({std::string(1, kLprReceiveJob)
                            .append(device::lprQueueName(address))
                            .append(1, kLprLineEnd)});
    commands.push_back({std::string(1, kLprReceiveControlFile)
                            .append(std::to_string(controlFile.size()))
                            .append(" cfA")
                            .append(jobNumber)
                            .append(host)
                            .append(1, kLprLineEnd)});
    commands.push_back({controlFile, true});
    commands.push_back({std::string(1, kLprReceiveDataFile)
                            .append(kLprAnnouncedDataSize)
                            .append(" dfA")
                            .append(jobNumber)
                            .append(host)
                            .append(1, kLprLineEnd)});
    return commands;
}

// Runs the exchange from where it stands: the answer still awaited first, then the commands not
// sent yet, each followed by its answer.
std::int32_t receiveJobExchange(CaiolibContext& context, const std::string& address,
                                std::int32_t timeLimit) {
    std::string host;
    if (localHostName(host) != kCaioNoErr) {
        return kCaioFailure;
    }
    const std::vector<LprCommand> commands = receiveJobCommands(address, host);
    CaiolibLprExchange& exchange = context.lprExchange;
    for (;;) {
        if (exchange.answerAwaited) {
            if (const std::int32_t code = zAwaitAcknowledgement(context, timeLimit);
                code != kCaioNoErr) {
                return code;
            }
            exchange.answerAwaited = false;
        }
        if (exchange.commandsSent == commands.size()) {
            return kCaioNoErr;
        }
        const LprCommand& next = commands[exchange.commandsSent];
        if (const std::int32_t code = zSendCommand(context, next.terminated, timeLimit, next.text);
            code != kCaioNoErr) {
            return code;
        }
        ++exchange.commandsSent;
        exchange.answerAwaited = true;
    }
}

// Resolves the printer, makes the socket and connects it.
std::int32_t connectJob(CaiolibContext& context, const std::string& address, std::uint16_t port,
                        std::int32_t timeLimit) {
    std::int32_t code =
        zInitSocket(address, port, kCaioModeJobData, false, context.remoteAddresses);
    if (code == kCaioNoErr) {
        code = zDoSocket(address, context.remoteAddresses.front(), context.socket);
    }
    if (code == kCaioNoErr) {
        code = zConnect(context, timeLimit);
    }
    return code;
}

}  // namespace

namespace device {

std::string lprQueueName(const std::string& address) {
    const std::size_t slash = address.find('/');
    if (slash == std::string::npos || slash + 1 == address.size()) {
        return std::string(kLprDefaultQueue);
    }
    return address.substr(slash + 1);
}

std::string lprJobNumber(unsigned long processId) {
    const std::string digits = std::to_string(processId % kJobNumberModulus);
    return std::string(kJobNumberDigits - digits.size(), '0') + digits;
}

std::string lprHostName(std::string_view host) {
    return std::string(host.substr(0, kLprMaxHostName));
}

std::string lprControlFile(std::string_view host, std::string_view jobNumber) {
    std::string text;
    const auto line = [&](std::string_view command, std::string_view operand,
                          std::string_view rest = {}) {
        text.append(command).append(operand).append(rest) += kLprLineEnd;
    };
    line("H", host);
    line("P", kLprUser);
    line("J", kLprJobName);
    line("ldfA", jobNumber, host);
    line("UdfA", jobNumber, host);
    line("N", kLprJobName);
    return text;
}

}  // namespace device

std::int32_t zSendCommand(CaiolibContext& context, bool withTerminator, std::int32_t timeLimit,
                          std::string_view command) {
    std::string bytes(command);
    if (withTerminator) {
        bytes += '\0';
    }
    if (bytes.size() > kCommandBufferSize) {
        return kCaioCodeNotConnected;
    }
    // Each acknowledgement answers the command just sent: a byte that came before it answers
    // nothing, and the daemon that sends it cannot be trusted to have taken anything. A daemon
    // that closed fails the command once it is sent or answered.
    Unasked found = Unasked::kNothing;
    if (lookForUnasked(context, found) != kCaioNoErr) {
        return kCaioCodeNotConnected;
    }
    if (found == Unasked::kBytes) {
        return kCaioCodeJobRefused;
    }
    std::uint64_t count = bytes.size();
    if (zDataTransfer(context, kStreamSend, bytes.data(), count, timeLimit) != kCaioNoErr ||
        count != bytes.size()) {
        return kCaioCodeNotConnected;
    }
    return kCaioNoErr;
}

std::int32_t zAwaitAcknowledgement(CaiolibContext& context, std::int32_t timeLimit) {
    // A daemon that says nothing within the limit has not answered, which is no refusal.
    if (zAwaitSocket(context.socket, POLLIN,
                     std::chrono::milliseconds(qdxa::Hundredths{timeLimit})) == kCaioCodeTimedOut) {
        return kCaioCodeTimedOut;
    }
    char acknowledgement = 0;
    std::uint64_t count = sizeof acknowledgement;
    if (zDataTransfer(context, kStreamReceive, &acknowledgement, count, timeLimit) != kCaioNoErr) {
        return kCaioCodeNotConnected;
    }
    return acknowledgement == kLprAcknowledged ? kCaioNoErr : kCaioCodeJobRefused;
}

bool zLprAwaitsAnswer(const CaiolibContext& context) {
    return context.socket != kNoSocket && context.lprExchange.answerAwaited;
}

std::int32_t zLprCheckSilentDuringData(const CaiolibContext& context) {
    Unasked found = Unasked::kNothing;
    const std::int32_t code = lookForUnasked(context, found);
    if (code != kCaioNoErr) {
        return code;
    }
    switch (found) {
        case Unasked::kNothing:
            return kCaioNoErr;
        case Unasked::kBytes:
            return kCaioCodeJobRefused;
        case Unasked::kClosed:
            break;
    }
    return kCaioCodeReset;
}

std::int32_t zJobOpen(CaiolibContext& context, const std::string& address, std::uint16_t port,
                      std::int32_t timeLimit) {
    const bool lpr = port == kLprPort;
    std::int32_t code = zLprAwaitsAnswer(context) && lpr
                            ? kCaioNoErr
                            : connectJob(context, address, port, timeLimit);
    if (code == kCaioNoErr && lpr) {
        code = receiveJobExchange(context, address, timeLimit);
        context.jobEnd.lpr = true;
    }
    // The daemon has the command it did not answer yet, perhaps only in its system's buffers: a
    // connection given up now would reach it as a job begun and abandoned.
    if (code == kCaioCodeTimedOut && zLprAwaitsAnswer(context)) {
        return code;
    }
    if (code != kCaioNoErr) {
        zCloseWithReset(context.socket);
        context.lprExchange = CaiolibLprExchange{};
    }
    return code;
}
