/*
 * Edits tone curves held twice per channel: in a spline context, which decides which points are
 * allowed, and in plain lists of points and outputs that the view and dialog read. A change is
 * tried on the spline first, and fetch then copies the result into the lists. The dialog's setters
 * go through moveCurve and do not notify, while rounding and mouse edits do. A mouse edit runs
 * from mouseDown through trackTo for each drag to a last trackTo on release, sharing the selected
 * index, the removal flag and the drag rules.
 */
#include "subdialogs/tone_curve_editor.h"

#include <algorithm>
#include <cmath>

#include "imaging/spline/spline_errors.h"
#include "subdialogs/subdialogs_internal.h"

namespace subdialogs {
namespace {

/// A view point stands for the curve value this much below it.
constexpr double kViewOffset = 2;
/// The side of a point's square that takes a click, from the point's values in view points.
constexpr double kGrabSquare = 8;
/// A click edits only when its output lies closer than this to the curve.
constexpr std::int32_t kBand = 60;
/// Mouse positions far outside any view are held here before they become integers.
constexpr double kFarthestPosition = 1 << 20;

/// The curve units of a view coordinate, cut toward zero.
std::int32_t unitsOf(double view) {
    // The clamp comes before the cast because converting a double outside the integer's range is
    // undefined. A view coordinate of 130.9 gives 128, 1.5 gives 0 and 0.5 gives -1.
    return static_cast<std::int32_t>(
        std::trunc(std::clamp(view - kViewOffset, -kFarthestPosition, kFarthestPosition)));
}

bool validChannel(std::int32_t channel) {
    return channel >= 0 && channel < kToneChannelCount;
}

}  // namespace

ToneCurveEditor::ToneCurveEditor(Hooks hooks) : m_hooks(std::move(hooks)) {
    for (ToneChannel& channel : m_channels) {
        // The arrays start zeroed, so the first point is already (0, 0) and only the second needs
        // values. The zero selection and current values match that first point.
        channel.m_PointNum = kFewestPoints;
        channel.m_PointX[1] = kToneCurveTop;
        channel.m_PointY[1] = kToneCurveTop;
    }
    initCurve();
}

// An index outside the range is brought to the nearest channel instead of being refused: -1 gives
// channel 0 and 7 gives channel 4.
const ToneChannel& ToneCurveEditor::channel(std::int32_t channel) const {
    return m_channels[static_cast<std::size_t>(std::clamp(channel, 0, kToneChannelCount - 1))];
}

// The dialog's calls

std::int32_t ToneCurveEditor::setPointData(std::int32_t channel, std::int32_t count,
                                           const std::int32_t* x, const std::int32_t* y,
                                           std::int32_t selected) {
    // Everything is tested before the first write, so a refused call changes nothing.
    if (!validChannel(channel) || count < kFewestPoints || count > kToneCurvePoints ||
        x == nullptr || y == nullptr || selected < 0 || selected >= count) {
        return kSsplErrRange;
    }
    ToneChannel& target = m_channels[static_cast<std::size_t>(channel)];
    target.m_PointNum = count;
    std::copy_n(x, count, target.m_PointX.begin());
    std::copy_n(y, count, target.m_PointY.begin());
    // Set before initCurve, which may shorten the point list and then pulls the selection back
    // inside it. The current input and output are not touched here, so the caller sets them
    // afterwards, as the dialog's setControlValues does.
    target.m_ui_index = selected;
    initCurve();
    redraw();
    return kSsplOk;
}

// A null pointer skips that part of the answer. Only the channel's actual points are written, so
// the caller's arrays need room for the largest count.
void ToneCurveEditor::getPointData(std::int32_t channel, std::int32_t* count, std::int32_t* x,
                                   std::int32_t* y) const {
    if (!validChannel(channel)) {
        return;
    }
    const ToneChannel& source = m_channels[static_cast<std::size_t>(channel)];
    if (count != nullptr) {
        *count = source.m_PointNum;
    }
    if (x != nullptr) {
        std::copy_n(source.m_PointX.begin(), source.m_PointNum, x);
    }
    if (y != nullptr) {
        std::copy_n(source.m_PointY.begin(), source.m_PointNum, y);
    }
}

std::int32_t ToneCurveEditor::setInputCurve(std::int32_t value, std::int32_t channel) {
    if (!validChannel(channel)) {
        return kSsplErrRange;
    }
    // The value is stored before the move is tried and stays stored when the spline refuses it;
    // roundInputCurve relies on that.
    m_channels[static_cast<std::size_t>(channel)].m_inputCurve = value;
    return moveCurve(channel);
}

std::int32_t ToneCurveEditor::setOutputCurve(std::int32_t value, std::int32_t channel) {
    if (!validChannel(channel)) {
        return kSsplErrRange;
    }
    m_channels[static_cast<std::size_t>(channel)].m_outputCurve = value;
    return moveCurve(channel);
}

std::int32_t ToneCurveEditor::roundInputCurve(std::int32_t, std::int32_t channel) {
    if (!validChannel(channel)) {
        return kSsplErrRange;
    }
    ToneChannel& target = m_channels[static_cast<std::size_t>(channel)];
    const std::int32_t i = target.m_ui_index;
    const std::int32_t last = target.m_PointNum - 1;
    // For an end point the stored input is not consulted: with the second point at 60, the first
    // goes to 59.
    if (i == 0) {
        target.m_inputCurve = target.m_PointX[1] - 1;
    } else if (i == last) {
        target.m_inputCurve = target.m_PointX[static_cast<std::size_t>(last - 1)] + 1;
    } else {
        // Between neighbours at 60 and 120 the input is held to 61 to 119, so 130 becomes 119 and
        // 40 becomes 61. std::clamp needs its lower bound not above the upper one, which holds
        // while the points' inputs rise strictly.
        target.m_inputCurve =
            std::clamp(target.m_inputCurve, target.m_PointX[static_cast<std::size_t>(i - 1)] + 1,
                       target.m_PointX[static_cast<std::size_t>(i + 1)] - 1);
    }
    // Told once the point is there, so that what the dialog stores holds the rounded point.
    const std::int32_t code = moveCurve(channel);
    notify();
    return code;
}

std::int32_t ToneCurveEditor::getInputCurve(std::int32_t channel) const {
    return validChannel(channel) ? m_channels[static_cast<std::size_t>(channel)].m_inputCurve : 0;
}

std::int32_t ToneCurveEditor::getOutputCurve(std::int32_t channel) const {
    return validChannel(channel) ? m_channels[static_cast<std::size_t>(channel)].m_outputCurve : 0;
}

void ToneCurveEditor::setChannel(std::int32_t channel) {
    if (validChannel(channel)) {
        m_channel = channel;
        redraw();
    }
}

// Curves

void ToneCurveEditor::initCurve() {
    for (ToneChannel& channel : m_channels) {
        initChannelCurve(channel);
    }
}

void ToneCurveEditor::initChannelCurve(ToneChannel& channel) {
    // The spline starts afresh each time, so nothing of an earlier curve remains when the points
    // are put in again.
    sspl_init(&channel.m_sp, kToneCurveLength, kToneCurveLength);
    const std::int32_t last = channel.m_PointNum - 1;
    for (std::int32_t j = 0; j <= last; ++j) {
        const std::int32_t x = channel.m_PointX[static_cast<std::size_t>(j)];
        const std::int32_t y = channel.m_PointY[static_cast<std::size_t>(j)];
        // The end points take the spline's own end points; the others are added between them. A
        // point the spline refuses is left out.
        if (j == 0) {
            sspl_move_point(&channel.m_sp, 0, x, y);
        } else if (j == last) {
            // The index comes from the spline's own count, not from `last`, because a refused
            // point makes the two differ. With four points and one left out, the spline holds
            // three and its end is index 2, while j is 3.
            sspl_move_point(&channel.m_sp, channel.m_sp.count - 1, x, y);
        } else {
            sspl_add_point(&channel.m_sp, x, y, nullptr);
        }
    }
    // The points are what the curve was drawn through, so that the stored curve is the one seen.
    fetch(channel);
    // Must follow fetch, which can lower the count: a selection of 3 among four points becomes 2
    // when one was left out.
    channel.m_ui_index = std::clamp(channel.m_ui_index, 0, channel.m_PointNum - 1);
}

// Keeps the lists equal to the spline. mouseDown looks up the curve table and grabbedPoint the
// point lists, so an accepted change that skipped this step would leave the mouse working on the
// old curve.
void ToneCurveEditor::fetch(ToneChannel& channel) {
    sspl_get_curve(&channel.m_sp, channel.m_curve.data());
    sspl_get_points(&channel.m_sp, &channel.m_PointNum, channel.m_PointX.data(),
                    channel.m_PointY.data());
}

std::int32_t ToneCurveEditor::moveCurve(std::int32_t channel) {
    ToneChannel& target = m_channels[static_cast<std::size_t>(channel)];
    const std::int32_t code =
        sspl_move_point(&target.m_sp, target.m_ui_index, target.m_inputCurve, target.m_outputCurve);
    // A refusal returns before fetch, so the lists and the picture keep the last accepted curve
    // while the current input or output may already differ from it.
    if (code != kSsplOk) {
        return code;
    }
    fetch(target);
    redraw();
    return kSsplOk;
}

// The mouse

void ToneCurveEditor::mouseDown(ui::Point location) {
    m_click_index = 0;
    m_del_index = 0;
    // Clamped to 0 to 255, as the input is used as an index into the curve table just below.
    const std::int32_t x = std::clamp(unitsOf(location.x), 0, kToneCurveTop);
    const std::int32_t y = std::clamp(unitsOf(location.y), 0, kToneCurveTop);
    const std::int32_t onCurve = shown().m_curve[static_cast<std::size_t>(x)];
    // With the curve at 128, outputs 69 to 187 start an edit, while 68 and 188 do not. A click
    // outside the band still passes through endTracking, so the dialog is notified all the same.
    if (y <= onCurve - kBand || y >= onCurve + kBand) {
        endTracking();
        return;
    }
    m_tracking = true;
    m_del = false;
    if (const std::int32_t grabbed = grabbedPoint(location); grabbed >= 0) {
        // Remembers the index at which the point was taken; restoreRemoved compares with it when
        // the point is dragged out and back. The current input and output follow at the first drag
        // or at the release, in trackTo.
        m_click_index = grabbed;
        shown().m_ui_index = grabbed;
        m_rules = Rules::grab;
        redraw();
        return;
    }
    addClickedPoint(x, y);
    m_rules = Rules::newPoint;
}

void ToneCurveEditor::mouseDragged(ui::Point location) {
    if (m_tracking) {
        trackTo(unitsOf(location.x), unitsOf(location.y));
    }
}

void ToneCurveEditor::mouseUp(ui::Point location) {
    // The release counts as one last drag step. If trackTo answers false, removeDragged has
    // already ended the tracking, so there is no second end and no notification.
    if (m_tracking && trackTo(unitsOf(location.x), unitsOf(location.y))) {
        endTracking();
    }
}

std::int32_t ToneCurveEditor::grabbedPoint(ui::Point location) const {
    const ToneChannel& points = shown();
    for (std::int32_t j = 0; j < points.m_PointNum; ++j) {
        const double left = points.m_PointX[static_cast<std::size_t>(j)];
        const double bottom = points.m_PointY[static_cast<std::size_t>(j)];
        // The location is compared without the view offset: a point of input 100 takes view
        // positions from 100 up to, but not including, 108. Where squares overlap, the lowest
        // index wins.
        if (location.x >= left && location.x < left + kGrabSquare && location.y >= bottom &&
            location.y < bottom + kGrabSquare) {
            return j;
        }
    }
    return -1;
}

void ToneCurveEditor::addClickedPoint(std::int32_t x, std::int32_t y) {
    ToneChannel& points = shown();
    std::int32_t added = 0;
    const std::int32_t code = sspl_add_point(&points.m_sp, x, y, &added);
    if (code == kSsplOk) {
        // The new point becomes the selection, so the drag that follows moves it.
        points.m_ui_index = added;
    } else if (code == kSsplErrFull) {
        // A full channel: the nearer point of the gap goes to the click instead.
        points.m_ui_index = nearestOfGap(x);
        sspl_move_point(&points.m_sp, points.m_ui_index, x, y);
    }
    fetch(points);
    redraw();
    points.m_inputCurve = x;
    points.m_outputCurve = y;
}

// Between points at 40 and 100, a click at 70 is equally far from both and takes the left one,
// while 71 takes the right one. An input exactly on a point, or beyond the last one, falls through
// to the present selection.
std::int32_t ToneCurveEditor::nearestOfGap(std::int32_t x) const {
    const ToneChannel& points = shown();
    if (x < points.m_PointX[0]) {
        return 0;
    }
    for (std::int32_t i = 0; i + 1 < points.m_PointNum; ++i) {
        const std::int32_t left = points.m_PointX[static_cast<std::size_t>(i)];
        const std::int32_t right = points.m_PointX[static_cast<std::size_t>(i + 1)];
        if (left < x && x < right) {
            return x - left <= right - x ? i : i + 1;
        }
    }
    return points.m_ui_index;
}

bool ToneCurveEditor::trackTo(std::int32_t px, std::int32_t py) {
    // While the point is removed, each step first tries to bring it back. A failed try answers
    // true, because the tracking goes on and a later step may succeed.
    if (m_del && !restoreRemoved(px, py)) {
        return true;
    }
    clampDrag(px, py);
    ToneChannel& points = shown();
    if (sspl_move_point(&points.m_sp, points.m_ui_index, px, py) == kSsplOk) {
        fetch(points);
        redraw();
        points.m_inputCurve = px;
        points.m_outputCurve = py;
        return true;
    }
    // A refused move is what turns a drag into a removal, for instance when a middle point reaches
    // its neighbour's input.
    return removeDragged();
}

bool ToneCurveEditor::restoreRemoved(std::int32_t px, std::int32_t py) {
    ToneChannel& points = shown();
    // A taken point has its index from mouseDown; a point added by the click has the one that
    // removeDragged noted.
    const std::int32_t reference = m_rules == Rules::grab ? m_click_index : m_del_index;
    std::int32_t added = 0;
    if (sspl_add_point(&points.m_sp, px, py, &added) != kSsplOk) {
        redraw();
        return false;
    }
    // The spline itself finds the index, so the point is really added and then deleted if it
    // landed elsewhere. With points at 0, 50, 100 and 200 and the one at 100 removed, input 70
    // gives index 2 and restores it; input 30 gives 1 and does not.
    if (added != reference) {
        // Between other neighbours: the point stays removed.
        sspl_del_point(&points.m_sp, added);
        points.m_ui_index = reference - 1;
        redraw();
        return false;
    }
    m_del = false;
    points.m_ui_index = added;
    return true;
}

void ToneCurveEditor::clampDrag(std::int32_t& px, std::int32_t& py) const {
    const ToneChannel& points = shown();
    const std::int32_t i = points.m_ui_index;
    const std::int32_t last = points.m_PointNum - 1;
    const bool first = i == 0;
    const bool end = i == last;
    if (first) {
        px = std::max(px, 0);
    }
    if (end) {
        px = std::min(px, kToneCurveTop);
    }
    // Middle points get no limit, which is what lets them be dragged past a neighbour and removed.
    // A taken end point is held instead: with the second point at 60, dragging the first to (80,
    // 300) gives (59, 255).
    if (m_rules == Rules::newPoint || (!first && !end)) {
        return;
    }
    // A point taken at its square keeps inside its neighbours and the square of values.
    if (first) {
        px = std::min(px, points.m_PointX[1] - 1);
    }
    if (end) {
        px = std::max(px, points.m_PointX[static_cast<std::size_t>(last - 1)] + 1);
    }
    py = std::clamp(py, 0, kToneCurveTop);
}

bool ToneCurveEditor::removeDragged() {
    ToneChannel& points = shown();
    m_del = true;
    const std::int32_t removed = points.m_ui_index;
    if (sspl_del_point(&points.m_sp, removed) != kSsplOk) {
        // An end point where the spline refuses it: the editing ends here, untold.
        m_del = false;
        m_tracking = false;
        redraw();
        return false;
    }
    fetch(points);
    if (m_rules == Rules::newPoint) {
        // Noted only for a point the click added, since m_click_index does not hold its index.
        m_del_index = removed;
    }
    // The left neighbour becomes the selection, which needs a removed index of at least 1. Its
    // values are made current before notify, because the dialog's handler shows the current input
    // and output.
    points.m_ui_index = removed - 1;
    redraw();
    points.m_inputCurve = points.m_PointX[static_cast<std::size_t>(points.m_ui_index)];
    points.m_outputCurve = points.m_PointY[static_cast<std::size_t>(points.m_ui_index)];
    notify();
    return true;
}

// Clearing the removal flag makes a removal final, as no later step will try to bring the point
// back. The flags change before the hooks run, so code called from them sees the tracking as
// ended.
void ToneCurveEditor::endTracking() {
    m_del = false;
    m_tracking = false;
    notify();
    redraw();
}

void ToneCurveEditor::redraw() const {
    // A hook may be left empty, as in a default-constructed editor, and calling an empty
    // std::function throws.
    if (m_hooks.redraw) {
        m_hooks.redraw();
    }
}

void ToneCurveEditor::notify() const {
    if (m_hooks.notify) {
        m_hooks.notify();
    }
}

}  // namespace subdialogs
