// The preview the host hands to the print dialog: the image reduced by area averaging so that its
// longer side is at most kPreviewLongestSide pixels (never enlarged), one byte a sample in the
// host's colour type (1 grey, 3 RGB or 4 CMYK samples a pixel, rows top first, packed), made row
// by row as the dialog reads it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "image_rows.h"

struct ComZoomMini;

namespace host {

inline constexpr std::uint32_t kPreviewLongestSide = 1024;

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
    /// had or a source row cannot be read.
    bool makeNextRow();
    /// The rows made so far.
    std::uint32_t rowsMade() const { return rowsMade_; }

  private:
    PreviewSource source_;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint16_t> sourceRow_;
    std::vector<std::uint16_t> reducedRow_;
    ComZoomMini* reducer_ = nullptr;
    std::uint32_t sourceRowsAdded_ = 0;
    std::uint32_t rowsMade_ = 0;
};

}  // namespace host
