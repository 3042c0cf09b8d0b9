// The canvas's size against the largest the build makes.
#include "execution/output_size_check.h"

#include "actions/unit_conversion.h"

namespace layout {

OutputSize outputSize(const CRE_CanvasLayoutStr& info) {
    const double dpi = info.newDocInfo.dpi;
    double edge = UnitConversion(info.sizeUnit, info.cvBleed, dpi, kUnitPixels) +
                  UnitConversion(info.sizeUnit, info.cvThickness, dpi, kUnitPixels);
    if (info.RegisterMark) {
        edge +=
            UnitConversion(kUnitMillimetres, kRegistrationMarkMarginMillimetres, dpi, kUnitPixels);
    }
    const uint32_t faceUnit = info.newDocInfo.SizeUnit;
    return {UnitConversion(faceUnit, info.newDocInfo.WidthSize, dpi, kUnitPixels) + 2.0 * edge,
            UnitConversion(faceUnit, info.newDocInfo.HeightSize, dpi, kUnitPixels) + 2.0 * edge};
}

bool outputSizeFits(const CRE_CanvasLayoutStr& info) {
    const OutputSize size = outputSize(info);
    return size.width <= kMaximumOutputPixels && size.height <= kMaximumOutputPixels;
}

}  // namespace layout
