// The test-pattern preview: settings, the core's layout, the sheet's place in the frame and the
// build of the cells by the workers.
#include "pattern/pattern_view.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <utility>

#include "pattern/pattern_cell_workers.h"
#include "pattern/pattern_job_record.h"
#include "rastercore/raster_core.h"

namespace pattern {

namespace {

/// The core's result byte for a cell or sheet too small to lay out.
constexpr std::uint8_t kLayoutTooSmall = 10;
/// patternSize and patternSpace values of full-size cells set apart, which lose 2 points a side.
constexpr std::int32_t kFullSize = 1;
constexpr std::int32_t kSpaceApart = 1;
constexpr double kSetApartShrink = 2;
/// The frame's margin around the sheet: 2 points, and 3 in the choice of the limiting side.
constexpr double kSheetMargin = 2;
// Only the test for the limiting side uses 3; the sheet's size itself is worked out with the
// margin of 2.
constexpr double kSheetMarginChoice = 3;
/// The view's top margin above the sheet and its left shift.
constexpr double kSheetLeftShift = 1;

constexpr char kOutsideKey[] = "STEXT_PATTERN_OUTSIDE";

// The longest text, "[-2147483648]", takes 14 bytes with its NUL, so 32 never cut it.
std::string formatValues(std::int32_t first) {
    char text[32];
    std::snprintf(text, sizeof text, "[%d]", first);
    return text;
}

// Two values of 11 characters each make 27 bytes with the brackets, the comma, the space and the
// NUL.
std::string formatValues(std::int32_t first, std::int32_t second) {
    char text[48];
    std::snprintf(text, sizeof text, "[%d, %d]", first, second);
    return text;
}

/// The cells the layout holds: the smaller of its count and its array's own count.
std::size_t cellCount(const PatternPreviewInfo* layout) {
    if (layout == nullptr || layout->cells == nullptr) {
        return 0;
    }
    // Taking the smaller count keeps every index below it inside the array, whichever of the two
    // is larger.
    return std::min<std::size_t>(layout->cellCount, layout->cells->count);
}

}  // namespace

// The index is not checked here: the caller keeps it below cellCount, as makeCells does.
PatternPreviewCell layoutCell(const PatternPreviewInfo& layout, std::size_t i) {
    PatternPreviewCell cell;
    std::memcpy(&cell, patternPreviewCell(layout.cells, i), sizeof cell);
    return cell;
}

void PatternLayoutDeleter::operator()(PatternPreviewInfo* layout) const {
    RasterCore_PatternCalc_Term(layout);
}

// A missing model, bundle or host record returns before `result` is written, so the caller must
// set it beforehand, as makeImageArray does with 0.
PatternLayout GetPatternPreviewInfo(const ui::Strings* bundle,
                                    kCommonDataClass_ZORVEX_common_V600_PS* cData,
                                    std::uint8_t* result, const PatternUISettings& settings) {
    if (cData == nullptr || bundle == nullptr || cData->getCommonInfoTable() == nullptr) {
        return nullptr;
    }
    auto record = std::make_unique<CoreCommonInfoTbl>();
    // The string fields must start null: replaceString releases whatever a field already holds, so
    // leftover bytes would be taken for owned strings.
    std::memset(record.get(), 0, sizeof(CoreCommonInfoTbl));
    // The fill gets a pointer to this copy, so the model's own host record is not the one passed
    // for filling.
    CommonInfoTable host = *cData->getCommonInfoTable();
    ColorAdjustValues adjusts;
    cData->getColorAdjustValues(&adjusts);
    PatternLayout layout;
    if (setCoreCommonTable(*bundle, *cData, record.get(), &host, adjusts, settings,
                           kRecordForLayout) == 0) {
        layout.reset(RasterCore_PatternCalc(record.get()));
    }
    // The byte is read even when no layout came back, because it tells a cell that is too small
    // from other failures. It must be read before the record is torn down.
    if (result != nullptr) {
        *result = record->patternCalcResult;
    }
    // This runs after a failed fill too, since a partly filled record may already own strings. The
    // layout has its own deleter and outlives the record.
    terminateCoreCommonTable(record.get());
    return layout;
}

// In a 202 × 302 frame at the origin, a 1000 × 2000 sheet gives 199 · 2000 > 299 · 1000, so the
// height limits: h = 300, w = 150, scale = 2000 / 300 ≈ 6.67. A 2000 × 1000 sheet is limited by
// the width: w = 200, h = 100, scale = 10.
std::optional<SheetPlacement> placeSheet(const ui::Rect& frame, double pw, double ph) {
    if (pw <= 0 || ph <= 0 || frame.width <= kSheetMargin || frame.height <= kSheetMargin) {
        return std::nullopt;
    }
    SheetPlacement placement;
    double w = 0;
    double h = 0;
    // The two aspect ratios are compared by cross-multiplication, so neither side is divided.
    if ((frame.width - kSheetMarginChoice) * ph > (frame.height - kSheetMarginChoice) * pw) {
        h = frame.height - kSheetMargin;
        w = h * pw / ph;
        placement.scale = ph / h;
    } else {
        w = frame.width - kSheetMargin;
        h = w * ph / pw;
        placement.scale = pw / w;
    }
    // The sheet is centred across, less the left shift, but held to the top rather than centred in
    // height: y runs upward, so its top edge ends 2 points below the frame's. The 200 × 100 sheet
    // above lands at x = 0, y = 200.
    placement.imageRect = ui::Rect{frame.x + (frame.width - w) / 2 - kSheetLeftShift,
                                   frame.y + frame.height - h - kSheetMargin, w, h};
    return placement;
}

PatternView::PatternView(ui::Port& port, std::string window, std::string control)
    : m_port(port), m_window(std::move(window)), m_control(std::move(control)) {}

PatternView::~PatternView() {
    // The handler captures this view, so it must be taken off the port before the view goes.
    m_port.onMouse(m_window, m_control, nullptr);
}

void PatternView::awakeFromNib() {
    getFrameRect();
    m_port.onMouse(m_window, m_control, [this](ui::MousePhase phase, ui::Point point) {
        if (phase == ui::MousePhase::down) {
            mouseDown(point);
        }
    });
}

void PatternView::setPaperSource(std::int32_t source) {
    m_patternSetting.paperSource = source;
}

void PatternView::setUseWidth(std::int32_t useWidth, std::uint32_t width, std::uint32_t height) {
    m_patternSetting.useWidth = useWidth;
    m_patternSetting.paperWSize = width;
    m_patternSetting.paperHSize = height;
}

void PatternView::setPaperSave(std::int32_t save) {
    m_patternSetting.paperSave = save;
}

void PatternView::setAdjustItem(std::int32_t x, std::int32_t y) {
    m_patternSetting.xAdjustItem = x;
    m_patternSetting.yAdjustItem = y;
}

void PatternView::setCount(std::int32_t x, std::int32_t y) {
    m_patternSetting.xCount = x;
    m_patternSetting.yCount = y;
}

void PatternView::setInterval(std::int32_t x, std::int32_t y) {
    m_patternSetting.xAdjustInterval = x;
    m_patternSetting.yAdjustInterval = y;
}

void PatternView::setPatternRotate(std::int32_t rotate) {
    m_patternSetting.patternRotate = rotate;
}

void PatternView::setPatternSize(std::int32_t size) {
    m_patternSetting.patternSize = size;
}

void PatternView::setPatternSpace(std::int32_t space) {
    m_patternSetting.patternSpace = space;
}

void PatternView::setBackGroundColor(std::int32_t color) {
    m_patternSetting.backGroundColor = color;
    // drawRect reads the colour each time it draws, so the cells already made can stay.
    setNeedsDisplay();
}

// Cells already built keep their reference marks; the new values are compared in the next
// makeCells.
void PatternView::setReferenceValue(std::int32_t x, std::int32_t y) {
    m_patternSetting.referenceValue_X = x;
    m_patternSetting.referenceValue_Y = y;
}

void PatternView::setClopFlag(std::uint8_t flag) {
    m_patternSetting.partPrintFlg = flag;
}

void PatternView::setSelectBox(const PlgRect& rect) {
    m_patternSetting.selectBox = rect;
}

void PatternView::setPartRect(const PlgRect& rect) {
    m_patternSetting.partRect = rect;
}

void PatternView::setImageRect(const PlgRect& rect) {
    m_patternSetting.imageRect = rect;
}

bool PatternView::getPatternInfo(std::uint8_t* result) {
    // The old layout is freed once the new call returns, even when that gives none, so a pointer
    // taken from layout() does not survive this line.
    m_patternPrevInfo = GetPatternPreviewInfo(m_nsBundle, cData, result, m_patternSetting);
    return m_patternPrevInfo != nullptr;
}

// Both outputs are zeroed before the search, so without a marked cell mouseDown, which passes the
// settings' own fields, would store 0 and 0.
void PatternView::getReferenceValue(std::int32_t* x, std::int32_t* y) const {
    *x = 0;
    *y = 0;
    for (const auto& cell : m_patternImgArray) {
        if (cell->m_ReferenceValue) {
            *x = cell->m_xValue;
            *y = cell->m_yValue;
            return;
        }
    }
}

void PatternView::getUserPaperSize(std::uint32_t* width, std::uint32_t* height) const {
    *width = m_patternPrevInfo ? static_cast<std::uint32_t>(m_patternPrevInfo->paperWidth) : 0;
    *height = m_patternPrevInfo ? static_cast<std::uint32_t>(m_patternPrevInfo->paperLength) : 0;
}

void PatternView::getFrameRect() {
    const ui::Size size = m_port.viewSize(m_window, m_control);
    m_frameRect = ui::Rect{0, 0, size.width, size.height};
}

double PatternView::makeImageRect() {
    if (!m_patternPrevInfo) {
        return 0;
    }
    const auto placement =
        placeSheet(m_frameRect, static_cast<double>(m_patternPrevInfo->background[2]),
                   static_cast<double>(m_patternPrevInfo->background[3]));
    // m_imageRect keeps its previous value when the sheet cannot be placed.
    if (!placement) {
        return 0;
    }
    m_imageRect = placement->imageRect;
    return placement->scale;
}

// `scale` must be above 0, and m_imageRect must already be placed with that same scale. The layout
// must come from the current model and bundle, both of which are used here without a check.
std::vector<std::unique_ptr<PatternImage>> PatternView::makeCells(double scale) const {
    const bool shrink =
        m_patternSetting.patternSize == kFullSize && m_patternSetting.patternSpace == kSpaceApart;
    const std::size_t count = cellCount(m_patternPrevInfo.get());
    std::vector<std::unique_ptr<PatternImage>> cells;
    cells.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const PatternPreviewCell entry = layoutCell(*m_patternPrevInfo, i);
        auto cell = std::make_unique<PatternImage>();
        cell->m_index = static_cast<std::int32_t>(i);
        const double width = entry.width / scale;
        const double height = entry.height / scale;
        // The layout measures y down from the sheet's top and the view measures it up, so the
        // cell's lower edge is its offset plus its height below the top. With the sheet at y =
        // 200, 100 high, and scale 10, a cell at y = 100 with height 300 gets 200 + 100 - 10 - 30
        // = 260.
        cell->m_rect =
            ui::Rect{m_imageRect.x + entry.x / scale,
                     m_imageRect.y + m_imageRect.height - entry.y / scale - height, width, height};
        // The origin stays and only the size shrinks, so the gap opens at the cell's right and top
        // edges.
        if (shrink) {
            cell->m_rect.width -= kSetApartShrink;
            cell->m_rect.height -= kSetApartShrink;
        }
        cell->m_outside = entry.outOfRange != 0;
        cell->m_xValue = entry.xValue;
        cell->m_yValue = entry.yValue;
        cell->m_colorAdjusts =
            makeColorAdjustsValues(*cData, m_patternSetting, entry.xValue, entry.yValue);
        // An outside cell is not marked even when its values match. More than one cell may match;
        // getReferenceValue reports the first.
        cell->m_ReferenceValue = !cell->m_outside &&
                                 entry.xValue == m_patternSetting.referenceValue_X &&
                                 entry.yValue == m_patternSetting.referenceValue_Y;
        if (cell->m_outside) {
            cell->m_toolTip = m_nsBundle->text(kOutsideKey);
        } else if (m_patternSetting.yAdjustItem == kAdjustItemNone) {
            cell->m_toolTip = formatValues(entry.xValue);
        } else {
            // The Y value comes first: x = 3 and y = -2 read "[-2, 3]".
            cell->m_toolTip = formatValues(entry.yValue, entry.xValue);
        }
        cells.push_back(std::move(cell));
    }
    return cells;
}

