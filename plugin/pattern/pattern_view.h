// The test-pattern dialog's preview: the sheet laid out by the print core, fitted into the drawing
// view, one reduced copy of the image colour-adjusted and colour-managed per cell by worker threads
// (at most three at once), drawn with the cells' axis values, and a click that makes a cell the
// reference cell.
//
// A build (makeImageArray) runs on the main thread and turns the event loop through the port
// while the workers run; it ends only when every worker has ended. The workers read their own
// copies of what a cell needs (the reduced image, the pattern settings, a filled job record) and
// share the profile set, which the build closes after the last worker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common_data.h"
#include "pattern/pattern_image.h"
#include "rastercore/pattern_calc.h"
#include "ui/drawing.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace pattern {

/// The drawing view of the test-pattern dialog's layout that shows the preview.
inline constexpr char kPatternPreviewView[] = "patternView";

/// The most cell workers that run at once.
inline constexpr std::size_t kMaxCellWorkers = 3;

/// The view's error codes.
inline constexpr std::uint64_t kPatternImageSmall = 0x460146;  ///< core result 10: too small
inline constexpr std::uint64_t kPatternNoCells = 0x290128;     ///< no image, layout or cells

/// What the preview asks of and tells the dialog that shows it.
class kPatternViewDelegate {
  public:
    virtual ~kPatternViewDelegate() = default;
    /// 1 when the user may make another cell the reference cell.
    virtual std::uint8_t checkCenterMove() = 0;
    /// The user made another cell the reference cell; its values are in the settings model and
    /// in the view's pattern settings.
    virtual void changeReferenceValue() = 0;
};

/// A layout of the print core, freed with RasterCore_PatternCalc_Term.
struct PatternLayoutDeleter {
    void operator()(PatternPreviewInfo* layout) const;
};
using PatternLayout = std::unique_ptr<PatternPreviewInfo, PatternLayoutDeleter>;

/// Cell `i` of the layout, read by value: the core's cell array is unaligned.
PatternPreviewCell layoutCell(const PatternPreviewInfo& layout, std::size_t i);

/// The layout of `settings` asked of the print core through a job record filled in preview mode
/// from the settings model and its current colour adjustments; the core's result byte goes to
/// `result` when a record could be made. None without a host record in the model.
PatternLayout GetPatternPreviewInfo(const ui::Strings* bundle,
                                    kCommonDataClass_ZORVEX_common_V600_PS* cData,
                                    std::uint8_t* result, const PatternUISettings& settings);

/// Where a sheet of pw × ph layout units lies in `frame` and how many layout units one point
/// is, or none for an empty sheet or a frame of 2 points or less on either side.
struct SheetPlacement {
    ui::Rect imageRect;
    double scale = 0;
};
std::optional<SheetPlacement> placeSheet(const ui::Rect& frame, double pw, double ph);

/// `source` resampled to the size that `destination` holds (the resampler's bilinear filter for
/// reductions, rows stretched when it needs none); 0, -1 for an empty image or size, else the
/// resampler's status. The source is fed no further than its last row.
int resizeImage(const RgbPixels& source, RgbPixels& destination);

class PatternView {
  public:
    /// The view `control` of `window` (the dialog's layout).
    PatternView(ui::Port& port, std::string window, std::string control = kPatternPreviewView);
    ~PatternView();
    PatternView(const PatternView&) = delete;
    PatternView& operator=(const PatternView&) = delete;

    // pattern_view.cpp: set-up, settings and the build.
    /// Connects the mouse and takes the frame from the view's size.
    void awakeFromNib();
    void setDelegate(kPatternViewDelegate* delegate) { m_delegate = delegate; }
    kPatternViewDelegate* delegate() const { return m_delegate; }
    void setCData(kCommonDataClass_ZORVEX_common_V600_PS* model) { cData = model; }
    kCommonDataClass_ZORVEX_common_V600_PS* getCData() const { return cData; }

    // The pattern settings the next build uses; none draws again, but setBackGroundColor.
    void setPatternUISettings(const PatternUISettings& settings) { m_patternSetting = settings; }
    const PatternUISettings& patternUISettings() const { return m_patternSetting; }
    void setPaperSource(std::int32_t source);
    void setUseWidth(std::int32_t useWidth, std::uint32_t width, std::uint32_t height);
    void setPaperSave(std::int32_t save);
    void setAdjustItem(std::int32_t x, std::int32_t y);
    void setCount(std::int32_t x, std::int32_t y);
    void setInterval(std::int32_t x, std::int32_t y);
    void setPatternRotate(std::int32_t rotate);
    void setPatternSize(std::int32_t size);
    void setPatternSpace(std::int32_t space);
    void setBackGroundColor(std::int32_t color);
    void setReferenceValue(std::int32_t x, std::int32_t y);
    void setClopFlag(std::uint8_t flag);
    void setSelectBox(const PlgRect& rect);
    void setPartRect(const PlgRect& rect);
    void setImageRect(const PlgRect& rect);

