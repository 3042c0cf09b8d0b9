// The printers that the sub-dialogs' tests open their dialogs for.
#pragma once

#include <cstdint>

namespace subdialogs_test {

/// A shipped model: its model information, default settings and help pages are all there.
inline constexpr std::int32_t kShippedPrinter = 7440;

/// A printer ID that no shipped model has: no model information, no default settings.
inline constexpr std::int32_t kUnknownPrinter = 4711;

}  // namespace subdialogs_test
