// Widening and mirroring of working lines.
#include "band/line_ops.h"

#include <algorithm>
#include <cstring>

#include "command/cmd_info.h"
#include "rastercore/result_codes.h"
#include "record/job_context.h"

namespace {

constexpr std::int32_t kBits8Pixel = 24;
constexpr std::size_t kPixelBytes8 = 3;
constexpr std::size_t kPixelBytes16 = 6;

}  // namespace

void ZoomWi(std::uint8_t* destination, std::uint32_t destinationWidth, const std::uint8_t* source,
            std::uint32_t sourceWidth, std::int32_t bitsPerPixel) {
    const std::size_t pixelBytes =
        bitsPerPixel >= 8 ? static_cast<std::size_t>(bitsPerPixel) / 8 : 0;
    // A source without pixels has nothing to copy from, so the destination keeps its contents.
    if (pixelBytes == 0 || sourceWidth == 0) {
        return;
    }
    // The accumulator spreads the source steps evenly. Widening 2 pixels to 5, it runs 2, 4, 6
    // (less 5 is 1), 3, 5 (less 5 is 0), giving source pixels 0, 0, 0, 1, 1. The last step moves
    // past the source end, but the loop stops before reading there.
    std::uint64_t accumulator = 0;
    const std::uint8_t* from = source;
    for (std::uint32_t d = 0; d < destinationWidth; ++d) {
        std::memcpy(destination + std::size_t{d} * pixelBytes, from, pixelBytes);
        accumulator += sourceWidth;
        if (accumulator >= destinationWidth) {
            accumulator -= destinationWidth;
            from += pixelBytes;
        }
    }
}

std::int32_t PLG_Mirror_Function(const PLGContext* context, std::uint8_t* line,
                                 std::uint32_t pixelCount) {
    if (context == nullptr) {
        return rastercore::kResultFailure;
    }
    if (context->cmdInfo == nullptr || context->cmdInfo->mirror != kMirrorOn || pixelCount < 2) {
        return rastercore::kResultOk;
    }
    reversePixels(line, pixelCount,
                  context->bitsPerPixel == kBits8Pixel ? kPixelBytes8 : kPixelBytes16);
    return rastercore::kResultOk;
}

void reversePixels(std::uint8_t* line, std::uint32_t pixelCount, std::size_t pixelBytes) {
    // Must come before the address of the last pixel is formed: a count of 0 would wrap around in
    // the subtraction.
    if (pixelCount < 2) {
        return;
    }
    std::uint8_t* left = line;
    std::uint8_t* right = line + (std::size_t{pixelCount} - 1) * pixelBytes;
    // Whole pixels are swapped, so the sample order inside each is kept. With 5 pixels, 0 and 4
    // then 1 and 3 trade places, and the middle one stays.
    while (left < right) {
        std::swap_ranges(left, left + pixelBytes, right);
        left += pixelBytes;
        right -= pixelBytes;
    }
}
