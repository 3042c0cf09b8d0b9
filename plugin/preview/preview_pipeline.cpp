// The preview's byte work from the host's pixels to displayable RGB and the crop part.
#include "preview/preview_pipeline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "imaging/buffer/rgb_rows.h"
#include "imaging/buffer/unsharp.h"

namespace preview {

namespace {

constexpr std::uint32_t kRgbBytes = 3;
constexpr std::uint32_t kGreyBytes = 1;
constexpr std::uint32_t kOtherBytes = 4;

constexpr std::uint16_t kModeGrey = 1;
// The 16-bit modes take the same sizes as their 8-bit counterparts, because the preview's pixels
// hold one byte a channel whatever the image's depth.
constexpr std::uint16_t kModeGrey16 = 10;
constexpr std::uint16_t kModeRgb = 3;
constexpr std::uint16_t kModeRgb16 = 11;

// width × height × bytes a pixel, or none when it is zero or does not fit the core's 32-bit sizes.
std::optional<std::uint32_t> byteCount(std::uint32_t width, std::uint32_t height,
                                       std::uint32_t bytesPerPixel) {
    // Multiplied in 64 bits so that the limit sees what 32 bits would have wrapped: 40000 × 40000
    // × 3 is 4,800,000,000, above 4,294,967,295, and gives none.
    const std::uint64_t count = std::uint64_t{width} * height * bytesPerPixel;
    if (count == 0 || count > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(count);
}

// Later failures do not replace the first code. The cast through 32 bits keeps a negative result
// from being sign-extended: -1 is kept as 4294967295.
void keepFirstError(std::uint64_t& errCode, std::int32_t result) {
    if (errCode == 0 && result != 0) {
        errCode = static_cast<std::uint32_t>(result);
    }
}

// The host's pixels converted into RGB through the core (for images that are not RGB).
std::optional<std::vector<std::uint8_t>> toRgb(std::span<const std::uint8_t> pixels,
                                               std::uint32_t width, std::uint32_t height,
                                               std::uint32_t rgbSize,
                                               const ConversionSettings& settings,
                                               const PipelineSteps& steps, std::uint64_t& errCode) {
    // The conversion needs the job record, so without it there is no RGB image and no error code
    // either.
    if (!settings.recordFilled) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> rgb(rgbSize, 0);
    ColorDataRec data{};
    // The record borrows both buffers for the length of the call; the braces above leave the
    // fields not set here at zero.
    data.source = pixels.data();
    data.destination = rgb.data();
    data.width = width;
    data.height = height;
    data.destinationSize = rgbSize;
    const std::int32_t result = steps.toRgb(data);
    keepFirstError(errCode, result);
    // A failed call may have written part of the buffer, so the buffer is dropped and the code
    // alone reaches the caller.
    if (result != 0) {
        return std::nullopt;
    }
    return rgb;
}

// The filter works on a row and its two neighbours. An image of one or two rows is passed on
// unsharpened, which does not count as a failure.
bool sharpens(std::uint32_t height, std::int32_t strength) {
    constexpr std::uint32_t kWindowRows = 3;
    return height >= kWindowRows && strength >= 1;
}

// Each row sharpened between its neighbours into `sharpened`; false when a row fails.
bool sharpen(std::span<const std::uint8_t> rgb, std::uint32_t width, std::uint32_t height,
             std::int32_t strength, const PipelineSteps& steps,
             std::vector<std::uint8_t>& sharpened) {
    // sharpenRgbRows hands out the row pointers, and the lambda adds the strength and the width.
    // The output goes into the caller's vector so that its memory can serve the next pass.
    return imaging::sharpenRgbRows(
        rgb, width, height,
        [&](void* destination, const void* previous, const void* current, const void* next) {
            return steps.unsharp(strength, destination, previous, current, next, width);
        },
        sharpened);
}

}  // namespace

std::uint32_t hostBytesPerPixel(std::uint16_t imageMode) {
    if (imageMode == kModeGrey || imageMode == kModeGrey16) {
        return kGreyBytes;
    }
    return isRgbHostMode(imageMode) ? kRgbBytes : kOtherBytes;
}

bool isRgbHostMode(std::uint16_t imageMode) {
    return imageMode == kModeRgb || imageMode == kModeRgb16;
}

PipelineSteps coreSteps(const CoreCommonInfoTbl* record) {
    PipelineSteps steps;
    steps.toRgb = [record](ColorDataRec& data) {
        return RasterCore_Prev_PreColorManagement(record, &data);
    };
    steps.colorManage = [record](ColorDataRec& data) {
        return RasterCore_Prev_ColorManagement(record, &data, nullptr);
    };
    // Takes nothing from the record, so sharpening also works when the record could not be filled.
    steps.unsharp = [](std::int32_t strength, void* destination, const void* previous,
                       const void* current, const void* next, std::uint32_t width) {
        return imaging::UnsharpL(strength, destination, previous, current, next, width,
                                 kUnsharpRgb8);
    };
    return steps;
}

PipelineSteps coreSteps(const CoreCommonInfoTbl* record, const DisplayTransforms& transforms) {
    // Starts from the plain steps and replaces colour management alone. The transforms are
    // captured by reference and must outlive the returned steps, as must the record, which is
    // dereferenced at each call.
    PipelineSteps steps = coreSteps(record);
    steps.colorManage = [record, &transforms](ColorDataRec& data) {
        return transforms.colorManage(*record, data);
    };
    return steps;
}

Conversion convertPreviewPixels(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                std::uint32_t height, const ConversionSettings& settings,
                                const PipelineSteps& steps) {
    // These buffers end with the call. That is possible because the result owns its pixels and
    // does not point into them.
    PipelineBuffers buffers;
    return convertPreviewPixels(pixels, width, height, settings, steps, buffers);
}

Conversion convertPreviewPixels(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                std::uint32_t height, const ConversionSettings& settings,
                                const PipelineSteps& steps, PipelineBuffers& buffers) {
    Conversion conversion;
    const auto rgbSize = byteCount(width, height, kRgbBytes);
    // Both sizes have to fit: a four-byte image of 20000 × 60000 needs 3.6 billion bytes as RGB,
    // which fits, but 4.8 billion as host pixels, which does not.
    const auto hostSize = byteCount(width, height, hostBytesPerPixel(settings.imageMode));
    if (!rgbSize || !hostSize || pixels.size() < *hostSize) {
        return conversion;
    }
    // Each step reads the last one's pixels, the host's own for RGB images, and writes new ones.
    std::span<const std::uint8_t> current = pixels.first(*rgbSize);
    std::vector<std::uint8_t> converted;
    if (!isRgbHostMode(settings.imageMode)) {
        auto rgb = toRgb(pixels.first(*hostSize), width, height, *rgbSize, settings, steps,
                         conversion.errCode);
        if (!rgb) {
            return conversion;
        }
        converted = std::move(*rgb);
        // `current` is a view, so it has to be pointed at the new pixels each time a step replaces
        // them.
        current = converted;
    }
    if (settings.mirror) {
        // mirrorRows builds its result before the assignment releases the old pixels, which
        // `current` may still be viewing; the next line then moves the view on.
        converted = mirrorRows(current, width, height);
        current = converted;
    }
    if (sharpens(height, settings.strength)) {
        // A failed row gives up the whole image, while an error code from the conversion into RGB
        // stays in the result.
        if (!sharpen(current, width, height, settings.strength, steps, buffers.sharpened)) {
            return conversion;
        }
        current = buffers.sharpened;
    }
    if (settings.recordFilled) {
        // A new buffer for each pass, since it is moved out as the result; the sharpened pixels
        // stay with the caller's buffers.
        std::vector<std::uint8_t> managed(*rgbSize, 0);
        ColorDataRec data{};
        data.source = current.data();
        data.destination = managed.data();
        data.width = width;
        data.height = height;
        data.destinationSize = *rgbSize;
        const std::int32_t result = steps.colorManage(data);
        keepFirstError(conversion.errCode, result);
        // On failure the managed buffer is dropped and `current` still holds the pixels from
        // before. The fallback moves them out when they are the local `converted`, and copies them
        // when they belong to the host or to the caller's buffers.
        if (result == 0) {
            conversion.rgb = std::move(managed);
            return conversion;
        }
    }
    // Shown without colour management.
    conversion.rgb = current.data() == converted.data()
                         ? std::move(converted)
                         : std::vector<std::uint8_t>(current.begin(), current.end());
    return conversion;
}

std::vector<std::uint8_t> mirrorRows(std::span<const std::uint8_t> rgb, std::uint32_t width,
                                     std::uint32_t height) {
    return imaging::mirrorRgbRows(rgb, width, height);
}

ui::RgbImage displayImage(std::vector<std::uint8_t> rgb, std::uint32_t width, std::uint32_t height,
                          bool turned) {
    ui::RgbImage image;
    if (!turned) {
        image.width = static_cast<int>(width);
        image.height = static_cast<int>(height);
        // Without a turn the pixels are moved, not copied.
        image.pixels = std::move(rgb);
        return image;
    }
    // Width and height change places. Rows (1 2), (3 4), (5 6) become (5 3 1), (6 4 2).
    image.width = static_cast<int>(height);
    image.height = static_cast<int>(width);
    image.pixels = imaging::turnRgbQuarterClockwise(rgb, width, height);
    return image;
}

std::optional<PartImage> cutPart(std::span<const std::uint8_t> pixels, std::uint32_t width,
                                 std::uint32_t height, std::uint16_t imageMode,
                                 std::uint32_t imageWidth, std::uint32_t imageHeight,
                                 const ui::Rect& selection) {
    const std::uint32_t bytesPerPixel = hostBytesPerPixel(imageMode);
    const auto hostSize = byteCount(width, height, bytesPerPixel);
    // Infinite or NaN values are turned away before the truncation and the casts to integers,
    // which have no defined result for them.
    const bool finite = std::isfinite(selection.x) && std::isfinite(selection.y) &&
                        std::isfinite(selection.width) && std::isfinite(selection.height);
    if (!hostSize || pixels.size() < *hostSize || imageWidth == 0 || !finite) {
        return std::nullopt;
    }
    // Image pixels per preview pixel, the same on both axes.
    const double ratio = static_cast<double>(imageWidth) / width;
    // The selection's y runs upward and rows run downward, so the first row comes from its upper
    // edge. For an image 3000 high at a ratio of 10, y 1000 with height 500 starts at row (3000 -
    // 1500) / 10 = 150.
    const double firstRow = std::trunc((imageHeight - (selection.y + selection.height)) / ratio);
    const double firstColumn = std::trunc(selection.x / ratio);
    const double top = std::clamp(firstRow, 0.0, static_cast<double>(height));
    const double left = std::clamp(firstColumn, 0.0, static_cast<double>(width));
    // Counted from the unheld first row, so a part reaching over the top loses rows instead of
    // sliding down: first row -5 with 20 rows gives rows 0 to 15. The lower bound `top` keeps the
    // height from going negative.
    const double bottom = std::clamp(firstRow + std::trunc(selection.height / ratio), top,
                                     static_cast<double>(height));
    const double right = std::clamp(firstColumn + std::trunc(selection.width / ratio), left,
                                    static_cast<double>(width));
    PartImage part;
    part.width = static_cast<std::uint32_t>(right - left);
    part.height = static_cast<std::uint32_t>(bottom - top);
    // Reached for a selection outside the preview, and for one smaller than a preview pixel: 7
    // image pixels at a ratio of 10 truncate to 0.
    if (part.width == 0 || part.height == 0) {
        return std::nullopt;
    }
    const auto row0 = static_cast<std::size_t>(top);
    const auto column0 = static_cast<std::size_t>(left);
    const std::size_t partRowBytes = std::size_t{part.width} * bytesPerPixel;
    part.bytes.resize(partRowBytes * part.height);
    for (std::uint32_t row = 0; row < part.height; ++row) {
        // Source rows are as wide as the preview and the part's rows are packed to its own width,
        // so each is copied separately. Row 150, column 50 of an RGB preview 400 wide begins at
        // (150 × 400 + 50) × 3 = byte 180150.
        const std::size_t from = ((row0 + row) * width + column0) * bytesPerPixel;
        std::memcpy(part.bytes.data() + row * partRowBytes, pixels.data() + from, partRowBytes);
    }
    return part;
}

}  // namespace preview
