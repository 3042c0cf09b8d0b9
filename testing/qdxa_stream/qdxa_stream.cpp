// Reading captured QDXA packet streams.
#include "qdxa_stream/qdxa_stream.h"

#include <cstdio>

#include "bytes/byte_order.h"

namespace qdxastream {

namespace {

constexpr std::uint8_t kMagicHigh = 0xCD;
constexpr std::uint8_t kMagicLow = 0xCA;
constexpr std::uint8_t kVersion = 0x10;
// jobCopies takes a value of exactly this width as a copy count and passes over every other size.
constexpr std::size_t kCopiesBytes = sizeof(std::uint16_t);

std::vector<std::uint8_t> copy(std::span<const std::uint8_t> run) {
    return {run.begin(), run.end()};
}

// Reads one packet at the reader's position; an error text when it is malformed, with `cut` set
// when it is only cut off by the end of the bytes.
std::optional<std::string> readPacket(bytes::ByteReader& reader, Packet& packet, bool& cut) {
    // Noted before anything is read, because splitPackets reports this offset even when the rest
    // of the packet turns out malformed.
    packet.offset = reader.position();
    // This one check covers the whole fixed header, 1+1+1+1+2+2+2+4+4+2 = 20 bytes, so the field
    // reads below may dereference their results without testing each.
    if (reader.remaining() < qdxa::kHeaderSize) {
        // Cut, unless what is there is no packet's start.
        const std::span<const std::uint8_t> rest = *reader.take(reader.remaining());
        // `rest` holds at least one byte, since splitPackets calls only while bytes remain. A lone
        // CD may still become a packet and counts as cut; CD CB cannot, so it is plainly
        // malformed.
        cut = rest[0] == kMagicHigh && (rest.size() < 2 || rest[1] == kMagicLow);
        return "header cut off: " + std::to_string(rest.size()) + " bytes left";
    }
    const std::uint8_t high = *reader.u8();
    const std::uint8_t low = *reader.u8();
    if (high != kMagicHigh || low != kMagicLow) {
        return "bad magic";
    }
    // Stored before it is checked, so that the error text can quote the value found.
    packet.version = *reader.u8();
    if (packet.version != kVersion) {
        return "bad version " + std::to_string(packet.version);
    }
    packet.flags = *reader.u8();
    packet.operation = *reader.u16be();
    packet.sequence = *reader.u16be();
    // Kept local rather than in the packet: once the parameters are read, their size says the
    // same.
    const std::uint16_t length = *reader.u16be();
    packet.firstId = *reader.u32be();
    packet.secondId = *reader.u32be();
    packet.result = *reader.u16be();
    const auto parameters = reader.take(length);
    if (!parameters) {
        // Magic and version have passed by now, so the packet is good as far as it goes. The two
        // checks above return with `cut` untouched, which leaves it false.
        cut = true;
        return "parameters cut off: length " + std::to_string(length) + ", " +
               std::to_string(reader.remaining()) + " bytes left";
    }
    // The packet gets bytes of its own, so it stays valid after the captured stream is gone.
    packet.parameters = copy(*parameters);
    return std::nullopt;
}

}  // namespace

// Each packet read uses up at least a header, so the loop ends; empty input gives no packets and
// no error.
Stream splitPackets(std::span<const std::uint8_t> bytes) {
    Stream stream;
    bytes::ByteReader reader(bytes);
    while (reader.remaining() > 0) {
        Packet packet;
        // The first error ends the reading: the next packet is found only through the length of
        // the one before, so there is no place to resume from. The half-filled packet is dropped
        // apart from its offset.
        if (auto error = readPacket(reader, packet, stream.cut)) {
            stream.error = *error;
            stream.errorOffset = packet.offset;
            break;
        }
        stream.packets.push_back(std::move(packet));
    }
    return stream;
}

// The first two bytes are the id and all the rest is the value, with no length field between: 08
// 32 02 gives id 2098 and the value 02. Exactly two bytes give an empty value.
std::optional<Attribute> setAttribute(const Packet& packet) {
    if (packet.operation != qdxa::kOpSetJob && packet.operation != qdxa::kOpSetBinder &&
        packet.operation != qdxa::kOpSetDocument) {
        return std::nullopt;
    }
    bytes::ByteReader reader(packet.parameters);
    const auto id = reader.u16be();
    if (!id) {
        return std::nullopt;
    }
    return Attribute{*id, copy(*reader.take(reader.remaining()))};
}

std::optional<std::uint16_t> jobCopies(const std::vector<Packet>& packets) {
    std::optional<std::uint16_t> copies;
    for (const Packet& packet : packets) {
        const auto attribute = setAttribute(packet);
        // The operation is tested again because setAttribute also answers for binder and document
        // packets, whose attributes must not count as the job's.
        if (packet.operation == qdxa::kOpSetJob && attribute &&
            attribute->id == qdxa::kAttrCopies && attribute->value.size() == kCopiesBytes) {
            copies = bytes::loadBE16(attribute->value.data());
        }
    }
    return copies;
}

std::optional<MethodCall> methodCall(const Packet& packet) {
    if (packet.operation != qdxa::kOpExecuteMethod) {
        return std::nullopt;
    }
    bytes::ByteReader reader(packet.parameters);
    const auto object = reader.u32be();
    const auto method = reader.u16be();
    // Five bytes, for example, hold an object id but only half a method id, so both results are
    // tested.
    if (!object || !method) {
        return std::nullopt;
    }
    return MethodCall{*object, *method, copy(*reader.take(reader.remaining()))};
}

// A count of zero with nothing after it gives an empty list, which differs from no result at all.
std::optional<std::vector<Attribute>> jobStart2Attributes(const Packet& packet) {
    if (packet.operation != qdxa::kOpJobStart2) {
        return std::nullopt;
    }
    bytes::ByteReader reader(packet.parameters);
    const auto count = reader.u16be();
    if (!count) {
        return std::nullopt;
    }
    std::vector<Attribute> attributes;
    for (std::uint16_t i = 0; i < *count; ++i) {
        const auto id = reader.u16be();
        const auto length = reader.u16be();
        // Without a length there is no value either, so the test below needs to look only at the
        // id and the value.
        const auto value = length ? reader.take(*length) : std::nullopt;
        if (!id || !value) {
            return std::nullopt;
        }
        attributes.push_back({*id, copy(*value)});
    }
    // Bytes left after the announced attributes mean that the count and the list disagree.
    if (reader.remaining() != 0) {
        return std::nullopt;
    }
    return attributes;
}

std::optional<DataPiece> dataPiece(const Packet& packet) {
    if (packet.operation != qdxa::kOpSendData || packet.parameters.empty()) {
        return std::nullopt;
    }
    // The span points into the packet's own parameters, so the packet must outlive the piece and
    // keep its parameters unchanged. A packet with only the kind byte gives empty data.
    return DataPiece{packet.parameters[0], std::span(packet.parameters).subspan(1)};
}

// The kind byte of each piece is left out and not looked at, so data of different kinds is joined
// alike.
std::vector<std::uint8_t> joinedData(const std::vector<Packet>& packets) {
    std::vector<std::uint8_t> data;
    for (const Packet& packet : packets) {
        if (const auto piece = dataPiece(packet)) {
            data.insert(data.end(), piece->data.begin(), piece->data.end());
        }
    }
    return data;
}

std::string operationName(std::uint16_t operation) {
    switch (operation) {
        case qdxa::kOpGet:
            return "Get";
        case qdxa::kOpJobStart:
            return "JobStart";
        case qdxa::kOpSetJob:
            return "SetJob";
        case qdxa::kOpJobEnd:
            return "JobEnd";
        case qdxa::kOpBinderStart:
            return "BinderStart";
        case qdxa::kOpSetBinder:
            return "SetBinder";
        case qdxa::kOpBinderEnd:
            return "BinderEnd";
        case qdxa::kOpDocumentStart:
            return "DocumentStart";
        case qdxa::kOpSetDocument:
            return "SetDocument";
        case qdxa::kOpDocumentEnd:
            return "DocumentEnd";
        case qdxa::kOpSendData:
            return "Data";
        case qdxa::kOpExecuteMethod:
            return "ExecuteMethod";
        case qdxa::kOpJobStart2:
            return "JobStart2";
        default: {
            // The longest text, 0xFFFF, takes seven bytes with its terminator; 02 is only the
            // least number of digits.
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", operation);
            return code;
        }
    }
}

std::string describe(const std::vector<Packet>& packets) {
    std::string text;
    for (const Packet& packet : packets) {
        // The name column is 13 wide, the length of DocumentStart and ExecuteMethod, so the
        // columns after it line up. The buffer is used again for the method id once its text has
        // been appended.
        char line[128];
        std::snprintf(line, sizeof line, "%8zu %-13s flags %02X length %5zu", packet.offset,
                      operationName(packet.operation).c_str(), packet.flags,
                      packet.parameters.size());
        text += line;
        if (const auto attribute = setAttribute(packet)) {
            text += " attribute " + std::to_string(attribute->id);
        } else if (const auto call = methodCall(packet)) {
            std::snprintf(line, sizeof line, " method 0x%04X", call->method);
            text += line;
        }
        text += '\n';
    }
    return text;
}

}  // namespace qdxastream
