// The view of the part selection: the image fitted into the view, a rectangle the user draws over
// it, moves by its inside and resizes by its corners and edges, shown as an animated frame of
// black and white dashes. The selection is kept in full-image pixels (origin at the image's
// lower left, not mirrored); a mirrored print shows the image mirrored, so its selection is
// mirrored on screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common_data.h"
#include "setting_groups.h"
#include "ui/drawing.h"
#include "ui/port.h"

namespace pattern {

/// The pixels of the part of the preview image that the selection covers.
struct PartImage {
    std::vector<std::uint8_t> bytes;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

class kImageSelectView {
  public:
    /// What a button-down starts.
    enum class Drag : int {
        none = 0,
        create = 1,
        move = 2,
        topLeft = 3,
        topRight = 4,
        bottomLeft = 5,
        bottomRight = 6,
        top = 7,
        left = 8,
        bottom = 9,
        right = 10,
    };

    /// The cursors over the selection's inside and its corners (hot spot (8, 8)): arrows to all
    /// sides, and diagonal arrows for the top-left and bottom-right corners (A) and the other two
    /// (B). Its edges take the up-down and left-right resize shapes.
    static constexpr char kCursorAll[] = "allArrowCursor.tiff";
    static constexpr char kCursorA[] = "arrowCursorC.tiff";
    static constexpr char kCursorB[] = "arrowCursorD.tiff";

    /// The pointer over the area that starts `drag`, and while it goes on.
    static ui::Cursor cursorFor(Drag drag);

    /// The drawing view `control` of `window`.
    kImageSelectView(ui::Port& port, std::string window, std::string control);
    ~kImageSelectView();
    kImageSelectView(const kImageSelectView&) = delete;
    kImageSelectView& operator=(const kImageSelectView&) = delete;

    /// Takes the mouse.
    void awakeFromNib();

    /// Places the preview image (`size` bytes of width × height 3-byte pixels, rows top first)
    /// and shows the stored selection; the full image's size and the mirror setting come from
    /// `cData`. An image whose bytes do not fill width × height × 3, or a zero side, is not
    /// shown.
    void setBaseImage(const std::uint8_t* bytes, std::size_t size, std::uint32_t width,
                      std::uint32_t height, const kCommonDataClass_ZORVEX_common_V600_PS* cData);

    bool m_clopFlag() const { return m_clopFlagValue; }
    void setM_clopFlag(bool flag) { m_clopFlagValue = flag; }
    const PlgRect& m_baseClopRect() const { return m_baseClopRectValue; }
    void setM_baseClopRect(const PlgRect& rect) { m_baseClopRectValue = rect; }
    const ui::Rect& m_clopRect() const { return m_clopRectValue; }
    const ui::Rect& m_imageRect() const { return m_imageRectValue; }
    Drag dragging() const { return m_dragging; }
    bool animating() const { return m_animationTimer.has_value(); }

    /// The selection in view units, without the image origin and without mirroring; zero
    /// without a selection.
    PlgRect getPartRect() const;
    /// The pixels of the chosen part of the model's preview image, or the whole preview image
    /// without a selection; none when the model has no preview data or its sizes do not fit.
    std::optional<PartImage> getPartImageDataRef() const;

    // The mouse, in view coordinates (y upward). A drag of the selection, its corners or its
    // edges keeps their pointer until the button goes up.
    void mouseDown(ui::Point point);
    void mouseDragged(ui::Point point);
    void mouseUp(ui::Point point);

    /// What the view shows now.
    ui::Drawing drawRect() const;

  private:
    struct Edges {
        double left;
        double bottom;
        double right;
        double top;
    };
    struct HitArea {
        ui::Rect area;
        Drag drag;
    };

    void makeImageFrame();
    void getClopRect();
    Edges selectionEdges() const;
    void storeSelection(const Edges& edges);
    /// The selection's corners, edges and inside, in the order a button-down tries them.
    std::vector<HitArea> hitAreas() const;
    Drag hitArea(ui::Point point) const;
    std::vector<ui::CursorRegion> cursorRegions() const;
    double scale() const;
    void startTimer();
    void stopTimer();
    void setNeedsDisplay();

    ui::Port& m_port;
    const std::string m_window;
    const std::string m_control;
    const kCommonDataClass_ZORVEX_common_V600_PS* cData = nullptr;
    std::shared_ptr<const ui::RgbImage> m_image;
    ui::Rect m_imageFrame;
    ui::Rect m_imageRectValue;
    std::uint32_t m_base_image_width = 0;
    std::uint32_t m_base_image_height = 0;
    ui::Rect m_clopRectValue;
    PlgRect m_baseClopRectValue;
    ui::Rect m_clopStartRect;
    ui::Point m_clopStartPoint;
    ui::Point m_oldPoint;
    Drag m_dragging = Drag::none;
    double m_diff_x = 0;
    double m_diff_y = 0;
    int m_phase = 0;
    std::optional<int> m_animationTimer;
    bool m_clopFlagValue = false;
};

}  // namespace pattern
