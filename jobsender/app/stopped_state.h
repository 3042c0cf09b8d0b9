// The queue's stopped state as it outlives the program, in the root spool folder:
// "ApplicationState", the 4 bytes that other processes read (1 stopped, else running,
// big-endian), and beside it "StopReason", the UTF-8 text of why the queue was stopped, there only
// while the queue is stopped for a reason this program knows.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace jobsender {

inline constexpr const char* kApplicationStateFile = "ApplicationState";
inline constexpr const char* kStopReasonFile = "StopReason";
/// The longest stop reason read back: a longer file is none that this program wrote.
inline constexpr std::size_t kMaxStopReasonBytes = 4096;

struct StoppedState {
    bool stopped = false;
    std::string reason;  ///< why the queue is stopped; empty when running or not known
};

/// Replaces "ApplicationState" with `state` and puts its reason beside it, or removes the reason
/// of an earlier stop; each file is replaced whole, never removed first, so that a failed write
/// keeps what was saved before. False when "ApplicationState" could not be written.
bool saveStoppedState(const std::filesystem::path& root, const StoppedState& state);

/// The state saved in `root`: up to 4 bytes of "ApplicationState", a regular file of the folder
/// (a pipe, a device or a link at its name is no state), and when stopped the reason beside it,
/// if one can be read as such a file. None when there is no state to read.
std::optional<StoppedState> loadStoppedState(const std::filesystem::path& root);

}  // namespace jobsender
