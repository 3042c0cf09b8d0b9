// The preview's drawing and its cursor regions.
#include "preview/preview_drawing.h"

#include <algorithm>

#include "graphics/text.h"
#include "preview/preview_geometry.h"
#include "preview/preview_geometry_internal.h"
#include "preview/preview_rect.h"

namespace preview {
namespace {

using geometry_detail::kFitMagnification;
using geometry_detail::kPreviewImage;
using geometry_detail::kPreviewLayout;
using geometry_detail::kPreviewRoll;
namespace draw = ui::draw;

constexpr ui::Color kBackground{0.705, 0.705, 0.705, 1};
constexpr ui::Color kSheetArea{0.86, 0.86, 0.86, 1};
constexpr ui::Color kWhite{1, 1, 1, 1};
constexpr ui::Color kBlack{0, 0, 0, 1};
constexpr ui::Color kShadow{0.5, 0.5, 0.5, 1};  // the toolkit's grey
constexpr ui::Color kLabelText = kBlack;

constexpr double kLineWidth = 1.0;
constexpr double kOutlineOffset = 1.0;  // outlines stand one point outside the paper or image
constexpr double kShadowOffset = 2.0;   // to the right of and below the paper
constexpr double kDimmedOpacity = 0.5;  // the image outside the printable area
constexpr double kFullOpacity = 1.0;

constexpr double kLabelFontSize = 10.0;
constexpr double kLabelHeight = 12.0;
constexpr double kLabelGap = 3.0;  // between the roll section and its labels

constexpr double kCropLineWidth = 0.5;
constexpr double kCropDash = 3.0;

constexpr std::int32_t kCropDrag = 1;  // m_dragging while a crop rectangle is drawn

// A negative inset enlarges the rectangle: 100 × 50 at (10, 10) becomes 102 × 52 at (9, 9). The
// clips and white fills that use it reach as far as the outlines, which stand on that same edge.
ui::Rect grown(const ui::Rect& rect) {
    return previewInsetRect(rect, -kOutlineOffset, -kOutlineOffset);
}

// An open, solid stroke: the ends are not joined and the dash list is empty, so a caller that
// wants a closed shape repeats its first point, as outline does.
draw::StrokeLines line(std::vector<ui::Point> points, ui::Color color) {
    return draw::StrokeLines{std::move(points), false, color, kLineWidth, {}, 0};
}

// Closed by the flag after the points, so four corners are enough. The stroke runs on the
// rectangle itself; callers that want it outside pass a grown one.
draw::StrokeLines rectangle(const ui::Rect& r, ui::Color color, double width = kLineWidth) {
    return draw::StrokeLines{
        {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}},
        true,
        color,
        width,
        {},
        0};
}

/// Four lines one point outside the rectangle, from its lower-left corner around and back.
draw::StrokeLines outline(const ui::Rect& r, ui::Color color) {
    const double left = r.x - kOutlineOffset;
    const double bottom = r.y - kOutlineOffset;
    const double right = r.x + r.width + kOutlineOffset;
    const double top = r.y + r.height + kOutlineOffset;
    return line({{left, bottom}, {left, top}, {right, top}, {right, bottom}, {left, bottom}},
                color);
}

/// The picture the image steps draw: the crop part while cropping applies (possibly none), else
/// the whole preview.
PreviewPicture pictureToDraw(const PreviewState& state) {
    // While cropping applies, an empty crop part is returned as it is and the whole preview does
    // not stand in for it: the image steps then add nothing, while outlines and labels are still
    // drawn.
    return croppingApplies(state) ? state.m_partCGImageRef : state.m_CGImageRef;
}

void image(std::vector<ui::DrawOp>& ops, const PreviewPicture& picture, const ui::Rect& where,
           double opacity) {
    // An empty picture adds no operation, so callers need not test for one.
    if (picture) {
        ops.push_back(draw::Image{picture, where, opacity});
    }
}

void paintLayout(std::vector<ui::DrawOp>& ops, const PreviewState& state,
                 const PreviewPicture& picture) {
    const ui::Rect& where = state.m_imageRect_layoutPV;
    ops.push_back(draw::Save{});
    // The image goes down twice in the same place: first dimmed and unclipped, then at full
    // opacity inside the printable page. The opaque pass covers the dimmed one there, so only what
    // runs past the page stays pale. Reversing the two would lay the dimmed copy over the clear
    // one.
    image(ops, picture, where, kDimmedOpacity);
    ops.push_back(draw::Clip{grown(state.m_pageRect_layoutPV)});
    image(ops, picture, where, kFullOpacity);
    // Ends the page clip before the outline, shadow and handles, which lie partly or wholly
    // outside the page and would be cut off by it.
    ops.push_back(draw::Restore{});

    const ui::Rect& paper = state.m_paperRect_layoutPV;
    // With y upward, subtracting puts the shadow below the paper. For paper of 100 × 140 at (10,
    // 10) the vertical line stands at x = 112 from y = 150 down to 9, and the horizontal one at y
    // = 8 runs from x = 112 back to 10, just outside the black outline at 111 and 9.
    const double shadowX = paper.x + paper.width + kShadowOffset;
    const double shadowY = paper.y - kShadowOffset;
    ops.push_back(draw::Save{});
    ops.push_back(draw::SetAntialias{false});
    ops.push_back(outline(paper, kBlack));
    ops.push_back(line({{shadowX, paper.y + paper.height}, {shadowX, paper.y - 1}}, kShadow));
    ops.push_back(line({{shadowX, shadowY}, {paper.x, shadowY}}, kShadow));
    // Handles are drawn only where the image's size is set by a magnification; other fit types
    // have no size to drag. Their rectangles come from getLayoutPVImageRect.
    if (state.m_noFrame == 0 && state.m_expansionReduction == 1 &&
        state.m_fitType == kFitMagnification) {
        for (const ui::Rect* corner :
             {&state.m_corner_TL, &state.m_corner_TR, &state.m_corner_BL, &state.m_corner_BR}) {
            ops.push_back(rectangle(*corner, kBlack));
        }
    }
    ops.push_back(draw::Restore{});
}

void paintImagePreview(ui::Drawing& drawing, const PreviewState& state,
                       const PreviewPicture& picture) {
    auto& ops = drawing.ops;
    ops.push_back(draw::Save{});
    // The image is drawn into the grown rectangle, so it reaches the border stroked on that same
    // edge below and no ground shows between them.
    image(ops, picture, grown(state.m_imageRect_imagePV), kFullOpacity);
    ops.push_back(draw::Restore{});
    if (state.m_dragging == kCropDrag) {
        // The crop rectangle is kept relative to the uncropped image's origin.
        const ui::Rect& origin = state.m_originImageRect_imagePV;
        const ui::Rect& crop = state.m_clopRect;
        ops.push_back(draw::Save{});
        ops.push_back(draw::SetAntialias{false});
        // Drawn after the image and before the border. The origin is added because m_clopRect
        // starts at the uncropped image's corner: a crop at (50, 20) over an image at (39, 7) is
        // drawn at (89, 27).
        drawCropRect(drawing, PreviewMakeRect(crop.x + origin.x, crop.y + origin.y, crop.width,
                                              crop.height));
        ops.push_back(draw::Restore{});
    }
    ops.push_back(draw::Save{});
    ops.push_back(draw::SetAntialias{false});
    ops.push_back(rectangle(grown(state.m_imageRect_imagePV), kBlack));
    ops.push_back(draw::Restore{});
}

/// A roll label: the text in its box at (x, y), whose width is the text's at the label font but
/// at most `limit` (the limit when the font cannot be measured), its line at the box's top.
/// `flushRight` puts the box's right edge at x instead.
draw::Text label(const std::string& text, double x, double y, double limit, bool flushRight) {
    // With x = 200, limit 80 and a text 60 wide, a flush-right box starts at 140; a text 95 wide
    // is held to 80 and starts at 120. If the font cannot be measured, the box takes the full 80
    // and a line height equal to the font size.
    const auto metrics = gfx::measureLine(gfx::FontStyle{kLabelFontSize}, text);
    const double width = metrics ? std::min(metrics->width, limit) : limit;
    const double lineHeight = metrics ? metrics->ascent + metrics->descent : kLabelFontSize;
    return draw::Text{text,
                      {flushRight ? x - width : x, y + kLabelHeight - lineHeight},
                      kLabelFontSize,
                      kLabelText,
                      width};
}

void paintRoll(std::vector<ui::DrawOp>& ops, const PreviewState& state,
               const PreviewPicture& picture, const std::optional<std::string>& paperSizeName,
               const std::optional<std::string>& rollWidthName) {
    const bool acrossRoll = state.m_layout_printPosition == kPositionAcrossRoll;
    const ui::Rect& where = state.m_imageRect_rollPV;
    // Only the part of the sheet's page that also lies on the roll's page can be printed, so this
    // overlap bounds the full-opacity image.
    const ui::Rect printable = previewIntersectRect(state.m_rollPageRect, state.m_pageRect_rollPV);
    ops.push_back(draw::Save{});
    // An image larger than the roll stays on the roll section: the labels above it and the ground
    // beside it are not the roll's.
    ops.push_back(draw::Clip{grown(state.m_rollPaperRect)});
    image(ops, picture, where, kDimmedOpacity);
    // Set inside the roll clip above, and ended with it by the one Restore below. Across the roll
    // the printable area is grown by a point to reach the outline; otherwise the clip is cut down
    // to the image's own rectangle.
    ops.push_back(
        draw::Clip{acrossRoll ? grown(printable) : previewIntersectRect(printable, where)});
    image(ops, picture, where, kFullOpacity);
    ops.push_back(draw::Restore{});

    // Across the roll, no separate sheet outline is drawn on the roll section, and the paper size
    // label is left out below for the same position.
    if (!acrossRoll) {
        ops.push_back(draw::Save{});
        ops.push_back(draw::SetAntialias{false});
        ops.push_back(outline(state.m_paperRect_rollPV, kShadow));
        ops.push_back(draw::Restore{});
    }

    // The roll goes on below: its section is open at the bottom.
    const ui::Rect& roll = state.m_rollPaperRect;
    const double left = roll.x - kOutlineOffset;
    const double right = roll.x + roll.width + kOutlineOffset;
    const double top = roll.y + roll.height + kOutlineOffset;
    const double shadowX = roll.x + roll.width + kShadowOffset;
    ops.push_back(draw::Save{});
    ops.push_back(draw::SetAntialias{false});
    // Three sides only: up the left, across the top and down the right, with both ends one point
    // below the section and no line joining them.
    ops.push_back(
        line({{left, roll.y - 1}, {left, top}, {right, top}, {right, roll.y - 1}}, kBlack));
    ops.push_back(line({{shadowX, roll.y + roll.height}, {shadowX, roll.y - 1}}, kShadow));
    ops.push_back(draw::Restore{});

    // Both names are needed for either label: if one is missing, neither is drawn, even across the
    // roll where only the width is shown.
    if (!paperSizeName || !rollWidthName) {
        return;
    }
    // Each label gets at most half the roll's width, so the left and right ones cannot run into
    // each other: on a roll 160 points wide each is held to 80.
    const double limit = roll.width / 2;
    const double y = roll.y + roll.height + kLabelGap;
    ops.push_back(draw::SetAntialias{true});
    if (!acrossRoll) {
        ops.push_back(label(*paperSizeName, roll.x, y, limit, false));
    }
    ops.push_back(label(*rollWidthName, roll.x + roll.width, y, limit, true));
    ops.push_back(draw::SetAntialias{false});
}

}  // namespace

