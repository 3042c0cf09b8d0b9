/*
 * Turns the editor's shown channel into a list of drawing operations and cursor areas, and hands
 * that list to the port. Mouse events travel the other way: the port calls onMouse, which passes
 * them to the editor, and the editor asks for a new picture through the redraw callback it got at
 * construction. The view keeps no copy of the curve; drawing() reads the editor's state afresh.
 * awakeFromNib must run before the mouse works or the background shows, and the destructor takes
 * the mouse handler back.
 */
#include "subdialogs/tone_curve_editor_view.h"

#include <algorithm>
#include <utility>

#include "cf/notification_center.h"

namespace subdialogs {
namespace {

/// The curve and the points' squares are drawn this far up and right of their values.
constexpr double kCurveOffset = 3;
/// A point's square is drawn no nearer the view's edges than this.
constexpr double kSquareMinimum = 2;
constexpr double kSquareSide = 5;
/// The own cursor covers a square around each point's square.
constexpr double kCursorMargin = 3;
constexpr double kCursorSquareSide = 10;
/// A framed square's line runs through the middle of its outer pixels.
constexpr double kHalfLine = 0.5;
constexpr ui::Color kBlack{0, 0, 0, 1};
constexpr std::size_t kRgbaChannels = 4;
constexpr std::size_t kRgbChannels = 3;

/// The background picture without its alpha (it is opaque).
std::shared_ptr<const ui::RgbImage> opaque(const ui::RgbaImage& picture) {
    auto image = std::make_shared<ui::RgbImage>();
    image->width = picture.width;
    image->height = picture.height;
    // The count comes from the buffer's length, so a trailing group of fewer than four bytes is
    // dropped and never read past.
    const std::size_t pixels = picture.pixels.size() / kRgbaChannels;
    image->pixels.reserve(pixels * kRgbChannels);
    for (std::size_t i = 0; i < pixels; ++i) {
        const auto* rgba = &picture.pixels[i * kRgbaChannels];
        image->pixels.insert(image->pixels.end(), rgba, rgba + kRgbChannels);
    }
    return image;
}

/// A point's square in view points.
ui::Rect squareOf(std::int32_t x, std::int32_t y) {
    // Only the lower side is limited: a point at 0 gets a square from 2 to 7, one at 100 a square
    // from 100 to 105.
    return {std::max<double>(x, kSquareMinimum), std::max<double>(y, kSquareMinimum), kSquareSide,
            kSquareSide};
}

ui::draw::StrokeLines frameOf(const ui::Rect& square) {
    // For a square at 2 with side 5 the line runs from 2.5 to 6.5, so a one-unit line stays inside
    // the square instead of straddling its edge.
    const double left = square.x + kHalfLine;
    const double bottom = square.y + kHalfLine;
    const double right = square.x + square.width - kHalfLine;
    const double top = square.y + square.height - kHalfLine;
    ui::draw::StrokeLines frame;
    frame.points = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    frame.closed = true;
    frame.color = kBlack;
    return frame;
}

}  // namespace

// The redraw callback holds `this`, so the view must stay at one address while its editor lives;
// the class deletes copying for that reason.
kToneCurveView::kToneCurveView(ui::Port& port, std::string window, std::string control)
    : m_port(port),
      m_window(std::move(window)),
      m_control(std::move(control)),
      m_editor(
          {[this] { redraw(); },
           [] { cf::NotificationCenter::defaultCenter().post(kChangeToneCurveNotification); }}),
      m_cursor{ui::StandardCursor::arrow, kCursorPicture, kCursorHotSpot} {}

kToneCurveView::~kToneCurveView() {
    // The registered handler captures `this`; clearing it keeps the port from calling into a
    // destroyed view.
    m_port.onMouse(m_window, m_control, nullptr);
    // A view destroyed in the middle of a drag would otherwise leave its own cursor set.
    if (m_cursorShown) {
        m_port.restoreCursor();
    }
}

void kToneCurveView::awakeFromNib() {
    // Without the picture the pointer stays null and drawing() leaves the background out.
    if (const auto picture = m_port.loadPicture(kBackPicture)) {
        m_tCurveBackPict = opaque(*picture);
    }
    m_port.onMouse(m_window, m_control,
                   [this](ui::MousePhase phase, ui::Point location) { onMouse(phase, location); });
    redraw();
}

// Nothing is drawn here; the picture changes when the editor calls its redraw callback.
void kToneCurveView::onMouse(ui::MousePhase phase, ui::Point location) {
    switch (phase) {
        case ui::MousePhase::down:
            m_editor.mouseDown(location);
            break;
        case ui::MousePhase::dragged:
            m_editor.mouseDragged(location);
            break;
        case ui::MousePhase::up:
            m_editor.mouseUp(location);
            break;
    }
}

ui::Drawing kToneCurveView::drawing() const {
    ui::Drawing drawing;
    drawing.ops.emplace_back(ui::draw::Save{});
    if (m_tCurveBackPict != nullptr) {
        drawing.ops.emplace_back(
            ui::draw::Image{m_tCurveBackPict,
                            {0, 0, static_cast<double>(m_tCurveBackPict->width),
                             static_cast<double>(m_tCurveBackPict->height)},
                            1.0});
    }
    drawing.ops.emplace_back(ui::draw::SetAntialias{false});
    const ToneChannel& shown = m_editor.channel(m_editor.getChannel());
    ui::draw::StrokeLines curve;
    curve.color = kBlack;
    // An input of 10 with the output 20 is drawn at (13, 23).
    for (std::int32_t i = 0; i < kToneCurveLength; ++i) {
        curve.points.push_back(
            {i + kCurveOffset, shown.m_curve[static_cast<std::size_t>(i)] + kCurveOffset});
    }
    drawing.ops.emplace_back(std::move(curve));

    const ui::Size size = m_port.viewSize(m_window, m_control);
    const ui::Rect bounds{0, 0, size.width, size.height};
    drawing.cursors.push_back({bounds, {ui::StandardCursor::crosshair, {}, {}}});
    for (std::int32_t j = 0; j < shown.m_PointNum; ++j) {
        const ui::Rect square = squareOf(shown.m_PointX[static_cast<std::size_t>(j)],
                                         shown.m_PointY[static_cast<std::size_t>(j)]);
        if (j == shown.m_ui_index) {
            drawing.ops.emplace_back(ui::draw::FillRect{square, kBlack});
        } else {
            drawing.ops.emplace_back(frameOf(square));
        }
        // A square at (100, 100) gets a cursor area from 97 to 107 each way: 3 beyond it at the
        // left and below, 2 at the right and above.
        drawing.cursors.push_back({{square.x - kCursorMargin, square.y - kCursorMargin,
                                    kCursorSquareSide, kCursorSquareSide},
                                   m_cursor});
    }
    drawing.ops.emplace_back(ui::draw::Restore{});
    if (m_editor.tracking()) {
        // Replaces the crosshair and point areas collected above, so the shape doesn't change when
        // a drag leaves its point.
        drawing.cursors = {{bounds, m_cursor}};
    }
    return drawing;
}

void kToneCurveView::redraw() {
    // The port is called only when tracking starts or ends, so repeated redraws during a drag
    // don't set the cursor again and one set is paired with one restore.
    if (m_editor.tracking() != m_cursorShown) {
        m_cursorShown = m_editor.tracking();
        if (m_cursorShown) {
            m_port.setCursor(m_cursor);
        } else {
            m_port.restoreCursor();
        }
    }
    m_port.setDrawing(m_window, m_control, drawing());
}

}  // namespace subdialogs
