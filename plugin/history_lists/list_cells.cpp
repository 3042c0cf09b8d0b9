/*
 * Works out what a list cell shows without painting it: drawerOf wraps a cell kind as a column's
 * drawer, the drawer calls drawInteriorWithFrame for the layout, and TextColor supplies the text's
 * colour.
 */
#include "history_lists/list_cells.h"

#include <algorithm>

namespace history_lists {

CellTextColor TextColor(const CellState& state) {
    const bool active = state.viewIsFirstResponder && state.highlighted && state.windowIsKey;
    if (active) {
        return state.enabled ? CellTextColor::selectedMenuItemText : CellTextColor::lightGray;
    }
    return state.enabled ? CellTextColor::text : CellTextColor::gray;
}

CellDrawing drawInteriorWithFrame(const ListCell& cell, const ui::TableCell& value, ui::Rect frame,
                                  const CellState& state) {
    CellDrawing drawing;
    drawing.showsFirstResponder = cell.showsFirstResponder;
    const bool hasImage = cell.iconSize && !value.picture.empty();
    if (hasImage) {
        drawing.icon =
            ui::Rect{frame.x + MARGIN_X, frame.y, cell.iconSize->width, cell.iconSize->height};
        drawing.picture = value.picture;
    }
    if (!cell.drawsText || value.text.empty()) {
        return drawing;
    }
    double offset = 0;
    // With a 16-point icon the text starts 3 + 16 + 3 = 22 in; an iconed cell without a picture
    // still keeps the 3.
    if (cell.iconSize) {
        offset = MARGIN_X + (hasImage ? cell.iconSize->width + MARGIN_X : 0);
    }
    // A 12-point frame less an offset of 22 would be -10 wide, so the width stops at 0.
    drawing.text = CellText{
        ui::Rect{frame.x + offset, frame.y, std::max(frame.width - offset, 0.0), frame.height},
        value.text, TextColor(state), cell.font, kLineBreakTruncatingTail};
    return drawing;
}

ui::CellDrawer drawerOf(const ListCell& cell) {
    // Captured by copy, so the drawer does not depend on the caller's cell staying alive.
    return [cell](const ui::TableCell& value, ui::Rect frame, const CellState& state) {
        return drawInteriorWithFrame(cell, value, frame, state);
    };
}

}  // namespace history_lists
