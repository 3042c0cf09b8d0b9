// The grid of the test-pattern layout: the cell size in AUTO and FULL mode, upright and turned,
// the cells' places, and their adjustment values.
#include <algorithm>
#include <cmath>
#include <limits>

#include "pattern/pattern_layout.h"
#include "rastercore/result_codes.h"

namespace {

using rastercore::kResultOk;

// Rounds halves up for positive values. A negative value gives zero or less, so a cell size
// computed from negative room still counts as empty.
std::int32_t nearest(double value) {
    return static_cast<std::int32_t>(std::trunc(value + 0.5));
}

// Limits a 64-bit result to the 32-bit range instead of letting it wrap.
std::int32_t saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The room AUTO grids share: the available width less the outer offset and both inner gaps,
// and the available length less everything above and below the grid.
struct AutoRoom {
    std::int32_t width;
    std::int32_t length;
};

// Either figure can come out zero or negative on a small sheet; getPattern_ImageRect_AUTO tests
// for that before it sizes the cells.
AutoRoom autoRoom(const PatternInfo& info) {
    const PatternMargins& m = info.margins;
    return {info.availableWidth - (m.outerLeft + 2 * m.innerGap),
            info.availableLength -
                (m.outerTop + m.labelBand + m.belowLabels + 2 * m.innerGap + m.settingHeight)};
}

// The grid's size in AUTO mode for `columns` × `rows` cells of an image `width` × `height`.
void sizeAutoGrid(PatternInfo* info, std::int32_t columns, std::int32_t rows, std::int32_t width,
                  std::int32_t height, const AutoRoom& room) {
    // Stored first because get_PatternSpaceImage reads the columns and rows from info.
    info->columns = columns;
    info->rows = rows;
    if (info->input.spacing == kSpacingOn) {
        get_PatternSpaceImage(info, width, height, room.width, room.length);
        return;
    }
    // The smaller of the two ratios keeps the image's proportions and fits both directions. Room
    // of 1800 × 3000 for 3 columns and 4 rows gives shares of 600 × 750; a 400 × 300 image scales
    // by min(1.5, 2.5) to 600 × 450, and the grid is 1800 × 1800.
    const double scale = std::min(static_cast<double>(room.width / columns) / width,
                                  static_cast<double>(room.length / rows) / height);
    info->cellWidth = static_cast<std::int32_t>(width * scale);
    info->cellHeight = static_cast<std::int32_t>(scale * height);
    info->gridWidth = columns * info->cellWidth;
    info->gridHeight = rows * info->cellHeight;
}

// Places the cell at grid position (row, column).
void placeCell(const PatternInfo& info, PatternCell& cell, std::int32_t row, std::int32_t column) {
    const std::int32_t gap = info.margins.cellGap;
    // The step is the cell plus its gap: from a left edge of 177, with cells 600 wide and gaps of
    // 59, column 2 starts at 177 + 2 × 659 = 1495.
    cell.image = {info.gridLeft + column * (info.cellWidth + gap),
                  info.gridTop + row * (info.cellHeight + gap), info.cellWidth, info.cellHeight};
}

// Lays the settings' cells out row by row in the grid's columns.
void placeCells(PatternInfo* info) {
    const PatternMargins& m = info->margins;
    info->gridLeft = m.outerLeft + m.innerGap;
    info->gridTop = m.outerTop + m.innerGap;
    // Works on the cells already in the array and allocates none; info->columns and the cell size
    // must be set before.
    const std::size_t count = info->cells.size();
    for (std::size_t n = 0; n < count; ++n) {
        PatternCell& cell = info->cells[n];
        // The index counts in the settings' grid, even when FULL lays out fewer columns. The
        // values and the turned places are later worked out from it.
        cell.index = static_cast<std::uint16_t>(n);
        placeCell(*info, cell, static_cast<std::int32_t>(n) / info->columns,
                  static_cast<std::int32_t>(n) % info->columns);
    }
    info->cellCount = static_cast<std::uint16_t>(count);
}

// Rebuilds the cells for the turned grid (the settings' columns become its rows, the settings'
// rows its columns, the first row at the right), each keeping its values.
std::int32_t placeTurnedCells(PatternInfo* info) {
    const std::int32_t settingsColumns = info->input.columns;
    // A second array is needed because writing in place would overwrite cells not yet read. If the
    // allocation fails, the upright cells stay as they were.
    CoreArray<PatternCell> turned;
    if (const std::int32_t result = turned.allocate(info->cells.size()); result != kResultOk) {
        return result;
    }
    for (const PatternCell& cell : info->cells) {
        // With settings of 3 columns and 2 rows the turned grid has 2 columns: cell 0 goes to row
        // 0, column 1, and cell 5 to row 2, column 0. info->columns must already hold the turned
        // count.
        const std::int32_t row = cell.index % settingsColumns;
        const std::int32_t column = info->columns - 1 - cell.index / settingsColumns;
        PatternCell& to = turned[static_cast<std::size_t>(row) * info->columns + column];
        // Copies the index and values along with the old rectangle, which placeCell then replaces.
        // The grid's top left corner is still the one placeCells set.
        to = cell;
        placeCell(*info, to, row, column);
    }
    info->cells = std::move(turned);
    return kResultOk;
}

bool cellsEmpty(const PatternInfo& info) {
    return info.cellWidth <= 0 || info.cellHeight <= 0;
}

}  // namespace

