// What the custom canvas-size dialog's tests share: the staged bundle's string table (with its
// decimal mark replaceable), a photograph of 3000 x 2000 pixels at 300 ppi (254.0 x 169.3 mm), the
// shipped sizes 8 x 10 in and 20 x 30 in and the user's sizes of each test.
#pragma once

#include <string>
#include <vector>

#include "actions/action_records.h"
#include "actions/unit_conversion.h"
#include "mark_replaceable_strings.h"
#include "settings/canvas_list_records.h"
#include "settings/layout_settings.h"
#include "settings/text_field.h"
#include "settings_test_support.h"

namespace layout::customtest {

/// The staged bundle's strings, with the decimal mark replaceable.
struct StagedStrings : dialogtest::MarkReplaceableStrings {
    StagedStrings() : MarkReplaceableStrings(LAYOUT_RESOURCES) {}
};

using layouttest::paperSize;

/// The shipped 8 x 10 in and 20 x 30 in, and `userSizes` in a list of the user list's capacity.
inline XMLFileDataInfoStr canvasLists(const std::vector<PaperSizeDataStr>& userSizes) {
    XMLFileDataInfoStr lists;
    lists.CanvasTempData = {paperSize(1, "STR_CANVAS_SIZE_8X10", 203.2, 254.0),
                            paperSize(2, "STR_CANVAS_SIZE_20X30", 508.0, 762.0)};
    lists.CanvasTempCount = 2;
    lists.CustomCanvasData.assign(kUserCanvasCapacity, PaperSizeDataStr{});
    std::copy(userSizes.begin(), userSizes.end(), lists.CustomCanvasData.begin());
    lists.CustomCanvasCount = static_cast<int32_t>(userSizes.size());
    return lists;
}

inline PEGettingDocumentInfoStr photograph() {
    PEGettingDocumentInfoStr document{};
    document.sizeUnit = kUnitPixels;
    document.Width = 3000;
    document.Height = 2000;
    document.Resolution = 300;
    return document;
}

/// The user's names of `lists`, in order.
inline std::vector<std::string> userNames(const XMLFileDataInfoStr& lists) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < lists.CustomCanvasCount; ++i) {
        names.emplace_back(textFieldView(lists.CustomCanvasData[static_cast<std::size_t>(i)].Name));
    }
    return names;
}

}  // namespace layout::customtest
