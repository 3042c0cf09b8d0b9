// The models of the printers that the LPR search confirmed: each asked through an administration
// session of its own, side by side, all within one wait.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// How many printers are asked at once.
inline constexpr std::size_t kModelQueriesAtOnce = 128;

/// What the printers told.
struct LprModels {
    std::vector<std::optional<std::string>> models;  ///< one per printer asked, in order
    bool partial = false;  ///< the wait ended before every printer had answered or failed
};

/// Asks each printer (its IPv4 address as dotted text) for its model
/// ("orvane.wqs.ComponentModel"), up to kModelQueriesAtOnce at a time, within `wait` for them
/// all; a printer whose session or question fails, or that names no model, has none. The
/// sessions' waits honour that wait and the calling thread's search: kSearchNoErr, or
/// kSearchStopped when the search was stopped (the sessions under way given up at once).
std::int32_t LocalAskLPRModels(const std::vector<std::string>& printers,
                               std::chrono::milliseconds wait, LprModels& answers);