std::int32_t getPattern_ImageRect_AUTO(PatternInfo* info, std::int32_t cellImageWidth,
                                       std::int32_t cellImageHeight) {
    const AutoRoom room = autoRoom(*info);
    if (room.width <= 0 || room.length <= 0) {
        return kPatternEmptyRect;
    }
    sizeAutoGrid(info, info->input.columns, info->input.rows, cellImageWidth, cellImageHeight,
                 room);
    // Scaling can bring a side down to zero dots; such a grid is reported before any cell is
    // placed.
    if (cellsEmpty(*info)) {
        return kPatternEmptyRect;
    }
    placeCells(info);
    return kResultOk;
}

void get_PatternSpaceImage(PatternInfo* info, std::int32_t cellImageWidth,
                           std::int32_t cellImageHeight, std::int32_t width, std::int32_t length) {
    const std::int32_t gap = info->margins.cellGap;
    const std::int32_t columns = info->columns;
    const std::int32_t rows = info->rows;
    // The gaps come off before the room is shared: 2000 dots for 3 columns with gaps of 59 leave
    // 1882, or 627.33 a cell. Rounded to 627, the grid is 3 × 627 + 118 = 1999 wide.
    const double scale =
        std::min(static_cast<double>(width - gap * (columns - 1)) / columns / cellImageWidth,
                 static_cast<double>(length - gap * (rows - 1)) / rows / cellImageHeight);
    info->cellWidth = nearest(cellImageWidth * scale);
    info->cellHeight = nearest(cellImageHeight * scale);
    info->gridWidth = nearest(static_cast<double>(gap) * (columns - 1) +
                              static_cast<double>(columns) * info->cellWidth);
    info->gridHeight = nearest(static_cast<double>(rows) * info->cellHeight +
                               static_cast<double>(gap) * (rows - 1));
}

std::int32_t getPattern_ImageRect_FULL(PatternInfo* info, std::int32_t cellImageWidth,
                                       std::int32_t cellImageHeight) {
    const PatternInput& in = info->input;
    const PatternMargins& m = info->margins;
    const std::int32_t gap = m.cellGap;
    const std::int32_t pitchX = cellImageWidth + gap;
    const std::int32_t pitchY = cellImageHeight + gap;
    // A pitch includes the gap after its cell, so with spacing the last column's gap already
    // stands in for the inner gap on the right; without spacing that has to be taken off here.
    const std::int32_t usable =
        info->availableWidth -
        (m.outerLeft + m.innerGap + (in.spacing == kSpacingOn ? 0 : m.innerGap));
    // Not even one column fits. Returning here also keeps the column count, the divisor below,
    // from becoming zero.
    if (usable < pitchX) {
        info->resultByte = 1;
        return kPatternDoesNotFit;
    }
    // Counted in int: a byte would wrap at 256 columns (to 0 columns).
    const std::int32_t fit = usable / pitchX;
    const std::int32_t cells = in.columns * in.rows;
    info->columns = std::min(fit, in.columns);
    info->wrapped = fit < in.columns ? 1 : 0;
    // Rounded up so that a partly filled last row counts: 7 × 2 settings with room for 4 columns
    // make 14 cells in (14 + 3) / 4 = 4 rows, the last holding 2. The height is not tested against
    // the sheet; getPattern_PaperRect lengthens the paper instead.
    info->rows = (cells + info->columns - 1) / info->columns;
    info->cellWidth = cellImageWidth;
    info->cellHeight = cellImageHeight;
    // The last cell has no gap after it inside the grid.
    info->gridWidth = pitchX * info->columns - gap;
    info->gridHeight = pitchY * info->rows - gap;
    placeCells(info);
    return kResultOk;
}

