// The table view's delegates (table_delegates_internal.h).
#include "ui/table_delegates_internal.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <utility>

namespace ui {
namespace {

// The system's grey text colours, as white levels out of 255.
constexpr int kLightGrayLevel = 170;  // two thirds white
constexpr int kGrayLevel = 128;       // half white
// Small controls write at 11 points where regular ones write at 13.
constexpr qreal kSmallControlFontScale = 11.0 / 13.0;

QRectF qtRect(const Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

QColor textColor(CellTextColor color, const QPalette& palette) {
    switch (color) {
        case CellTextColor::selectedMenuItemText:
            return palette.color(QPalette::Active, QPalette::HighlightedText);
        case CellTextColor::lightGray:
            return {kLightGrayLevel, kLightGrayLevel, kLightGrayLevel};
        case CellTextColor::gray:
            return {kGrayLevel, kGrayLevel, kGrayLevel};
        case CellTextColor::text:
            break;
    }
    return palette.color(QPalette::Active, QPalette::Text);
}

QFont textFont(CellFont font, const QFont& tableFont) {
    return font == CellFont::textDefault ? tableFont : smallSystemFont();
}

/// The state that colours a cell's text: its row's selection and enabling, and where the
/// keyboard focus is.
CellState cellState(const QStyleOptionViewItem& item) {
    const QWidget* view = item.widget;
    return CellState{
        .viewIsFirstResponder = view != nullptr && view->window()->focusWidget() == view,
        .highlighted = item.state.testFlag(QStyle::State_Selected),
        .windowIsKey = view != nullptr && view->isActiveWindow(),
        .enabled = item.state.testFlag(QStyle::State_Enabled),
    };
}

/// The whole picture scaled into `where`, whatever its own proportions.
void drawIcon(QPainter& painter, const QIcon& icon, const QRectF& where) {
    const QPixmap pixmap =
        icon.pixmap(where.size().toSize(), painter.device()->devicePixelRatioF());
    painter.drawPixmap(where, pixmap, QRectF(pixmap.rect()));
}

void drawText(QPainter& painter, const CellText& text, const QStyleOptionViewItem& item) {
    const QFont font = textFont(text.font, item.font);
    const QRectF rect = qtRect(text.rect);
    QString shown = QString::fromStdString(text.text);
    if (text.lineBreakMode == kLineBreakTruncatingTail) {
        shown = QFontMetricsF(font).elidedText(shown, Qt::ElideRight, rect.width());
    }
    painter.setFont(font);
    painter.setPen(textColor(text.color, item.palette));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

}  // namespace

QFont smallSystemFont() {
    QFont small = QApplication::font();
    if (small.pointSizeF() > 0) {
        small.setPointSizeF(small.pointSizeF() * kSmallControlFontScale);
    } else {
        small.setPixelSize(qRound(small.pixelSize() * kSmallControlFontScale));
    }
    return small;
}

void RowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(kRowEnabledRole).toBool()) {
        option->state &= ~QStyle::State_Enabled;
    }
}

LaidOutCellDelegate::LaidOutCellDelegate(CellDrawer drawer, QObject* parent)
    : RowDelegate(parent), drawer_(std::move(drawer)) {}

void LaidOutCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QRect frame = item.rect.marginsRemoved(kCellSpacing);
    const CellDrawing drawing = drawer_(
        TableCell{item.text.toStdString(), index.data(kPictureNameRole).toString().toStdString()},
        Rect{static_cast<double>(frame.x()), static_cast<double>(frame.y()),
             static_cast<double>(frame.width()), static_cast<double>(frame.height())},
        cellState(item));
    const QIcon icon = item.icon;

    // The ground: all the style draws of a cell but its text and picture.
    item.text.clear();
    item.icon = QIcon();
    item.features &= ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration);
    if (!drawing.showsFirstResponder) {
        item.state &= ~QStyle::State_HasFocus;
    }
    const QWidget* view = item.widget;
    QStyle* style = view != nullptr ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);

    painter->save();
    if (drawing.icon) {
        drawIcon(*painter, icon, qtRect(*drawing.icon));
    }
    if (drawing.text) {
        drawText(*painter, *drawing.text, item);
    }
    painter->restore();
}

}  // namespace ui
