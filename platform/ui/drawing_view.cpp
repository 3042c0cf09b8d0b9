#include "ui/drawing_view.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// The interface font's family, as graphics/text.h measures it.
constexpr const char* kFontFamily = "DejaVu Sans";
// Points per inch: a font's point size is set for the device's resolution so that `fontSize`
// view points make that many pixels.
constexpr double kPointsPerInch = 72.0;

using Pictures = std::vector<std::pair<std::shared_ptr<const RgbImage>, QImage>>;

QColor qColor(const Color& color) {
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

QRectF qRect(const Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

/// The picture's pixels in the toolkit's form, without a copy: the drawing keeps them alive.
QImage wrap(const RgbImage& picture) {
    return QImage(picture.pixels.data(), picture.width, picture.height, picture.width * 3,
                  QImage::Format_RGB888);
}

bool wellFormed(const RgbImage& picture) {
    return !picture.empty() &&
           picture.pixels.size() >= static_cast<std::size_t>(picture.width) * picture.height * 3;
}

/// The pieces of the line through `corners` that its dash pattern draws, in the line's own
/// units (the toolkit counts dashes in line widths, and thin lines in pixels): the whole line
/// when the pattern is empty or has no length.
std::vector<std::vector<QPointF>> dashes(const std::vector<QPointF>& corners,
                                         const std::vector<double>& pattern, double phase) {
    double period = 0;
    for (const double length : pattern) {
        period += std::max(length, 0.0);
    }
    if (period <= 0) {
        return {corners};
    }
    // Where the line starts in the pattern: element `element`, `left` of it still to run.
    std::size_t element = 0;
    double into = std::fmod(phase, period);
    if (into < 0) {
        into += period;
    }
    while (into >= std::max(pattern[element], 0.0)) {
        into -= std::max(pattern[element], 0.0);
        element = (element + 1) % pattern.size();
    }
    double left = std::max(pattern[element], 0.0) - into;

    std::vector<std::vector<QPointF>> pieces;
    std::vector<QPointF> piece;
    const auto on = [&] { return element % 2 == 0; };
    if (on()) {
        piece.push_back(corners.front());
    }
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const QPointF from = corners[i - 1];
        const QPointF to = corners[i];
        const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
        double done = 0;
        while (length - done > left) {
            done += left;
            const QPointF turn = from + (to - from) * (done / length);
            if (on()) {
                piece.push_back(turn);
                pieces.push_back(std::move(piece));
                piece.clear();
            }
            element = (element + 1) % pattern.size();
            left = std::max(pattern[element], 0.0);
            if (on()) {
                piece.push_back(turn);
            }
        }
        left -= length - done;
        if (on()) {
            piece.push_back(to);
        }
    }
    if (piece.size() > 1) {
        pieces.push_back(std::move(piece));
    }
    std::erase_if(pieces, [](const auto& dash) { return dash.size() < 2; });
    return pieces;
}

/// Paints the operations in order, keeping the count of open Saves so that a stray Restore
/// changes nothing and the painter ends as it began.
class Painter {
  public:
    Painter(QPainter& painter, const Pictures& pictures) : painter_(painter), pictures_(pictures) {}
    ~Painter() {
        for (; saved_ > 0; --saved_) {
            painter_.restore();
        }
    }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void operator()(const draw::Save&) {
        painter_.save();
        ++saved_;
    }
    void operator()(const draw::Restore&) {
        if (saved_ > 0) {
            painter_.restore();
            --saved_;
        }
    }
    void operator()(const draw::SetAntialias& op) {
        painter_.setRenderHint(QPainter::Antialiasing, op.on);
        painter_.setRenderHint(QPainter::TextAntialiasing, op.on);
    }
    void operator()(const draw::Clip& op) {
        painter_.setClipRect(qRect(op.rect), Qt::IntersectClip);
    }
    void operator()(const draw::Concat& op) {
        const AffineTransform& t = op.transform;
        painter_.setTransform(QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty), true);
    }
    void operator()(const draw::FillRect& op) {
        painter_.fillRect(qRect(op.rect), qColor(op.color));
    }
    void operator()(const draw::StrokeLines& op);
    void operator()(const draw::Image& op);
    void operator()(const draw::Text& op);

  private:
    QImage picture(const std::shared_ptr<const RgbImage>& picture) const {
        for (const auto& [shared, converted] : pictures_) {
            if (shared == picture) {
                return converted;
            }
        }
        return wrap(*picture);
    }

    QPainter& painter_;
    const Pictures& pictures_;
    int saved_ = 0;
};

