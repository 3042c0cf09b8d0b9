// The printer model's values (`ModelAtlasTbl`) that switch a feature of the model on.
#pragma once

#include <cstdint>

/// A model value that says the model has the feature.
inline constexpr std::int32_t kModelYes = 1;
