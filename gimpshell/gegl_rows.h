// The rows of a GIMP drawable, read through GEGL a band at a time in the format the host
// information record announces: grey or RGB, 8 or 16 bits, in the image's own colour space.
#pragma once

#include <gegl.h>

#include <cstdint>
#include <vector>

#include "image_rows.h"

namespace gimpshell {

/// The bits of a 16-bit sample (the rows' other size is 8).
inline constexpr int kSixteenBits = 16;

class GeglRows final : public host::ImageRows {
  public:
    /// Reads `buffer` (whose reference it takes) as `channels` samples (1 grey, 3 RGB) of `bits`
    /// bits (8 or 16) in the colour space of `space`, a format of the drawable.
    GeglRows(GeglBuffer* buffer, int channels, int bits, const Babl* space);
    ~GeglRows() override;
    GeglRows(const GeglRows&) = delete;
    GeglRows& operator=(const GeglRows&) = delete;

    bool read(std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t rows,
              std::uint16_t* out) const override;

  private:
    GeglBuffer* buffer_;
    const Babl* format_;
    int channels_;
    int bits_;
    mutable std::vector<std::uint8_t> bytes_;  // an 8-bit band before it is widened
};

}  // namespace gimpshell
