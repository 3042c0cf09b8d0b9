// Sending a job's bytes: directly to the printer, or into the spooling framework.
#include <algorithm>
#include <span>

#include "DovoCommonLib/ios_status.h"
#include "IOSProxyKit/ios_agency.h"
#include "rastercore/result_codes.h"
#include "record/qdxa_info.h"
#include "transport/device_call.h"
#include "transport/job_transport.h"
#include "transport/transport_calls.h"
#include "transport/transport_failure.h"
#include "transport/transport_status.h"

namespace {

using namespace rastercore;

// The bytes of one send: pieces that go out one after another, taken from the front.
struct JobPieces {
    // These spans live on the stack of PLG_IOS_JobSend or sendJobPacket. `advance` shortens them
    // in place, while the job's bytes themselves are neither copied nor changed here.
    std::span<std::span<const std::uint8_t>> list;
    std::size_t next = 0;  // the first piece not taken whole

    std::uint32_t remaining() const {
        std::size_t bytes = 0;
        for (std::size_t at = next; at < list.size(); ++at) {
            bytes += list[at].size();
        }
        return static_cast<std::uint32_t>(bytes);
    }

    // Drops `taken` bytes from the front, across pieces. With a header of 12 bytes and a payload
    // of 500, a `taken` of 212 steps over the header, leaves 200, and cuts the payload to its last
    // 300. `taken` must not exceed `remaining()`. An empty piece at the front is passed even when
    // `taken` is 0.
    void advance(std::uint32_t taken) {
        while (next < list.size() && taken >= list[next].size()) {
            taken -= static_cast<std::uint32_t>(list[next].size());
            ++next;
        }
        if (next < list.size()) {
            list[next] = list[next].subspan(taken);
        }
    }
};

// Sends the pieces in order, each while the one before went whole and the library reported no
// trouble, on the device call's thread: the bytes taken and the last send's status.
std::uint32_t sendWhileTaken(const TransportCalls& calls, void* job, JobPieces& pieces, bool last,
                             std::uint32_t& taken, std::uint32_t& detail) {
    taken = 0;
    for (std::size_t at = pieces.next; at < pieces.list.size(); ++at) {
        const auto offered = static_cast<std::uint32_t>(pieces.list[at].size());
        std::uint32_t length = offered;
        // Only the last piece of a send marked `last` carries the end flag to the library; a
        // header with a payload behind it goes out without it.
        const bool final = last && at + 1 == pieces.list.size();
        const std::uint32_t status =
            calls.jobSend(job, pieces.list[at].data(), &length, final ? 1 : 0, &detail);
        length = std::min(length, offered);  // a library never takes more than it was offered
        taken += length;
        // A piece taken short ends the round even when the status is good: the next piece would
        // otherwise go out ahead of the rest of this one.
        if (status != kIOS_NoErr || length < offered) {
            return status;
        }
    }
    return kIOS_NoErr;
}

// Repeats rounds of `sendWhileTaken` until all is taken, the user cancels, or the library reports
// a failure other than offline or busy. The pieces move on only between rounds, so each round
// resumes at the first byte not taken.
std::int32_t sendDirect(QDXA_Info& info, JobPieces& pieces, bool last) {
    const TransportCalls& calls = transportCalls().current();
    bool waited = false;
    while (pieces.remaining() > 0) {
        const std::uint32_t offered = pieces.remaining();
        std::uint32_t taken = 0;
        std::uint32_t detail = 0;
        bool cancelledMeanwhile = false;
        bool callWaited = false;
        const auto send = [&] {
            return sendWhileTaken(calls, info.jobHandle, pieces, last, taken, detail);
        };
        // A send after one the printer took whole finds room at once: it runs on this thread.
        const std::uint32_t status =
            info.printerKeepsUp ? send()
                                : runDeviceCall(info, send, &cancelledMeanwhile, &callWaited);
        if (cancelledMeanwhile) {
            return kResultCancelled;
        }
        info.printerKeepsUp = taken == offered;
        // The next line overwrites `waited` with this round's outcome, so the earlier one is kept
        // here. The printing status is then shown only on a good send that follows a wait, not for
        // every packet.
        const bool waitedBefore = waited || callWaited;
        waited = status == kIOS_ErrOffline || status == kIOS_ErrBusy;
        std::int32_t failure = kResultOk;
        if (status == kIOS_NoErr) {
            if (waitedBefore) {
                showTransportStatus(info, kProgressStatusPrinting);
            }
        } else if (waited) {
            if (status == kIOS_ErrOffline) {
                showTransportStatus(info, statusForOfflineDetail(detail));
            }
            if (transportCancelled(info, CancelPoll::JobOpen)) {
                return kResultCancelled;
            }
        } else {
            // The cancel is polled before the failure is worked out, so a send that broke off
            // after a cancel is reported as cancelled.
            if (transportCancelled(info, CancelPoll::Normal)) {
                return kResultCancelled;
            }
            failure = transportFailureOf(status);
        }
        // Done before a failure is returned, so that bytes taken in the failing round are not
        // counted as untaken in what the caller gets back.
        pieces.advance(taken);
        if (transportCancelled(info, CancelPoll::Normal)) {
            return kResultCancelled;
        }
        if (failure != kResultOk) {
            return failure;
        }
        // After a partial take the rest is offered again at once; only a round that moved nothing
        // pauses.
        if (taken == 0 && pieces.remaining() > 0) {
            calls.pause(kTransportRetryPause);
        }
    }
    return kResultOk;
}

std::int32_t sendSpooled(QDXA_Info& info, JobPieces& pieces) {
    const TransportCalls& calls = transportCalls().current();
    int triesWithoutProgress = 0;
    while (pieces.remaining() > 0) {
        const std::span<const std::uint8_t> piece = pieces.list[pieces.next];
        // Goes in as the bytes offered and comes back as the bytes taken.
        auto taken = static_cast<std::uint32_t>(piece.size());
        const std::int32_t status = calls.agencyJobSend(info.jobHandle, piece.data(), &taken);
        if (status != kIOSAgencyNoErr) {
            return spoolFailureOf(status);
        }
        taken = std::min(taken, static_cast<std::uint32_t>(piece.size()));
        pieces.advance(taken);
        // One byte taken starts the count afresh, so a slow but moving spool send does not run
        // into the limit.
        triesWithoutProgress = taken > 0 ? 0 : triesWithoutProgress + 1;
        if (triesWithoutProgress >= kSpoolSendTriesWithoutProgress) {
            return kTransportFailure;
        }
    }
    return kResultOk;
}

std::int32_t sendPieces(QDXA_Info& info, JobPieces& pieces, bool last) {
    const bool spooled = info.spool != 0;
    // Nothing to send is a success, even for a job without a handle, and makes no library call.
    if (pieces.remaining() == 0) {
        return kResultOk;
    }
    std::int32_t result = kTransportFailure;
    if (info.jobHandle != nullptr) {
        result = spooled ? sendSpooled(info, pieces) : sendDirect(info, pieces, last);
    }
    // The general transport failure has its own code for spooled jobs, which covers a missing
    // handle too. More exact codes from `spoolFailureOf` pass through unchanged.
    return spooled && result == kTransportFailure ? kResultJobNotOpened : result;
}

}  // namespace

