// What several of the test pattern's source files share: codes of the job record, the alerts'
// cancel flag and messages, and the colours the views draw in.
#pragma once

#include <cstdint>

#include "ui/drawing.h"

namespace pattern {

/// The vertical adjustment item (yAdjustItem, the record's patternYItem) of a pattern with none.
inline constexpr std::int32_t kNoYAxis = 16;
/// The record's patternPrint of a test pattern job.
inline constexpr std::uint8_t kPatternJob = 1;

/// The cancel flag of the alerts that tell: OK alone.
inline constexpr std::uint8_t kNoCancel = 0;
/// The alert that the image is too small for a pattern.
inline constexpr char kImageSmallMessage[] = "MESS_PATTERN_IMAGE_SMALL";

inline constexpr ui::Color kBlack{0, 0, 0, 1};
inline constexpr ui::Color kWhite{1, 1, 1, 1};

}  // namespace pattern
