// The exchange loop of the packet codec.
#include "qdxa/qdxa_exchange.h"

#include <algorithm>
#include <cstring>

#include "qdxa/qdxa_channel.h"
#include "qdxa/qdxa_error.h"
#include "qdxa/qdxa_header.h"
#include "qdxa_protocol/time_unit.h"
#include "transport/wait_limit.h"

namespace {

// Every exchange ends 10 s (1000 hundredths) after it started.
constexpr qdxa::Hundredths kDeadline{999};

// One exchange's channel and starting time. The start is taken once and shared by every send,
// resend and read, so a resend does not renew the 10 seconds.
struct Exchange {
    CaioChannel* transport;
    std::int32_t channel;
    timeval start;

    /// The exchange's own deadline, or the calling thread's wait limit, has passed.
    bool deadlinePassed() const {
        return zCheckTimeOut(start.tv_sec, start.tv_usec) || device::waitLimitReached();
    }
};

/// Repeats `transfer` (offset, in/out count) until `length` bytes have moved; a transfer that
/// moves nothing after the deadline counts as a time-out.
template <typename Transfer>
std::int32_t transferAll(const Exchange& exchange, std::uint32_t length, Transfer transfer) {
    // `count` goes into each transfer as the bytes still wanted and comes back as the bytes moved.
    // A 20-byte header arriving as 12 and 8 takes `done` from 0 to 12 to 20. With length 0 the
    // transfer is not called and the result is kCaioNoErr.
    std::uint32_t done = 0;
    while (done < length) {
        std::uint64_t count = length - done;
        const std::int32_t status = transfer(done, &count);
        if (status != kCaioNoErr) {
            return status;
        }
        // Clamping to the remainder keeps `done` from passing `length`, which would make the
        // unsigned `length - done` wrap around.
        done += static_cast<std::uint32_t>(std::min<std::uint64_t>(count, length - done));
        // The deadline is looked at only when nothing moved, so a slow transfer that still
        // delivers bytes may run past it. An empty transfer before the deadline is simply
        // repeated.
        if (count == 0 && exchange.deadlinePassed()) {
            return kQDXATransportTimedOut;
        }
    }
    return kCaioNoErr;
}

/// Offers the bytes until the channel has taken them all.
std::int32_t writeAll(const Exchange& exchange, const std::uint8_t* data, std::uint32_t length) {
    return transferAll(exchange, length, [&](std::uint32_t offset, std::uint64_t* count) {
        return qdxaChannelSeam().current().write(exchange.transport, exchange.channel,
                                                 data + offset, count, kCaioControlTimeLimit);
    });
}

/// Reads exactly `length` bytes, in as many reads as it takes.
std::int32_t readExact(const Exchange& exchange, std::uint8_t* out, std::uint32_t length) {
    return transferAll(exchange, length, [&](std::uint32_t offset, std::uint64_t* count) {
        return qdxaChannelSeam().current().read(exchange.transport, exchange.channel, out + offset,
                                                count, kCaioControlTimeLimit);
    });
}

// Borrowed pointers to the caller's results. Length and sequence are set only once a whole packet
// has arrived; the capacity changes only when the handle grows.
struct ReceiveTarget {
    WqsMemHandle* handle;
    std::uint32_t* receivedLength;
    std::uint32_t* capacity;
    std::uint16_t* sequence;
};

/// Reads one packet into the receive handle; `matched` tells whether it answers the request.
std::int32_t receivePacket(const Exchange& exchange, std::uint16_t expectedSequence,
                           const ReceiveTarget& target, bool& matched) {
    // A stream read that times out delivers nothing and reports success: the header is cleared
    // first so that stale bytes can never pass for an answer.
    std::uint8_t header[qdxa::kHeaderSize] = {};
    std::int32_t status = readExact(exchange, header, qdxa::kHeaderSize);
    if (status != kCaioNoErr) {
        return status;
    }
    std::uint16_t sequence = 0;
    std::uint16_t parameterLength = 0;
    // Sequence and parameter length are filled in even when the sequence is wrong, so the body of
    // a foreign packet is still read and the next read starts at a header.
    matched = z_CheckQDXAHeader(header, qdxa::kHeaderSize, &expectedSequence, &sequence,
                                &parameterLength);
    // Without the magic the bytes are no packet and announce no parameter.
    if (header[0] != qdxa::kMagic0 || header[1] != qdxa::kMagic1) {
        parameterLength = 0;
    }
    // At most 20 + 65535 bytes, which fits 32 bits with room to spare.
    const std::uint32_t total = qdxa::kHeaderSize + parameterLength;
    // The handle only grows, never shrinks. Its data pointer is fetched afresh after this step, so
    // no pointer from before the resize is used.
    if (target.handle->size < total) {
        status = Wqs_Mem_SetHandleSize(target.handle, total);
        if (status != kQDXANoErr) {
            return status;
        }
        *target.capacity = total;
    }
    std::memcpy(target.handle->data, header, qdxa::kHeaderSize);
    // With the old contents cleared, a body that breaks off halfway is followed by zeros and not
    // by the rest of an earlier reply.
    std::memset(target.handle->data + qdxa::kHeaderSize, 0, parameterLength);
    status = readExact(exchange, target.handle->data + qdxa::kHeaderSize, parameterLength);
    if (status != kCaioNoErr) {
        return status;
    }
    *target.receivedLength = total;
    *target.sequence = sequence;
    return kCaioNoErr;
}

/// Sends the request (when there is one) and collects its reply; a time-out before the
/// deadline starts over with the sending.
std::int32_t exchangePackets(const Exchange& exchange, const std::uint8_t* request,
                             std::uint32_t requestLength, std::uint16_t expectedSequence,
                             const ReceiveTarget& target) {
    // The outer loop sends, the inner loop receives. A packet that answers another request stays
    // in the inner loop and is overwritten by the next one, without a resend.
    for (;;) {
        std::int32_t status = writeAll(exchange, request, requestLength);
        while (status == kCaioNoErr) {
            bool matched = false;
            status = receivePacket(exchange, expectedSequence, target, matched);
            // A match is accepted even after the deadline. A mismatch after it also returns
            // kCaioNoErr, and `z_getReturnPacket` then turns that packet into
            // kQDXASequenceMismatch.
            if (status == kCaioNoErr && (matched || exchange.deadlinePassed())) {
                return kCaioNoErr;
            }
        }
        // Only a time-out leads to another round. If the transport reports 4156 after 3 seconds,
        // the same bytes go out again with the same sequence number, so a late reply to the first
        // sending still matches. Other statuses end the exchange at once.
        if (status != kQDXATransportTimedOut || exchange.deadlinePassed()) {
            return status;
        }
    }
}

Exchange startExchange(CaioChannel* transport, std::int32_t channel) {
    Exchange exchange{transport, channel, {}};
    qdxaChannelSeam().current().now(&exchange.start);
    return exchange;
}

}  // namespace

