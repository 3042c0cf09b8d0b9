// The rows of a GIMP drawable, read through GEGL a band at a time in the format the host
// information record announces: grey or RGB, 8 or 16 bits, in the image's own colour space; and
// the drawable reduced by GIMP itself, for the preview, from the reduced copies GIMP keeps of it
// for its own display, so that the preview reads no row of the drawable at full size.
#pragma once

#include <libgimp/gimp.h>

#include <cstdint>
#include <vector>

#include "image_rows.h"

namespace gimpshell {

/// The bits of the rows' two sizes of sample.
inline constexpr int kEightBits = 8;
inline constexpr int kSixteenBits = 16;

class GeglRows final : public host::ImageRows {
  public:
    /// Reads the drawable `drawable` through `buffer`, its buffer (whose reference it takes), as
    /// `channels` samples (1 grey, 3 RGB) of `bits` bits (8 or 16) in the drawable's colour space.
    GeglRows(gint32 drawable, GeglBuffer* buffer, int channels, int bits);
    ~GeglRows() override;
    GeglRows(const GeglRows&) = delete;
    GeglRows& operator=(const GeglRows&) = delete;

    bool read(std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t rows,
              std::uint16_t* out) const override;
    /// GIMP's reduction, in 8-bit samples of the drawable's own encoding. None when GIMP would
    /// hand it out in another one (a drawable of linear light, whose 8-bit reduction is too coarse
    /// in the shadows for the preview) or hands out none (layer previews turned off in its
    /// preferences, when it gives a placeholder picture instead).
    bool readReduced(std::uint32_t width, std::uint32_t height, std::uint32_t top,
                     std::uint32_t rows, std::uint8_t* out) const override;

  private:
    gint32 drawable_;
    GeglBuffer* buffer_;
    const Babl* format_;
    int channels_;
    int bits_;
    bool reducible_;                           // GIMP's reduction comes in the samples wanted
    mutable std::vector<std::uint8_t> bytes_;  // an 8-bit band before it is widened
};

}  // namespace gimpshell
