#include "length_texts.h"

#include "helpers/unit_conversion.h"
#include "image_size.h"

namespace page_geometry {

namespace {

constexpr std::int32_t kDropOneDecimal = 10;
constexpr int kMillimetreDecimals = 1;
constexpr int kInchDecimals = 2;
constexpr int kMagnificationDecimals = 2;

// `scaled` / 10^decimals written out exactly with `decimals` digits after the mark; a value
// that is zero once cut shows no minus sign.
std::string fixedText(std::int64_t scaled, int decimals, std::string_view decimalMark) {
    std::int64_t divisor = 1;
    for (int i = 0; i < decimals; ++i) {
        divisor *= kDropOneDecimal;
    }
    const std::uint64_t magnitude =
        scaled < 0 ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    std::string fraction = std::to_string(magnitude % divisor);
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    std::string text = scaled < 0 ? "-" : "";
    text += std::to_string(magnitude / divisor);
    text += decimalMark.empty() ? std::string_view(".") : decimalMark;
    return text + fraction;
}

}  // namespace

std::string lengthText(std::int32_t length, std::int32_t unit, std::string_view decimalMark) {
    // Hundredths of a millimetre cut to tenths, thousandths of an inch cut to hundredths: both
    // drop the last digit toward zero.
    const int decimals = unit == kUnitInch ? kInchDecimals : kMillimetreDecimals;
    return fixedText(length / kDropOneDecimal, decimals, decimalMark);
}

std::string positionText(std::int32_t hundredthsMm, std::int32_t unit,
                         std::string_view decimalMark) {
    return paperSizeText(hundredthsMm / kDropOneDecimal, unit, decimalMark);
}

std::string paperSizeText(std::int32_t tenthsMm, std::int32_t unit, std::string_view decimalMark) {
    if (unit == kUnitInch) {
        return fixedText(mm2inch(tenthsMm), kInchDecimals, decimalMark);
    }
    return fixedText(tenthsMm, kMillimetreDecimals, decimalMark);
}

std::string magnificationText(std::int32_t hundredths, std::string_view decimalMark) {
    return fixedText(hundredths, kMagnificationDecimals, decimalMark);
}

}  // namespace page_geometry