std::int32_t z_GetStatus(CaioChannel* transport, std::int32_t channel, WqsMemHandle* sendHandle,
                         std::uint32_t requestLength, WqsMemHandle* receiveHandle,
                         std::uint32_t* receivedLength, std::uint32_t* receiveCapacity,
                         std::uint16_t* sequence) {
    // The minimum length also guarantees that `readHeader` below has a full header to decode, as
    // its result is dereferenced without a test. The upper bound keeps the send within the handle.
    if (sendHandle == nullptr || receiveHandle == nullptr || receivedLength == nullptr ||
        receiveCapacity == nullptr || sequence == nullptr || requestLength < qdxa::kHeaderSize ||
        requestLength > sendHandle->size) {
        return kQDXAExchangeFailure;
    }
    const auto request = qdxa::readHeader({sendHandle->data, requestLength});
    return exchangePackets(startExchange(transport, channel), sendHandle->data, requestLength,
                           request->sequence,
                           {receiveHandle, receivedLength, receiveCapacity, sequence});
}

std::int32_t z_ReceiveStatus(CaioChannel* transport, std::int32_t channel,
                             std::uint16_t expectedSequence, WqsMemHandle* receiveHandle,
                             std::uint32_t* receivedLength, std::uint32_t* receiveCapacity,
                             std::uint16_t* sequence) {
    if (receiveHandle == nullptr || receivedLength == nullptr || receiveCapacity == nullptr ||
        sequence == nullptr) {
        return kQDXAExchangeFailure;
    }
    // A null request of length 0 makes `writeAll` return at once, so the loop only receives; after
    // a time-out it just listens again.
    return exchangePackets(startExchange(transport, channel), nullptr, 0, expectedSequence,
                           {receiveHandle, receivedLength, receiveCapacity, sequence});
}

