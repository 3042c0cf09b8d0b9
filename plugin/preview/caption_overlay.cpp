// The caption overlay's placement and its drawing operations.
#include "preview/caption_overlay.h"

#include "graphics/text.h"
#include "preview/preview_geometry_internal.h"
#include "preview/preview_rect.h"

namespace preview {
namespace {

using geometry_detail::kInfoAboveImage;
using geometry_detail::kPreviewLayout;
using geometry_detail::kPreviewRoll;

constexpr std::int32_t kTurned = 1;  // print direction: turned by 90 degrees on the roll
constexpr double kDimmedAlpha = 0.5;
constexpr double kFullAlpha = 1.0;
// The text container stands this many points before the drawing point, and sets its line as many
// points in from its own edge.
constexpr double kContainerLeadIn = 5;
constexpr double kContainerLinePadding = 5;

/// The transformation that applies `first`, then `then`.
ui::AffineTransform after(const ui::AffineTransform& then, const ui::AffineTransform& first) {
    // Each column is `then` applied to a column of `first`, with `then`'s own shift added only to
    // the last, so a point goes to (a·x + c·y + tx, b·x + d·y + ty). The order counts: a mirror
    // after a shift by 10 takes x = 0 to −10, while the shift after the mirror takes it to 10.
    return {then.a * first.a + then.c * first.b,
            then.b * first.a + then.d * first.b,
            then.a * first.c + then.c * first.d,
            then.b * first.c + then.d * first.d,
            then.a * first.tx + then.c * first.ty + then.tx,
            then.b * first.tx + then.d * first.ty + then.ty};
}

constexpr ui::AffineTransform kMirrorLeftRight{-1, 0, 0, 1, 0, 0};
constexpr ui::AffineTransform kMirrorTopBottom{1, 0, 0, -1, 0, 0};
constexpr ui::AffineTransform kRotate270{0, -1, 1, 0, 0, 0};  // (x, y) → (y, −x)

ui::AffineTransform translation(double tx, double ty) {
    return {1, 0, 0, 1, tx, ty};
}

/// A length held as a 32-bit floating-point number, as the translation keeps it.
double single(double value) {
    // Narrowed to float and widened again, so 0.1 comes back as about 0.1000000015. The roll clip
    // is worked out from the narrowed shifts, which keeps it in step with the transformation.
    return static_cast<float>(value);
}

/// The drawing point in the roll preview, for bounds (0, 0, w, h), caption area P and text
/// height th.
ui::Point rollPoint(const CaptionSettings& settings, double w, double h, const ui::Rect& page,
                    double th) {
    const bool mirrored = settings.mirror == 1;
    const bool turned = settings.printDirection == kTurned;
    // Above the image, the line hangs one text height below the top of the area; otherwise it
    // starts from the area's bottom edge. On a turned print those edges become the area's right
    // and left sides.
    if (settings.infoPosition == kInfoAboveImage) {
        if (turned) {
            return {mirrored ? 0 : -h, w - th};
        }
        return {mirrored ? -w : 0, h - th};
    }
    if (turned) {
        return {mirrored ? 0 : -h, w - page.width};
    }
    return {mirrored ? -w : 0, h - page.height};
}

}  // namespace

CaptionPlacement layoutCaptionPlacement(const CaptionSettings& settings, ui::Size frame,
                                        double textHeight) {
    const bool mirrored = settings.mirror == 1;
    CaptionPlacement placement;
    placement.transform = mirrored ? kMirrorLeftRight : ui::AffineTransform{};
    placement.clip = PreviewMakeRect(0, 0, frame.width, frame.height);
    // The mirror negates x, so a line starting at −width lands on the frame's right edge and runs
    // leftward: at width 400, −400 goes to 400.
    placement.point = {mirrored ? -frame.width : 0, frame.height - textHeight};
    return placement;
}

CaptionPlacement rollCaptionPlacement(const CaptionViewState& caption,
                                      const CaptionSettings& settings, double textHeight) {
    const ui::Rect& p = caption.m_pageRect;
    const ui::Rect& e = caption.m_enableRect;
    const double fw = caption.frame.width;
    const double fh = caption.frame.height;
    const bool mirrored = settings.mirror == 1;
    const bool turned = settings.printDirection == kTurned;

    ui::AffineTransform turn;
    double tx = 0;
    double ty = 0;
    ui::Rect clip;
    if (turned) {
        // Mirror after rotation takes (x, y) to (y, x), so a mirrored turned caption runs up the
        // area, and an unmirrored one runs down it.
        turn = mirrored ? after(kMirrorTopBottom, kRotate270) : kRotate270;
        // The text's x axis runs along the view's height here, so tx comes from the area's y and
        // height, and ty from its x and width.
        tx = single(mirrored ? p.y : fh - (p.y + p.height));
        ty = single(p.x + p.width - fw);
        // The enable rectangle taken back through the turn and the shift, because the clip is set
        // after the transformation. Width and height change places with the axes.
        clip = mirrored ? PreviewMakeRect(e.y - tx, e.x - ty, e.height, e.width)
                        : PreviewMakeRect(-(e.y + tx) - e.height, e.x - ty, e.height, e.width);
    } else {
        turn = mirrored ? kMirrorLeftRight : ui::AffineTransform{};
        // With frame width 400 and an area from x = 50 to 350, the mirrored tx is 50. The drawing
        // point's x of −400 then becomes −(−400 + 50) = 350, the area's right edge.
        tx = single(mirrored ? fw - (p.x + p.width) : p.x);
        ty = single(p.y + p.height - fh);
        // Mirroring swaps left and right, so the clip starts from the enable rectangle's negated
        // right edge.
        clip = mirrored ? PreviewMakeRect(-(e.x + tx + e.width), e.y - ty, e.width, e.height)
                        : PreviewMakeRect(e.x - tx, e.y - ty, e.width, e.height);
    }
    CaptionPlacement placement;
    // Shift first, then turn: rollPoint and the clips above are worked out for this order and must
    // change with it.
    placement.transform = after(turn, translation(tx, ty));
    placement.clip = clip;
    placement.point = rollPoint(settings, fw, fh, p, textHeight);
    return placement;
}

ui::Point captionLineOrigin(ui::Point point, double textHeight) {
    const ui::Point container{point.x - kContainerLeadIn, point.y - textHeight / 2};
    // The lead-in and the padding cancel across, so they must stay equal; only the half line is
    // left. Point (0, 90) with a height of 20 gives (0, 80).
    return {container.x + kContainerLinePadding, container.y};
}

double captionTextHeight(const std::string& text, double textSize) {
    if (textSize <= 0) {
        return 0;
    }
    const auto metrics = gfx::measureLine(gfx::FontStyle{textSize}, text);
    // A failed measurement gives 0 and the caption is still drawn, with its line box starting at
    // the drawing point itself.
    return metrics ? metrics->ascent + metrics->descent + metrics->leading : 0;
}

void appendCaption(ui::Drawing& drawing, const CaptionViewState& caption,
                   const CaptionSettings& settings) {
    const bool shown =
        settings.previewSelect == kPreviewLayout || settings.previewSelect == kPreviewRoll;
    // Checked before the text is dereferenced below; nothing has been appended yet, so leaving
    // here keeps the saves and restores paired.
    if (!caption.m_captionText || caption.hidden || !shown) {
        return;
    }
    const std::string& text = *caption.m_captionText;
    const double size = caption.m_captionTextSize;
    const double textHeight = captionTextHeight(text, size);
    const ui::Rect& frame = caption.frame;
    const bool roll = settings.previewSelect == kPreviewRoll;
    const CaptionPlacement placement =
        roll ? rollCaptionPlacement(caption, settings, textHeight)
             : layoutCaptionPlacement(settings, {frame.width, frame.height}, textHeight);
    const ui::Point origin = captionLineOrigin(placement.point, textHeight);
    const auto line = [&](double alpha) {
        return ui::draw::Text{text, origin, size, ui::Color{0, 0, 0, alpha}, 0};
    };

    auto& ops = drawing.ops;
    // The overlay draws inside its frame only, in its own coordinates.
    ops.push_back(ui::draw::Save{});
    ops.push_back(ui::draw::Concat{translation(frame.x, frame.y)});
    // Set before the caption's transformation: after a left-right mirror the same rectangle would
    // cover −width to 0, outside the frame.
    ops.push_back(ui::draw::Clip{PreviewMakeRect(0, 0, frame.width, frame.height)});
    ops.push_back(ui::draw::SetAntialias{false});
    ops.push_back(ui::draw::Concat{placement.transform});
    if (roll) {
        ops.push_back(ui::draw::Save{});
        // The whole line at half strength; the opaque pass below covers it inside the enable
        // rectangle, leaving only the parts outside dimmed.
        ops.push_back(line(kDimmedAlpha));
        ops.push_back(ui::draw::Restore{});
        ops.push_back(ui::draw::Save{});
        // Held between its own save and restore, so that the clip ends with the full-strength
        // line.
        ops.push_back(ui::draw::Clip{placement.clip});
        ops.push_back(line(kFullAlpha));
        ops.push_back(ui::draw::Restore{});
    } else {
        ops.push_back(line(kFullAlpha));
    }
    // Pairs with the first save, so that operations appended later do not inherit the overlay's
    // shift, clip or mirror.
    ops.push_back(ui::draw::Restore{});
}

}  // namespace preview