std::shared_ptr<CellRecord> PatternView::cellRecord(const PatternImage& cell,
                                                    const PatternUISettings& settings) const {
    auto record = std::make_shared<CellRecord>();
    // Each record carries its own host copy and is filled against that one, so it stays valid
    // while the worker holds it.
    record->host = *cData->getCommonInfoTable();
    record->filled = setCoreCommonTable(*m_nsBundle, *cData, &record->record, &record->host,
                                        cell.m_colorAdjusts, settings, kRecordForLayout) == 0;
    // The release function is set whether or not the fill succeeded, so a partial fill can be
    // undone as well.
    record->release = [](CoreCommonInfoTbl* filled) { terminateCoreCommonTable(filled); };
    return record;
}

void PatternView::makeImageArray() {
    // The build turns the event loop, so a dialog action can call this again before the first call
    // has ended.
    if (m_imageMakingFlag) {
        return;
    }
    // While this is set drawRect paints the backdrop alone, so a redraw during the build shows no
    // half-made cells.
    m_imageHidden = true;
    m_imageMakingFlag = true;
    m_errCodeValue = 0;
    std::uint8_t result = 0;
    const bool laidOut = getPatternInfo(&result);
    if (result == kLayoutTooSmall) {
        m_errCodeValue = kPatternImageSmall;
        m_imageMakingFlag = false;
        return;
    }
    // A scale of 0 stands for every reason to stop: no layout, no base image, no cells, or a frame
    // too small to hold the sheet.
    const double scale =
        laidOut && !m_baseImage.bytes.empty() && cellCount(m_patternPrevInfo.get()) > 0
            ? makeImageRect()
            : 0;
    if (scale <= 0) {
        m_patternImgArray.clear();
        setNeedsDisplay();
        m_errCodeValue = kPatternNoCells;
        m_imageMakingFlag = false;
        return;
    }
    // Without a reduced image the workers take a copy of the full one; the cells can still be
    // made, from more pixels.
    if (!resizeBaseImage(scale)) {
        m_resizeImage = std::make_shared<const RgbPixels>(m_baseImage);
    }
    m_patternImgArray.clear();
    m_patternImgArray = makeCells(scale);
    runCellWorkers();
    m_imageHidden = false;
    setNeedsDisplay();
    // The flag drops last, so clicks and further builds are refused until the new cells are in
    // place and drawn.
    m_imageMakingFlag = false;
}