std::int32_t z_PAPStatus(PacketSession* session, std::uint32_t requestLength,
                         std::uint32_t* length) {
    if (session == nullptr || length == nullptr) {
        return kQDXAMissingArgument;
    }
    // Read before `z_GetStatus` tests its arguments, so the session must already have a receive
    // handle.
    std::uint32_t capacity = session->receiveHandle->size;
    std::uint16_t sequence = 0;
    // Cleared first so that an exchange in which no packet completes reports length 0 and not the
    // length of the previous reply.
    session->receivedLength = 0;
    const std::int32_t status =
        z_GetStatus(session->transport, kQDXAControlChannel, session->sendHandle, requestLength,
                    session->receiveHandle, &session->receivedLength, &capacity, &sequence);
    *length = session->receivedLength;
    return status;
}

std::int32_t z_getReturnPacket(const std::uint8_t* packet, std::uint32_t length,
                               std::uint16_t expectedSequence, const std::uint8_t** data,
                               std::uint32_t* dataLength, bool* more) {
    *data = nullptr;
    *dataLength = 0;
    *more = false;
    // A null or too short packet ends here with all three outputs already in their empty state.
    const auto header = packet != nullptr ? qdxa::readHeader({packet, length}) : std::nullopt;
    if (!header) {
        return kQDXANoValidResult;
    }
    const std::int32_t result =
        (header->flags & qdxa::kFlagResultValid) != 0 ? header->result : kQDXANoValidResult;
    *more = (header->flags & qdxa::kFlagMore) != 0;
    // A wrong sequence overrides the packet's own result and gives no data, but `*more` has been
    // set from its flags by then; callers should look at the result first.
    if (header->sequence != expectedSequence) {
        return kQDXASequenceMismatch;
    }
    // The clip covers packets cut short: a parameter length of 100 in a 60-byte packet gives
    // min(100, 40) = 40. The subtraction cannot wrap, because shorter packets were refused above.
    if (result == kQDXASuccess || result == kQDXASuccessAlso || result == kQDXAMoreToFetch) {
        *data = packet + qdxa::kHeaderSize;
        *dataLength = std::min<std::uint32_t>(header->parameterLength, length - qdxa::kHeaderSize);
    }
    return result;
}

bool zCheckTimeOut(std::int64_t startSeconds, std::int64_t startMicroseconds) {
    timeval now{};
    qdxaChannelSeam().current().now(&now);
    timeval start{};
    start.tv_sec = static_cast<decltype(start.tv_sec)>(startSeconds);
    start.tv_usec = static_cast<decltype(start.tv_usec)>(startMicroseconds);
    // Strictly greater: 999 hundredths (9.99 s) is still in time, 1000 is not. `now` comes from
    // the same channel seam that stamped the start, so both times share one clock.
    return qdxa::hundredthsBetween(start, now) > kDeadline;
}
