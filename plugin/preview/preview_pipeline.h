// The preview's byte work: the host's preview pixels brought to RGB, mirrored, sharpened and
// colour-managed through the print core into displayable 8-bit RGB, turned for the roll, and the
// crop part cut out of the host's pixels.
//
// Host pixels hold one byte a channel, rows top to bottom, packed: 1 byte a pixel for grey
// images (modes 1 and 10), 3 for RGB (3 and 11) and 4 for every other mode. Every result is RGB,
// 3 bytes a pixel. A buffer shorter than its size asks for, or a size of zero, gives no image.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "preview/preview_display_transforms.h"
#include "rastercore/core_common_info_tbl.h"
#include "rastercore/preview_color.h"
#include "ui/pictures.h"

namespace preview {

/// The unsharp mask's pixel type for 8-bit RGB rows.
inline constexpr std::uint16_t kUnsharpRgb8 = 8;

/// Bytes a pixel of the host's preview for its image mode.
std::uint32_t hostBytesPerPixel(std::uint16_t imageMode);

/// True for the RGB image modes, whose pixels need no conversion into RGB.
bool isRgbHostMode(std::uint16_t imageMode);

/// The print core's preview functions and the unsharp mask as the pipeline calls them; tests
/// put their own in place.
struct PipelineSteps {
    /// Into RGB: `RasterCore_Prev_PreColorManagement`.
    std::function<std::int32_t(ColorDataRec&)> toRgb;
    /// Colour processing and display matching: `RasterCore_Prev_ColorManagement`.
    std::function<std::int32_t(ColorDataRec&)> colorManage;
    /// One row sharpened between its neighbours (null at the image's ends), 1 on success.
    std::function<int(std::int32_t strength, void* destination, const void* previous,
                      const void* current, const void* next, std::uint32_t width)>
        unsharp;
};

/// The core's functions over the job record (filled, and kept by the caller while the steps
/// run), and the imaging library's unsharp mask.
PipelineSteps coreSteps(const CoreCommonInfoTbl* record);

/// The same, matching through display transforms kept for the record's settings.
PipelineSteps coreSteps(const CoreCommonInfoTbl* record, const DisplayTransforms& transforms);

/// What a conversion depends on besides the pixels.
struct ConversionSettings {
    std::uint16_t imageMode = 3;
    bool mirror = false;
    std::int32_t strength = 0;  ///< sharpening; below 1 none
    /// False when the job record could not be filled: the core is not called, so a non-RGB
    /// image gives none and an RGB image is shown without colour management.
    bool recordFilled = true;
};

/// The converted pixels (none when no image can be made) and the first non-zero code of the
/// core's calls.
struct Conversion {
    std::optional<std::vector<std::uint8_t>> rgb;
    std::uint64_t errCode = 0;
};

/// Memory a caller keeps between conversions, so that a pass writes its sharpened pixels into
/// pages it already has instead of taking and faulting in a new image-sized buffer.
struct PipelineBuffers {
    std::vector<std::uint8_t> sharpened;
};

/// The host's pixels as sharpened, colour-managed RGB of the same width and height. A failed
/// conversion into RGB or a failed sharpening gives no image; a failed colour management gives
/// the image without it.
Conversion convertPreviewPixels(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                std::uint32_t height, const ConversionSettings& settings,
                                const PipelineSteps& steps, PipelineBuffers& buffers);

/// The same with buffers of its own.
Conversion convertPreviewPixels(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                std::uint32_t height, const ConversionSettings& settings,
                                const PipelineSteps& steps);

/// Each row reversed pixel by pixel.
std::vector<std::uint8_t> mirrorRows(std::span<const std::uint8_t> rgb, std::uint32_t width,
                                     std::uint32_t height);

/// The RGB image wrapped for display; for the roll preview printed across (`turned`), turned by
/// 90 degrees clockwise: height pixels wide, its row i the column i read from the bottom up.
ui::RgbImage displayImage(std::vector<std::uint8_t> rgb, std::uint32_t width, std::uint32_t height,
                          bool turned);

/// The crop part of the host's pixels, in the host's colour type.
struct PartImage {
    std::vector<std::uint8_t> bytes;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

/// The part of the preview under `selection` (image pixels, y upward from the image's bottom
/// edge) of an image of imageWidth × imageHeight pixels shown by a preview of width × height
/// pixels; the part is held inside the preview. None for an empty part, a short buffer or a
/// zero size.
std::optional<PartImage> cutPart(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                 std::uint32_t height, std::uint16_t imageMode,
                                 std::uint32_t imageWidth, std::uint32_t imageHeight,
                                 const ui::Rect& selection);

}  // namespace preview
