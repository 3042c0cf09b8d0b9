// The port's drawing views, the scroll areas around them and the pointer's shape.
#include <QGuiApplication>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>

#include "ui/drawing_view.h"
#include "ui/qt_port.h"
#include "ui/qt_port_internal.h"

namespace ui {
namespace {

// Turns the port's cursors into Qt ones, hands drawings to their views, and sizes and measures the
// documents inside scroll areas. Region pointers and the application-wide pointer both pass
// through toolkitCursor, which prefers a picture and falls back to the standard shape chosen here.
// Document sizes are whole pixels, and visible rectangles are reported with y counted from the
// document's bottom edge. cursorSet_ carries state between setCursor calls, so that they replace
// one override cursor instead of piling up several.
QCursor standardCursor(StandardCursor shape) {
    switch (shape) {
        case StandardCursor::openHand:
            return Qt::OpenHandCursor;
        case StandardCursor::closedHand:
            return Qt::ClosedHandCursor;
        case StandardCursor::crosshair:
            return Qt::CrossCursor;
        case StandardCursor::resizeUpDown:
            return Qt::SizeVerCursor;
        case StandardCursor::resizeLeftRight:
            return Qt::SizeHorCursor;
        case StandardCursor::arrow:
            break;
    }
    return Qt::ArrowCursor;
}

}  // namespace

QCursor QtPort::toolkitCursor(const Cursor& cursor) const {
    if (cursor.picture.empty()) {
        return standardCursor(cursor.shape);
    }
    const QPixmap picture(QString::fromStdString((resources_ / cursor.picture).string()));
    // A missing or unreadable picture file leaves the pixmap null; the cursor's shape then stands
    // in for it.
    if (picture.isNull()) {
        return standardCursor(cursor.shape);
    }
    // The hot spot is cut to whole pixels, 7.9 becoming 7; Qt centres it when a coordinate is
    // negative.
    return QCursor(picture, static_cast<int>(cursor.hotSpot.x), static_cast<int>(cursor.hotSpot.y));
}

void QtPort::setDrawing(std::string_view window, std::string_view control, Drawing drawing) {
    if (auto* view = dynamic_cast<DrawingView*>(require(window, control))) {
        // Entry i is the pointer of drawing.cursors[i]. The list must be complete before the
        // drawing is moved into the view below.
        std::vector<QCursor> pointers;
        pointers.reserve(drawing.cursors.size());
        for (const CursorRegion& region : drawing.cursors) {
            pointers.push_back(toolkitCursor(region.cursor));
        }
        view->showDrawing(std::move(drawing), std::move(pointers));
    }
}

void QtPort::setDocumentSize(std::string_view window, std::string_view scrollArea, Size size) {
    auto* area = qobject_cast<QScrollArea*>(require(window, scrollArea));
    if (area == nullptr || area->widget() == nullptr) {
        return;
    }
    // The controller sizes the document itself; the area no longer stretches it.
    area->setWidgetResizable(false);
    // Rounding up keeps a last fraction of a pixel inside the document: 200.2 becomes 201.
    // Negative sizes count as 0.
    area->widget()->resize(static_cast<int>(std::ceil(std::max(size.width, 0.0))),
                           static_cast<int>(std::ceil(std::max(size.height, 0.0))));
    area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->minimum());
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
}

Rect QtPort::visibleDocumentRect(std::string_view window, std::string_view scrollArea) const {
    const auto* area = qobject_cast<const QScrollArea*>(require(window, scrollArea));
    if (area == nullptr || area->widget() == nullptr) {
        return {};
    }
    const QWidget* document = area->widget();
    const QPoint topLeft = document->mapFrom(area->viewport(), QPoint(0, 0));
    // With a document 1000 high, a viewport 300 high and 100 scrolled off the top, y is 1000 - 100
    // - 300 = 600; at the very bottom it is 0. A document shorter than the viewport can give a
    // negative y.
    const QSize visible = area->viewport()->size();
    // The document's y runs upward from its bottom edge.
    return {static_cast<double>(topLeft.x()),
            static_cast<double>(document->height() - topLeft.y() - visible.height()),
            static_cast<double>(visible.width()), static_cast<double>(visible.height())};
}

Size QtPort::unscrolledDocumentSize(std::string_view window, std::string_view scrollArea) const {
    const auto* area = qobject_cast<const QScrollArea*>(require(window, scrollArea));
    if (area == nullptr) {
        return {};
    }
    // The viewport as the area lays it out when its scroll bars have nothing to scroll.
    const QSize whole = area->maximumViewportSize();
    return {static_cast<double>(whole.width()), static_cast<double>(whole.height())};
}

void QtPort::setCursor(const Cursor& cursor) {
    requireGuiThread("setCursor");
    const QCursor shape = toolkitCursor(cursor);
    // Qt keeps override cursors on a stack. The first call pushes an entry, as there is none to
    // change yet; later ones change that entry, so a single restore takes it off.
    if (cursorSet_) {
        QGuiApplication::changeOverrideCursor(shape);
    } else {
        QGuiApplication::setOverrideCursor(shape);
        cursorSet_ = true;
    }
}

}  // namespace ui
