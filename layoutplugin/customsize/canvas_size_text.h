// Canvas sizes as the custom canvas-size dialog shows and reads them: millimetres held as doubles,
// texts in the display unit (millimetres or inches) with the string table's number formats and its
// decimal mark, which is also the mark every typed text is read with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/strings.h"

namespace layout {

class CanvasSizeText {
  public:
    /// Texts in `unit` (kDisplayInches, else millimetres).
    CanvasSizeText(const ui::Strings& strings, uint32_t unit) : strings_(strings), unit_(unit) {}

    /// Millimetres as shown: "STR_INCHPOINT" or "STR_MMPOINT", with the mark of "STR_TEXT_DOT".
    std::string toolDToString(double millimetres) const;
    /// The leading decimal number of `text` (digits, then the decimal mark and digits) in the
    /// display unit, as millimetres; 0 when the text begins with no digit.
    double toolSToDouble(std::string_view text) const;
    /// Whether `text` is a typed number: digits with at most one decimal mark (not the first
    /// character), no sign, no spaces.
    bool isTypedNumber(std::string_view text) const;
    /// Checks the value of `text` against `most` and `least` (millimetres) as they are shown: a
    /// value shown equal to a limit is that limit. Answers 0 and the value (a limit it equals is
    /// given exactly) in range, else 1 and the limit it passed.
    int32_t toolCheckCPSStrMaxMin(std::string_view text, double most, double least,
                                  double& rtnVal) const;

  private:
    double toMillimetres(double shown) const;

    const ui::Strings& strings_;
    uint32_t unit_;
};

}  // namespace layout
