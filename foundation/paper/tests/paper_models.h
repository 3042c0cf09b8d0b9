// The models whose paper the paper tests ask about: three shipped models and the fixture model
// of the test model atlas whose paper rules the tests pin.
#pragma once

#include <cstdint>

namespace papertest {

/// Shipped large-format model.
inline constexpr std::int32_t kLargeFormatModel = 7440;
/// Shipped model of the older kind.
inline constexpr std::int32_t kLegacy = 2400;
/// Shipped medium-format model.
inline constexpr std::int32_t kMediumFormatModel = 5170;
/// Fixture model whose cut-sheet limits are exactly the sizes of its largest and smallest papers.
inline constexpr std::int32_t kPaperFixture = 21;

}  // namespace papertest
