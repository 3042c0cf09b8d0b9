// How a table view (table_view.h) draws its cells: the table's own cells, grey in a disabled row,
// and the cells of a column that a controller lays out (ui::CellDrawer).
#pragma once

#include <QFont>
#include <QMargins>
#include <QStyledItemDelegate>

#include "ui/cell_drawing.h"

namespace ui {

/// What the table's model gives beside the text and the picture.
enum TableRole : int {
    kRowEnabledRole = Qt::UserRole + 1,  ///< whether the row shows enabled
    kPictureNameRole,                    ///< the cell's picture of the resources ("name.type")
};

/// The system font at the size of small controls: what small cells write in, and the font of a
/// table whose layout gives it the small control size.
QFont smallSystemFont();

/// The space between a cell's rectangle in the view and the frame it draws in: a row's height
/// is its text's or picture's with the top and bottom together.
inline constexpr QMargins kCellSpacing{1, 3, 1, 3};

/// Draws a disabled row as disabled controls are drawn; the row stays selectable. A cell whose
/// text is cut shows its whole text as its tool tip.
class RowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    /// Whether the cell's text shows cut in `item`, the cell's style option.
    virtual bool textIsCut(const QStyleOptionViewItem& item, const QModelIndex& index) const;
};

/// Draws the cells of one column as `drawer` lays them out: the row's ground, selection and
/// focus ring as the style draws them, then the cell's picture and text.
class LaidOutCellDelegate : public RowDelegate {
  public:
    LaidOutCellDelegate(CellDrawer drawer, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  protected:
    bool textIsCut(const QStyleOptionViewItem& item, const QModelIndex& index) const override;

  private:
    /// What the drawer lays out in the cell of `item`.
    CellDrawing drawingOf(const QStyleOptionViewItem& item, const QModelIndex& index) const;

    CellDrawer drawer_;
};

}  // namespace ui
