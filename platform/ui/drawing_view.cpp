#include "ui/drawing_view.h"

namespace ui {

DrawingView::DrawingView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
}

void DrawingView::showDrawing(Drawing drawing) {
    drawing_ = std::move(drawing);
    update();
}

void DrawingView::paintEvent(QPaintEvent*) {}

void DrawingView::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
}

}  // namespace ui
