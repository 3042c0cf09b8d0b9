/*
 * Converts the lengths of a canvas record to pixels at the document's resolution, reading the
 * front face in the document's unit and the sides in the layout's own.
 */
#include "builder/canvas_geometry.h"

#include "actions/unit_conversion.h"

namespace layout {

CanvasGeometry canvasGeometry(const CRE_CanvasLayoutStr& layout) {
    const PENewDocMakeInfoStr& document = layout.newDocInfo;
    const auto pixels = [&document](uint32_t unit, double value) {
        return UnitConversion(unit, value, document.dpi, kUnitPixels);
    };
    // The braces zero every field, so without registration marks the margin adds nothing.
    CanvasGeometry geometry{};
    geometry.frontWidth = pixels(document.SizeUnit, document.WidthSize);
    geometry.frontHeight = pixels(document.SizeUnit, document.HeightSize);
    geometry.thickness = pixels(layout.sizeUnit, layout.cvThickness);
    geometry.bleed = pixels(layout.sizeUnit, layout.cvBleed);
    if (layout.RegisterMark) {
        geometry.marks = registrationMarkSpacing(document.dpi);
    }
    return geometry;
}

}  // namespace layout
