// The scripted printer model that answers QDXA requests.
#include "qdxa_responder.h"

#include <algorithm>
#include <optional>

#include "bytes/byte_order.h"
#include "qdxa_protocol/codes.h"
#include "qdxa_protocol/packet_header.h"

namespace qdxa_test {
namespace {

// Turns the bytes of one request into reply packets by way of a small in-memory printer.
// `Responder::answer` records and parses the packet, takes the next script step, lets
// `answerParameter` read or change the model and build the reply's parameter, runs the filters
// over it and frames it with `buildPacket`. Resource downloads branch off to `answerAcquire`,
// which may send several packets for one request. State carries over between requests: a cancelled
// job stays gone and a set attribute is seen by later reads. The free helpers write the same wire
// forms for the model and for test code.
constexpr std::uint16_t kKindIPv4 = 1;
constexpr std::uint16_t kKindIPv6 = 19;
constexpr std::uint32_t kPrinterObject = 601;
constexpr std::uint16_t kPrinterStateAttribute = 282;
constexpr std::size_t kClientJobBlockSize = 64;
constexpr std::size_t kClientJobNumberAt = 48;
// 64 - 48 leaves 16 bytes for the number, up to the end of the block.
constexpr std::size_t kClientJobNumberSize = kClientJobBlockSize - kClientJobNumberAt;
const std::string kVersionTwoQuestion = "Support QDXA v2 Operations?";

// `parameter` is a view into the packet that was parsed, so a `Request` must not outlive those
// bytes.
struct Request {
    std::uint16_t operation = 0;
    std::uint16_t sequence = 0;
    std::span<const std::uint8_t> parameter;
};

// Yields nothing for a packet that is shorter than a header, starts with other magic bytes or
// announces more parameter bytes than it holds. Bytes beyond the announced length are ignored
// rather than refused.
std::optional<Request> parseRequest(std::span<const std::uint8_t> packet) {
    if (packet.size() < qdxa::kHeaderSize || packet[0] != qdxa::kMagic0 ||
        packet[1] != qdxa::kMagic1) {
        return std::nullopt;
    }
    const std::uint16_t length =
        bytes::loadBE16(packet.data() + offsetof(qdxa::PacketHeader, parameterLength));
    if (packet.size() < qdxa::kHeaderSize + length) {
        return std::nullopt;
    }
    return Request{bytes::loadBE16(packet.data() + offsetof(qdxa::PacketHeader, operation)),
                   bytes::loadBE16(packet.data() + offsetof(qdxa::PacketHeader, sequence)),
                   packet.subspan(qdxa::kHeaderSize, length)};
}

// Moves past one unread byte, a length byte and as many bytes as that length says: 01 03 aa bb cc
// takes five bytes. Callers go on reading right behind it, so it has to run even though they have
// no use for the content.
bool skipAccess(bytes::ByteReader& in) {
    in.u8();
    const auto length = in.u8();
    return length && in.skip(*length);
}

// Reads a 16-bit count and that many 32-bit ids. The result keeps the announced size: an id that
// cannot be read becomes 0 instead of shortening the list.
std::vector<std::uint32_t> readIds32(bytes::ByteReader& in) {
    std::vector<std::uint32_t> ids(in.u16be().value_or(0));
    for (auto& id : ids) {
        id = in.u32be().value_or(0);
    }
    return ids;
}

// Writes one object's entry in the order of `wanted`, not in the order the object stores its
// attributes. Ids the object lacks are left out without an error, and an id asked for twice is
// answered twice.
void writeAttributes(bytes::ByteWriter& out, std::uint32_t handle,
                     const std::vector<Attribute>& attributes,
                     const std::vector<std::uint16_t>& wanted) {
    // Matches are gathered before anything is written because their count goes out ahead of the
    // entries. The pointers refer into `attributes`, which stays unchanged meanwhile.
    std::vector<const Attribute*> chosen;
    for (std::uint16_t id : wanted) {
        for (const auto& attribute : attributes) {
            if (attribute.id == id) {
                chosen.push_back(&attribute);
            }
        }
    }
    out.u32be(handle);
    out.u16be(static_cast<std::uint16_t>(chosen.size()));
    for (const Attribute* attribute : chosen) {
        out.u16be(attribute->id);
        out.u16be(static_cast<std::uint16_t>(attribute->value.size()));
        out.bytes(attribute->value);
    }
}

}  // namespace

// Writes the header field by field in wire order, 20 bytes in all, followed by the parameter. The
// length field has 16 bits, so `parameter` must not exceed 65535 bytes.
Bytes buildPacket(std::uint16_t operation, std::uint16_t sequence, std::uint8_t flags,
                  std::uint16_t result, std::span<const std::uint8_t> parameter) {
    Bytes packet;
    bytes::ByteWriter out(packet);
    out.u8(qdxa::kMagic0);
    out.u8(qdxa::kMagic1);
    out.u8(qdxa::kVersion);
    out.u8(flags);
    out.u16be(operation);
    out.u16be(sequence);
    out.u16be(static_cast<std::uint16_t>(parameter.size()));
    // These eight zero bytes keep the result at offset 18, just before the parameter; dropping
    // them would shift both.
    out.u32be(0);
    out.u32be(0);
    out.u16be(result);
    out.bytes(parameter);
    return packet;
}

// Passes each job's own ids as the wanted list, which makes `writeAttributes` keep the job's
// order. Ids should be distinct within a job, since each listed id picks all its matches. No job
// count precedes the entries.
Bytes encodeJobList(const std::vector<Job>& jobs) {
    Bytes data;
    bytes::ByteWriter out(data);
    for (const Job& job : jobs) {
        std::vector<std::uint16_t> inOrder;
        for (const auto& attribute : job.attributes) {
            inOrder.push_back(attribute.id);
        }
        writeAttributes(out, job.handle, job.attributes, inOrder);
    }
    return data;
}

// "1234" fills bytes 48 to 51 and leaves the rest zero. A number of 16 or more characters fills
// the field to its end, so no zero byte follows it.
Bytes clientJobBlock(const std::string& number) {
    Bytes block(kClientJobBlockSize, 0);
    const std::size_t length = std::min(number.size(), kClientJobNumberSize);
    std::copy_n(number.begin(), length, block.begin() + kClientJobNumberAt);
    return block;
}

// Uses the same parser as the model, so malformed packets in a recorded list are passed over, as
// are cancels too short to hold a handle. Delete requests are not counted, although the model
// removes a job for them too.
std::vector<std::uint32_t> cancelRequests(const std::vector<Bytes>& requests) {
    std::vector<std::uint32_t> handles;
    for (const Bytes& packet : requests) {
        const auto request = parseRequest(packet);
        if (request && request->operation == qdxa::kOpCancelJob && request->parameter.size() >= 4) {
            handles.push_back(bytes::loadBE32(request->parameter.data()));
        }
    }
    return handles;
}

// The length goes out as a single byte, so `text` may have at most 255 bytes.
Bytes codedString(std::uint16_t code, const std::string& text) {
    Bytes value;
    bytes::ByteWriter out(value);
    out.u16be(code);
    out.u8(static_cast<std::uint8_t>(text.size()));
    out.bytes({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    return value;
}

// Packs the date as year from bit 20, month from 16, day from 11 and weekday from 8, then the time
// as hour from bit 24, minute from 16 and milliseconds below. Seconds are part of the
// milliseconds: 15 s is 15000, and 59999 still fits 16 bits. Year 2024, month 3, day 5, weekday 2
// gives 0x7E832A00; 14:30 with 15000 gives 0x0E1E3A98. Nothing is masked, so an out-of-range value
// would spill into its neighbour.
Bytes wireDate(std::uint32_t year, std::uint32_t month, std::uint32_t day, std::uint32_t weekday,
               std::uint32_t hour, std::uint32_t minute, std::uint32_t milliseconds) {
    Bytes value;
    bytes::ByteWriter out(value);
    out.u32be((year << 20) | (month << 16) | (day << 11) | (weekday << 8));
    out.u32be((hour << 24) | (minute << 16) | milliseconds);
    return value;
}

// A 16-bit count, then 32 bits per id; an empty list is two zero bytes.
Bytes idList(const std::vector<std::uint32_t>& ids) {
    Bytes value;
    bytes::ByteWriter out(value);
    out.u16be(static_cast<std::uint16_t>(ids.size()));
    for (std::uint32_t id : ids) {
        out.u32be(id);
    }
    return value;
}

Bytes u16Value(std::uint16_t value) {
    Bytes bytes(2);
    bytes::storeBE16(bytes.data(), value);
    return bytes;
}

Bytes u32Value(std::uint32_t value) {
    Bytes bytes(4);
    bytes::storeBE32(bytes.data(), value);
    return bytes;
}

Responder::Responder() = default;

std::vector<Bytes> Responder::answer(std::span<const std::uint8_t> packet) {
    // Recorded before parsing, so malformed and silently dropped requests show up in `requests` as
    // well.
    requests.emplace_back(packet.begin(), packet.end());
    const auto request = parseRequest(packet);
    if (!request) {
        return {};
    }
    ScriptStep step;
    // Reached only by well-formed requests, so a malformed one does not use up a step. With an
    // empty script the default step answers normally.
    if (!script_.empty()) {
        step = script_.front();
        script_.pop_front();
    }
    // Leaves before the model is touched: a cancel that meets a silent step does not remove its
    // job.
    if (step.fault == ReplyFault::Silent) {
        return {};
    }
    // The cast wraps the sum to 16 bits, so sequence 65535 is answered with 0.
    const std::uint16_t sequence = step.fault == ReplyFault::OtherSequence
                                       ? static_cast<std::uint16_t>(request->sequence + 1)
                                       : request->sequence;
    const std::uint8_t validFlag =
        step.fault == ReplyFault::NoValidResult ? 0 : qdxa::kFlagResultValid;
    // Downloads bypass the filters. With a scripted result the request takes the ordinary path
    // instead and gets one packet with an empty parameter, as `answerParameter` has no case for
    // it.
    if (request->operation == qdxa::kOpAcquireResource && !step.overrideResult) {
        return answerAcquire(sequence, validFlag);
    }
    std::uint16_t result = qdxa::kResultSuccess;
    // Runs even when the result is scripted, so a cancel answered with a scripted error still
    // removes the job from the model.
    Bytes parameter = answerParameter(request->operation, request->parameter, result);
    // Filters share `result` and `parameter`, so each one sees what the filters before it left
    // there.
    for (const auto& filter : filters) {
        filter(request->operation, request->parameter, result, parameter);
    }
    // Must come after the filters, otherwise one of them could replace the scripted result. The
    // parameter stays as the model and filters made it.
    if (step.overrideResult) {
        result = step.result;
    }
    return {buildPacket(request->operation, sequence, validFlag, result, parameter)};
}

// Splits `resource` into parts that each begin with their 32-bit offset and share the request's
// sequence number. With 2500 bytes and a packet size of 1000 the offsets are 0, 1000 and 2000, the
// last part holds 500 bytes, and it alone lacks the more flag.
std::vector<Bytes> Responder::answerAcquire(std::uint16_t sequence, std::uint8_t validFlag) {
    std::vector<Bytes> packets;
    std::size_t offset = 0;
    // The body runs at least once, so an empty resource still yields one closing packet with
    // offset 0. For a non-empty one `resourcePacketSize` must be above 0, or `offset` would not
    // advance.
    do {
        const std::size_t size = std::min(resourcePacketSize, resource.size() - offset);
        const bool last = offset + size >= resource.size();
        Bytes parameter = u32Value(static_cast<std::uint32_t>(offset));
        parameter.insert(parameter.end(), resource.begin() + static_cast<std::ptrdiff_t>(offset),
                         resource.begin() + static_cast<std::ptrdiff_t>(offset + size));
        packets.push_back(
            buildPacket(qdxa::kOpAcquireResource, sequence,
                        static_cast<std::uint8_t>(validFlag | (last ? 0 : qdxa::kFlagMore)),
                        qdxa::kResultSuccess, parameter));
        offset += size;
        // The empty parts repeat the offset reached after the first part. With 2500 bytes, packets
        // of 1000 and two stalled parts, the reply is offset 0 with data, then offset 1000 twice
        // without any.
        if (resourceStalledParts != 0) {
            const Bytes emptyPart = u32Value(static_cast<std::uint32_t>(offset));
            for (std::size_t i = 0; i < resourceStalledParts; ++i) {
                packets.push_back(
                    buildPacket(qdxa::kOpAcquireResource, sequence,
                                static_cast<std::uint8_t>(validFlag | qdxa::kFlagMore),
                                qdxa::kResultSuccess, emptyPart));
            }
            break;
        }
    } while (offset < resource.size());
    return packets;
}

// Builds the parameter for one operation and applies its effect to the model. `result` arrives as
// success and is changed only for an unknown job or operation. Fields that cannot be read count as
// 0 in most places, so a short request still gets a reply.
Bytes Responder::answerParameter(std::uint16_t operation, std::span<const std::uint8_t> parameter,
                                 std::uint16_t& result) {
    bytes::ByteReader in(parameter);
    Bytes reply;
    bytes::ByteWriter out(reply);
    switch (operation) {
        // An empty echo asks for the version byte and the exact question text gets
        // `versionTwoAnswer`; other content comes back unchanged.
        case qdxa::kOpEcho: {
            const std::string text(parameter.begin(), parameter.end());
            if (parameter.empty()) {
                out.u8(protocolVersion);
            } else if (text == kVersionTwoQuestion) {
                out.bytes({reinterpret_cast<const std::uint8_t*>(versionTwoAnswer.data()),
                           versionTwoAnswer.size()});
            } else {
                out.bytes(parameter);
            }
            break;
        }
        case qdxa::kOpReserve: {  // a loopback address of the kind asked for
            out.u16be(in.u16be().value_or(0));
            out.u32be(in.u32be().value_or(0));
            const std::uint16_t kind =
                in.u16be().value_or(kKindIPv4) == kKindIPv6 ? kKindIPv6 : kKindIPv4;
            out.u16be(kind);
            if (kind == kKindIPv4) {
                // The length covers the address and the port written after the branch: 4 + 2 = 6.
                // For IPv6 it is 16 address bytes, 4 zero bytes and the port, 22.
                out.u8(6);
                out.bytes(std::vector<std::uint8_t>{127, 0, 0, 1});
            } else {
                out.u8(22);
                std::vector<std::uint8_t> loopback(16, 0);
                loopback[15] = 1;
                out.bytes(loopback);
                out.u32be(0);
            }
            out.u16be(reservedPort);
            break;
        }
        case qdxa::kOpUnreserve:
            out.bytes(parameter);
            break;
        case qdxa::kOpDelete:
        // Both operations search `jobs` alone and echo the id whether or not it was found.
        // Cancelling the same job twice gives success, then the unknown-object result.
        case qdxa::kOpCancelJob: {
            const std::uint32_t id = in.u32be().value_or(0);
            const auto found = std::find_if(jobs.begin(), jobs.end(),
                                            [&](const Job& job) { return job.handle == id; });
            if (found == jobs.end()) {
                result = qdxa::kResultUnknownObject;
            } else {
                jobs.erase(found);
            }
            out.u32be(id);
            break;
        }
        case qdxa::kOpPauseJob:
        case qdxa::kOpResumeJob:
            out.u32be(in.u32be().value_or(0));
            break;
        case qdxa::kOpPromoteJob:
            out.u32be(in.u32be().value_or(0));
            out.u32be(in.u32be().value_or(0));
            break;
        case qdxa::kOpExecuteMethod: {
            out.u32be(in.u32be().value_or(0));
            const std::uint16_t method = in.u16be().value_or(0);
            out.u16be(method);
            out.bytes(methodAnswers[method]);
            break;
        }
        case qdxa::kOpGet2: {
            in.u16be();
            skipAccess(in);
            const auto ids = readIds32(in);
            std::vector<std::uint16_t> wanted(in.u16be().value_or(0));
            for (auto& id : wanted) {
                id = in.u16be().value_or(0);
            }
            // Entries go to a buffer of their own because the number of objects answered precedes
            // them and is known only after the loop.
            Bytes data;
            bytes::ByteWriter dataOut(data);
            std::uint16_t answered = 0;
            for (std::uint32_t id : ids) {
                const auto job = std::find_if(jobs.begin(), jobs.end(), [&](const Job& candidate) {
                    return candidate.handle == id;
                });
                // A job hides a non-job object with the same handle. Ids known to neither are
                // skipped, so `answered` can be lower than the number asked for, and the result
                // stays success.
                if (job != jobs.end()) {
                    writeAttributes(dataOut, id, job->attributes, wanted);
                    ++answered;
                } else if (objects.count(id) != 0) {
                    writeAttributes(dataOut, id, objects[id], wanted);
                    ++answered;
                }
            }
            out.u16be(answered);
            out.bytes(data);
            break;
        }
        case qdxa::kOpSet2: {
            skipAccess(in);
            const std::uint32_t id = in.u32be().value_or(0);
            const std::uint16_t attribute = in.u16be().value_or(0);
            const auto value = in.take(in.remaining()).value_or(std::span<const std::uint8_t>());
            // Creates the object if it is not there yet, so a set never fails for an unknown id.
            auto& list = objects[id];
            // Removing the old value first keeps one entry per id; the new one goes to the end of
            // the list.
            std::erase_if(list, [&](const Attribute& a) { return a.id == attribute; });
            list.push_back({attribute, Bytes(value.begin(), value.end())});
            out.u32be(id);
            out.u16be(attribute);
            break;
        }
        case qdxa::kOpGetListElement: {  // the whole value as one element
            // The leading five bytes are not looked at, so each request gets the complete answer
            // from the start. Paging is left to reply filters.
            in.skip(5);
            skipAccess(in);
            const std::uint32_t id = in.u32be().value_or(0);
            const std::uint16_t attribute = in.u16be().value_or(0);
            const Attribute* found = nullptr;
            for (const auto& candidate : objects[id]) {
                if (candidate.id == attribute) {
                    found = &candidate;
                }
            }
            out.u16be(0);
            out.u8(0);
            out.u32be(id);
            out.u16be(0);
            out.u16be(0);
            out.u16be(0);
            out.u16be(found != nullptr ? 1 : 0);
            if (found != nullptr) {
                out.bytes(found->value);
            }
            break;
        }
        case qdxa::kOpListObjects2: {
            in.skip(5);
            const std::uint16_t objectClass = in.u16be().value_or(0);
            const std::uint8_t selector = in.u8().value_or(0);
            const std::uint32_t parent = in.u32be().value_or(0);
            out.u16be(0);
            out.u8(0);
            out.u16be(objectClass);
            out.u8(selector);
            out.u32be(parent);
            out.u16be(0);
            out.u16be(0);
            std::vector<std::uint32_t> ids;
            if (objectClass == kJobClass) {
                for (const Job& job : jobs) {
                    ids.push_back(job.handle);
                }
            }
            // `idList` puts the count in front, so a class other than `kJobClass` is answered with
            // a valid empty list.
            out.bytes(idList(ids));
            break;
        }
        case qdxa::kOpListEx: {  // the attribute named by the list kind of the object
            in.skip(5);
            const std::uint32_t id = in.u32be().value_or(0);
            const std::uint16_t type = in.u16be().value_or(0);
            const std::uint16_t kind = in.u16be().value_or(0);
            out.u16be(0);
            out.u8(0);
            out.u32be(id);
            out.u16be(type);
            out.u16be(kind);
            for (int index = 0; index < 4; ++index) {
                out.u16be(0);
            }
            // The stored value is copied as it is, so whatever sets up the attribute must supply
            // its bytes in the form the list reply needs. Without a match the reply ends after the
            // zero fields.
            for (const auto& attribute : objects[id]) {
                if (attribute.id == kind) {
                    out.bytes(attribute.value);
                }
            }
            break;
        }
        case qdxa::kOpExecuteFile2:
            out.u32be(in.u32be().value_or(0));
            out.u32be(0);
            out.u8(0);
            break;
        case qdxa::kOpDeleteFiles:
            // Echoes the ids as if all were deleted; `objects` is not changed.
            out.bytes(idList(readIds32(in)));
            break;
        case qdxa::kOpReplaceFiles:
            out.u32be(0);
            out.u16be(0);
            out.bytes(idList(readIds32(in)));
            break;
        case qdxa::kOpChangeFileBoxPassword:
            out.u32be(in.u32be().value_or(0));
            out.u8(0);
            break;
        default:
            result = qdxa::kResultUnknownObject;
            break;
    }
    return reply;
}

void setPrinterState(Responder& responder, PrinterState state) {
    // State, reason, no status codes, current code 0, and whether it can print.
    const Bytes idle = {3, 0, 0, 0, 0, 0, 0, 0};
    const Bytes offline = {5, 0, 0, 0, 0, 0, 0, 3};
    // Replaces the object's whole attribute list, so attributes given to the printer object
    // earlier are lost; add others after this call.
    responder.objects[kPrinterObject] = {
        {kPrinterStateAttribute, state == PrinterState::Idle ? idle : offline}};
}

}  // namespace qdxa_test
