// The caption's size and its place on the page.
#include "caption/caption_geometry.h"

#include <algorithm>
#include <cstdlib>

#include "caption/caption_text.h"
#include "command/cmd_info.h"
#include "rastercore/result_codes.h"
#include "record/job_context.h"
#include "util/units.h"

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kTextBitmapHeightMm = 10.0;    // one centimetre of text band
constexpr double kTextBitmapWidening = 1.15;    // room after the measured text
// Paper lengths and margins are in tenths of a millimetre, so 2032 is 203.2 mm.
constexpr std::int32_t kMinPaperLength = 2032;  // 8 inches: the printable length's floor
constexpr std::int32_t kCaptionRoom = 100;      // 1 cm kept for the caption when fitted
constexpr std::int32_t kLeftAlignment = 8;      // the caption starts on a whole byte of a mask

// Rounds up to the next multiple of 8: 13 becomes 16, and 16 stays.
std::int32_t alignedUp(std::int32_t left) {
    return left % kLeftAlignment == 0 ? left : (left / kLeftAlignment + 1) * kLeftAlignment;
}

}  // namespace

std::int32_t PLG_Get_CaptionWiAndHi(PLGContext* context, std::int16_t a, std::int16_t b,
                                    std::int16_t c) {
    if (context == nullptr || c == 0) {
        return rastercore::kResultFailure;
    }
    // The font size is stored first because the measurement below uses it. The division drops the
    // fraction.
    context->captionFontSize = static_cast<std::int16_t>(a * b / c);
    const double measured = GetTextWidthORHeight(context->captionFontSize, kTextStyleBold,
                                                 context->captionText, kTextMeasureWidth);
    // The measured width loses its fraction before it is widened: 301.7 becomes 301, and 301 ×
    // 1.15 gives 346.
    context->textBitmapWidth = static_cast<std::int32_t>(
        static_cast<double>(static_cast<std::int32_t>(measured)) * kTextBitmapWidening);
    // At 200 dpi this gives 78 pixels, from 78.74.
    context->textBitmapHeight =
        static_cast<std::int32_t>(kTextBitmapHeightMm * b / kMillimetresPerInch);
    const double scale = context->captionScale;
    const auto scaled = [scale](std::int32_t pixels) {
        return static_cast<std::int32_t>(scale * pixels);
    };
    // With a scale of 3, a 346 by 78 text bitmap gives a caption of 1038 by 234, or 234 by 1038
    // when turned.
    if (context->rotate != 0) {
        context->captionWidth = scaled(context->textBitmapHeight);
        context->captionHeight = scaled(context->textBitmapWidth);
    } else {
        context->captionWidth = scaled(context->textBitmapWidth);
        context->captionHeight = scaled(context->textBitmapHeight);
    }
    return rastercore::kResultOk;
}

void PLG_Get_Caption_Rec(PLGContext* context, TARNRect* captionRect) {
    if (context == nullptr || context->cmdInfo == nullptr || captionRect == nullptr) {
        return;
    }
    const Cmd_Info& info = *context->cmdInfo;
    // Dots per tenth of a millimetre, which turns margins into dots: about 2.36 at 600 dpi.
    const double horizontal = context->outputResolution[0] / kTenthsPerInch;
    const double vertical = context->outputResolution[1] / kTenthsPerInch;
    const std::int32_t t = info.topMargin;
    const std::int32_t b = info.bottomMargin;

    // The printable area.
    const auto width = static_cast<std::int32_t>(context->paperWidthDots -
                                                 (info.leftMargin + info.rightMargin) * horizontal);
    // Paper shorter than 8 inches is treated as 8 inches long. At 600 dpi that is 4800 dots, and
    // margins of 50 at both ends leave 4563.
    std::int32_t length =
        kMinPaperLength * vertical > context->paperHeightDots
            ? static_cast<std::int32_t>((kMinPaperLength - t - b) * vertical)
            : static_cast<std::int32_t>(context->paperHeightDots - (t + b) * vertical);
    const bool turned = context->rotate != 0;
    const bool kindTop = context->captionKind == kCaptionKindTop;
    if (context->expansionReduction == 1 && context->fitType == 1 && !turned) {
        // When the margin on the caption's side is at least as large as the other, the full
        // centimetre is added. Otherwise only what the difference between the margins falls short
        // of it is added: margins of 50 and 20 with a bottom caption add 70 tenths, 165 dots at
        // 600 dpi.
        if ((t >= b && kindTop) || (b >= t && context->captionKind == kCaptionKindBottom)) {
            length += static_cast<std::int32_t>(kCaptionRoom * vertical);
        } else if (std::abs(t - b) < kCaptionRoom) {
            length += static_cast<std::int32_t>(vertical * (kCaptionRoom - std::abs(t - b)));
        }
    }

    const std::int32_t w = context->captionWidth;
    const std::int32_t h = context->captionHeight;
    const bool mirrored = info.mirror == 1;
    TARNRect rect{};
    if (!turned) {
        // Mirroring moves the caption to the far end of its reading direction, and a caption
        // longer than the area is cut to it.
        rect.left = mirrored ? std::max(width - w, 0) : 0;
        rect.right = std::min(mirrored ? width : w, width);
        rect.top = kindTop ? 0 : length - h;
        rect.bottom = kindTop ? h : length;
    } else {
        rect.top = mirrored ? std::max(length - h, 0) : 0;
        rect.bottom = std::min(mirrored ? length : h, length);
        rect.left = kindTop ? width - w : 0;
        rect.right = kindTop ? width : w;
    }
    // Only the left edge moves, so the rectangle can end up to 7 dots narrower than captionWidth.
    // The merge accepts a narrower rectangle but rejects a wider one.
    rect.left = alignedUp(rect.left);
    *captionRect = rect;
}