std::shared_ptr<const PatternProfileSet> PatternView::patternProfileSearchOpen(
    std::vector<std::shared_ptr<CellRecord>>& cellRecords,
    const std::vector<std::unique_ptr<PatternImage>>& cells, const PatternUISettings& settings) {
    // A set made for the same record serves again. Otherwise the set is searched on a thread of
    // its own while this thread fills the cells' records and keeps the events turning.
    const std::unique_ptr<CellRecord> record = profileRecord(*cData);
    std::vector<std::uint8_t> key =
        record ? profileKey(record->record) : std::vector<std::uint8_t>{};
    // On this path `cellRecords` stays empty, and runCellWorkers fills each record as it starts
    // the cell.
    if (record && m_PtnProfInfo && key == m_profileKey) {
        return m_PtnProfInfo;
    }
    std::shared_ptr<const PatternProfileSet> profiles;
    CellWorkers search(m_port, 1);
    // The search writes to `profiles` and reads `record`, both locals of this call, so finish must
    // run before either is read again or goes out of scope.
    search.start(
        [&profiles, searched = record.get()] { profiles = PatternProfileSet::open(searched); },
        [] {});
    // Records are added in the order of `cells`, because runCellWorkers pairs them by index.
    for (const auto& cell : cells) {
        cellRecords.push_back(cellRecord(*cell, settings));
        m_port.processEvents(std::chrono::milliseconds{0});
    }
    search.finish();
    // Without a record there is no key to compare later, so the set serves this build only and the
    // next one searches again.
    m_PtnProfInfo = record ? profiles : nullptr;
    m_profileKey = std::move(key);
    return profiles;
}

