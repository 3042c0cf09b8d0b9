// The tone-curve editor: the control points of the five tone curves (0 all colours, 1 red,
// 2 green, 3 blue, 4 grey), each turned by the tone-curve spline into a table of 256 outputs, and
// the mouse editing of the shown channel, with no toolkit type.
//
// A click near the curve adds a point there (or, on a point's square, takes that point); dragging
// moves it. A middle point dragged past a neighbour is removed until it is dragged back between
// the same neighbours, where it comes back at its old index; released while removed, it stays
// removed. A click far from the curve edits nothing. Every mouse edit ends by telling the dialog
// (kChangeToneCurveNotification through the notify hook), except a drag that takes an end point
// where the spline refuses it: that ends the editing at once, without telling.
//
// Mouse positions are the view's points (origin at the lower-left corner, y upward); the point
// (vx, vy) stands for the input vx - 2 and the output vy - 2, each cut toward zero.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "imaging/spline/tone_curve.h"
#include "setting_groups.h"
#include "ui/pictures.h"

namespace subdialogs {

/// Posted (on the default centre, no object) when the editor changed the curve of its own accord:
/// a mouse edit ended, a dragged point was removed, or an input was rounded.
inline constexpr char kChangeToneCurveNotification[] = "kChangeToneCurveNotification";

inline constexpr std::int32_t kToneChannelCount = kModelCurveChannels;
inline constexpr std::int32_t kToneMasterChannel = 0;
inline constexpr std::int32_t kToneGreyChannel = 4;
inline constexpr std::int32_t kToneCurvePoints = kModelCurvePoints;
/// Inputs and outputs run from 0 to 255.
inline constexpr std::int32_t kToneCurveLength = 256;
inline constexpr std::int32_t kToneCurveTop = kToneCurveLength - 1;

/// One channel's curve and points.
struct ToneChannel {
    SsplContext m_sp{};
    std::array<std::int32_t, kToneCurveLength> m_curve{};
    std::int32_t m_PointNum = 0;
    std::array<std::int32_t, kToneCurvePoints> m_PointX{};
    std::array<std::int32_t, kToneCurvePoints> m_PointY{};
    std::int32_t m_ui_index = 0;  ///< the selected point
    /// The input and output the dialog's fields show: the selected point's, or where it is to go.
    std::int32_t m_inputCurve = 0;
    std::int32_t m_outputCurve = 0;
};

class ToneCurveEditor {
  public:
    /// What the editor asks of its view: `redraw` after the points, the selection, the shown
    /// channel or the tracking changed; `notify` to post kChangeToneCurveNotification.
    struct Hooks {
        std::function<void()> redraw;
        std::function<void()> notify;
    };

    /// Every channel the identity, (0, 0) and (255, 255), its first point selected; channel 0
    /// shown.
    explicit ToneCurveEditor(Hooks hooks = {});

    /// Sets the channel's `count` points and its selected point and rebuilds every curve. A point
    /// the spline refuses is left out of the curve and of the points, and the selection is kept
    /// within the points that remain. Answers 0, or kSsplErrRange (nothing changed) for a channel
    /// outside 0 to 4, a count outside 2 to 16 or a selection outside the points.
    std::int32_t setPointData(std::int32_t channel, std::int32_t count, const std::int32_t* x,
                              const std::int32_t* y, std::int32_t selected);
    /// The channel's points (arrays of 16); nothing for a channel outside 0 to 4.
    void getPointData(std::int32_t channel, std::int32_t* count, std::int32_t* x,
                      std::int32_t* y) const;

    /// Store the channel's current input (output) and move its selected point there
    /// (moveCurve); the spline's code, 0 when moved.
    std::int32_t setInputCurve(std::int32_t value, std::int32_t channel);
    std::int32_t setOutputCurve(std::int32_t value, std::int32_t channel);
    /// After a refused move: brings the channel's current input just inside the selected point's
    /// neighbours (the first point one before the second, the last one after the last but one),
    /// moves the point there and tells the dialog; the spline's code.
    std::int32_t roundInputCurve(std::int32_t value, std::int32_t channel);
    std::int32_t getInputCurve(std::int32_t channel) const;
    std::int32_t getOutputCurve(std::int32_t channel) const;
    std::int32_t getChannel() const { return m_channel; }
    /// Shows the channel (0 to 4; any other is ignored).
    void setChannel(std::int32_t channel);

    // The left mouse button over the view.
    void mouseDown(ui::Point location);
    void mouseDragged(ui::Point location);
    void mouseUp(ui::Point location);
    /// Whether a mouse edit is under way (the own cursor then covers the view).
    bool tracking() const { return m_tracking; }

    const ToneChannel& channel(std::int32_t channel) const;

  private:
    /// Which limits a drag keeps: those of a point taken at its square, or of a point just added.
    enum class Rules { grab, newPoint };

    /// Rebuilds every channel's spline from its points.
    void initCurve();
    void initChannelCurve(ToneChannel& channel);
    /// Copies the spline's curve and points into the channel's lists.
    static void fetch(ToneChannel& channel);
    std::int32_t moveCurve(std::int32_t channel);

    /// The tracking step of one drag (or the release) at curve units (px, py); false when the
    /// tracking ended at once.
    bool trackTo(std::int32_t px, std::int32_t py);
    /// In removal mode: whether the removed point came back at the pointer.
    bool restoreRemoved(std::int32_t px, std::int32_t py);
    void clampDrag(std::int32_t& px, std::int32_t& py) const;
    /// A refused move: removes the dragged point; false when the spline refused that too.
    bool removeDragged();
    /// Adds a point at (x, y) where a click added none at a point's square.
    void addClickedPoint(std::int32_t x, std::int32_t y);
    /// The point of a full channel that gives way to a click at input x.
    std::int32_t nearestOfGap(std::int32_t x) const;
    /// The first point whose square (8 x 8 from the point's values in view points) holds the
    /// location, or -1.
    std::int32_t grabbedPoint(ui::Point location) const;
    void endTracking();

    ToneChannel& shown() { return m_channels[static_cast<std::size_t>(m_channel)]; }
    const ToneChannel& shown() const { return m_channels[static_cast<std::size_t>(m_channel)]; }
    void redraw() const;
    void notify() const;

    Hooks m_hooks;
    std::array<ToneChannel, kToneChannelCount> m_channels{};
    std::int32_t m_channel = kToneMasterChannel;
    bool m_del = false;  ///< a dragged point is removed
    std::int32_t m_click_index = 0;
    std::int32_t m_del_index = 0;
    bool m_tracking = false;
    Rules m_rules = Rules::grab;
};

}  // namespace subdialogs
