// The port's drawing views, the scroll areas around them and the pointer's shape.
#include <QGuiApplication>
#include <QScrollArea>

#include "ui/drawing_view.h"
#include "ui/qt_port.h"

namespace ui {

void QtPort::setDrawing(std::string_view window, std::string_view control, Drawing drawing) {
    if (auto* view = dynamic_cast<DrawingView*>(require(window, control))) {
        view->showDrawing(std::move(drawing));
    }
}

void QtPort::setDocumentSize(std::string_view, std::string_view, Size) {}

Rect QtPort::visibleDocumentRect(std::string_view, std::string_view) const {
    return {};
}

void QtPort::setCursor(const Cursor&) {}

}  // namespace ui
