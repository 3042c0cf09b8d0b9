// A property list read in a process of its own, bounded in time and in memory: for tests of lists
// that cost far more than their size.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "cf/property_list.h"
#include "support/bounded_call.h"
#include "support/peak_memory.h"

namespace cf_test {

/// What reading one list may take.
struct ReadLimits {
    std::chrono::milliseconds time;
    std::size_t memory;  ///< bytes the process's peak memory may grow by
};

/// kTrue when reading `bytes` gave `status`, within `limits`: on success the value read, when
/// `expected` is given, is that; on failure the output is left as it was.
inline testsupport::BoundedOutcome boundedRead(std::span<const std::uint8_t> bytes,
                                               cf::PlistStatus status,
                                               const std::optional<cf::Value>& expected,
                                               ReadLimits limits) {
    return testsupport::runBounded(
        [&] {
            const cf::Value untouched("kept");
            const std::size_t before = testsupport::peakResidentBytes();
            cf::Value read = untouched;
            const cf::PlistStatus found = cf::readPropertyList(bytes, read);
            const bool modest = testsupport::peakResidentBytes() - before < limits.memory;
            const bool value =
                found == cf::PlistStatus::Ok ? !expected || read == *expected : read == untouched;
            return found == status && value && modest;
        },
        limits.time);
}

}  // namespace cf_test
