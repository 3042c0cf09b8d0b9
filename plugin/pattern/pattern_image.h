// The cells of the test-pattern preview: each cell's colour adjustments from its axis values, the
// values of a chosen cell written back into the settings model, the profile set that the cells of
// one build share, and the cell image: the reduced source, turned for a rotated pattern and
// colour-managed by the print core with the cell's adjustments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common_data.h"
#include "rastercore/core_common_info_tbl.h"
#include "rastercore/preview_color.h"
#include "seam/seam.h"
#include "setting_groups.h"
#include "ui/drawing.h"

namespace pattern {

/// The axis item that varies nothing (Y axis only).
inline constexpr std::int32_t kAdjustItemNone = 16;
/// The gradation item and the amount its stored value exceeds the axis value by.
inline constexpr std::int32_t kAdjustItemGradation = 10;
inline constexpr std::int32_t kGradationOffset = 2;

/// The cell core's result for a cell made with no profile set.
inline constexpr std::uint64_t kCellColorManagementFailed = 0x430142;

/// 8-bit RGB pixels, 3 bytes each, rows top first.
struct RgbPixels {
    std::vector<std::uint8_t> bytes;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

/// The cell's full adjustment set: the model's current values, the axes' fields replaced by
/// the X value, then the Y value (the Y value wins when both name one field).
ColorAdjustValues makeColorAdjustsValues(const kCommonDataClass_ZORVEX_common_V600_PS& model,
                                         const PatternUISettings& settings, std::int32_t xValue,
                                         std::int32_t yValue);

/// Writes a chosen cell's X and then Y value into the settings model's fields of the axes.
void setColorAdjust(kCommonDataClass_ZORVEX_common_V600_PS& model,
                    const PatternUISettings& settings, std::int32_t xValue, std::int32_t yValue);

/// True when the pattern's rotation turns the cells (1 and 2).
bool turnsCells(std::int32_t patternRotate);

/// The pixels turned a quarter clockwise: source-height pixels wide, row i the source column i
/// read from the bottom row up.
RgbPixels turnQuarterClockwise(const RgbPixels& source);

/// The print core's calls of the cells; tests put slower or failing ones in place.
struct CellCore {
    std::function<std::int32_t(const CoreCommonInfoTbl&, PtnProfileInfoTbl&)> openProfiles;
    std::function<void(PtnProfileInfoTbl&)> closeProfiles;
    std::function<std::int32_t(const CoreCommonInfoTbl&, ColorDataRec&, const PtnProfileInfoTbl*)>
        colorManage;
};
seam::Seam<CellCore>& cellCoreSeam();

/// A job record and the copy of the host record it points at, kept together for as long as a
/// worker reads them; `release` releases the record's strings when it goes.
struct CellRecord {
    /// Aligned as an allocated record is: the fillers take its fields by reference.
    alignas(std::max_align_t) CoreCommonInfoTbl record{};
    alignas(std::max_align_t) CommonInfoTable host{};
    bool filled = false;  ///< the record was filled without error
    std::function<void(CoreCommonInfoTbl*)> release;
    CellRecord() = default;
    CellRecord(const CellRecord&) = delete;
    CellRecord& operator=(const CellRecord&) = delete;
    ~CellRecord();
};

/// The settings model's plain job record that a profile set is searched with, filled on the
/// main thread; none without a host record or when the model cannot fill it.
std::unique_ptr<CellRecord> profileRecord(kCommonDataClass_ZORVEX_common_V600_PS& model);

/// What the profile set of a record depends on: the record's bytes, with each reference it holds
/// replaced by the text it refers to.
std::vector<std::uint8_t> profileKey(const CoreCommonInfoTbl& record);

/// The profiles and display transforms the cells share read-only; closed when the last holder
/// lets go.
class PatternProfileSet {
  public:
    /// Opens the set for `record` (any thread; the record stays the caller's). A set without a
    /// record holds no table (table() null).
    static std::shared_ptr<const PatternProfileSet> open(const CellRecord* record);
    ~PatternProfileSet();
    PatternProfileSet(const PatternProfileSet&) = delete;
    PatternProfileSet& operator=(const PatternProfileSet&) = delete;

    const PtnProfileInfoTbl* table() const { return m_table.get(); }

  private:
    PatternProfileSet() = default;
    std::unique_ptr<PtnProfileInfoTbl> m_table;
};

/// One cell of the preview.
class PatternImage {
  public:
    std::int32_t m_index = 0;
    bool m_ReferenceValue = false;
    bool m_outside = false;
    std::shared_ptr<const ui::RgbImage> m_image;  ///< null until made
    std::string m_toolTip;
    ui::Rect m_rect;
    std::int32_t m_xValue = 0;
    std::int32_t m_yValue = 0;
    ColorAdjustValues m_colorAdjusts;
    std::uint64_t m_errCode = 0;

    /// Makes m_image from `source` (turned when `patternRotate` says so) through the core's
    /// colour management with `record` (filled for this cell) and the profile set; without a
    /// set or a filled record, or when the core fails, the unconverted pixels with the core's
    /// code (0x430142 without a set or record, when the core is not asked).
    void setImage(const RgbPixels& source, std::int32_t patternRotate, const CellRecord& record,
                  const PtnProfileInfoTbl* profiles);
};

/// -1 when the first cell's index is lower, 1 when higher, else 0 (also with a missing cell).
int indexSort(const PatternImage* first, const PatternImage* second);

}  // namespace pattern
