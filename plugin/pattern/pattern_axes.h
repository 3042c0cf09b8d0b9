// The rules of the test-pattern dialog's axes and layout that need no window: the adjustment
// items of each axis, the reference value of an item (the model's current value of that
// adjustment), which items, counts and intervals may be chosen, the changes a grey image forces,
// and the pictures of each item's low and high end.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ui/control_types.h"

#include "common_data.h"
#include "pattern/pattern_image.h"
#include "setting_groups.h"

namespace pattern {

// Adjustment items: 1 to 7 in the colour modes, 8 to 15 in monochrome, 16 none (Y axis only).
inline constexpr std::int32_t kItemCyan = 1;
inline constexpr std::int32_t kItemMagenta = 2;
inline constexpr std::int32_t kItemSaturation = 7;
inline constexpr std::int32_t kFirstColorItem = 1;
inline constexpr std::int32_t kLastColorItem = 7;
inline constexpr std::int32_t kFirstMonoItem = 8;
inline constexpr std::int32_t kLastMonoItem = 15;
inline constexpr std::int32_t kItemGrayX = 8;

/// The counts of cells an axis offers, and the one gradation refuses.
inline constexpr std::array<std::int32_t, 3> kCounts = {3, 5, 7};
inline constexpr std::int32_t kGradationRefusedCount = 7;
inline constexpr std::int32_t kGradationCount = 5;
/// The intervals an axis offers; gradation steps by the first alone.
inline constexpr std::int32_t kFirstInterval = 1;
inline constexpr std::int32_t kLastInterval = 10;

// Layout values.
inline constexpr std::int32_t kRotateWholeSheet = 2;
inline constexpr std::int32_t kSizeAuto = 0;
inline constexpr std::int32_t kSizeFull = 1;
inline constexpr std::int32_t kSpaceTouching = 0;

/// A menu item of `title` with `tag`.
ui::MenuItem patternMenuItem(std::string title, std::int32_t tag, bool enabled = true);

/// Whether the host's image is grey (image modes 1 and 10): it takes no saturation.
bool isGreyImage(const kCommonDataClass_ZORVEX_common_V600_PS& model);

/// The model's current value of the adjustment `item` in its colour mode; 0 for none or an item
/// of the other mode.
std::int32_t getRefarenceValue(const kCommonDataClass_ZORVEX_common_V600_PS& model,
                               std::int32_t item);

/// Whether the item `itemKey` may be chosen on one axis while the other axis has `otherItem`.
bool adjustMenuEnable(std::int32_t otherItem, std::int32_t itemKey, bool greyImage);

/// Whether an axis with the item `axisItem` may have `count` cells.
bool countEnabled(std::int32_t axisItem, std::int32_t count);

/// What a grey image changes in `settings`: a horizontal saturation becomes cyan, or magenta
/// when the vertical item is cyan; a vertical saturation becomes none. Answers which axes
/// changed (their reference values are the caller's to take again).
struct GreyImageChange {
    bool x = false;
    bool y = false;
};
GreyImageChange applyGreyImageItems(PatternUISettings& settings);

/// Gradation on an axis: a count of 7 becomes 5 and the interval 1, on the horizontal axis when
/// it has gradation, else on the vertical one. Answers whether an axis has gradation (its
/// interval pop-up is then the one to disable: `onX` tells which).
struct GradationRule {
    bool applies = false;
    bool onX = false;
};
GradationRule applyGradationRule(PatternUISettings& settings);

/// The resource names ("name.type") of the pictures of the low and high end of `item`; empty
/// for none.
struct AxisIcons {
    std::string low;
    std::string high;
};
AxisIcons axisIcons(std::int32_t item);

}  // namespace pattern
