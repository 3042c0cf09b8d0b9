// A GIMP image of several layers: flattened for the print, GIMP's reduction for the preview.
#include "layered_rows.h"

#include <algorithm>

#include "merged_view.h"

namespace gimpshell {

// The background colour is taken once, here, so the preview and the printed rows are laid onto the
// same colour even if GIMP's context changes while the dialog is open.
LayeredRows::LayeredRows(gint32 image, int channels, int bits)
    : image_(image), channels_(channels), bits_(bits) {
    gimp_context_get_background(&background_);
}

LayeredRows::~LayeredRows() {
    // The rows read from the copy's layer, so they are let go before the image that owns that
    // layer is deleted.
    flattenedRows_.reset();
    if (flattenedCopy_ != -1) {
        gimp_image_delete(flattenedCopy_);
    }
}

const GeglRows* LayeredRows::flattened() const {
    if (flattenTried_) {
        return flattenedRows_.get();
    }
    // Set before the attempt, so a flatten that failed is not tried again for each band: later
    // calls return null at once.
    flattenTried_ = true;
    flattenedCopy_ = gimp_image_duplicate(image_);
    if (flattenedCopy_ == -1) {
        return nullptr;
    }
    gimp_image_undo_disable(flattenedCopy_);
    // Flattened onto the colour the preview showed, whatever the context holds by now.
    gimp_context_push();
    gimp_context_set_background(&background_);
    const gint32 layer = gimp_image_flatten(flattenedCopy_);
    gimp_context_pop();
    GeglBuffer* buffer = layer != -1 ? gimp_drawable_get_buffer(layer) : nullptr;
    if (buffer != nullptr) {
        flattenedRows_ = std::make_unique<GeglRows>(layer, buffer, channels_, bits_);
    }
    return flattenedRows_.get();
}

bool LayeredRows::read(std::uint32_t left, std::uint32_t top, std::uint32_t width,
                       std::uint32_t rows, std::uint16_t* out) const {
    const GeglRows* copy = flattened();
    return copy != nullptr && copy->read(left, top, width, rows, out);
}

bool LayeredRows::readReduced(std::uint32_t width, std::uint32_t height, std::uint32_t top,
                              std::uint32_t rows, std::uint8_t* out) const {
    // A preview asked for in bands at one size makes one reduction. A failed one is kept as well,
    // and is tried again only at another size.
    if (width != viewWidth_ || height != viewHeight_) {
        viewWidth_ = width;
        viewHeight_ = height;
        view_ = mergedView(image_, channels_, width, height, background_);
    }
    // The test of `top` comes first because `height - top` is unsigned and would wrap. With height
    // 100 and top 90, 10 rows pass and 11 are refused.
    if (!view_ || top >= height || rows > height - top) {
        return false;
    }
    const std::size_t rowBytes = std::size_t{width} * static_cast<std::size_t>(channels_);
    std::copy_n(view_->data() + top * rowBytes, rows * rowBytes, out);
    return true;
}

}  // namespace gimpshell
