/*
 * Shows rows that stay with the controller: the model keeps just a row count and asks the source
 * for texts, pictures and enabling when Qt needs them. setUpColumns comes before column titles and
 * cell drawers are set, since those look a column up by its identifier. Reloads and selections by
 * the program run under quiet_, which holds back the selection handler. A row drag goes from
 * startDrag through makeRowDrag, which remembers its data in ownDrag_; the drag and drop events
 * take that data alone, show the insertion line, and end in the move handler.
 */
#include "ui/table_view.h"

#include <QAbstractTableModel>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <algorithm>

#include "ui/row_drag.h"
#include "ui/table_delegates_internal.h"

namespace ui {
namespace {

constexpr qreal kDropLineWidth = 2.0;
constexpr int kGridLineWidth = 1;  // the line the grid draws below each row
constexpr int kRowQuarters = 4;    // a drop in a row's lowest quarter goes below the row

}  // namespace

// The rows as the controller's source gives them; only the row count is kept, from one reload to
// the next, as the view needs it to stay the same between the model's resets.
class TableView::Model : public QAbstractTableModel {
  public:
    QStringList columns;
    // Parallel to columns: titles[i] heads columns[i], and i is the section number the view uses.
    QStringList titles;
    TableSource source;
    PictureLoader pictures;
    bool draggable = false;
    int rows = 0;

    void setColumns(QStringList identifiers, QStringList headers) {
        beginResetModel();
        columns = std::move(identifiers);
        titles = std::move(headers);
        endResetModel();
    }

    void reload() {
        beginResetModel();
        // The count changes inside the reset, so the view drops what it knew of the old rows. A
        // source without a row count, or with a negative one, gives an empty table.
        rows = source.rowCount ? std::max(source.rowCount(), 0) : 0;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows; }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(columns.size());
    }

    // Each role asks the source afresh, so a repaint picks up changed texts without a reload; a
    // changed number of rows needs one.
    QVariant data(const QModelIndex& index, int role) const override {
        const int row = index.row();
        // A row the controller no longer has (its rows changed, the reload is still to come)
        // shows empty rather than reading past the controller's rows.
        if (!index.isValid() || !source.cell || !source.rowCount || row >= source.rowCount()) {
            return {};
        }
        switch (role) {
            case Qt::DisplayRole:
                return QString::fromStdString(
                    source.cell(columns.at(index.column()).toStdString(), row).text);
            case Qt::DecorationRole: {
                const std::string picture =
                    source.cell(columns.at(index.column()).toStdString(), row).picture;
                // With no name or no loader there is no decoration value at all, rather than an
                // empty icon.
                return picture.empty() || !pictures ? QVariant() : QVariant(pictures(picture));
            }
            case kPictureNameRole:
                return QString::fromStdString(
                    source.cell(columns.at(index.column()).toStdString(), row).picture);
            case kRowEnabledRole:
                // A source that does not say which rows are enabled has them all enabled.
                return !source.rowEnabled || source.rowEnabled(row);
            default:
                return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < titles.size()) {
            return titles.at(section);
        }
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // A row that shows disabled is still enabled for Qt, otherwise it could not be selected;
        // its grey comes from kRowEnabledRole through the delegate. No drop flag is given, since
        // the view's own drop events decide about drops.
        const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        return index.isValid() && draggable ? flags | Qt::ItemIsDragEnabled : flags;
    }

    void setTitle(int section, const QString& title) {
        // The section must be one of the columns. setColumnTitle checks that, and setUpColumns
        // makes as many titles as columns.
        titles[section] = title;
        emit headerDataChanged(Qt::Horizontal, section, section);
    }
};

TableView::TableView(QWidget* parent) : QTableView(parent), model_(new Model) {
    // The model is created before the view can serve as its parent, so ownership is settled here.
    model_->setParent(this);
    setModel(model_);
    setItemDelegate(new RowDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideRight);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(true);
    // Must follow setModel, which creates the selection model connected here; giving the view
    // another model would leave this connection behind.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!quiet_ && onSelectionChange_) {
            std::function<void()> handler = onSelectionChange_;  // it may replace itself
            handler();
        }
    });
}

TableView::~TableView() = default;

