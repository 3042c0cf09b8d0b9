// The drawing view a dialog layout places (as a promoted widget): it paints a ui::Drawing,
// turning its y-upward points into the widget's y-downward ones, sets the pointer's shape over the
// drawing's cursor regions and shows the tool tips of its tool-tip regions.
#pragma once

#include <QCursor>
#include <QImage>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ui/drawing.h"

class QPainter;

namespace ui {

class DrawingView : public QWidget {
  public:
    explicit DrawingView(QWidget* parent = nullptr);

    /// Shows `drawing` from now on. `pointers` holds the toolkit's cursor of each of the
    /// drawing's cursor regions, in their order (a region without one shows the arrow).
    void showDrawing(Drawing drawing, std::vector<QCursor> pointers = {});
    const Drawing& drawing() const { return drawing_; }

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    /// The drawing's point at the widget's point `where`.
    Point drawingPoint(QPointF where) const;
    /// The pointer's shape for the pointer at `where` (widget coordinates).
    void pointAt(QPointF where);

    Drawing drawing_;
    std::vector<QCursor> pointers_;
    // The drawing's pictures in the toolkit's form, kept while the drawing shares them.
    std::vector<std::pair<std::shared_ptr<const RgbImage>, QImage>> pictures_;
};

/// Paints `drawing` on a device `height` points high, whose origin is at the top left.
/// `pictures` may hold the toolkit's form of the drawing's pictures; others are wrapped as drawn.
void paintDrawing(
    QPainter& painter, const Drawing& drawing, double height,
    const std::vector<std::pair<std::shared_ptr<const RgbImage>, QImage>>& pictures = {});

/// The drawing painted on a white image of `size` (rounded up), as the view shows it.
QImage renderDrawing(const Drawing& drawing, Size size);

/// Which region's cursor the point `where` (drawing coordinates) takes: the last region holding
/// it, or none.
std::optional<std::size_t> cursorRegionAt(const std::vector<CursorRegion>& regions, Point where);

/// Which region's tool tip the point `where` (drawing coordinates) shows: the last region holding
/// it, or none.
std::optional<std::size_t> toolTipRegionAt(const std::vector<ToolTipRegion>& regions, Point where);

}  // namespace ui
