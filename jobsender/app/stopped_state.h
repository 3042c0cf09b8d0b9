// The queue's stopped state as it outlives the program, in the root spool folder:
// "ApplicationState", the 4 bytes that other processes read (1 stopped, else running,
// big-endian), and beside it "StopReason", the UTF-8 text of why the queue was stopped, there only
// while the queue is stopped for a reason this program knows, and "StopReasonJob", the id of the
// job that the reason is about (4 bytes, big-endian), there only while the reason is about one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace jobsender {

inline constexpr const char* kApplicationStateFile = "ApplicationState";
inline constexpr const char* kStopReasonFile = "StopReason";
inline constexpr const char* kStopReasonJobFile = "StopReasonJob";
/// The longest stop reason read back: a longer file is none that this program wrote.
inline constexpr std::size_t kMaxStopReasonBytes = 4096;

struct StoppedState {
    bool stopped = false;
    std::string reason;       ///< why the queue is stopped; empty when running or not known
    std::uint32_t jobID = 0;  ///< the job that the reason is about; 0 when none
};

/// Replaces "ApplicationState" with `state` and puts its reason and the reason's job beside it, or
/// removes those of an earlier stop; each file is replaced whole, never removed first, so that a
/// failed write keeps what was saved before. False when "ApplicationState" could not be written.
bool saveStoppedState(const std::filesystem::path& root, const StoppedState& state);

/// The state saved in `root`: up to 4 bytes of "ApplicationState", a regular file of the folder
/// (a pipe, a device or a link at its name is no state), and when stopped the reason and its job
/// beside it, each if it can be read as such a file. None when there is no state to read.
std::optional<StoppedState> loadStoppedState(const std::filesystem::path& root);

}  // namespace jobsender
