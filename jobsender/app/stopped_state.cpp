// Saving and loading the queue's stopped state.
#include "app/stopped_state.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <vector>

#include "bytes/byte_order.h"
#include "cf/file_replace.h"
#include "cf/open_folder.h"
#include "cf/regular_file.h"

namespace jobsender {
namespace {

// Keeps the stopped state in up to three small files. Saving settles the reason and its job first
// and writes the state last, and that last write alone decides the result. Loading goes the other
// way, each file read only if the one before calls for it, so a reason beside a running state is
// ignored.
constexpr std::uint32_t kStateStopped = 1;
constexpr std::uint32_t kStateRunning = 0;
constexpr std::size_t kStateBytes = 4;

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

bool saveStoppedState(const std::filesystem::path& root, const StoppedState& state) {
    const bool reasoned = state.stopped && !state.reason.empty();
    std::error_code error;
    if (reasoned) {
        cf::replaceFile(root / kStopReasonFile, bytesOf(state.reason));
    } else {
        // The error is dropped on purpose: the file is often not there, and this overload reports
        // a failure without throwing.
        std::filesystem::remove(root / kStopReasonFile, error);
    }
    // A job id without a reason is not kept, since loading would not look at it.
    if (reasoned && state.jobID != 0) {
        std::uint8_t job[kStateBytes];
        bytes::storeBE32(job, state.jobID);
        cf::replaceFile(root / kStopReasonJobFile, job);
    } else {
        std::filesystem::remove(root / kStopReasonJobFile, error);
    }
    std::uint8_t bytes[kStateBytes];
    bytes::storeBE32(bytes, state.stopped ? kStateStopped : kStateRunning);
    return cf::replaceFile(root / kApplicationStateFile, bytes);
}

// Both files are read in the spool folder itself: a link at either name, or at the folder's, is
// never followed out of it.
std::optional<StoppedState> loadStoppedState(const std::filesystem::path& root) {
    const cf::OpenFolder folder(root);
    const cf::RegularFile in(folder.descriptor(), kApplicationStateFile);
    std::uint8_t bytes[kStateBytes] = {};
    // A shorter file fills the leading bytes and the rest stay zero: the two bytes 00 01 load as
    // 65536, not 1, and so count as running.
    const auto length = static_cast<std::size_t>(std::min<std::uintmax_t>(in.size(), kStateBytes));
    if (!in.isOpen() || !in.readExactly(bytes, length)) {
        return std::nullopt;
    }
    StoppedState state;
    state.stopped = bytes::loadBE32(bytes) == kStateStopped;
    std::vector<std::uint8_t> reason;
    if (state.stopped &&
        cf::readRegularFile(folder.descriptor(), kStopReasonFile, kMaxStopReasonBytes, reason) ==
            cf::FileReadStatus::Ok) {
        state.reason.assign(reason.begin(), reason.end());
    }
    std::vector<std::uint8_t> job;
    // The size must be exactly four, because all four bytes are decoded: 00 00 01 02 gives job
    // 258, while a shorter file leaves the id 0.
    if (!state.reason.empty() &&
        cf::readRegularFile(folder.descriptor(), kStopReasonJobFile, kStateBytes, job) ==
            cf::FileReadStatus::Ok &&
        job.size() == kStateBytes) {
        state.jobID = bytes::loadBE32(job.data());
    }
    return state;
}

}  // namespace jobsender
