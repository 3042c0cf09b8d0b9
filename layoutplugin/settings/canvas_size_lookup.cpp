// The canvas size of an entry of the canvas-size menu, in pixels at the document's resolution.
#include "settings/canvas_size_lookup.h"

#include "actions/unit_conversion.h"

namespace layout {

namespace {

// Entry `index` (1-based) of the shipped list followed by the user list; null past the records.
const PaperSizeDataStr* listEntry(const XMLFileDataInfoStr& lists, int32_t index) {
    // Menu entries count from 1, so index 1 is position 0. The caller has already dealt with 0 and
    // negative indices, which would wrap to a huge unsigned position here.
    const auto position = static_cast<std::size_t>(index - 1);
    const auto shipped = static_cast<std::size_t>(lists.CanvasTempCount);
    if (position < shipped) {
        return position < lists.CanvasTempData.size() ? &lists.CanvasTempData[position] : nullptr;
    }
    // With 12 shipped sizes, index 13 has position 12 and becomes user position 0. The check
    // against the array's own size holds even if a count is larger than its array.
    const std::size_t userPosition = position - shipped;
    return userPosition < lists.CustomCanvasData.size() ? &lists.CustomCanvasData[userPosition]
                                                        : nullptr;
}

}  // namespace

int32_t GetCanvasSizeFromList(const XMLFileDataInfoStr& lists,
                              const PEGettingDocumentInfoStr& document, int32_t index,
                              double& horizontal, double& vertical) {
    // Widened to 64 bits so that the sum of the two counts cannot overflow before it is compared
    // with the index.
    const int64_t shipped = lists.CanvasTempCount;
    const int64_t user = lists.CustomCanvasCount;
    if (index > shipped + user) {
        return 1;
    }
    const double resolution = document.Resolution;
    if (index < 0) {
        horizontal = 0.0;
        vertical = 0.0;
    } else if (index == 0) {
        horizontal = UnitConversion(document.sizeUnit, document.Width, resolution, kUnitPixels);
        vertical = UnitConversion(document.sizeUnit, document.Height, resolution, kUnitPixels);
    } else {
        const PaperSizeDataStr* entry = listEntry(lists, index);
        // Returning before either output is written keeps the caller's values intact, as for an
        // index past the lists.
        if (entry == nullptr) {
            return 1;
        }
        horizontal = UnitConversion(kUnitMillimetres, entry->Horizontal, resolution, kUnitPixels);
        vertical = UnitConversion(kUnitMillimetres, entry->Vertical, resolution, kUnitPixels);
    }
    return 0;
}

}  // namespace layout
