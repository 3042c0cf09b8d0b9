// What a table's cell draws inside its frame, laid out by a controller with no toolkit type: a
// picture scaled into a rectangle and one line of text in a rectangle, in a colour and a font
// chosen by the cell's state. The table draws the row's ground (its selection) itself.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ui/control_types.h"
#include "ui/pictures.h"

namespace ui {

/// The system colours a cell writes its text in.
enum class CellTextColor {
    selectedMenuItemText,  ///< the text colour on the selection's ground
    lightGray,             ///< light grey
    text,                  ///< the usual text colour
    gray,                  ///< grey
};

enum class CellFont {
    smallSystem,  ///< the system font at the size of small controls
    textDefault,  ///< no font of its own: the text drawing's default, the table's font
};

/// What decides the colour of a cell's text.
struct CellState {
    bool viewIsFirstResponder = false;  ///< the table has its window's keyboard focus
    bool highlighted = false;           ///< the cell's row is selected
    bool windowIsKey = false;           ///< the table's window is the active one
    bool enabled = true;
};

/// How a text too wide for its rectangle is cut: at its end, which shows an ellipsis.
inline constexpr int kLineBreakTruncatingTail = 4;

/// The text of a cell, as it is drawn: one line from the left of its rectangle, in the middle of
/// its height (a rectangle as high as a picture beside it centres a smaller line on it).
struct CellText {
    Rect rect;
    std::string text;
    CellTextColor color = CellTextColor::text;
    CellFont font = CellFont::textDefault;
    int lineBreakMode = kLineBreakTruncatingTail;  ///< any other mode clips the text at the rect
};

/// What a cell draws inside its frame.
struct CellDrawing {
    std::optional<Rect> icon;  ///< the picture scaled to this rectangle, opaque, over the row
    std::string picture;       ///< the picture of the resources ("name.type") the icon shows
    std::optional<CellText> text;
    bool showsFirstResponder = true;  ///< the focus ring of the table's current cell is drawn
};

/// Lays out the cell of `value` in `frame`, the cell's rectangle in its table's points with y
/// downward from the top (as in a flipped view), for `state`.
using CellDrawer =
    std::function<CellDrawing(const TableCell& value, Rect frame, const CellState& state)>;

}  // namespace ui