    /// Builds the whole preview: layout, reduced image, every cell image; afterwards m_errCode
    /// tells what went wrong (0, kPatternImageSmall, kPatternNoCells, or a cell's or the
    /// conversion's code). Does nothing while a build runs.
    void makeImageArray();
    /// Replaces the layout by a new one; true when the core gave one.
    bool getPatternInfo(std::uint8_t* result);
    /// The X and Y values of the first reference cell; 0 and 0 without one.
    void getReferenceValue(std::int32_t* x, std::int32_t* y) const;
    /// The user paper size of the layout (1/10 mm), 0 and 0 without one.
    void getUserPaperSize(std::uint32_t* width, std::uint32_t* height) const;
    /// The frame from the view's size.
    void getFrameRect();
    /// Places the sheet in the frame (m_imageRect); the layout units per point, 0 without a
    /// layout or when the frame is too small.
    double makeImageRect();

    bool m_imageMaking() const { return m_imageMakingFlag; }
    std::uint64_t m_errCode() const { return m_errCodeValue; }
    void setM_errCode(std::uint64_t code) { m_errCodeValue = code; }
    std::uint16_t m_threadCounter() const { return m_threadCount; }
    const std::vector<std::unique_ptr<PatternImage>>& cells() const { return m_patternImgArray; }
    const ui::Rect& imageRect() const { return m_imageRect; }
    const ui::Rect& frameRect() const { return m_frameRect; }
    bool imageHidden() const { return m_imageHidden; }
    const PatternPreviewInfo* layout() const { return m_patternPrevInfo.get(); }
    /// The reduced image the cells are made from.
    const RgbPixels& resizedImage() const { return *m_resizeImage; }
    const RgbPixels& baseImage() const { return m_baseImage; }

    // pattern_view_source.cpp: the image the cells show.
    /// Takes the image (1, 3 or 4 bytes a pixel, rows top first) as the cells' source: grey and
    /// four-channel pixels through the core's conversion into RGB, then mirrored and sharpened
    /// as the settings model says. A size that is not width × height × 1, 3 or 4 bytes, or a
    /// zero side, leaves no base image.
    void setBaseImage(const ui::Strings* bundle, const std::uint8_t* bytes, std::size_t size,
                      std::int32_t width, std::int32_t height);

    // pattern_view_drawing.cpp: drawing and the mouse.
    /// Sets m_imageHidden and draws the backdrop alone.
    void hiddenImageDraw();
    /// Takes the frame again, places the sheet and draws (m_imageHidden stays as it is).
    void showImageDraw();
    /// What the view shows now.
    ui::Drawing drawRect() const;
    /// The tool tip of the first cell under `point`, or none.
    std::optional<std::string> toolTipAt(ui::Point point) const;
    /// A click in the view (points, y upward).
    void mouseDown(ui::Point point);

  private:
    class Build;

    // pattern_view.cpp
    /// Cells for every cell of the layout, placed with `scale`, without their images.
    std::vector<std::unique_ptr<PatternImage>> makeCells(double scale) const;
    /// The job record of a cell with the build's settings, filled on the main thread for its
    /// worker.
    std::shared_ptr<CellRecord> cellRecord(const PatternImage& cell,
                                           const PatternUISettings& settings) const;
    /// Has every cell image made by the workers and ends once they all have ended.
    void runCellWorkers();
    /// The profile set of the model's current settings: the last one while they are the same,
    /// else a new one, searched while the cells' records are filled into `cellRecords`.
    std::shared_ptr<const PatternProfileSet> patternProfileSearchOpen(
        std::vector<std::shared_ptr<CellRecord>>& cellRecords,
        const std::vector<std::unique_ptr<PatternImage>>& cells, const PatternUISettings& settings);
    void setNeedsDisplay();

    // pattern_view_source.cpp
    /// The base image reduced to the on-screen cell size at `scale`; false when that fails.
    bool resizeBaseImage(double scale);

    ui::Port& m_port;
    std::string m_window;
    std::string m_control;
    kPatternViewDelegate* m_delegate = nullptr;
    kCommonDataClass_ZORVEX_common_V600_PS* cData = nullptr;
    const ui::Strings* m_nsBundle = nullptr;
    std::vector<std::unique_ptr<PatternImage>> m_patternImgArray;
    PatternUISettings m_patternSetting;
    PatternLayout m_patternPrevInfo;
    ui::Rect m_frameRect;
    bool m_imageHidden = true;
    ui::Rect m_imageRect;
    RgbPixels m_baseImage;
    std::shared_ptr<const RgbPixels> m_resizeImage;
    bool m_imageMakingFlag = false;
    std::uint16_t m_threadCount = 0;
    /// The last profile set and the key of the record it was searched with.
    std::shared_ptr<const PatternProfileSet> m_PtnProfInfo;
    std::vector<std::uint8_t> m_profileKey;
    std::uint64_t m_errCodeValue = 0;
};

}  // namespace pattern
