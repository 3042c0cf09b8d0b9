// The stream reader: well-formed streams split into their packets and parameters, and every kind
// of malformed header or length stops the reading at the bad packet.
#include "qdxa_stream/qdxa_stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace qdxastream;

// A header written out byte by byte.
Bytes header(std::uint8_t flags, std::uint16_t operation, std::uint16_t length,
             std::uint32_t firstId = 0, std::uint32_t secondId = 0) {
    // The sequence is always 1 and the result 0. `length` is the caller's claim and adds no
    // parameter bytes, so a test can announce more than it supplies.
    return {0xCD,
            0xCA,
            0x10,
            flags,
            static_cast<std::uint8_t>(operation >> 8),
            static_cast<std::uint8_t>(operation),
            0x00,
            0x01,
            static_cast<std::uint8_t>(length >> 8),
            static_cast<std::uint8_t>(length),
            static_cast<std::uint8_t>(firstId >> 24),
            static_cast<std::uint8_t>(firstId >> 16),
            static_cast<std::uint8_t>(firstId >> 8),
            static_cast<std::uint8_t>(firstId),
            static_cast<std::uint8_t>(secondId >> 24),
            static_cast<std::uint8_t>(secondId >> 16),
            static_cast<std::uint8_t>(secondId >> 8),
            static_cast<std::uint8_t>(secondId),
            0x00,
            0x00};
}

// Lays headers and parameter bytes end to end, as they stand in a captured stream.
Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

TEST(QdxaStream, SplitsPacketsAndTheirParameters) {
    // The packets start at 0, 20, 43 and 66: each takes its 20-byte header plus its parameters.
    const Bytes stream = join({header(0, qdxa::kOpBinderEnd, 0),
                               header(4, qdxa::kOpSetDocument, 3, 7, 9),
                               {0x08, 0x32, 0x02},
                               header(2, qdxa::kOpSendData, 3),
                               {0x01, 0xAA, 0xBB},
                               header(0, qdxa::kOpSendData, 2),
                               {0x01, 0xCC}});
    const Stream read = splitPackets(stream);
    ASSERT_TRUE(read.ok()) << read.error;
    // Asserted rather than expected, because the lines below index into the packets.
    ASSERT_EQ(read.packets.size(), 4u);
    EXPECT_EQ(read.packets[0].operation, qdxa::kOpBinderEnd);
    EXPECT_TRUE(read.packets[0].parameters.empty());
    const Packet& set = read.packets[1];
    EXPECT_EQ(set.offset, 20u);
    EXPECT_EQ(set.flags, 4);
    EXPECT_EQ(set.sequence, 1);
    EXPECT_EQ(set.firstId, 7u);
    EXPECT_EQ(set.secondId, 9u);
    // The id is 0x0832, which is 8 × 256 + 50 = 2098; the third byte is the value.
    EXPECT_EQ(setAttribute(set), (Attribute{2098, {0x02}}));
    // A binder-end packet carries no attribute, whatever its parameters.
    EXPECT_FALSE(setAttribute(read.packets[0]));
    // The leading 01 of both data packets is their kind and does not appear in the joined data.
    EXPECT_EQ(joinedData(read.packets), (Bytes{0xAA, 0xBB, 0xCC}));
    // 45 characters are exactly the first line with its newline: 8 for the offset, 13 for the
    // name, 2 for the flags, 5 for the length, and 17 of fixed text and spaces.
    EXPECT_EQ(describe(read.packets).substr(0, 45),
              "       0 BinderEnd     flags 00 length     0\n");
}