void PatternView::runCellWorkers() {
    // The cells leave the array while their workers run and come back, made, in index order.
    // Everything a worker reads is its own or shared with it (the reduced image, the profile
    // set), so nothing it reads changes or goes while it runs, whatever the dialog does in the
    // meantime; a profile set closes when the last build or worker holding it lets go.
    std::vector<std::unique_ptr<PatternImage>> pending = std::move(m_patternImgArray);
    m_patternImgArray.clear();
    // The settings of this build: the dialog may set others while the events turn.
    const PatternUISettings settings = m_patternSetting;
    std::vector<std::shared_ptr<CellRecord>> records;
    const std::shared_ptr<const PatternProfileSet> profiles =
        patternProfileSearchOpen(records, pending, settings);
    std::vector<std::unique_ptr<PatternImage>> made;
    const std::int32_t rotate = settings.patternRotate;
    m_threadCount = 0;
    CellWorkers workers(m_port, kMaxCellWorkers);
    for (std::size_t i = 0; i < pending.size(); ++i) {
        // The completion callback keeps a reference to this slot, so `pending` must not grow or
        // shrink until the workers have finished.
        std::unique_ptr<PatternImage>& cell = pending[i];
        // Filled ahead while a profile set was searched, else now, beside the running workers.
        std::shared_ptr<CellRecord> record =
            i < records.size() ? records[i] : cellRecord(*cell, settings);
        PatternImage* worked = cell.get();
        workers.start(
            [worked, rotate, record = std::move(record), profiles, source = m_resizeImage] {
                worked->setImage(*source, rotate, *record, profiles->table());
            },
            [this, &cell, &made] {
                // Cells arrive in the order their workers end, hence the sort below. Neither
                // `made` nor the counter is locked, so this callback has to run on the thread that
                // starts the workers.
                made.push_back(std::move(cell));
                --m_threadCount;
            });
        ++m_threadCount;
    }
    // The callbacks refer to locals of this function, and `made` is complete only after this call.
    workers.finish();
    std::sort(made.begin(), made.end(),
              [](const auto& a, const auto& b) { return indexSort(a.get(), b.get()) < 0; });
    // The first failure of the build, in index order.
    for (const auto& cell : made) {
        // One failed cell does not stop the others. With no failure the code stays at the 0 set
        // when the build began.
        if (cell->m_errCode != 0) {
            m_errCodeValue = cell->m_errCode;
            break;
        }
    }
    m_patternImgArray = std::move(made);
}

}  // namespace pattern
