// IEEE 1284.4 packets.
#include "usb/multichannel_packet.h"

#include <algorithm>
#include <iterator>

#include "transport/caio.h"

namespace mlc {

namespace {

// Builds the byte layout of commands and replies, and judges the replies that come back. Each
// builder lays out a payload and passes it to transactionPacket, which puts the six-byte header in
// front. On the way in, isLateReply decides whether a packet answers the command now awaited,
// checkReply then turns it into a status, and readOpenChannelReply takes out the granted values.
// Nothing is kept between calls. The offsets here fit replies only: a command has no result byte,
// so its socket ids sit one byte earlier.
constexpr std::size_t kCodeAt = kHeaderSize;
constexpr std::size_t kResultAt = kHeaderSize + 1;
constexpr std::size_t kPsidAt = kHeaderSize + 2;
constexpr std::size_t kSsidAt = kHeaderSize + 3;

void putBig16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

}  // namespace

// High byte first: 0x01 0x02 reads as 258. There is no bounds check, so the caller must know that
// `at + 1` lies inside the packet.
std::uint16_t readBig16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

std::optional<Header> readHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kHeaderSize) {
        return std::nullopt;
    }
    return Header{bytes[0], bytes[1], readBig16(bytes, 2), bytes[4], bytes[5]};
}

// `out` must hold at least six bytes. The length field counts the header as well as the payload.
void writeHeader(std::span<std::uint8_t> out, const Header& header) {
    out[0] = header.psid;
    out[1] = header.ssid;
    out[2] = static_cast<std::uint8_t>(header.length >> 8);
    out[3] = static_cast<std::uint8_t>(header.length);
    out[4] = header.credit;
    out[5] = header.control;
}

// Init's payload of two bytes, for example, gives a packet of 8 bytes with 8 in its length field.
std::vector<std::uint8_t> transactionPacket(std::span<const std::uint8_t> payload) {
    std::vector<std::uint8_t> packet(kHeaderSize);
    writeHeader(packet,
                {kTransactionSocket, kTransactionSocket,
                 static_cast<std::uint16_t>(kHeaderSize + payload.size()), kCommandCredit, 0});
    std::ranges::copy(payload, std::back_inserter(packet));
    return packet;
}

std::vector<std::uint8_t> initCommand() {
    const std::uint8_t payload[] = {kInit, kRevision};
    return transactionPacket(payload);
}

std::vector<std::uint8_t> openChannelCommand(std::uint8_t psid, std::uint8_t ssid,
                                             std::uint16_t hostToPrinterPacketSize,
                                             std::uint16_t printerToHostPacketSize,
                                             std::uint16_t sendCredit,
                                             std::uint16_t maxOutstandingCredit) {
    // The order of the four values is their order in the packet; swapping two would still give a
    // well-formed command with the wrong meaning.
    std::vector<std::uint8_t> payload{kOpenChannel, psid, ssid};
    putBig16(payload, hostToPrinterPacketSize);
    putBig16(payload, printerToHostPacketSize);
    putBig16(payload, sendCredit);
    putBig16(payload, maxOutstandingCredit);
    return transactionPacket(payload);
}

std::vector<std::uint8_t> closeChannelCommand(std::uint8_t psid, std::uint8_t ssid) {
    const std::uint8_t payload[] = {kCloseChannel, psid, ssid};
    return transactionPacket(payload);
}

std::vector<std::uint8_t> creditCommand(std::uint8_t psid, std::uint8_t ssid,
                                        std::uint16_t credit) {
    std::vector<std::uint8_t> payload{kCredit, psid, ssid};
    putBig16(payload, credit);
    return transactionPacket(payload);
}

std::vector<std::uint8_t> creditRequestCommand(std::uint8_t psid, std::uint8_t ssid,
                                               std::uint16_t asked,
                                               std::uint16_t maxOutstandingCredit) {
    std::vector<std::uint8_t> payload{kCreditRequest, psid, ssid};
    putBig16(payload, asked);
    putBig16(payload, maxOutstandingCredit);
    return transactionPacket(payload);
}

std::vector<std::uint8_t> exitCommand() {
    const std::uint8_t payload[] = {kExit};
    return transactionPacket(payload);
}

// The zero after the code is the result byte, meaning success; it must come before the socket ids.
std::vector<std::uint8_t> creditReply(std::uint8_t psid, std::uint8_t ssid) {
    const std::uint8_t payload[] = {kCredit | kReplyBit, 0, psid, ssid};
    return transactionPacket(payload);
}

// The amount lands at byte 10, the same place where the host reads the grant in a printer's reply
// to its own credit request.
std::vector<std::uint8_t> creditRequestReply(std::uint8_t psid, std::uint8_t ssid,
                                             std::uint16_t asked) {
    std::vector<std::uint8_t> payload{kCreditRequest | kReplyBit, 0, psid, ssid};
    putBig16(payload, asked);
    return transactionPacket(payload);
}

std::int32_t checkReply(std::span<const std::uint8_t> packet, std::uint8_t command,
                        std::size_t minimumLength, std::optional<std::uint8_t> socket) {
    if (packet.size() <= kResultAt) {
        return kCaioFailure;
    }
    const std::uint8_t result = packet[kResultAt];
    // Tested before the command code and the length, so that even a short refusal is reported as
    // not connected rather than as a general failure.
    if (result == kResultRefused || result == kResultRefusedOther) {
        return kCaioCodeNotConnected;
    }
    if (packet[kCodeAt] != (command | kReplyBit) || result != 0 || packet.size() < minimumLength) {
        return kCaioFailure;
    }
    // Init and Exit are checked without a socket. For the others both ids must match, and the size
    // test guards the reads when `minimumLength` is below 10.
    if (socket &&
        (packet.size() <= kSsidAt || packet[kPsidAt] != *socket || packet[kSsidAt] != *socket)) {
        return kCaioFailure;
    }
    return kCaioNoErr;
}

// True means the receiver drops the packet and reads on. Channel data and codes that answer no
// host command give false, so they reach the caller.
bool isLateReply(std::span<const std::uint8_t> packet, const std::optional<AwaitedReply>& awaited) {
    constexpr Command kHostCommands[] = {kInit,   kOpenChannel,   kCloseChannel,
                                         kCredit, kCreditRequest, kExit};
    if (packet.size() <= kCodeAt || packet[0] != kTransactionSocket ||
        packet[1] != kTransactionSocket) {
        return false;
    }
    const std::uint8_t code = packet[kCodeAt];
    if (std::ranges::none_of(kHostCommands,
                             [code](Command command) { return code == (command | kReplyBit); })) {
        return false;
    }
    // With nothing awaited, as while channel data is read, any reply to a host command is late.
    if (!awaited || code != (awaited->command | kReplyBit)) {
        return true;
    }
    // The same command may have been sent for another channel: while the close of socket 16 is
    // awaited, a close reply naming 17 is dropped. A reply too short to name its sockets is not
    // late, and checkReply fails it.
    return awaited->socket && packet.size() > kSsidAt &&
           (packet[kPsidAt] != *awaited->socket || packet[kSsidAt] != *awaited->socket);
}

// Reads bytes 10 to 15, so the packet needs at least 16 bytes; the length must have been checked
// before this call.
OpenChannelReply readOpenChannelReply(std::span<const std::uint8_t> packet) {
    constexpr std::size_t kSizesAt = kHeaderSize + 4;
    return {readBig16(packet, kSizesAt), readBig16(packet, kSizesAt + 2),
            readBig16(packet, kSizesAt + 4)};
}

}  // namespace mlc
