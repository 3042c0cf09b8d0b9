// What the page setup panel stores from its magnification and position fields: the typed text
// read exactly, checked against the field's limits before anything is converted or truncated.
#pragma once

#include <cstdint>
#include <string_view>

namespace page_geometry {

/// Magnification limits, hundredths of a percent (5 % and 600 %).
inline constexpr std::int32_t kMagnificationMinimum = 500;
inline constexpr std::int32_t kMagnificationMaximum = 60000;

/// Position limits on either side of zero: 9999 mm in hundredths of a millimetre, 393.66 inches
/// in thousandths of an inch.
inline constexpr std::int32_t kPositionLimitMm = 999900;
inline constexpr std::int32_t kPositionLimitInch = 393660;

/// How a field's text compared with the field's limits.
enum class FieldEntry {
    within,        ///< a number inside the limits, bounds included
    empty,         ///< nothing but blanks
    notANumber,    ///< text that is no decimal number: nothing of it may be stored
    belowMinimum,  ///< a number below the lower limit, which stands for it
    aboveMaximum,  ///< a number above the upper limit, which stands for it
};

/// The value a field gives and how its text compared with the limits.
struct FieldValue {
    std::int32_t value = 0;
    FieldEntry entry = FieldEntry::within;
    bool operator==(const FieldValue&) const = default;
};

/// The magnification typed into the field, hundredths of a percent truncated: "80" is 8000,
/// "600.01" is above the maximum and gives 60000, "4.99" gives 500. Empty or unreadable text
/// gives the minimum.
FieldValue magnificationFromText(std::string_view text, std::string_view decimalMark);

/// The image position typed into a top or left field, as the model keeps it: hundredths of a
/// millimetre on whole tenths. Millimetres for unit 2, inches for unit 4 (a value beyond the
/// thousandth is cut first, then converted to the nearest hundredth of a millimetre): "1.00" in
/// is 2540 and "4.02" in is 10210. A value beyond the limits gives the limit itself before any
/// conversion (9999 mm is 999900, 393.66 in is 999890). Empty text gives 0; text that is no
/// number gives 0 with notANumber and must not be stored.
FieldValue positionFromText(std::string_view text, std::int32_t unit, std::string_view decimalMark);

}  // namespace page_geometry
