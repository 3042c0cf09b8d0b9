// Values and helpers that the settings model's source files share.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace common_data_detail {

/// The paper size of a new dialog, and the one a record that names none falls back to.
inline constexpr std::int32_t kDefaultPaperSize = 2;
/// The matching method that offers no proof preview.
inline constexpr std::int16_t kMatchingMethodOne = 1;
/// The colour engine of the system, not the host's.
inline constexpr std::int32_t kNormalColorEngine = 1;

/// Frees a text the loaders allocate: the deleter of the unique_ptr that owns it.
struct FreeText {
    void operator()(char* text) const { std::free(text); }
};

}  // namespace common_data_detail