void TableView::setUpColumns(const std::function<QString(const QString&)>& translate) {
    const QStringList columns = property("columns").toStringList();
    const QStringList keys = property("columnTitles").toStringList();
    QStringList titles;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        // Three columns with two keys give the third an empty header, which keeps the titles as
        // long as the columns.
        titles.append(i < keys.size() ? translate(keys.at(i)) : QString());
    }
    model_->setColumns(columns, titles);
    // The font is set before the row height is worked out, because the height below is measured
    // from it.
    if (property("controlSize").toString() == QLatin1String("small")) {
        setFont(smallSystemFont());
    }
    // One line a row, with room for its picture (the style's small icon unless the view was
    // given an icon size of its own), the space around its cells and the grid's line below it.
    const int pictureHeight = iconSize().isValid()
                                  ? iconSize().height()
                                  : style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A font height of 15 and a picture of 16 give 16 + 3 + 3, plus 1 with the grid shown: 23.
    verticalHeader()->setDefaultSectionSize(std::max(fontMetrics().height(), pictureHeight) +
                                            kCellSpacing.top() + kCellSpacing.bottom() +
                                            (showGrid() ? kGridLineWidth : 0));
    const QStringList widths = property("columnWidths").toStringList();
    // Widths beyond the last column are ignored, and columns without a width keep the header's
    // default.
    for (qsizetype i = 0; i < widths.size() && i < model_->columns.size(); ++i) {
        setColumnWidth(static_cast<int>(i), widths.at(i).toInt());
    }
}

void TableView::setColumnCells(const QString& column, CellDrawer drawer) {
    const auto section = model_->columns.indexOf(column);
    if (section < 0) {
        return;
    }
    // Null when the column has no delegate of its own, so the table's shared RowDelegate is never
    // the one deleted. The view does not own its delegates; the old one is deleted only after the
    // column has stopped using it.
    QAbstractItemDelegate* replaced = itemDelegateForColumn(static_cast<int>(section));
    setItemDelegateForColumn(static_cast<int>(section),
                             drawer ? new LaidOutCellDelegate(std::move(drawer), this) : nullptr);
    delete replaced;
    viewport()->update();
}

void TableView::setPictureLoader(PictureLoader loader) {
    model_->pictures = std::move(loader);
    viewport()->update();
}

void TableView::setSource(TableSource source) {
    model_->source = std::move(source);
    // The selected row number is carried over to the new source when it has that many rows.
    reload();
}

void TableView::reload() {
    // Read before the reset, which clears the selection. What is kept is the position, not the
    // content: with row 4 selected and 3 rows left, nothing is selected afterwards.
    const int selected = selectedRow();
    quiet_ = true;
    model_->reload();
    selectRowQuietly(selected);
    quiet_ = false;
}

void TableView::setColumnTitle(const QString& column, const QString& title) {
    const auto section = model_->columns.indexOf(column);
    if (section >= 0) {
        model_->setTitle(static_cast<int>(section), title);
    }
}