void getPattern_ColorValue(PatternInfo* info) {
    const PatternInput& in = info->input;
    for (PatternCell& cell : info->cells) {
        // Divides by the settings' columns, not the laid-out ones, so a reflowed cell keeps its
        // values.
        const std::int64_t column = cell.index % in.columns;
        const std::int64_t row = cell.index / in.columns;
        // Column columns / 2 gets the centre value: 5 columns at interval 5 round 0 run from -10
        // to 10, while 4 columns run from -10 to 5. The sums are done in 64 bits so that they
        // cannot overflow before they are limited.
        cell.xValue =
            saturated(std::int64_t{in.xCenter} - std::int64_t{in.xInterval} * (in.columns / 2) +
                      column * in.xInterval);
        cell.yValue =
            saturated(std::int64_t{in.yCenter} - std::int64_t{in.yInterval} * (in.rows / 2 - row));
    }
}

std::int32_t get_RotatePatternRect_AUTO(PatternInfo* info) {
    const PatternInput& in = info->input;
    const std::int32_t gap = info->margins.cellGap;
    const AutoRoom room = autoRoom(*info);
    // The turned grid keeps the cell size, turned, where it fits.
    const std::int32_t columns = in.rows;
    const std::int32_t rows = in.columns;
    // Takes the upright cell size with its sides exchanged, so getPattern_ImageRect_AUTO must have
    // run; it is copied before the fields are overwritten below.
    const std::int32_t width = info->cellHeight;
    const std::int32_t height = info->cellWidth;
    const std::int32_t gridWidth = columns * width + gap * (columns - 1);
    const std::int32_t gridHeight = rows * height + gap * (rows - 1);
    if (gridWidth <= room.width && gridHeight <= room.length) {
        info->columns = columns;
        info->rows = rows;
        info->cellWidth = width;
        info->cellHeight = height;
        info->gridWidth = gridWidth;
        info->gridHeight = gridHeight;
    } else {
        // Too large when turned, so the size is worked out afresh from the base image, with its
        // sides exchanged as well.
        sizeAutoGrid(info, columns, rows, in.imageHeight, in.imageWidth, room);
        if (cellsEmpty(*info)) {
            return kPatternEmptyRect;
        }
    }
    return placeTurnedCells(info);
}

std::int32_t get_RotatePatternRect_FULL(PatternInfo* info) {
    const PatternInput& in = info->input;
    const PatternMargins& m = info->margins;
    const std::int32_t gap = m.cellGap;
    const std::int32_t columns = in.rows;
    const std::int32_t rows = in.columns;
    const std::int32_t pitchX = in.imageHeight + gap;
    const std::int32_t pitchY = in.imageWidth + gap;
    const std::int32_t usable =
        info->availableWidth -
        (m.outerLeft + m.innerGap + (in.spacing == kSpacingOn ? 0 : m.innerGap));
    // The turned grid is never reflowed: all its columns fit side by side or the layout fails. The
    // product is taken in 64 bits so that a large image cannot wrap it into a false fit.
    if (static_cast<std::int64_t>(pitchX) * columns > usable) {
        info->resultByte = 1;
        return kPatternDoesNotFit;
    }
    info->columns = columns;
    info->rows = rows;
    // Clears the mark the upright layout may have left, as the turned grid has its full number of
    // columns.
    info->wrapped = 0;
    info->cellWidth = in.imageHeight;
    info->cellHeight = in.imageWidth;
    info->gridWidth = pitchX * columns - gap;
    info->gridHeight = pitchY * rows - gap;
    // Comes last because the cells are placed by the columns and cell size just stored, and by the
    // indexes from the upright layout.
    return placeTurnedCells(info);
}
