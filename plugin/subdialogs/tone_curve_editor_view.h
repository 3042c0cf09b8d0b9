// The tone-curve editor's view: draws the shown channel's curve over the background picture, with
// a square at each point (the selected one filled), sets the pointer's shapes (a crosshair over the
// view, the own cursor over the points and over the whole view while a point is dragged) and hands
// the left mouse button to the editor.
#pragma once

#include <memory>
#include <string>

#include "subdialogs/tone_curve_editor.h"
#include "ui/drawing.h"
#include "ui/port.h"

namespace subdialogs {

class kToneCurveView {
  public:
    /// The pictures of the resources: the background and the own cursor.
    static constexpr char kBackPicture[] = "toneCurveBack.tiff";
    static constexpr char kCursorPicture[] = "toneCursor2.tiff";
    static constexpr ui::Point kCursorHotSpot{7, 7};

    /// Draws into the drawing view `control` of `window`.
    kToneCurveView(ui::Port& port, std::string window, std::string control);
    ~kToneCurveView();
    kToneCurveView(const kToneCurveView&) = delete;
    kToneCurveView& operator=(const kToneCurveView&) = delete;

    /// Loads the pictures, takes the mouse and draws.
    void awakeFromNib();

    ToneCurveEditor& editor() { return m_editor; }
    const ToneCurveEditor& editor() const { return m_editor; }

    /// What the view shows now.
    ui::Drawing drawing() const;

  private:
    void redraw();
    void onMouse(ui::MousePhase phase, ui::Point location);

    ui::Port& m_port;
    const std::string m_window;
    const std::string m_control;
    ToneCurveEditor m_editor;
    std::shared_ptr<const ui::RgbImage> m_tCurveBackPict;
    ui::Cursor m_cursor;
    bool m_cursorShown = false;  ///< the own cursor set over every window while tracking
};

}  // namespace subdialogs
