// The rows of a GIMP image that no one layer shows as it stands (showingLayer), as they print: the
// rows of a flattened copy of the image, made when the print first asks for a row; and for the
// preview, GIMP's own reduction of the image as it shows, laid onto the same background colour.
// Opening the dialog therefore copies nothing of the image at full size.
#pragma once

#include <libgimp/gimp.h>

#include <memory>
#include <optional>
#include <vector>

#include "gegl_rows.h"

namespace gimpshell {

class LayeredRows final : public host::ImageRows {
  public:
    /// The image `image` read as `channels` samples (1 grey, 3 RGB) of `bits` bits (8 or 16),
    /// flattened onto the background colour of GIMP's context now.
    LayeredRows(gint32 image, int channels, int bits);
    /// Deletes the flattened copy, if one was made.
    ~LayeredRows() override;
    LayeredRows(const LayeredRows&) = delete;
    LayeredRows& operator=(const LayeredRows&) = delete;

    /// The flattened copy's rows; false when GIMP cannot flatten the image.
    bool read(std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t rows,
              std::uint16_t* out) const override;
    /// GIMP's reduction of the image as it shows, laid onto the background colour (see
    /// mergedView).
    bool readReduced(std::uint32_t width, std::uint32_t height, std::uint32_t top,
                     std::uint32_t rows, std::uint8_t* out) const override;

  private:
    /// The flattened copy's rows, made at the first call; null when GIMP cannot make them.
    const GeglRows* flattened() const;

    gint32 image_;
    int channels_;
    int bits_;
    GimpRGB background_;
    mutable gint32 flattenedCopy_ = -1;
    mutable std::unique_ptr<GeglRows> flattenedRows_;
    mutable bool flattenTried_ = false;
    // GIMP's reduction, once read, at the size it was asked for.
    mutable std::uint32_t viewWidth_ = 0;
    mutable std::uint32_t viewHeight_ = 0;
    mutable std::optional<std::vector<std::uint8_t>> view_;
};

}  // namespace gimpshell