// Two strokes share one path with dashes of 3 on and 3 off. The white one starts 3 further into
// the pattern, so its dashes fill the gaps of the black one. Antialiasing is left off afterwards;
// a caller that needs it back wraps the call in Save and Restore.
void drawCropRect(ui::Drawing& drawing, const ui::Rect& rect) {
    drawing.ops.push_back(draw::SetAntialias{false});
    draw::StrokeLines black = rectangle(rect, kBlack, kCropLineWidth);
    black.dash = {kCropDash, kCropDash};
    // The copy has to be taken before black is moved into the list, or it would start without
    // points.
    draw::StrokeLines white = black;
    white.color = kWhite;
    white.dashPhase = kCropDash;
    drawing.ops.push_back(std::move(black));
    drawing.ops.push_back(std::move(white));
}

void paintPreview(ui::Drawing& drawing, const PreviewState& state,
                  const std::optional<std::string>& paperSizeName,
                  const std::optional<std::string>& rollWidthName) {
    auto& ops = drawing.ops;
    ops.push_back(draw::Save{});
    ops.push_back(draw::SetAntialias{false});
    ops.push_back(draw::Clip{state.bounds});
    ops.push_back(draw::FillRect{state.bounds, kBackground});
    // The image preview has no paper, so it gets the ground alone.
    if (state.m_previewSelect == kPreviewLayout) {
        ops.push_back(draw::FillRect{grown(state.m_paperRect_layoutPV), kWhite});
    } else if (state.m_previewSelect == kPreviewRoll) {
        // The sheet goes down before the roll: the white section covers it, and the grey stays
        // visible only where the sheet reaches beyond the section.
        ops.push_back(draw::FillRect{state.m_paperRect_rollPV, kSheetArea});
        ops.push_back(draw::FillRect{grown(state.m_rollPaperRect), kWhite});
    }
    ops.push_back(draw::Restore{});
    // Tested on the whole preview, not on the crop part: without it even the outlines, shadow and
    // labels are left out.
    if (!state.m_CGImageRef) {
        return;
    }
    const PreviewPicture picture = pictureToDraw(state);
    switch (state.m_previewSelect) {
        case kPreviewLayout:
            paintLayout(ops, state, picture);
            break;
        case kPreviewImage:
            paintImagePreview(drawing, state, picture);
            break;
        case kPreviewRoll:
            paintRoll(ops, state, picture, paperSizeName, rollWidthName);
            break;
        default:
            break;
    }
}

