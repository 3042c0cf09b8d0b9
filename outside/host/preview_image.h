// The preview the host hands to the print dialog: the image reduced so that its longer side is at
// most kPreviewLongestSide pixels (never enlarged), one byte a sample in the host's colour type (1
// grey, 3 RGB or 4 CMYK samples a pixel, rows top first, packed), made row by row as the dialog
// reads it. A host that reduces its image itself (an image editor, which keeps reduced copies of
// its images for its own display) hands out the preview's rows a band at a time, and the image is
// not read at full size at all; otherwise the image is reduced here by area averaging, read once,
// a band of rows at a time, so that a host that reads its rows from tiles touches each tile once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image_rows.h"

struct ComZoomMini;

namespace host {

inline constexpr std::uint32_t kPreviewLongestSide = 1024;
/// The source rows read at once: a whole row of the image editors' tiles.
inline constexpr std::uint32_t kPreviewBandRows = 64;
/// The preview's rows that a host reducing the image itself hands out at once: few enough that
/// the dialog's progress moves and its Cancel is heard while the host reduces a large image.
inline constexpr std::uint32_t kReducedBandRows = 32;

/// The image a preview is made from, whose rows it reads one at a time.
struct PreviewSource {
    const ImageRows* rows = nullptr;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int channels = 0;
    int bits = 0;
};

class PreviewImage {
  public:
    explicit PreviewImage(PreviewSource source);
    ~PreviewImage();
    PreviewImage(const PreviewImage&) = delete;
    PreviewImage& operator=(const PreviewImage&) = delete;

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    int channels() const { return source_.channels; }
    std::size_t rowBytes() const { return std::size_t{width_} * source_.channels; }
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    std::size_t byteCount() const { return pixels_.size(); }

    /// Makes the next row of the preview; false when every row is made, the reducer cannot be
    /// had or a source row (or a band of the host's reduction after its first) cannot be read.
    bool makeNextRow();
    /// The rows made so far.
    std::uint32_t rowsMade() const { return rowsMade_; }

  private:
    /// Reads the band of the host's own reduction that starts at the next row; false when the
    /// host does not reduce the image or cannot read the band.
    bool readHostBand();
    /// Makes the next row by reducing the source rows here.
    bool reduceNextRow();
    /// The band holding source row `row` read into `band_`; false when not even that row can be
    /// read. A band the host cannot read whole is read row by row up to the row it cannot.
    bool readBandOf(std::uint32_t row);
    /// Where source row `row` of the band read lies in `band_`.
    std::size_t bandOffset(std::uint32_t row) const;

    PreviewSource source_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::vector<std::uint8_t> pixels_;
    bool hostReduces_ = false;        ///< the rows come from the host's own reduction
    std::uint32_t hostRowsRead_ = 0;  ///< the rows of that reduction read so far
    // The reduction here, set up at its first row.
    std::vector<std::uint16_t> band_;
    std::uint32_t bandTop_ = 0;
    std::uint32_t bandRows_ = 0;  ///< the rows of the band read
    std::vector<std::uint16_t> reducedRow_;
    ComZoomMini* reducer_ = nullptr;
    std::uint32_t sourceRowsAdded_ = 0;
    std::uint32_t rowsMade_ = 0;
};

}  // namespace host