TEST(QdxaStream, MalformedPacketsStopTheReading) {
    // A packet that the end of the bytes cuts off marks the stream as cut; one that is wrong
    // where its bytes are does not.
    const Bytes good = header(0, qdxa::kOpDocumentEnd, 0);
    // The announced parameter byte is really there, so the magic is the only thing wrong; the
    // version case is built the same way.
    Bytes badMagic = header(0, qdxa::kOpJobEnd, 1);
    badMagic[1] = 0xCB;
    badMagic.push_back(0);
    Bytes badVersion = header(0, qdxa::kOpJobEnd, 1);
    // 0x11 appears in the error text in decimal, as 17.
    badVersion[2] = 0x11;
    badVersion.push_back(0);
    const struct {
        const char* name;
        Bytes tail;
        const char* error;
        bool cut;
    } cases[] = {
        {"bad magic", badMagic, "bad magic", false},
        {"bad version", badVersion, "bad version 17", false},
        {"header cut off", Bytes(good.begin(), good.begin() + 19), "header cut off: 19 bytes left",
         true},
        {"first byte of a header", Bytes(good.begin(), good.begin() + 1),
         "header cut off: 1 bytes left", true},
        {"short bytes that start no packet", Bytes(badMagic.begin(), badMagic.begin() + 5),
         "header cut off: 5 bytes left", false},
        {"parameters cut off", join({header(0, qdxa::kOpSetJob, 5), {0, 4, 0}}),
         "parameters cut off: length 5, 3 bytes left", true},
    };
    for (const auto& c : cases) {
        // The good packet in front is 20 bytes long, so each bad one starts at offset 20, and the
        // one packet kept shows that what was read before an error survives it.
        const Stream read = splitPackets(join({good, c.tail}));
        EXPECT_EQ(read.error, c.error) << c.name;
        EXPECT_EQ(read.errorOffset, 20u) << c.name;
        EXPECT_EQ(read.packets.size(), 1u) << c.name;
        EXPECT_EQ(read.cut, c.cut) << c.name;
    }
    // A stream that ends exactly at a packet's end is not cut.
    EXPECT_FALSE(splitPackets(good).cut);
}

TEST(QdxaStream, JobStart2ListMustMatchItsCount) {
    // Count 2, then id 0x00F0 = 240 with length 1 and value 02, then id 9 with length 2 and value
    // AB CD: 2 + 5 + 6 = 13 bytes.
    const Bytes list = {0x00, 0x02, 0x00, 0xF0, 0x00, 0x01, 0x02,
                        0x00, 0x09, 0x00, 0x02, 0xAB, 0xCD};
    // Built by hand, since jobStart2Attributes reads only the operation and the parameters.
    Packet packet;
    packet.operation = qdxa::kOpJobStart2;
    packet.parameters = list;
    const auto attributes = jobStart2Attributes(packet);
    ASSERT_TRUE(attributes);
    EXPECT_EQ(*attributes, (std::vector<Attribute>{{240, {0x02}}, {9, {0xAB, 0xCD}}}));

    // Byte 1 is the low byte of the count; the third round finds no id to read.
    packet.parameters[1] = 3;  // one attribute more than the list holds
    EXPECT_FALSE(jobStart2Attributes(packet));
    // The list is restored before each change, so that every case has a single flaw.
    packet.parameters = list;
    packet.parameters.push_back(0);  // a stray byte after the list
    EXPECT_FALSE(jobStart2Attributes(packet));
    packet.parameters = list;
    // Byte 10 is the low byte of the second length: three bytes are asked for where two are left.
    packet.parameters[10] = 3;  // a value running past the list
    EXPECT_FALSE(jobStart2Attributes(packet));
}

TEST(QdxaStream, MethodCallsAndShortParameters) {
    Packet packet;
    packet.operation = qdxa::kOpExecuteMethod;
    // Four bytes of object id, two of method id, then the value.
    packet.parameters = {0, 0, 0, 0, 0x40, 0x11, 0x04, 0x01};
    const auto call = methodCall(packet);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->object, 0u);
    EXPECT_EQ(call->method, 0x4011);
    EXPECT_EQ(call->value, (Bytes{0x04, 0x01}));
    // Leaves the whole object id and one byte of the method id.
    packet.parameters.resize(5);
    EXPECT_FALSE(methodCall(packet));
    packet.operation = qdxa::kOpSendData;
    // Without even a kind byte there is no piece, not an empty one.
    packet.parameters.clear();
    EXPECT_FALSE(dataPiece(packet));
    // A code that matches no case falls through to the hexadecimal form.
    EXPECT_EQ(operationName(0x7F), "0x7F");
}

}  // namespace
