// GIMP's own reduction of an image as it shows, all of its layers together: the image's
// projection, which GIMP keeps reduced for its own display, handed out by GIMP as the image's
// thumbnail, and laid here onto the background colour that flattening the image lays its layers
// onto, so that it shows what the flattened image shows without any copy of the image at full
// size.
#pragma once

#include <libgimp/gimp.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace gimpshell {

/// GIMP's image `image` of `channels` samples a pixel (1 grey, 3 RGB) reduced to `width` ×
/// `height` pixels (the scale width over the image's width, at most GIMP's largest thumbnail of
/// 1024 pixels a side) and laid onto `background`, a colour of the sRGB space as GIMP's context
/// gives it: 8-bit samples of the image's own encoding, rows top first, packed. None when GIMP
/// hands it out in another encoding (an image of linear light, whose 8-bit reduction is too
/// coarse in the shadows) or not at that size.
std::optional<std::vector<std::uint8_t>> mergedView(gint32 image, int channels, std::uint32_t width,
                                                    std::uint32_t height,
                                                    const GimpRGB& background);

}  // namespace gimpshell
