// The part selection's view as its tests show it: a 300 × 200 preview in a 314 × 214 view lies 7
// points in on each side, and the first selection covers (100, 80)-(200, 140) in view points.
#pragma once

#include <cstdint>

#include "common_data.h"
#include "pattern/image_select_view.h"
#include "scripted_port.h"

namespace pattern_test {

inline constexpr char kSelectWindow[] = "PLPatternSelect";
inline constexpr char kSelectView[] = "imageView";
inline constexpr std::uint32_t kSelectPreviewWidth = 300;
inline constexpr std::uint32_t kSelectPreviewHeight = 200;
inline constexpr ui::Size kSelectViewSize{314, 214};
/// The first selection, in full-image pixels.
inline constexpr PlgRect kFirstSelection{93, 73, 100, 60};

/// Sizes the view in `port` and gives `model` a host image of the preview's size whose preview
/// has each pixel's column as its red.
inline void prepareSelection(dialogs_test::ScriptedPort& port,
                             kCommonDataClass_ZORVEX_common_V600_PS& model) {
    constexpr std::size_t kRgbBytes = 3;
    port.control(kSelectWindow, kSelectView).size = kSelectViewSize;
    ExportImageData data;
    data.width = kSelectPreviewWidth;
    data.height = kSelectPreviewHeight;
    data.previewWidth = kSelectPreviewWidth;
    data.previewHeight = kSelectPreviewHeight;
    data.previewData.assign(std::size_t{kSelectPreviewWidth} * kSelectPreviewHeight * kRgbBytes, 0);
    for (std::size_t i = 0; i < data.previewData.size(); i += kRgbBytes) {
        data.previewData[i] = static_cast<std::uint8_t>((i / kRgbBytes) % kSelectPreviewWidth);
    }
    model.setExportImageData(nullptr, data);
}

/// Shows the model's preview in `view` with the first selection chosen.
inline void showFirstSelection(pattern::kImageSelectView& view,
                               const kCommonDataClass_ZORVEX_common_V600_PS& model) {
    view.setM_clopFlag(true);
    view.setM_baseClopRect(kFirstSelection);
    const ExportImageData& image = model.getExportImageData();
    view.setBaseImage(image.previewData.data(), image.previewData.size(), kSelectPreviewWidth,
                      kSelectPreviewHeight, &model);
}

}  // namespace pattern_test