void Painter::operator()(const draw::StrokeLines& op) {
    if (op.points.size() < 2 || op.width <= 0) {
        return;
    }
    std::vector<QPointF> corners;
    for (const Point& point : op.points) {
        corners.emplace_back(point.x, point.y);
    }
    if (op.closed) {
        corners.push_back(corners.front());
    }
    QPen pen(qColor(op.color), op.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    // Without anti-aliasing a line thinner than a pixel may cover no pixel's centre: it is drawn
    // one pixel wide instead, as a hairline.
    const double scale = std::sqrt(std::abs(painter_.transform().determinant()));
    if (!painter_.testRenderHint(QPainter::Antialiasing) && op.width * scale < 1) {
        pen.setWidthF(0);
    }
    for (const std::vector<QPointF>& dash : dashes(corners, op.dash, op.dashPhase)) {
        QPainterPath path(dash.front());
        for (std::size_t i = 1; i < dash.size(); ++i) {
            path.lineTo(dash[i]);
        }
        if (op.closed && op.dash.empty()) {
            path.closeSubpath();
        }
        painter_.strokePath(path, pen);
    }
}

void Painter::operator()(const draw::Image& op) {
    if (!op.picture || !wellFormed(*op.picture) || op.where.empty()) {
        return;
    }
    painter_.save();
    painter_.setOpacity(painter_.opacity() * std::clamp(op.opacity, 0.0, 1.0));
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The picture's top row goes to the top of `where`: upright in y-upward coordinates.
    painter_.translate(op.where.x, op.where.y + op.where.height);
    painter_.scale(1, -1);
    painter_.drawImage(QRectF(0, 0, op.where.width, op.where.height), picture(op.picture));
    painter_.restore();
}

void Painter::operator()(const draw::Text& op) {
    if (op.text.empty() || op.fontSize <= 0) {
        return;
    }
    QFont font(kFontFamily);
    font.setPointSizeF(op.fontSize * kPointsPerInch / painter_.device()->logicalDpiY());
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    const QFontMetricsF metrics(font, painter_.device());
    QString text = QString::fromStdString(op.text);
    if (op.maxWidth > 0) {
        text = metrics.elidedText(text, Qt::ElideRight, op.maxWidth);
    }
    painter_.save();
    painter_.setFont(font);
    painter_.setPen(qColor(op.color));
    // Upright where y runs upward: the baseline stands the descent above the line box's bottom.
    painter_.translate(op.origin.x, op.origin.y);
    painter_.scale(1, -1);
    painter_.drawText(QPointF(0, -metrics.descent()), text);
    painter_.restore();
}

}  // namespace

void paintDrawing(QPainter& painter, const Drawing& drawing, double height,
                  const Pictures& pictures) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    // The one turn from y upward to the device's y downward.
    painter.translate(0, height);
    painter.scale(1, -1);
    {
        Painter paint(painter, pictures);
        for (const DrawOp& op : drawing.ops) {
            std::visit(paint, op);
        }
    }
    painter.restore();
}

QImage renderDrawing(const Drawing& drawing, Size size) {
    QImage image(static_cast<int>(std::ceil(std::max(size.width, 0.0))),
                 static_cast<int>(std::ceil(std::max(size.height, 0.0))), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintDrawing(painter, drawing, image.height());
    return image;
}

namespace {

// The last of the regions whose area holds `where`.
template <typename Region>
std::optional<std::size_t> lastRegionAt(const std::vector<Region>& regions, Point where) {
    for (std::size_t i = regions.size(); i-- > 0;) {
        if (regions[i].area.contains(where)) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::size_t> cursorRegionAt(const std::vector<CursorRegion>& regions, Point where) {
    return lastRegionAt(regions, where);
}

std::optional<std::size_t> toolTipRegionAt(const std::vector<ToolTipRegion>& regions, Point where) {
    return lastRegionAt(regions, where);
}

DrawingView::DrawingView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
}

void DrawingView::showDrawing(Drawing drawing, std::vector<QCursor> pointers) {
    Pictures pictures;
    for (const DrawOp& op : drawing.ops) {
        const auto* image = std::get_if<draw::Image>(&op);
        if (image == nullptr || !image->picture || !wellFormed(*image->picture) ||
            std::any_of(pictures.begin(), pictures.end(),
                        [&](const auto& entry) { return entry.first == image->picture; })) {
            continue;
        }
        // A picture the last drawing shared is converted once only.
        const auto kept = std::find_if(pictures_.begin(), pictures_.end(), [&](const auto& entry) {
            return entry.first == image->picture;
        });
        pictures.emplace_back(image->picture,
                              kept != pictures_.end()
                                  ? kept->second
                                  : wrap(*image->picture).convertToFormat(QImage::Format_RGB32));
    }
    drawing_ = std::move(drawing);
    pointers_ = std::move(pointers);
    pictures_ = std::move(pictures);
    if (underMouse()) {
        pointAt(mapFromGlobal(QCursor::pos()));
    }
    update();
}

bool DrawingView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QWidget::event(event);
    }
    const auto* help = static_cast<QHelpEvent*>(event);
    const auto region = toolTipRegionAt(drawing_.toolTips, drawingPoint(help->pos()));
    if (region) {
        QToolTip::showText(help->globalPos(),
                           QString::fromStdString(drawing_.toolTips[*region].text), this);
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    return true;
}

void DrawingView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintDrawing(painter, drawing_, height(), pictures_);
}

void DrawingView::mouseMoveEvent(QMouseEvent* event) {
    pointAt(event->position());
    QWidget::mouseMoveEvent(event);
}

Point DrawingView::drawingPoint(QPointF where) const {
    return Point{where.x(), height() - where.y()};
}

void DrawingView::pointAt(QPointF where) {
    const auto region = cursorRegionAt(drawing_.cursors, drawingPoint(where));
    if (region && *region < pointers_.size()) {
        setCursor(pointers_[*region]);
    } else {
        unsetCursor();
    }
}

}  // namespace ui
