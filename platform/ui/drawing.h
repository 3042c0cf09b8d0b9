// What a drawing view shows: a list of drawing operations that a controller builds with no toolkit
// type, and the pointer shapes over areas of the view. Coordinates are the view's points with the
// origin at the lower-left corner and y upward; the port turns them into the toolkit's once, at
// the view. Operations run in order, as on a graphics context: Save and Restore bracket changes
// of the clip, the transformation and anti-aliasing. The pointer takes its shape, and shows its
// tool tip, by the drawing's regions.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ui/pictures.h"

namespace ui {

/// A colour, each component from 0 to 1, not premultiplied.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

/// x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double tx = 0;
    double ty = 0;
    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

namespace draw {

/// Keeps the clip, the transformation and anti-aliasing until the matching Restore.
struct Save {
    friend bool operator==(const Save&, const Save&) = default;
};
struct Restore {
    friend bool operator==(const Restore&, const Restore&) = default;
};

/// Anti-aliasing of what follows; a view starts with it off.
struct SetAntialias {
    bool on = false;
    friend bool operator==(const SetAntialias&, const SetAntialias&) = default;
};

/// Narrows the clip to the rectangle (in the current coordinates).
struct Clip {
    Rect rect;
    friend bool operator==(const Clip&, const Clip&) = default;
};

/// Concatenates the transformation to the current one: later coordinates are transformed by it
/// first.
struct Concat {
    AffineTransform transform;
    friend bool operator==(const Concat&, const Concat&) = default;
};

struct FillRect {
    Rect rect;
    Color color;
    friend bool operator==(const FillRect&, const FillRect&) = default;
};

/// Straight lines through the points; `closed` joins the last to the first. An empty dash
/// pattern draws solid; otherwise on and off lengths alternate from `dashPhase`.
struct StrokeLines {
    std::vector<Point> points;
    bool closed = false;
    Color color;
    double width = 1;
    std::vector<double> dash;
    double dashPhase = 0;
    friend bool operator==(const StrokeLines&, const StrokeLines&) = default;
};

/// A picture scaled into `where` (its top row at the top of `where`), source over, at that
/// opacity. The picture is shared so that a drawing can be rebuilt without copying its pixels.
struct Image {
    std::shared_ptr<const RgbImage> picture;
    Rect where;
    double opacity = 1;
    friend bool operator==(const Image&, const Image&) = default;
};

/// One line of text in the interface font (graphics/text.h) at `fontSize`, upright in the
/// current coordinates, its line box's lower-left corner at `origin`. A `maxWidth` above 0 cuts
/// the line at its tail with an ellipsis to that width.
struct Text {
    std::string text;
    Point origin;
    double fontSize = 10;
    Color color;
    double maxWidth = 0;
    friend bool operator==(const Text&, const Text&) = default;
};

}  // namespace draw

using DrawOp = std::variant<draw::Save, draw::Restore, draw::SetAntialias, draw::Clip, draw::Concat,
                            draw::FillRect, draw::StrokeLines, draw::Image, draw::Text>;

/// The toolkit's own pointer shapes; the resize shapes are two-headed arrows up and down and
/// left and right.
enum class StandardCursor { arrow, openHand, closedHand, crosshair, resizeUpDown, resizeLeftRight };

/// A pointer shape: a picture of the resources ("name.type") with its hot spot (from the
/// picture's top-left corner), or the standard shape when there is no picture.
struct Cursor {
    StandardCursor shape = StandardCursor::arrow;
    std::string picture;
    Point hotSpot;
    friend bool operator==(const Cursor&, const Cursor&) = default;
};

/// The pointer takes the cursor's shape over the area; where areas overlap, the later wins.
struct CursorRegion {
    Rect area;
    Cursor cursor;
    friend bool operator==(const CursorRegion&, const CursorRegion&) = default;
};

/// A tool tip shown while the pointer rests over the area; where areas overlap, the later wins.
struct ToolTipRegion {
    Rect area;
    std::string text;
    friend bool operator==(const ToolTipRegion&, const ToolTipRegion&) = default;
};

struct Drawing {
    std::vector<DrawOp> ops;
    std::vector<CursorRegion> cursors;
    std::vector<ToolTipRegion> toolTips = {};
};

}  // namespace ui
