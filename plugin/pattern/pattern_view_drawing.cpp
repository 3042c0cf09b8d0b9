// The test-pattern preview's drawing: the grey backdrop, the sheet's background, the cells with
// their axis values, the outside cells' text and the reference cell's frame, with one tool tip
// per cell; and a click that makes a cell the reference cell.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "graphics/text.h"
#include "pattern/pattern_internal.h"
#include "pattern/pattern_view.h"
#include "rastercore/pattern_value_layout.h"

namespace pattern {

namespace {

namespace draw = ui::draw;

constexpr double kBackdropGrey = 0.705;
constexpr ui::Color kBackdrop{kBackdropGrey, kBackdropGrey, kBackdropGrey, 1};
constexpr double kMidGrey = 0.5;
constexpr ui::Color kGrey{kMidGrey, kMidGrey, kMidGrey, 1};
constexpr ui::Color kCyan{0, 1, 1, 1};

/// backGroundColor: 0 white, 1 black, 2 grey, any other white.
constexpr std::int32_t kBackgroundBlack = 1;
constexpr std::int32_t kBackgroundGrey = 2;
constexpr std::int32_t kSpaceApart = 1;

constexpr double kLabelFontSize = 12;
/// Points a value's grey keeps around its text: the shadow lies within it.
constexpr double kLabelPadding = 2;
/// The values' bottom lies this many points above the cell's bottom edge.
constexpr std::int32_t kLabelLift = 2;
/// The gap between a pair's values, and kept from the cell's edges, in the type size: as printed.
constexpr double kValueGapInTypeSizes = 0.5;
constexpr double kFullScale = 255;
constexpr double kValueGrey = pattern_values::kCaptionGrey / kFullScale;
constexpr ui::Color kValueGround{kValueGrey, kValueGrey, kValueGrey, 1};
/// The outside text needs 4 points more than its size and sits 5 points below the centre.
constexpr double kOutsideSlack = 4;
constexpr double kOutsideDrop = 5;
constexpr char kOutsideKey[] = "STEXT_PATTERN_OUTSIDE";

struct TextSize {
    double width = 0;
    double height = 0;
};

/// The sizes of the labels of one drawing, each text measured once: the cells share a few values.
class LabelSizes {
  public:
    TextSize operator()(const std::string& text) {
        const auto known = m_sizes.find(text);
        if (known != m_sizes.end()) {
            return known->second;
        }
        const auto metrics = gfx::measureLine(gfx::FontStyle{kLabelFontSize}, text);
        const TextSize size =
            metrics ? TextSize{metrics->width, metrics->ascent + metrics->descent} : TextSize{};
        m_sizes.emplace(text, size);
        return size;
    }

