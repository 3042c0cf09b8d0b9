// Lengths and the magnification as the page setup panel shows them: digits cut (not rounded) to
// the shown decimals, with the interface language's decimal mark. Unit 4 shows inches, every
// other unit millimetres.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace page_geometry {

/// An image size (hundredths of a millimetre, or thousandths of an inch for unit 4): 20396 is
/// "203.9" mm, 8039 is "8.03" in.
std::string lengthText(std::int32_t length, std::int32_t unit, std::string_view decimalMark);

/// An image position (hundredths of a millimetre): millimetres to a tenth, or for unit 4 the
/// whole tenths of a millimetre in hundredths of an inch (rounded half up): 2540 is "25.4" mm,
/// "1.00" in.
std::string positionText(std::int32_t hundredthsMm, std::int32_t unit,
                         std::string_view decimalMark);

/// A paper side in a paper menu title (tenths of a millimetre): "210.0" mm, or hundredths of an
/// inch rounded half up, "8.27" in.
std::string paperSizeText(std::int32_t tenthsMm, std::int32_t unit, std::string_view decimalMark);

/// The magnification (hundredths of a percent) with two decimals: 8000 is "80.00".
std::string magnificationText(std::int32_t hundredths, std::string_view decimalMark);

}  // namespace page_geometry
