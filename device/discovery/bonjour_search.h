// The Bonjour search: the printers announced under the printer service types in the local
// domain, browsed and then resolved side by side, on the calling thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cf/value.h"
#include "seam/seam.h"

/// The service types searched, in this order, and the domain.
inline constexpr std::string_view kBonjourServiceTypes[] = {"_printer._tcp.",
                                                            "_pdl-datastream._tcp."};
inline constexpr std::string_view kBonjourDomain = "local.";

/// How long each service type is browsed before its names are resolved, and how long its
/// resolutions may take together.
struct BonjourSearchTimes {
    std::chrono::milliseconds browse;
    std::chrono::milliseconds allResolved;
};
inline constexpr BonjourSearchTimes kBonjourSearchTimes{std::chrono::milliseconds(500),
                                                        std::chrono::milliseconds(10000)};
/// The seam of those times: kBonjourSearchTimes, unless a test puts shorter ones in place with a
/// seam::ScopedOverride.
seam::Seam<BonjourSearchTimes>& bonjourSearchTimesSeam();

/// How many resolutions of one service type run at once.
inline constexpr std::size_t kResolutionsAtOnce = 128;

/// Sends the echo broadcast, then for each service type browses for 500 ms and resolves the
/// names found (those that appear meanwhile too, those that disappear not), up to
/// kResolutionsAtOnce side by side, each within 10 s and all within 10 s of the browse. Appends
/// to the array `entries` the entries of the resolved services (LocalBonjourEntry), each once, in
/// the order their names were found. `partial` tells whether the 10 s ran out before every name
/// was resolved. kSearchNoErr, also when no daemon runs (nothing is found); kSearchStopped when
/// the calling thread's search was stopped.
std::int32_t SearchBonjourPrinterAddressList(cf::Value& entries, bool& partial);

/// The first entry found for a service name: the echo broadcast, then for each service type a
/// 500 ms wait and the resolution of the name in "local." within 10 s. Nothing when no type
/// resolves it, or when the calling thread's wait limit ends the look-up first.
std::optional<cf::Value> bonjourPrinterAddress(const std::string& serviceName);
