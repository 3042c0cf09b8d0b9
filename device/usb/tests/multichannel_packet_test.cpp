// IEEE 1284.4 commands as the host writes them and the checks of the printer's replies.
#include <gtest/gtest.h>

#include <optional>

#include "transport/caio.h"
#include "usb/multichannel_packet.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Expected bytes are spelled out rather than built from the header's constants, so a changed
// constant or field order fails here. The length in bytes 2 and 3 counts the head too: Init is 6 +
// 2 = 8.
TEST(MultichannelPacket, HostCommandsAreByteExact) {
    EXPECT_EQ(mlc::initCommand(), (Bytes{0, 0, 0, 8, 1, 0, 0x00, 0x01}));
    // Length 17 is the head, the command byte, two sockets and four big-endian 16-bit fields: 512
    // is 02 00, 4096 is 10 00, then credit 0 and maximum 16.
    EXPECT_EQ(mlc::openChannelCommand(0x20, 0x20, 512, 4096, 0, 16),
              (Bytes{0, 0, 0, 17, 1, 0, 0x01, 0x20, 0x20, 0x02, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00,
                     0x10}));
    EXPECT_EQ(mlc::closeChannelCommand(0x10, 0x10), (Bytes{0, 0, 0, 9, 1, 0, 0x02, 0x10, 0x10}));
    // 500 is 0x01F4, so a swapped byte order would show.
    EXPECT_EQ(mlc::creditCommand(0x30, 0x30, 500),
              (Bytes{0, 0, 0, 11, 1, 0, 0x03, 0x30, 0x30, 0x01, 0xF4}));
    EXPECT_EQ(mlc::creditRequestCommand(0x10, 0x10, 65535, 65535),
              (Bytes{0, 0, 0, 13, 1, 0, 0x04, 0x10, 0x10, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(mlc::exitCommand(), (Bytes{0, 0, 0, 7, 1, 0, 0x08}));
    // An answer carries the command's code plus 0x80 and then a result byte, which puts its
    // sockets one byte later than in a command.
    EXPECT_EQ(mlc::creditReply(0x20, 0x20), (Bytes{0, 0, 0, 10, 1, 0, 0x83, 0, 0x20, 0x20}));
    EXPECT_EQ(mlc::creditRequestReply(0x20, 0x20, 7),
              (Bytes{0, 0, 0, 12, 1, 0, 0x84, 0, 0x20, 0x20, 0, 7}));
}

TEST(MultichannelPacket, RepliesAreCheckedForCodeResultLengthAndSockets) {
    // Exactly kOpenChannelReplyLength bytes (6 + 10), the shortest reply that can be accepted; its
    // three fields start at offsets 10, 12 and 14.
    const Bytes openReply{0, 0, 0, 16, 1, 0, 0x81, 0, 0x20, 0x20, 0x02, 0x00, 0x10, 0x00, 0, 4};
    const struct {
        const char* what;
        Bytes reply;
        std::int32_t status;
    } cases[] = {
        {"accepted", openReply, kCaioNoErr},
        {"refused 3", {0, 0, 0, 8, 1, 0, 0x81, 3}, kCaioCodeNotConnected},
        {"refused 4 with another code", {0, 0, 0, 8, 1, 0, 0x85, 4}, kCaioCodeNotConnected},
        {"other result", {0, 0, 0, 8, 1, 0, 0x81, 1}, kCaioFailure},
        {"other code", {0, 0, 0, 16, 1, 0, 0x82, 0, 0x20, 0x20, 2, 0, 16, 0, 0, 4}, kCaioFailure},
        {"other socket", {0, 0, 0, 16, 1, 0, 0x81, 0, 0x30, 0x20, 2, 0, 16, 0, 0, 4}, kCaioFailure},
        {"shorter than its fields", {0, 0, 0, 12, 1, 0, 0x81, 0, 0x20, 0x20, 2, 0}, kCaioFailure},
        {"no result", {0, 0, 0, 7, 1, 0, 0x81}, kCaioFailure},
    };
    // A refusal outranks the other checks: the 8-byte reply with code 0x85 and result 4 gives 107
    // although both its code and its length are wrong. Result 1 at the same length is a plain
    // failure.
    for (const auto& c : cases) {
        EXPECT_EQ(mlc::checkReply(c.reply, mlc::kOpenChannel, mlc::kOpenChannelReplyLength, 0x20),
                  c.status)
            << c.what;
    }
    // The reader returns no status, so it is given only a reply that checkReply accepted above.
    const mlc::OpenChannelReply fields = mlc::readOpenChannelReply(openReply);
    EXPECT_EQ(fields.hostToPrinterPacketSize, 512);
    EXPECT_EQ(fields.printerToHostPacketSize, 4096);
    EXPECT_EQ(fields.initialSendCredit, 4);
}

// A reply to another of the host's commands, or naming another channel, answers an exchange the
// host gave up on; anything else is for the exchange's own checks.
TEST(MultichannelPacket, LateRepliesAreTheHostCommandsRepliesThatAreNotAwaited) {
    const mlc::AwaitedReply closeOfJob{mlc::kCloseChannel, 0x10};
    // Init belongs to no channel, so there is no socket to compare and the command alone decides.
    const mlc::AwaitedReply init{mlc::kInit, std::nullopt};
    const Bytes closeReply{0, 0, 0, 10, 1, 0, 0x82, 0, 0x10, 0x10};
    const struct {
        const char* what;
        Bytes packet;
        std::optional<mlc::AwaitedReply> awaited;
        bool late;
    } cases[] = {
        {"the awaited reply", closeReply, closeOfJob, false},
        {"the awaited reply, refused", {0, 0, 0, 10, 1, 0, 0x82, 3, 0x10, 0x10}, closeOfJob, false},
        {"the awaited reply, too short for its sockets",
         {0, 0, 0, 8, 1, 0, 0x82, 4},
         closeOfJob,
         false},
        {"another channel's", {0, 0, 0, 10, 1, 0, 0x82, 0, 0x20, 0x20}, closeOfJob, true},
        {"another command's", {0, 0, 0, 12, 1, 0, 0x84, 0, 0x10, 0x10, 0, 4}, closeOfJob, true},
        {"a close's, awaiting Init", closeReply, init, true},
        {"Init's, awaiting Init", {0, 0, 0, 8, 1, 0, 0x80, 0}, init, false},
        {"a credit's while data is read",
         {0, 0, 0, 10, 1, 0, 0x83, 0, 0x20, 0x20},
         std::nullopt,
         true},
        {"a code of no command of the host", {0, 0, 0, 8, 1, 0, 0x85, 3}, closeOfJob, false},
        {"a command of the printer",
         {0, 0, 0, 11, 1, 0, 0x03, 0x20, 0x20, 0, 5},
         std::nullopt,
         false},
        {"the printer's error", {0, 0, 0, 8, 1, 0, 0x7F, 0}, closeOfJob, false},
        {"data", {0x10, 0x10, 0, 10, 0, 0, 0x82, 0, 0x10, 0x10}, std::nullopt, false},
        {"a head alone", {0, 0, 0, 6, 1, 0}, std::nullopt, false},
    };
    // Lateness depends on code and sockets, not on the result, so an awaited reply that is refused
    // or too short still reaches checkReply. The data case has 0x82 where a reply code would be,
    // but its head names socket 0x10 instead of the transaction channel.
    for (const auto& c : cases) {
        EXPECT_EQ(mlc::isLateReply(c.packet, c.awaited), c.late) << c.what;
    }
}

}  // namespace