std::int32_t PLG_IOS_JobSend(QDXA_Info* info, const std::uint8_t* data, std::uint32_t* length,
                             bool last) {
    if (info == nullptr || length == nullptr) {
        return kTransportFailure;
    }
    // `*length` is left as it was, so the caller sees every byte as untaken. Null data with a
    // length of 0 goes on as an empty send.
    if (data == nullptr && *length > 0) {
        return info->spool != 0 ? kResultJobNotOpened : kTransportFailure;
    }
    std::span<const std::uint8_t> piece(data, *length);
    JobPieces pieces{{&piece, 1}};
    const std::int32_t result = sendPieces(*info, pieces, last);
    *length = pieces.remaining();
    return result;
}

std::int32_t sendJobPacket(QDXA_Info* info, std::span<const std::uint8_t> header,
                           std::span<const std::uint8_t> payload, bool last,
                           std::uint32_t* untaken) {
    std::span<const std::uint8_t> packet[] = {header, payload};
    // An empty payload is left out of the list, which makes the header the last piece and lets it
    // carry the end flag.
    JobPieces pieces{std::span(packet).first(payload.empty() ? 1 : 2)};
    const std::int32_t result =
        info == nullptr ? kTransportFailure : sendPieces(*info, pieces, last);
    *untaken = pieces.remaining();
    return result;
}
