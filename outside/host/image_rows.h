// The rows of an image as its host holds them, read a band at a time: interleaved samples, rows
// top first, each 0 ... 255 for 8 bits or 0 ... 65535 for 16 bits. A host that keeps the image
// elsewhere (an image editor's own buffers) reads each band when it is asked for, so that no copy
// of the whole image is ever made; such a host may also hand out the image reduced by itself, so
// that a preview of it needs no row of the image at full size.
#pragma once

#include <cstdint>

namespace host {

class ImageRows {
  public:
    virtual ~ImageRows() = default;

    /// Reads `rows` rows from `top`, each `width` pixels from `left`, into `out`; false when the
    /// host cannot read them.
    virtual bool read(std::uint32_t left, std::uint32_t top, std::uint32_t width,
                      std::uint32_t rows, std::uint16_t* out) const = 0;

    /// Reads `rows` rows from `top` of the image reduced by the host to `width` × `height`
    /// pixels (`width` less than the image's width; the image is scaled by `width` over its
    /// width in both directions) into `out`: one byte a sample, rows top first, packed. False
    /// when the host cannot reduce the image itself, or not to that size: the reader then reduces
    /// the rows at full size itself. This one always answers false.
    virtual bool readReduced(std::uint32_t width, std::uint32_t height, std::uint32_t top,
                             std::uint32_t rows, std::uint8_t* out) const;
};

/// The rows of samples held whole in memory, `width` pixels of `channels` samples a row.
class HeldRows final : public ImageRows {
  public:
    HeldRows(const std::uint16_t* samples, std::uint32_t width, int channels)
        : samples_(samples), width_(width), channels_(channels) {}

    bool read(std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t rows,
              std::uint16_t* out) const override;

  private:
    const std::uint16_t* samples_;
    std::uint32_t width_;
    int channels_;
};

}  // namespace host
