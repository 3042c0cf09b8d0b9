// The Qt port's tables (table_view.h).
#include "ui/qt_port.h"
#include "ui/qt_port_internal.h"
#include "ui/table_view.h"

namespace ui {

TableView* QtPort::table(std::string_view window, std::string_view control) const {
    // The cast gives null both for a null control and for a control of another kind, so the
    // methods below that look up a table test the result before using it.
    return dynamic_cast<TableView*>(require(window, control));
}

// The view reloads as part of taking the source, so the source must be ready to answer for its
// rows before this call.
void QtPort::setTableSource(std::string_view window, std::string_view control, TableSource source) {
    if (TableView* view = table(window, control)) {
        view->setSource(std::move(source));
    }
}

void QtPort::reloadTable(std::string_view window, std::string_view control) {
    if (TableView* view = table(window, control)) {
        view->reload();
    }
}

void QtPort::setColumnTitle(std::string_view window, std::string_view control,
                            std::string_view column, std::string_view title) {
    if (TableView* view = table(window, control)) {
        view->setColumnTitle(qText(column), qText(title));
    }
}

void QtPort::selectRow(std::string_view window, std::string_view control, int row) {
    if (TableView* view = table(window, control)) {
        // The quiet form keeps the program's own selection from reaching the selection handler. A
        // row outside the table clears the selection.
        view->selectRowQuietly(row);
    }
}

int QtPort::selectedRow(std::string_view window, std::string_view control) const {
    const TableView* view = table(window, control);
    // kNoRow stands for two cases here: no such table, and a table with nothing selected.
    return view == nullptr ? kNoRow : view->selectedRow();
}

void QtPort::setEmptySelectionAllowed(std::string_view window, std::string_view control,
                                      bool allowed) {
    if (TableView* view = table(window, control)) {
        view->setEmptySelectionAllowed(allowed);
    }
}

void QtPort::scrollToRow(std::string_view window, std::string_view control, int row) {
    TableView* view = table(window, control);
    // Unlike selectRow, a row out of range changes nothing: with 5 rows, 0 to 4 scroll and 5 or -1
    // leave the view where it is.
    if (view != nullptr && row >= 0 && row < view->model()->rowCount()) {
        view->scrollTo(view->model()->index(row, 0));
    }
}

void QtPort::onDoubleAction(std::string_view window, std::string_view control, Callback callback) {
    // The callback is kept in the control's hooks, not in the view, so no table is looked up.
    // Setting it again replaces the earlier one.
    hooks(window, control).doubleAction = std::move(callback);
}

void QtPort::onSelectionChange(std::string_view window, std::string_view control,
                               Callback callback) {
    hooks(window, control).selectionChange = std::move(callback);
}

void QtPort::setRowReordering(std::string_view window, std::string_view control,
                              std::string_view dragType, RowMoveHandler handler) {
    // An empty handler passes through too and switches dragging off.
    if (TableView* view = table(window, control)) {
        view->setRowReordering(qText(dragType), std::move(handler));
    }
}

void QtPort::setColumnCells(std::string_view window, std::string_view control,
                            std::string_view column, CellDrawer drawer) {
    if (TableView* view = table(window, control)) {
        view->setColumnCells(qText(column), std::move(drawer));
    }
}

}  // namespace ui
