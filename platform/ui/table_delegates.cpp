// The table view's delegates (table_delegates_internal.h).
#include "ui/table_delegates_internal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolTip>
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

// The palette colours come from the active group whatever the window's state, so a cell's text
// changes colour only when its drawer names another colour. The two greys are fixed and do not
// follow the palette.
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
    // The window's focusWidget is the child that has or would regain the focus, even while the
    // window is inactive. That is why first responder and key window are two separate answers.
    // Without a widget both are false.
    return CellState{
        .viewIsFirstResponder = view != nullptr && view->window()->focusWidget() == view,
        .highlighted = item.state.testFlag(QStyle::State_Selected),
        .windowIsKey = view != nullptr && view->isActiveWindow(),
        .enabled = item.state.testFlag(QStyle::State_Enabled),
    };
}

/// The whole picture scaled into `where`, whatever its own proportions.
void drawIcon(QPainter& painter, const QIcon& icon, const QRectF& where) {
    // Asking with the device's pixel ratio keeps the picture sharp: 16 by 16 at ratio 2 may give
    // 32 by 32 pixels. The icon may hand back a smaller pixmap, so the whole of it is stretched to
    // the target.
    const QPixmap pixmap =
        icon.pixmap(where.size().toSize(), painter.device()->devicePixelRatioF());
    painter.drawPixmap(where, pixmap, QRectF(pixmap.rect()));
}

/// Whether `text` is wider than `width` in `font`.
bool wider(const QString& text, const QFont& font, qreal width) {
    return QFontMetricsF(font).horizontalAdvance(text) > width;
}

void drawText(QPainter& painter, const CellText& text, const QStyleOptionViewItem& item) {
    const QFont font = textFont(text.font, item.font);
    const QRectF rect = qtRect(text.rect);
    QString shown = QString::fromStdString(text.text);
    // Only this mode shortens the text with an ellipsis. In the others the text stays whole and
    // drawText clips it at the rectangle.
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
    // A font sized in pixels reports a point size of -1, so it is scaled by its pixel size
    // instead, rounded to a whole number. A 13 point font becomes 11 points; 16 pixels become
    // 13.54, hence 14.
    if (small.pointSizeF() > 0) {
        small.setPointSizeF(small.pointSizeF() * kSmallControlFontScale);
    } else {
        small.setPixelSize(qRound(small.pixelSize() * kSmallControlFontScale));
    }
    return small;
}

void RowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // Runs after the base class has filled in the state, or the flag would be set again. An index
    // for which the model gives no value reads as false, so a row the source no longer has is
    // drawn disabled.
    if (!index.data(kRowEnabledRole).toBool()) {
        option->state &= ~QStyle::State_Enabled;
    }
}

bool RowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                            const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    // The option handed in lacks the cell's text and font, which textIsCut measures;
    // initStyleOption fills them into a copy.
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    if (index.isValid() && textIsCut(item, index)) {
        // Passing the cell's rectangle makes the tip vanish once the pointer leaves the cell.
        QToolTip::showText(event->globalPos(), item.text, view->viewport(), item.rect);
    } else {
        QToolTip::hideText();
        event->ignore();
    }
    // The request counts as handled even when no tip is shown, so true is returned in both cases.
    return true;
}

bool RowDelegate::textIsCut(const QStyleOptionViewItem& item, const QModelIndex&) const {
    if (item.text.isEmpty()) {
        return false;
    }
    const QWidget* view = item.widget;
    const QStyle* style = view != nullptr ? view->style() : QApplication::style();
    const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
    // The style keeps a margin inside the text's room on either side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    // With a focus margin of 2 the margin is 3 on each side: a room 100 wide leaves 94, so text 95
    // wide is cut and text 94 wide is not.
    return wider(item.text, item.font, room.width() - 2 * margin);
}

LaidOutCellDelegate::LaidOutCellDelegate(CellDrawer drawer, QObject* parent)
    : RowDelegate(parent), drawer_(std::move(drawer)) {}

CellDrawing LaidOutCellDelegate::drawingOf(const QStyleOptionViewItem& item,
                                           const QModelIndex& index) const {
    // A cell of 100 by 24 leaves a frame of 98 by 18, moved in by 1 and down by 3. The frame is in
    // the view's coordinates, so the rectangles the drawer returns can be painted without
    // shifting.
    const QRect frame = item.rect.marginsRemoved(kCellSpacing);
    // The drawer is called without a test because TableView::setColumnCells creates this delegate
    // only for a drawer that is not empty. The text comes from the item, so initStyleOption must
    // have filled it first.
    return drawer_(
        TableCell{item.text.toStdString(), index.data(kPictureNameRole).toString().toStdString()},
        Rect{static_cast<double>(frame.x()), static_cast<double>(frame.y()),
             static_cast<double>(frame.width()), static_cast<double>(frame.height())},
        cellState(item));
}

bool LaidOutCellDelegate::textIsCut(const QStyleOptionViewItem& item,
                                    const QModelIndex& index) const {
    // Measures what the drawer laid out rather than the item's own text, as the drawer chooses the
    // text, its font and its width. A cell drawn without text is never cut.
    const CellDrawing drawing = drawingOf(item, index);
    // Truncated or clipped, the text that does not fit is cut.
    return drawing.text && wider(QString::fromStdString(drawing.text->text),
                                 textFont(drawing.text->font, item.font), drawing.text->rect.width);
}

void LaidOutCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    // The layout and the icon are taken now because the next steps empty the item's text and icon.
    const CellDrawing drawing = drawingOf(item, index);
    const QIcon icon = item.icon;

    // The ground: all the style draws of a cell but its text and picture.
    item.text.clear();
    item.icon = QIcon();
    item.features &= ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration);
    // The focus ring is part of what the style draws, so it is withheld here unless the drawer
    // asked for it.
    if (!drawing.showsFirstResponder) {
        item.state &= ~QStyle::State_HasFocus;
    }
    const QWidget* view = item.widget;
    QStyle* style = view != nullptr ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);

    // The view uses one painter for many cells, so the font and pen set for this text must not
    // carry over to the next cell.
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