std::vector<ui::CursorRegion> previewCursorRegions(const PreviewState& state, bool firstSelect) {
    const ui::Cursor openHand{ui::StandardCursor::openHand, "", {}};
    // Cut to the frame, so an image that runs past it does not change the pointer outside the
    // frame.
    const ui::Rect overImage = previewIntersectRect(state.m_imageRect_layoutPV, state.m_frameRect);
    const std::int32_t position = state.m_layout_printPosition;
    switch (state.m_previewSelect) {
        case kPreviewLayout:
            if (position == kPositionAcrossRoll) {
                return {};
            }
            if (state.m_expansionReduction != 1) {
                return {{overImage, openHand}};
            }
            if (state.m_fitType == kFitMagnification) {
                // Opposite corners share an arrow because they are dragged along the same
                // diagonal: A for top left and bottom right, B for the other two.
                return {{overImage, openHand},
                        {state.m_mouse_corner_TL, state.m_arrowCursorA},
                        {state.m_mouse_corner_TR, state.m_arrowCursorB},
                        {state.m_mouse_corner_BL, state.m_arrowCursorB},
                        {state.m_mouse_corner_BR, state.m_arrowCursorA}};
            }
            if (position == kPositionCentred) {
                return {};
            }
            return {{overImage, openHand}};
        case kPreviewImage:
            // The crosshair needs both no crop yet and no selection from the host; either one
            // gives the zoom-out cursor over the whole frame.
            if (state.m_clopFlag != 1 && !firstSelect) {
                return {{state.m_frameRect, {ui::StandardCursor::crosshair, "", {}}}};
            }
            return {{state.m_frameRect, state.m_zoomOutCursor}};
        default:
            return {};
    }
}

std::optional<ui::Cursor> handCursor(const PreviewState& state, bool held) {
    const std::int32_t position = state.m_layout_printPosition;
    // Across the roll the image is fixed in either case; a centred image is fixed only when
    // enlargement is on (m_expansionReduction is 1).
    const bool fixed = state.m_expansionReduction == 1
                           ? position == kPositionCentred || position == kPositionAcrossRoll
                           : position == kPositionAcrossRoll;
    if (state.m_previewSelect != kPreviewLayout || fixed) {
        return std::nullopt;
    }
    return ui::Cursor{held ? ui::StandardCursor::closedHand : ui::StandardCursor::openHand, "", {}};
}

// The caption is appended last so that it lies over the image. It is placed from capTextView, so
// setupCaptionRect has to have run for the current mode and geometry first.
ui::Drawing previewDrawing(const PreviewState& state, const PreviewDrawingInputs& inputs) {
    ui::Drawing drawing;
    paintPreview(drawing, state, inputs.paperSizeName, inputs.rollWidthName);
    appendCaption(drawing, state.capTextView, inputs.caption);
    drawing.cursors = previewCursorRegions(state, inputs.firstSelect);
    return drawing;
}

}  // namespace preview
