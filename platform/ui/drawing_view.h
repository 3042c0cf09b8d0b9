// The drawing view a dialog layout places (as a promoted widget): it paints a ui::Drawing,
// turning its y-upward points into the widget's y-downward ones, and sets the pointer's shape
// over the drawing's cursor regions.
#pragma once

#include <QWidget>

#include "ui/drawing.h"

namespace ui {

class DrawingView : public QWidget {
  public:
    explicit DrawingView(QWidget* parent = nullptr);

    void showDrawing(Drawing drawing);
    const Drawing& drawing() const { return drawing_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    Drawing drawing_;
};

}  // namespace ui