  private:
    std::map<std::string, TextSize, std::less<>> m_sizes;
};

std::string number(std::int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

ui::Color backgroundColor(std::int32_t code) {
    if (code == kBackgroundBlack) {
        return kBlack;
    }
    return code == kBackgroundGrey ? kGrey : kWhite;
}

draw::Text label(const std::string& text, double x, double y, ui::Color color) {
    return draw::Text{text, {x, y}, kLabelFontSize, color, 0};
}

/// A value's caption in whole points: its text and the padding around it.
std::int32_t captionLength(double text) {
    return static_cast<std::int32_t>(std::ceil(text + 2 * kLabelPadding));
}

/// How the cells show their values: as the printed sheet lays them out, in points of the
/// preview, for the widest values of the drawn cells and the smallest of them.
struct ValueLayout {
    pattern_values::CaptionMeasures measures;
    pattern_values::Arrangement arrangement = pattern_values::Arrangement::none;
};

ValueLayout valueLayout(const std::vector<const PatternImage*>& cells, bool xOnly,
                        LabelSizes& measure) {
    ValueLayout layout;
    pattern_values::CaptionMeasures& m = layout.measures;
    m.gap = static_cast<std::int32_t>(std::lround(kLabelFontSize * kValueGapInTypeSizes));
    m.lift = kLabelLift;
    std::int32_t cellWidth = std::numeric_limits<std::int32_t>::max();
    std::int32_t cellHeight = std::numeric_limits<std::int32_t>::max();
    for (const PatternImage* cell : cells) {
        const TextSize x = measure(number(cell->m_xValue));
        m.widestX = std::max(m.widestX, captionLength(x.width));
        m.height = std::max(m.height, captionLength(x.height));
        if (!xOnly) {
            const TextSize y = measure(number(cell->m_yValue));
            m.widestY = std::max(m.widestY, captionLength(y.width));
            m.height = std::max(m.height, captionLength(y.height));
        }
        cellWidth = std::min(cellWidth, static_cast<std::int32_t>(cell->m_rect.width));
        cellHeight = std::min(cellHeight, static_cast<std::int32_t>(cell->m_rect.height));
    }
    if (!cells.empty()) {
        layout.arrangement = pattern_values::arrangementOf(cellWidth, cellHeight, m);
    }
    return layout;
}

/// A value on its grey in `place` of the cell `r`: the text black, then white 1 point left of and
/// above it.
void drawValue(std::vector<ui::DrawOp>& ops, const ui::Rect& r,
               const pattern_values::CaptionPlace& place, const std::string& text) {
    if (place.empty()) {
        return;
    }
    // The place runs down from the cell's top; the view's y runs up.
    const ui::Rect ground{r.x + place.x, r.y + r.height - (place.y + place.height),
                          static_cast<double>(place.width), static_cast<double>(place.height)};
    ops.push_back(draw::FillRect{ground, kValueGround});
    const double left = ground.x + kLabelPadding - 1;
    const double bottom = ground.y + kLabelPadding;
    ops.push_back(label(text, left + 1, bottom, kBlack));
    ops.push_back(label(text, left, bottom + 1, kWhite));
}

/// The axis values of a cell, where `layout` places them.
void drawValueLabels(std::vector<ui::DrawOp>& ops, const PatternImage& cell, bool xOnly,
                     const ValueLayout& layout, LabelSizes& measure) {
    const ui::Rect& r = cell.m_rect;
    const std::string x = number(cell.m_xValue);
    const std::string y = number(cell.m_yValue);
    const pattern_values::CellCaptions places = pattern_values::placeValueCaptions(
        layout.arrangement, static_cast<std::int32_t>(r.width), static_cast<std::int32_t>(r.height),
        captionLength(measure(x).width), xOnly ? 0 : captionLength(measure(y).width),
        layout.measures);
    drawValue(ops, r, places.y, y);
    drawValue(ops, r, places.x, x);
}

}  // namespace

ui::Drawing PatternView::drawRect() const {
    ui::Drawing drawing;
    auto& ops = drawing.ops;
    ops.push_back(draw::Save{});
    ops.push_back(draw::SetAntialias{false});
    const ui::Size size = m_port.viewSize(m_window, m_control);
    const ui::Rect visible{0, 0, size.width, size.height};
    ops.push_back(draw::Clip{visible});
    ops.push_back(draw::FillRect{visible, kBackdrop});
    if (!m_imageHidden && !m_patternImgArray.empty()) {
        LabelSizes measure;
        const bool apart = m_patternSetting.patternSpace == kSpaceApart;
        if (apart) {
            const ui::Rect& s = m_imageRect;
            ops.push_back(draw::FillRect{ui::Rect{s.x - 1, s.y - 1, s.width + 2, s.height + 2},
                                         backgroundColor(m_patternSetting.backGroundColor)});
        }
        const bool xOnly = m_patternSetting.yAdjustItem == kAdjustItemNone;
        std::vector<const PatternImage*> drawn;
        for (const auto& cell : m_patternImgArray) {
            if (!cell->m_outside && cell->m_image) {
                drawn.push_back(cell.get());
            }
        }
        const ValueLayout values = valueLayout(drawn, xOnly, measure);
        for (const PatternImage* cell : drawn) {
            ops.push_back(draw::Image{cell->m_image, cell->m_rect, 1});
            drawValueLabels(ops, *cell, xOnly, values, measure);
        }
        const std::string outside = m_nsBundle != nullptr ? m_nsBundle->text(kOutsideKey) : "";
        const TextSize outsideSize = measure(outside);
        const bool whiteText = apart && m_patternSetting.backGroundColor == kBackgroundBlack;
        for (const auto& cell : m_patternImgArray) {
            const ui::Rect& r = cell->m_rect;
            if (!cell->m_outside || outsideSize.width + kOutsideSlack >= r.width ||
                outsideSize.height + kOutsideSlack >= r.height) {
                continue;
            }
            ops.push_back(draw::SetAntialias{true});
            ops.push_back(label(outside, r.x + r.width / 2 - outsideSize.width / 2,
                                r.y + r.height / 2 - kOutsideDrop, whiteText ? kWhite : kBlack));
            ops.push_back(draw::SetAntialias{false});
        }
        for (const auto& cell : m_patternImgArray) {
            drawing.toolTips.push_back(ui::ToolTipRegion{cell->m_rect, cell->m_toolTip});
        }
        for (const auto& cell : m_patternImgArray) {
            if (cell->m_ReferenceValue) {
                const ui::Rect& r = cell->m_rect;
                ops.push_back(draw::StrokeLines{{{r.x, r.y},
                                                 {r.x + r.width, r.y},
                                                 {r.x + r.width, r.y + r.height},
                                                 {r.x, r.y + r.height}},
                                                true,
                                                kCyan,
                                                1,
                                                {},
                                                0});
                break;
            }
        }
    }
    ops.push_back(draw::Restore{});
    return drawing;
}

void PatternView::setNeedsDisplay() {
    m_port.setDrawing(m_window, m_control, drawRect());
}

void PatternView::hiddenImageDraw() {
    m_imageHidden = true;
    setNeedsDisplay();
}

void PatternView::showImageDraw() {
    getFrameRect();
    makeImageRect();
    setNeedsDisplay();
}

std::optional<std::string> PatternView::toolTipAt(ui::Point point) const {
    for (const auto& cell : m_patternImgArray) {
        if (cell->m_rect.contains(point)) {
            return cell->m_toolTip;
        }
    }
    return std::nullopt;
}

void PatternView::mouseDown(ui::Point point) {
    if (m_imageMakingFlag || cData == nullptr) {
        return;
    }
    PatternImage* chosen = nullptr;
    for (const auto& cell : m_patternImgArray) {
        if (cell->m_rect.contains(point)) {
            chosen = cell.get();
            break;
        }
    }
    if (chosen == nullptr || chosen->m_outside || chosen->m_ReferenceValue ||
        m_delegate == nullptr || m_delegate->checkCenterMove() != 1) {
        return;
    }
    for (const auto& cell : m_patternImgArray) {
        cell->m_ReferenceValue = false;
    }
    chosen->m_ReferenceValue = true;
    getReferenceValue(&m_patternSetting.referenceValue_X, &m_patternSetting.referenceValue_Y);
    showImageDraw();
    setColorAdjust(*cData, m_patternSetting, chosen->m_xValue, chosen->m_yValue);
    m_delegate->changeReferenceValue();
}

}  // namespace pattern
