// A table's cells as they are painted, probed as pixels, for the Qt tests of the list cells: the
// frame a cell draws in, where a picture landed and the colour a text was written in.
#pragma once

#include <QAbstractItemView>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <algorithm>
#include <cstdlib>

namespace qttest {

/// The space a table leaves between a cell's rectangle and the frame the cell draws in.
inline constexpr QMargins kTableCellSpacing{1, 3, 1, 3};
/// Two colours that differ by no more than this in each component look the same.
inline constexpr int kSameColour = 2;

/// The view's cells as they are painted now.
inline QImage paintedCells(QAbstractItemView* view) {
    return view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

/// The frame the cell at `row` and `column` draws in, in the viewport's coordinates.
inline QRect cellFrame(const QAbstractItemView* view, int row, int column) {
    return view->visualRect(view->model()->index(row, column)).marginsRemoved(kTableCellSpacing);
}

/// The colour of the row's ground beside the cell: the space above its frame, which no cell
/// draws into.
inline QColor cellGround(const QImage& cells, const QAbstractItemView* view, int row, int column) {
    const QRect rect = view->visualRect(view->model()->index(row, column));
    return cells.pixelColor(rect.right() - kTableCellSpacing.right(), rect.top() + 1);
}

/// The largest difference of the two colours' components.
inline int colourDistance(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

/// The pixel of `area` that differs most from `ground`: the ink of a text written there.
inline QColor inkIn(const QImage& cells, const QRect& area, const QColor& ground) {
    QColor ink = ground;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = cells.pixelColor(x, y);
            if (colourDistance(pixel, ground) > colourDistance(ink, ground)) {
                ink = pixel;
            }
        }
    }
    return ink;
}

/// The smallest rectangle that holds every pixel of `area` that is not `ground`; empty when
/// there is none.
inline QRect markedArea(const QImage& cells, const QRect& area, const QColor& ground) {
    QRect marked;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (colourDistance(cells.pixelColor(x, y), ground) > kSameColour) {
                marked |= QRect(x, y, 1, 1);
            }
        }
    }
    return marked;
}

/// Whether `where` of the cells shows `icon` at the rectangle's size, drawn over `ground`.
inline bool showsIcon(const QImage& cells, const QRect& where, const QIcon& icon,
                      const QColor& ground) {
    QImage expected(where.size(), QImage::Format_RGB32);
    expected.fill(ground);
    {
        QPainter painter(&expected);
        painter.drawPixmap(expected.rect(), icon.pixmap(where.size()));
    }
    for (int y = 0; y < where.height(); ++y) {
        for (int x = 0; x < where.width(); ++x) {
            if (colourDistance(cells.pixelColor(where.x() + x, where.y() + y),
                               expected.pixelColor(x, y)) > kSameColour) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace qttest
