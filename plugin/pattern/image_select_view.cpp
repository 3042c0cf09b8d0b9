/*
 * Shows a picture fitted into a view and lets the user draw, move and resize a selection over it
 * with the mouse. The selection is kept twice: m_baseClopRectValue in pixels of the host's image,
 * unmirrored, and m_clopRectValue in view units from the picture's corner, mirrored when the model
 * says so. setBaseImage derives the second from the first; a drag changes only the second, and
 * mouseUp converts it back. A timer shifts the dashes of the selection's border, and each change
 * hands the port a complete new drawing with its cursor regions. Vertical positions count upwards
 * from the bottom, except in the preview's pixel rows.
 */
#include "pattern/image_select_view.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

#include "pattern/pattern_internal.h"

namespace pattern {
namespace {

/// The image is this much narrower (a wide image) or lower (a tall one) than the view.
constexpr double kImageInset = 14;
/// The frame around the image lies this far outside it.
constexpr double kImageFrameOutset = 1;
/// A resized selection stays at least this wide and high.
constexpr double kMinimumSide = 2;
/// Hit areas: corners and edges reach this far to either side of the selection's border, and
/// the inside starts this far within it.
constexpr double kHitReach = 2;
// With a reach of 2 to one side this covers 5 units: for a left border at 100, from 98 to 103.
constexpr double kHitSide = 5;
// The inside and the edge strips begin where the corner areas end: for a left border at 100, at
// 103.
constexpr double kInsideInset = 3;
// Starting 3 within the left border and 5 narrower than the selection, the inside ends 2 before
// the right border, just where the right edge's area begins.
constexpr double kInsideShrink = 5;
// Takes 3 off each end of an edge strip, leaving the ends to the corner areas.
constexpr double kEdgeShrink = 6;

constexpr std::chrono::milliseconds kAnimationInterval{50};
// The phase counts 0 to 6, one step each 50 ms, and then starts again at 0.
constexpr int kPhases = 7;
// Length of a dash and also of a gap, and therefore the shift that puts the white dashes into the
// gaps of the black ones.
constexpr double kDash = 3;
constexpr double kFrameLineWidth = 0.5;
constexpr ui::Point kCursorHotSpot{8, 8};

/// The control shadow colour of the frame around the image.
constexpr ui::Color kShadow{0.55, 0.55, 0.55, 1};

constexpr std::uint32_t kRgbBytes = 3;
constexpr std::uint32_t kRgbaBytes = 4;

// Moves a point outside the rectangle to the nearest point on its border, so a selection drawn
// past the picture ends at the picture's edge.
ui::Point clampInto(const ui::Rect& rect, ui::Point point) {
    return {std::clamp(point.x, rect.x, rect.x + rect.width),
            std::clamp(point.y, rect.y, rect.y + rect.height)};
}

// The size grows by twice the amount because each side moves: {7, 25, 300, 200} grown by 1 becomes
// {6, 24, 302, 202}.
ui::Rect grown(const ui::Rect& rect, double by) {
    return {rect.x - by, rect.y - by, rect.width + 2 * by, rect.height + 2 * by};
}

ui::Cursor pictureCursor(const char* picture) {
    return ui::Cursor{ui::StandardCursor::arrow, picture, kCursorHotSpot};
}

}  // namespace

// Only stores its arguments; the mouse is connected in awakeFromNib. The port must outlive the
// view, as the destructor still calls it.
kImageSelectView::kImageSelectView(ui::Port& port, std::string window, std::string control)
    : m_port(port), m_window(std::move(window)), m_control(std::move(control)) {}

// The timer and the mouse handler both hold a pointer to this view, so both are taken from the
// port before the view goes; a later tick or click would otherwise reach a destroyed object.
kImageSelectView::~kImageSelectView() {
    stopTimer();
    m_port.onMouse(m_window, m_control, nullptr);
    // A window closed while a border or the selection is held never sees the button go up.
    if (m_dragging != Drag::none && m_dragging != Drag::create) {
        m_port.restoreCursor();
    }
}

void kImageSelectView::awakeFromNib() {
    m_port.onMouse(m_window, m_control, [this](ui::MousePhase phase, ui::Point point) {
        switch (phase) {
            case ui::MousePhase::down:
                mouseDown(point);
                break;
            case ui::MousePhase::dragged:
                mouseDragged(point);
                break;
            case ui::MousePhase::up:
                mouseUp(point);
                break;
        }
    });
}

// The model must not be null: it is read here at once, and its pointer is kept for later mouse and
// image requests, so it must stay alive as long as the view uses it. The bytes are copied. Missing
// or too short pixel data leaves the view without a picture, but the geometry is still worked out.
void kImageSelectView::setBaseImage(const std::uint8_t* bytes, std::size_t size,
                                    std::uint32_t width, std::uint32_t height,
                                    const kCommonDataClass_ZORVEX_common_V600_PS* model) {
    cData = model;
    m_image.reset();
    // The base size is that of the host's image, not of the preview passed in, because selections
    // are stored in the host's pixels. Negative sizes count as 0, which makes the picture's
    // rectangle empty and the scale 0.
    const ExportImageData& image = cData->getExportImageData();
    m_base_image_width = static_cast<std::uint32_t>(std::max(image.width, 0));
    m_base_image_height = static_cast<std::uint32_t>(std::max(image.height, 0));
    // Widening to size_t before multiplying keeps a large width times height from wrapping at 32
    // bits.
    if (bytes != nullptr && width > 0 && height > 0 &&
        size >= static_cast<std::size_t>(width) * height * kRgbBytes) {
        auto picture = std::make_shared<ui::RgbImage>();
        picture->width = static_cast<int>(width);
        picture->height = static_cast<int>(height);
        picture->pixels.assign(bytes, bytes + static_cast<std::size_t>(width) * height * kRgbBytes);
        m_image = std::move(picture);
    }
    // The order matters: getClopRect uses the scale, which comes from the rectangle makeImageFrame
    // sets.
    makeImageFrame();
    getClopRect();
    if (m_clopRectValue.width != 0 && m_clopRectValue.height != 0) {
        startTimer();
    } else {
        setNeedsDisplay();
    }
}

// Fits the longer side of the image to the view less the inset, derives the other from the aspect
// and centres the result. A 3000 x 2000 image in a 314 x 250 view becomes 300 x 200 at (7, 25). A
// square image is fitted by height.
void kImageSelectView::makeImageFrame() {
    const ui::Size bounds = m_port.viewSize(m_window, m_control);
    m_imageFrame = {0, 0, bounds.width, bounds.height};
    if (m_base_image_width == 0 || m_base_image_height == 0) {
        m_imageRectValue = {};
        return;
    }
    const double aspect = static_cast<double>(m_base_image_height) / m_base_image_width;
    double width = 0;
    double height = 0;
    if (m_base_image_height < m_base_image_width) {
        width = bounds.width - kImageInset;
        height = width * aspect;
    } else {
        height = bounds.height - kImageInset;
        width = height / aspect;
    }
    m_imageRectValue = {(bounds.width - width) / 2, (bounds.height - height) / 2, width, height};
}

// View units per pixel of the host's image, 300 / 3000 = 0.1 for example. One factor serves both
// axes because the aspect is kept. Without an image it is 0, which mouseUp checks before dividing.
double kImageSelectView::scale() const {
    return m_base_image_width == 0 ? 0 : m_imageRectValue.width / m_base_image_width;
}

// Turns the stored selection into the shown one. On a mirrored image 3000 wide at scale 0.1, a
// selection at x 300 and 600 wide starts at (3000 - 900) * 0.1 = 210. mouseUp does the reverse, so
// the two must change together.
void kImageSelectView::getClopRect() {
    const PlgRect& base = m_baseClopRectValue;
    if (!m_clopFlagValue || base.width == 0 || base.height == 0) {
        m_clopRectValue = {};
        return;
    }
    const double s = scale();
    const bool mirrored = cData != nullptr && cData->mirror() == 1;
    const double x = mirrored ? (m_base_image_width - (base.x + base.width)) : base.x;
    m_clopRectValue = {x * s, base.y * s, base.width * s, base.height * s};
}

// The stored selection at view scale, measured from the picture's corner and, unlike
// m_clopRectValue, never mirrored. During a move or resize it still gives the selection from
// before the drag.
PlgRect kImageSelectView::getPartRect() const {
    if (!m_clopFlagValue) {
        return {};
    }
    const double s = scale();
    const PlgRect& base = m_baseClopRectValue;
    return {base.x * s, base.y * s, base.width * s, base.height * s};
}

// Adds the picture's corner to the selection, giving edges in the coordinates of mouse points.
// storeSelection takes the corner off again.
kImageSelectView::Edges kImageSelectView::selectionEdges() const {
    const double left = m_imageRectValue.x + m_clopRectValue.x;
    const double bottom = m_imageRectValue.y + m_clopRectValue.y;
    return {left, bottom, left + m_clopRectValue.width, bottom + m_clopRectValue.height};
}

void kImageSelectView::storeSelection(const Edges& edges) {
    m_clopRectValue = {edges.left - m_imageRectValue.x, edges.bottom - m_imageRectValue.y,
                       edges.right - edges.left, edges.top - edges.bottom};
}

// The order is a priority, since hitArea takes the first area that contains the point: on a small
// selection, where areas overlap, corners win over edges and edges over the inside. cursorRegions
// relies on the same order.
std::vector<kImageSelectView::HitArea> kImageSelectView::hitAreas() const {
    const auto [L, B, R, T] = selectionEdges();
    const double W = R - L;
    const double H = T - B;
    return {
        {{L - kHitReach, T - kHitReach, kHitSide, kHitSide}, Drag::topLeft},
        {{R - kHitReach, T - kHitReach, kHitSide, kHitSide}, Drag::topRight},
        {{L - kHitReach, B - kHitReach, kHitSide, kHitSide}, Drag::bottomLeft},
        {{R - kHitReach, B - kHitReach, kHitSide, kHitSide}, Drag::bottomRight},
        {{L + kInsideInset, T - kHitReach, W - kEdgeShrink, kHitSide}, Drag::top},
        {{L - kHitReach, B + kInsideInset, kHitSide, H - kEdgeShrink}, Drag::left},
        {{L + kInsideInset, B - kHitReach, W - kEdgeShrink, kHitSide}, Drag::bottom},
        {{R - kHitReach, B + kInsideInset, kHitSide, H - kEdgeShrink}, Drag::right},
        {{L + kInsideInset, B + kInsideInset, W - kInsideShrink, H - kInsideShrink}, Drag::move},
    };
}

kImageSelectView::Drag kImageSelectView::hitArea(ui::Point p) const {
    for (const auto& [area, drag] : hitAreas()) {
        if (area.contains(p)) {
            return drag;
        }
    }
    return Drag::none;
}

// Opposite corners share a picture because they are pulled along the same diagonal. Drag::none
// gives the default cursor.
ui::Cursor kImageSelectView::cursorFor(Drag drag) {
    switch (drag) {
        case Drag::move:
            return pictureCursor(kCursorAll);
        case Drag::topLeft:
        case Drag::bottomRight:
            return pictureCursor(kCursorA);
        case Drag::topRight:
        case Drag::bottomLeft:
            return pictureCursor(kCursorB);
        case Drag::top:
        case Drag::bottom:
            return ui::Cursor{ui::StandardCursor::resizeUpDown, {}, {}};
        case Drag::left:
        case Drag::right:
            return ui::Cursor{ui::StandardCursor::resizeLeftRight, {}, {}};
        case Drag::create:
            return ui::Cursor{ui::StandardCursor::crosshair, {}, {}};
        case Drag::none:
            break;
    }
    return ui::Cursor{};
}

// Decides what the whole drag will do; mouseDragged and mouseUp only follow m_dragging. A press on
// the selection takes hold of it, and a press elsewhere on the picture drops it and starts a new
// one.
void kImageSelectView::mouseDown(ui::Point point) {
    m_clopStartPoint = point;
    const Edges edges = selectionEdges();
    m_clopStartRect = {edges.left, edges.bottom, edges.right - edges.left,
                       edges.top - edges.bottom};
    // The dashes stand still while the button is held; a drag redraws the view itself.
    stopTimer();
    m_dragging = Drag::none;
    if (m_clopFlagValue) {
        m_dragging = hitArea(point);
        if (m_dragging == Drag::move) {
            // The distance mixes a view position with one relative to the picture on purpose: with
            // the selection at 30 and a press at 50 it is 20, so a drag to 60 gives 40, again
            // relative to the picture.
            m_diff_x = point.x - m_clopRectValue.x;
            m_diff_y = point.y - m_clopRectValue.y;
        }
        if (m_dragging != Drag::none) {
            m_oldPoint = point;
            return;
        }
    }
    if (m_image != nullptr && m_imageRectValue.contains(point)) {
        m_dragging = Drag::create;
        // The old selection is gone from here on, so a click without a drag leaves an empty
        // rectangle and mouseUp ends with no selection.
        m_clopFlagValue = false;
        m_clopStartPoint = clampInto(m_imageRectValue, point);
        m_clopRectValue = {};
        m_baseClopRectValue = {};
    }
    setNeedsDisplay();
}

// Works on the edges in view coordinates; an edge that the current case does not set keeps its
// place. The stored selection in image pixels is left alone until the button goes up.
void kImageSelectView::mouseDragged(ui::Point point) {
    if (m_dragging == Drag::none) {
        return;
    }
    if (m_dragging != Drag::create) {
        // Set before the check for an unmoved point, so the cursor changes even when the first
        // drag event comes from where the button was pressed. A new selection sets no cursor, and
        // mouseUp accordingly restores none.
        m_port.setCursor(cursorFor(m_dragging));
        if (point == m_oldPoint) {
            return;
        }
    }
    const ui::Rect& image = m_imageRectValue;
    const double imageRight = image.x + image.width;
    const double imageTop = image.y + image.height;
    Edges e = selectionEdges();
    switch (m_dragging) {
        case Drag::create: {
            const ui::Point p = clampInto(image, point);
            // Taking the smaller and larger coordinate lets the user draw in any direction from
            // the start point without a negative width or height.
            e = {std::min(p.x, m_clopStartPoint.x), std::min(p.y, m_clopStartPoint.y),
                 std::max(p.x, m_clopStartPoint.x), std::max(p.y, m_clopStartPoint.y)};
            break;
        }
        case Drag::move: {
            const double width = e.right - e.left;
            const double height = e.top - e.bottom;
            // Keeps the whole selection on the picture: 60 wide on a picture of 300, it starts
            // between 0 and 240. The inner maximum holds the upper limit at 0 or more, as
            // std::clamp needs limits in order.
            const double x =
                std::clamp(point.x - m_diff_x, 0.0, std::max(image.width - width, 0.0));
            const double y =
                std::clamp(point.y - m_diff_y, 0.0, std::max(image.height - height, 0.0));
            // Measured again after the clamp, so that when the pointer has run past the picture's
            // edge and turns back, the selection follows at once instead of waiting for the
            // pointer to return to its old grip.
            m_diff_x = point.x - x;
            m_diff_y = point.y - y;
            e = {image.x + x, image.y + y, image.x + x + width, image.y + y + height};
            break;
        }
        case Drag::topLeft:
            e.left = std::clamp(point.x, image.x, e.right - kMinimumSide);
            e.top = std::clamp(point.y, e.bottom + kMinimumSide, imageTop);
            break;
        case Drag::topRight:
            e.right = std::clamp(point.x, e.left + kMinimumSide, imageRight);
            e.top = std::clamp(point.y, e.bottom + kMinimumSide, imageTop);
            break;
        case Drag::bottomLeft:
            e.left = std::clamp(point.x, image.x, e.right - kMinimumSide);
            e.bottom = std::clamp(point.y, image.y, e.top - kMinimumSide);
            break;
        case Drag::bottomRight:
            e.right = std::clamp(point.x, e.left + kMinimumSide, imageRight);
            e.bottom = std::clamp(point.y, image.y, e.top - kMinimumSide);
            break;
        case Drag::top:
            e.top = std::clamp(point.y, e.bottom + kMinimumSide, imageTop);
            break;
        case Drag::left:
            e.left = std::clamp(point.x, image.x, e.right - kMinimumSide);
            break;
        case Drag::bottom:
            e.bottom = std::clamp(point.y, image.y, e.top - kMinimumSide);
            break;
        case Drag::right:
            e.right = std::clamp(point.x, e.left + kMinimumSide, imageRight);
            break;
        case Drag::none:
            return;
    }
    storeSelection(e);
    m_oldPoint = point;
    setNeedsDisplay();
}

// Ends the drag and stores the result in the host's pixels. An empty rectangle or a scale of 0
// clears the selection instead, which also keeps the divisions below from dividing by 0.
void kImageSelectView::mouseUp(ui::Point) {
    if (m_dragging == Drag::none) {
        return;
    }
    if (m_dragging != Drag::create) {
        m_port.restoreCursor();
    }
    m_baseClopRectValue = {};
    m_diff_x = 0;
    m_diff_y = 0;
    m_dragging = Drag::none;
    const double s = scale();
    if (m_clopRectValue.width == 0 || m_clopRectValue.height == 0 || s == 0) {
        m_clopFlagValue = false;
        m_clopRectValue = {};
        setNeedsDisplay();
        return;
    }
    const ui::Rect& r = m_clopRectValue;
    const bool mirrored = cData != nullptr && cData->mirror() == 1;
    // Undoes getClopRect: at scale 0.1 on a mirrored image 3000 wide, a shown x of 210 and width
    // of 60 give 3000 - 270 / 0.1 = 300 and a width of 600.
    m_baseClopRectValue = {mirrored ? m_base_image_width - (r.x + r.width) / s : r.x / s, r.y / s,
                           r.width / s, r.height / s};
    m_clopFlagValue = true;
    startTimer();
}

// Copies the selected part out of the model's preview, or the whole preview when nothing is
// selected, as is the case while a new selection is being drawn. Gives nothing without a model or
// preview, for pixels of other than 3 or 4 bytes, or when the part is less than a preview pixel
// wide or high.
std::optional<PartImage> kImageSelectView::getPartImageDataRef() const {
    if (cData == nullptr) {
        return std::nullopt;
    }
    const ExportImageData& data = cData->getExportImageData();
    if (data.previewData.empty() || data.previewWidth <= 0 || data.previewHeight <= 0) {
        return std::nullopt;
    }
    const auto previewWidth = static_cast<std::size_t>(data.previewWidth);
    const auto previewHeight = static_cast<std::size_t>(data.previewHeight);
    // The pixel size is derived from the amount of data, with rows taken as packed: 3,000,000
    // bytes for 1000 x 1000 pixels give 3.
    const std::size_t bytesPerPixel = data.previewData.size() / previewHeight / previewWidth;
    if (bytesPerPixel != kRgbBytes && bytesPerPixel != kRgbaBytes) {
        return std::nullopt;
    }
    const PlgRect& box = m_baseClopRectValue;
    if (!m_clopFlagValue || box.width <= 0 || box.height <= 0 || data.width <= 0) {
        PartImage whole;
        whole.bytes = data.previewData;
        whole.width = static_cast<std::uint32_t>(previewWidth);
        whole.height = static_cast<std::uint32_t>(previewHeight);
        return whole;
    }
    // Host pixels per preview pixel, used for both axes: 3000 / 1000 = 3, so a selection at x 300
    // and 600 wide becomes column 100 and 200 columns. The box is unmirrored, so no mirroring is
    // needed here.
    const double r = static_cast<double>(data.width) / data.previewWidth;
    // The part is clamped into the preview: a selection reaching past the image never reads
    // outside its rows.
    const auto truncated = [](double value, std::size_t limit) {
        return std::min(static_cast<std::size_t>(std::max(value, 0.0)), limit);
    };
    const std::size_t left = truncated(box.x / r, previewWidth);
    // The selection counts from the bottom but the rows from the top, so the first row comes from
    // the selection's upper edge: for y 200 and height 400 in an image 2000 high, (2000 - 600) / 3
    // gives row 466.
    const std::size_t top = truncated((data.height - (box.y + box.height)) / r, previewHeight);
    const std::size_t width = std::min(truncated(box.width / r, previewWidth), previewWidth - left);
    const std::size_t height =
        std::min(truncated(box.height / r, previewHeight), previewHeight - top);
    if (width == 0 || height == 0) {
        return std::nullopt;
    }
    PartImage part;
    part.width = static_cast<std::uint32_t>(width);
    part.height = static_cast<std::uint32_t>(height);
    part.bytes.resize(width * height * bytesPerPixel);
    const std::size_t stride = previewWidth * bytesPerPixel;
    for (std::size_t row = 0; row < height; ++row) {
        // The part's rows are packed at its own width, while the source advances by the preview's
        // full row.
        std::memcpy(part.bytes.data() + row * width * bytesPerPixel,
                    data.previewData.data() + (top + row) * stride + left * bytesPerPixel,
                    width * bytesPerPixel);
    }
    return part;
}

std::vector<ui::CursorRegion> kImageSelectView::cursorRegions() const {
    std::vector<ui::CursorRegion> regions;
    // The crosshair for the whole picture goes first, so that the selection's own regions, added
    // after it, win over it.
    regions.push_back({m_imageRectValue, cursorFor(Drag::create)});
    if (!m_clopFlagValue) {
        return regions;
    }
    // The later region wins where they overlap, as the earlier hit area wins a button-down.
    const std::vector<HitArea> areas = hitAreas();
    for (auto area = areas.rbegin(); area != areas.rend(); ++area) {
        regions.push_back({area->area, cursorFor(area->drag)});
    }
    return regions;
}

// Builds the complete picture of the current state; without an image it holds no picture or lines,
// only the cursor regions.
ui::Drawing kImageSelectView::drawRect() const {
    ui::Drawing drawing;
    auto& ops = drawing.ops;
    ops.push_back(ui::draw::Save{});
    ops.push_back(ui::draw::SetAntialias{false});
    if (m_image != nullptr) {
        ops.push_back(ui::draw::Image{m_image, grown(m_imageRectValue, kImageFrameOutset), 1.0});
        // While a new selection is drawn the flag is still false, so the drag state is what makes
        // its border show.
        if (m_clopFlagValue || m_dragging != Drag::none) {
            const auto [L, B, R, T] = selectionEdges();
            const std::vector<ui::Point> corners = {{L, B}, {R, B}, {R, T}, {L, T}};
            ops.push_back(ui::draw::StrokeLines{corners,
                                                true,
                                                kBlack,
                                                kFrameLineWidth,
                                                {kDash, kDash},
                                                static_cast<double>(m_phase)});
            // The same outline shifted by one dash length: at phase 2 black is drawn with 2 and
            // white with 5, so white fills black's gaps and the border shows on dark and light
            // pictures alike.
            ops.push_back(ui::draw::StrokeLines{
                corners, true, kWhite, kFrameLineWidth, {kDash, kDash}, m_phase + kDash});
        }
        const ui::Rect frame = grown(m_imageRectValue, kImageFrameOutset);
        ops.push_back(ui::draw::StrokeLines{{{frame.x, frame.y},
                                             {frame.x + frame.width, frame.y},
                                             {frame.x + frame.width, frame.y + frame.height},
                                             {frame.x, frame.y + frame.height}},
                                            true,
                                            kShadow,
                                            1,
                                            {},
                                            0});
    }
    ops.push_back(ui::draw::Restore{});
    drawing.cursors = cursorRegions();
    return drawing;
}

// Must follow any change to the picture, selection or phase that should be seen: the port is given
// a finished drawing and does not ask the view for one.
void kImageSelectView::setNeedsDisplay() {
    m_port.setDrawing(m_window, m_control, drawRect());
}

// Stops a running timer first, so that there is never more than one, and draws at once rather than
// after the first interval.
void kImageSelectView::startTimer() {
    stopTimer();
    m_animationTimer = m_port.startTimer(kAnimationInterval, [this] {
        m_phase = (m_phase + 1) % kPhases;
        setNeedsDisplay();
    });
    setNeedsDisplay();
}

// Forgetting the timer after stopping it makes a second call do nothing, which startTimer,
// mouseDown and the destructor rely on.
void kImageSelectView::stopTimer() {
    if (m_animationTimer) {
        m_port.stopTimer(*m_animationTimer);
        m_animationTimer.reset();
    }
}

}  // namespace pattern