void TableView::selectRowQuietly(int row) {
    // The earlier value is put back rather than false, so that a call from within reload leaves
    // the view quiet until reload is done.
    const bool wasQuiet = quiet_;
    quiet_ = true;
    if (row >= 0 && row < model_->rows) {
        // Setting the current index, not just the selection, makes the arrow keys go on from this
        // row.
        selectionModel()->setCurrentIndex(
            model_->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        selectionModel()->clearSelection();
    }
    quiet_ = wasQuiet;
}

int TableView::selectedRow() const {
    // Single selection allows one row at most, so the first is the answer.
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? kNoRow : rows.front().row();
}

void TableView::setSelectionChangeHandler(std::function<void()> handler) {
    onSelectionChange_ = std::move(handler);
}

void TableView::setRowReordering(const QString& dragType, RowMoveHandler handler) {
    // Taken before the handler is moved away, after which it could no longer be tested.
    const bool on = static_cast<bool>(handler);
    dragType_ = on ? dragType : QString();
    onRowMove_ = std::move(handler);
    model_->draggable = on;
    setDragEnabled(on);
    setAcceptDrops(on);
    viewport()->setAcceptDrops(on);
    setDragDropMode(on ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
}

QString TableView::dragFormat() const {
    // A drag type of "rows" gives "application/x-rows".
    return QStringLiteral("application/x-") + dragType_;
}

QMimeData* TableView::makeRowDrag(int row) {
    auto* data = new QMimeData;
    data->setData(dragFormat(), QByteArray::fromStdString(rowDragData(row)));
    // The pointer turns null when Qt deletes the data after the drag, so later data that happens
    // to lie at the same address is not mistaken for it.
    ownDrag_ = data;
    return data;
}

QItemSelectionModel::SelectionFlags TableView::selectionCommand(const QModelIndex& index,
                                                                const QEvent* event) const {
    const QItemSelectionModel::SelectionFlags command = QTableView::selectionCommand(index, event);
    // Without an empty selection, neither a click beside the rows nor a control-click on the
    // selected row takes the selection away.
    if (!emptySelectionAllowed_ &&
        (!index.isValid() || command.testFlag(QItemSelectionModel::Deselect) ||
         (command.testFlag(QItemSelectionModel::Clear) &&
          !command.testFlag(QItemSelectionModel::Select)))) {
        return QItemSelectionModel::NoUpdate;
    }
    return command;
}

void TableView::startDrag(Qt::DropActions) {
    // The base version is not called, as after a move it removes the dragged rows from the model;
    // here the move handler alone is told. The dragged row is the selected one.
    const int row = selectedRow();
    if (row == kNoRow || !onRowMove_) {
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(makeRowDrag(row));
    // The drag object owns the data and Qt disposes of the drag itself, so nothing is deleted
    // here.
    drag->exec(Qt::MoveAction);
}

std::optional<int> TableView::ownDraggedRow(const QDropEvent* event) const {
    const QMimeData* data = event->mimeData();
    // The very data this table put on its drag: no other table's or program's, whatever they
    // carry under the same type.
    if (!onRowMove_ || data == nullptr || data != ownDrag_ ||
        (event->source() != nullptr && event->source() != this)) {
        return std::nullopt;
    }
    // The row is checked against the present count, as a reload may have shortened the table
    // during the drag: "12" on 10 rows gives none.
    return draggedRow(data->data(dragFormat()).toStdString(), model_->rows);
}

int TableView::insertionRowAt(QPoint position) const {
    const int row = rowAt(position.y());
    if (row < 0) {
        return dropInsertionRow(row, model_->rows);
    }
    // The lowest quarter of a row drops below it; anywhere else on the row drops above it.
    const int offset = position.y() - rowViewportPosition(row);
    // Multiplying instead of dividing avoids rounding. In a row 24 high the limit is 72: an offset
    // of 18 gives 72 and drops below, 17 gives 68 and drops above.
    const bool below = offset * kRowQuarters >= rowHeight(row) * (kRowQuarters - 1);
    return dropInsertionRow(below ? row + 1 : row, model_->rows);
}

void TableView::showDropLine(int insertionRow) {
    // Move events come in quick succession, so the view repaints only when the line changes place.
    if (dropLine_ != insertionRow) {
        dropLine_ = insertionRow;
        viewport()->update();
    }
}

void TableView::dragEnterEvent(QDragEnterEvent* event) {
    if (!ownDraggedRow(event)) {
        event->ignore();
        return;
    }
    // The action is set outright, since the one proposed may be a copy, for instance with a
    // modifier key held.
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void TableView::dragMoveEvent(QDragMoveEvent* event) {
    if (!ownDraggedRow(event)) {
        // A drag that is refused must not leave an earlier line standing.
        showDropLine(kNoRow);
        event->ignore();
        return;
    }
    showDropLine(insertionRowAt(event->position().toPoint()));
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void TableView::dragLeaveEvent(QDragLeaveEvent*) {
    showDropLine(kNoRow);
}

void TableView::dropEvent(QDropEvent* event) {
    // The line goes first, whether or not the drop is taken, so it is gone before the handler
    // runs.
    showDropLine(kNoRow);
    const std::optional<int> row = ownDraggedRow(event);
    if (!row) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    RowMoveHandler handler = onRowMove_;  // the handler may replace itself
    // The insertion point counts the rows as they stand with the dragged one still in place: row 1
    // dropped below row 3 gives 1 and 4. The handler has to allow for the row's own removal.
    handler(*row, insertionRowAt(event->position().toPoint()));
}

void TableView::paintEvent(QPaintEvent* event) {
    // The rows are painted first, so the line lies over them.
    QTableView::paintEvent(event);
    if (dropLine_ == kNoRow) {
        return;
    }
    // The line lies on the top edge of the row it precedes, or under the last row. With three rows
    // 23 high and no scrolling, insertion 1 gives 23 and insertion 3 gives 46 + 23 = 69; an empty
    // table gives 0.
    const int y = dropLine_ < model_->rows
                      ? rowViewportPosition(dropLine_)
                      : (model_->rows == 0
                             ? 0
                             : rowViewportPosition(model_->rows - 1) + rowHeight(model_->rows - 1));
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), kDropLineWidth));
    painter.drawLine(0, y, viewport()->width(), y);
}

}  // namespace ui
