// Events on layers, the selection and painting in GIMP: move, copy to layer, flip, merge down,
// make (layer, line shape, snapshot), fill, inverse and Gaussian blur.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "document_edits.h"
#include "executor_internal.h"
#include "gimp_edit.h"
#include "gimp_events.h"
#include "gimp_layers.h"

namespace gimplayout {

namespace {

using layouthost::fourCC;
using layouthost::UnitFloat;
namespace keys = layouthost::executor;

// The tolerance fillArea uses when the event carries no 'Tlrn'.
constexpr int kDefaultTolerance = 32;
constexpr char kLayerNamePrefix[] = "Layer ";
constexpr char kShapeNamePrefix[] = "Shape ";
// The name of the blur in GIMP's procedure database. It is run by name, so a failure to run shows
// only in the returned status, which blur checks.
constexpr char kGaussianBlur[] = "plug-in-gauss";
constexpr gint32 kGaussIir = 0;
constexpr int kRgbChannels = 3;
// GIMP's Gaussian blur takes a radius where the curve falls to 1/255; the event gives the
// standard deviation.
const double kRadiusPerDeviation = std::sqrt(2.0 * std::log(kLargestSample));

// The layer the 'null' reference names (the active one when it names none).
std::optional<gint32> chosenLayer(gint32 image, const Descriptor& descriptor) {
    // A reference that is missing or holds no object means the active layer. One that names an
    // object of another class gives nullopt, which move answers as no such object.
    const layouthost::Reference* reference = descriptor.reference(keys::kKeyNull);
    const layouthost::ReferenceElement* element =
        reference != nullptr ? reference->object() : nullptr;
    if (element == nullptr) {
        const gint32 active = gimp_image_get_active_layer(image);
        return active > 0 ? std::optional(active) : std::nullopt;
    }
    if (element->classID != keys::kClassLayer) {
        return std::nullopt;
    }
    return layerNamed(image, *element);
}

// The next automatic layer name with `prefix`, numbered by the layers the image has.
std::string newLayerName(gint32 image, const char* prefix) {
    // The number is the count of layers before the new one goes in, so this must run before the
    // insertion: an image with a background and two layers gives "Layer 3". It is a count and not
    // a reserved number, so after a deletion the same name can come up again.
    return prefix + std::to_string(layersFromBottom(image).size());
}

// Puts `layer` above the active one of `image` and makes it active.
void insertAboveActive(gint32 image, gint32 layer) {
    const gint32 active = gimp_image_get_active_layer(image);
    // GIMP counts positions from the top, and inserting at the active layer's own position pushes
    // that layer down by one. With the active layer at position 2, the new one takes 2 and the old
    // one becomes 3. Without an active layer the new one goes on top.
    const gint position = active > 0 ? gimp_image_get_item_position(image, active) : 0;
    gimp_image_insert_layer(image, layer, 0, position);
    gimp_image_set_active_layer(image, layer);
}

// A new transparent layer `name` of `width` x `height` at `left`, `top`, of the image's kind (grey
// layers in a grey image).
gint32 newLayer(gint32 image, const std::string& name, int left, int top, int width, int height) {
    // The layer belongs to the image but is not yet in its stack: the caller still has to insert
    // it, here through insertAboveActive. The fill gives the new pixels a defined, fully
    // transparent content before anything is drawn.
    const GimpImageType type =
        gimp_image_base_type(image) == GIMP_GRAY ? GIMP_GRAYA_IMAGE : GIMP_RGBA_IMAGE;
    const gint32 layer = gimp_layer_new(image, name.c_str(), width, height, type,
                                        kFullOpacityPercent, GIMP_LAYER_MODE_NORMAL);
    gimp_drawable_fill(layer, GIMP_FILL_TRANSPARENT);
    gimp_layer_set_offsets(layer, left, top);
    return layer;
}

// Runs `transform` on the whole of a layer: GIMP transforms only the selected part into a
// floating selection, so the selection is put aside meanwhile.
template <typename Transform>
bool transformedWhole(gint32 image, Transform&& transform) {
    // An empty selection already makes GIMP transform the whole layer, so there is nothing to put
    // aside.
    if (gimp_selection_is_empty(image)) {
        return std::forward<Transform>(transform)();
    }
    // The selection is kept in a temporary channel, which keeps partly selected pixels as they
    // are. It is restored and the channel removed whether or not the transform succeeded, so no
    // extra channel stays in the image.
    const gint32 saved = gimp_selection_save(image);
    gimp_selection_none(image);
    const bool done = std::forward<Transform>(transform)();
    gimp_image_select_item(image, GIMP_CHANNEL_OP_REPLACE, saved);
    gimp_image_remove_channel(image, saved);
    return done;
}

// Fills every pixel of the layer (inside the selection) whose colour lies within the context's
// threshold of the pixel at `x`, `y` with the foreground colour; the selection is kept.
bool fillSameColour(gint32 image, gint32 layer, int x, int y) {
    // `x` and `y` are counted from the layer's own corner. They match canvas coordinates because
    // fillArea first resizes the layer to the image.
    gint channels = 0;
    guint8* start = gimp_drawable_get_pixel(layer, x, y, &channels);
    // A grey layer has one or two channels and ends here with false, which fillArea turns into a
    // host error, so no history state is recorded.
    if (start == nullptr || channels < kRgbChannels) {
        g_free(start);
        return false;
    }
    GimpRGB colour;
    // With four channels the pixel's own alpha is part of the colour that is looked for; a layer
    // of three channels has none and counts as opaque.
    gimp_rgba_set_uchar(&colour, start[0], start[1], start[2],
                        channels == kRgbaChannels ? start[kRgbChannels] : kOpaque);
    g_free(start);
    // The selection by colour replaces the user's, so the user's is saved first and -1 stands for
    // none to restore.
    const bool selected = !gimp_selection_is_empty(image);
    const gint32 saved = selected ? gimp_selection_save(image) : -1;
    gimp_image_select_color(image, GIMP_CHANNEL_OP_REPLACE, layer, &colour);
    if (selected) {
        // Cuts the matching pixels down to those the user had selected.
        gimp_image_select_item(image, GIMP_CHANNEL_OP_INTERSECT, saved);
    }
    // GIMP takes an empty selection as no restriction and would fill the whole layer. When no
    // matching pixel lies inside the user's selection, the fill is therefore skipped and still
    // counts as done.
    const bool done =
        gimp_selection_is_empty(image) || gimp_drawable_edit_fill(layer, GIMP_FILL_FOREGROUND);
    // Puts back the state from before the fill: the saved selection, or none at all, since the
    // selection by colour would otherwise remain.
    if (selected) {
        gimp_image_select_item(image, GIMP_CHANNEL_OP_REPLACE, saved);
        gimp_image_remove_channel(image, saved);
    } else {
        gimp_selection_none(image);
    }
    return done;
}

// The same context colour that GIMP_FILL_FOREGROUND uses, so drawn lines and fills agree.
GimpRGB foreground() {
    GimpRGB colour;
    gimp_context_get_foreground(&colour);
    return colour;
}

// Draws the one shape make accepts, a straight line in a solid colour layer. Everything is read
// and checked before the undo group opens, so a refused event leaves the image untouched.
HostError drawLineShape(GimpSession& session, gint32 image, const Descriptor& descriptor) {
    const layouthost::Object* content = descriptor.object(keys::kKeyUsing);
    const layouthost::ClassValue* kind =
        content != nullptr ? content->descriptor.classValue(fourCC("Type")) : nullptr;
    if (kind == nullptr || kind->classID != session.id("solidColorLayer")) {
        return layouthost::kHostErrorNotSupported;
    }
    const layouthost::Object* shape = content->descriptor.object(fourCC("Shp "));
    if (shape == nullptr || shape->classID != fourCC("Ln  ")) {
        return layouthost::kHostErrorNotSupported;
    }
    const double resolution = GimpSession::resolution(image);
    const auto start = keys::pointOf(keys::objectOf(shape->descriptor, fourCC("Strt")), resolution);
    const auto end = keys::pointOf(keys::objectOf(shape->descriptor, fourCC("End ")), resolution);
    const UnitFloat* width = shape->descriptor.unitFloat(keys::kKeyWidth);
    // A width that is missing or cannot be converted draws no line, as one of no length does.
    const double lineWidth =
        width != nullptr ? keys::toPixels(*width, resolution).value_or(0.0) : 0.0;
    // Both ends and a positive width are needed; `lineWidth` is 0 here when the event's width
    // could not be used.
    if (!start || !end || lineWidth <= 0.0) {
        return layouthost::kHostErrorParameter;
    }
    // Plain values for the edit below, which captures them: clang 14 lets no lambda capture a
    // structured binding.
    const double x1 = start->first;
    const double y1 = start->second;
    const double x2 = end->first;
    const double y2 = end->second;
    // The line reaches half its width to each side of its axis. The box is rounded outwards and
    // cut to the canvas: a line from 10,20 to 110,20 of width 4 has a reach of 2 and gives left 8,
    // top 18, right 112 and bottom 22, a layer of 104 x 4 pixels.
    const double reach = lineWidth / 2.0;
    const int left = std::max(0, static_cast<int>(std::floor(std::min(x1, x2) - reach)));
    const int top = std::max(0, static_cast<int>(std::floor(std::min(y1, y2) - reach)));
    const int right =
        std::min(gimp_image_width(image), static_cast<int>(std::ceil(std::max(x1, x2) + reach)));
    const int bottom =
        std::min(gimp_image_height(image), static_cast<int>(std::ceil(std::max(y1, y2) + reach)));
    return recordedEdit(session, image, "Line Tool", [&] {
        // A line wholly off the canvas can give a box of zero or negative size. The layer then
        // still gets at least one pixel each way, while the loops below, which use the uncut
        // bounds, draw nothing.
        const int columns = std::max(1, right - left);
        const int rows = std::max(1, bottom - top);
        const gint32 layer =
            newLayer(image, newLayerName(image, kShapeNamePrefix), left, top, columns, rows);
        insertAboveActive(image, layer);
        guchar colour[kRgbaChannels] = {};
        const GimpRGB ink = foreground();
        // This call sets only the three colour samples; the alpha is set on its own so that the
        // line is opaque.
        gimp_rgb_get_uchar(&ink, &colour[0], &colour[1], &colour[2]);
        colour[3] = static_cast<guchar>(kLargestSample);
        // The samples start at zero, so every pixel the line does not touch stays transparent.
        std::vector<guchar> pixels(static_cast<std::size_t>(columns) *
                                   static_cast<std::size_t>(rows) * kRgbaChannels);
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                // The test is made at the pixel's centre, hence the half added to each coordinate.
                // A pixel is either fully inked or left clear, with no softened edge.
                if (layouthost::onLine(x + 0.5, y + 0.5, x1, y1, x2, y2, lineWidth)) {
                    // The loops run in canvas coordinates and the array in layer ones, so `left`
                    // and `top` are taken off. In the 104 x 4 example the pixel at 9,19 is number
                    // 1 * 104 + 1 = 105 and starts at sample 420.
                    std::copy(std::begin(colour), std::end(colour),
                              pixels.begin() +
                                  ((static_cast<std::ptrdiff_t>(y - top) * columns + (x - left)) *
                                   kRgbaChannels));
                }
            }
        }
        GeglBuffer* buffer = gimp_drawable_get_buffer(layer);
        const GeglRectangle whole{0, 0, columns, rows};
        // The array is always RGBA; GEGL converts it to the layer's own format, so grey layers
        // need no separate path. Writing to the buffer goes past the selection, which therefore
        // does not cut the line.
        gegl_buffer_set(buffer, &whole, 0, babl_format("R'G'B'A u8"), pixels.data(),
                        GEGL_AUTO_ROWSTRIDE);
        // The buffer is released before the update so that its pixels have reached GIMP when GIMP
        // is told to redraw the area.
        g_object_unref(buffer);
        gimp_drawable_update(layer, 0, 0, columns, rows);
        return layouthost::kHostOk;
    });
}

}  // namespace

// Handles two events under one name, told apart by the type of the 'to' value: a reference to a
// layer index changes the stacking order, and an object with two distances shifts the layer.
HostError move(GimpSession& session, const Descriptor& descriptor) {
    const gint32 image = session.current();
    if (image < 0) {
        return layouthost::kHostErrorUnavailable;
    }
    const std::optional<gint32> layer = chosenLayer(image, descriptor);
    if (!layer) {
        return layouthost::kHostErrorNoSuchObject;
    }
    if (const layouthost::Reference* to = descriptor.reference(keys::kKeyTo); to != nullptr) {
        const layouthost::ReferenceElement* place = to->object();
        if (place == nullptr || place->classID != keys::kClassLayer ||
            place->form != layouthost::ReferenceElement::Form::Index) {
            return layouthost::kHostErrorNotSupported;
        }
        const std::vector<gint32> layers = layersFromBottom(image);
        // `layers` holds at least the chosen layer in the usual case, so its front is the bottom
        // layer; a background there keeps its place and is refused.
        const bool background = isBackground(image, layers.front());
        if (*layer == layers.front() && background) {
            return layouthost::kHostErrorUnavailable;
        }
        // Nothing goes below a background; a place past the top is the top.
        const std::size_t lowest = background ? 1 : 0;
        // `number` counts from the bottom, starting at 0. With five layers and a background, 0
        // becomes 1 and 9 becomes 4.
        const std::size_t fromBottom =
            std::clamp<std::size_t>(place->number, lowest, layers.size() - 1);
        return recordedEdit(session, image, "Layer Order", [&] {
            // Turns the count from the bottom into GIMP's position from the top: in a stack of
            // five, place 1 from the bottom is position 3.
            const auto position = static_cast<gint>(layers.size() - 1 - fromBottom);
            return succeeded(gimp_image_reorder_item(image, *layer, 0, position));
        });
    }
    const layouthost::Object* offset = descriptor.object(keys::kKeyTo);
    // Shifting works only on the active layer; a reference to a different one is refused instead
    // of moving the wrong layer.
    if (offset == nullptr || *layer != gimp_image_get_active_layer(image)) {
        return layouthost::kHostErrorNotSupported;
    }
    const double resolution = GimpSession::resolution(image);
    const UnitFloat* dx = offset->descriptor.unitFloat(keys::kKeyHorizontal);
    const UnitFloat* dy = offset->descriptor.unitFloat(keys::kKeyVertical);
    const std::optional<int> x =
        dx != nullptr ? keys::toWholePixels(*dx, resolution) : std::nullopt;
    const std::optional<int> y =
        dy != nullptr ? keys::toWholePixels(*dy, resolution) : std::nullopt;
    // Both distances must be present and convertible, even when the layer moves along one axis
    // only.
    if (!x || !y) {
        return layouthost::kHostErrorParameter;
    }
    if (isBackground(image, *layer)) {
        return layouthost::kHostErrorUnavailable;
    }
    return recordedEdit(session, image, "Move", [&] {
        // The call answers the item's id and not a gboolean, so success is an id above zero.
        return succeeded(gimp_item_transform_translate(*layer, *x, *y) > 0);
    });
}

// Copies the active layer whole, then cuts the copy down when there is a selection. The source
// layer is not changed.
HostError copyToNewLayer(GimpSession& session, const Descriptor&) {
    const gint32 image = session.current();
    const gint32 source = image >= 0 ? gimp_image_get_active_layer(image) : -1;
    if (source <= 0) {
        return layouthost::kHostErrorUnavailable;
    }
    return recordedEdit(session, image, "Layer Via Copy", [&] {
        const gint32 copy = gimp_layer_copy(source);
        // Named before it is inserted, so that the copy itself is not counted in its number.
        gimp_item_set_name(copy, newLayerName(image, kLayerNamePrefix).c_str());
        insertAboveActive(image, copy);
        gboolean selected = FALSE;
        gint x1 = 0;
        gint y1 = 0;
        gint x2 = 0;
        gint y2 = 0;
        gimp_selection_bounds(image, &selected, &x1, &y1, &x2, &y2);
        if (!selected) {
            return layouthost::kHostOk;
        }
        // Only the selected pixels: the copy cut to the selection's bounds, the rest cleared.
        gimp_layer_add_alpha(copy);
        gint left = 0;
        gint top = 0;
        gimp_drawable_offsets(copy, &left, &top);
        // The overlap of the selection and the layer, in canvas coordinates; the right and bottom
        // edges lie just past the last pixel.
        const int keptLeft = std::max(x1, left);
        const int keptTop = std::max(y1, top);
        const int keptRight = std::min(x2, left + gimp_drawable_width(copy));
        const int keptBottom = std::min(y2, top + gimp_drawable_height(copy));
        // The selection misses the layer entirely. The copy stays as an empty layer, since a
        // resize to zero or negative size is not possible.
        if (keptRight <= keptLeft || keptBottom <= keptTop) {
            gimp_drawable_fill(copy, GIMP_FILL_TRANSPARENT);
            return layouthost::kHostOk;
        }
        // The offsets say where the old content lies in the resized layer. With the layer's left
        // at 5 and the selection from 10 to 30, the width becomes 20 and the offset 5 - 10 = -5,
        // so the pixels keep their place on the canvas.
        gimp_layer_resize(copy, keptRight - keptLeft, keptBottom - keptTop, left - keptLeft,
                          top - keptTop);
        gimp_selection_invert(image);
        gimp_drawable_edit_clear(copy);
        gimp_selection_invert(image);
        return layouthost::kHostOk;
    });
}

// Mirrors the active layer about the middle of its visible pixels, not of the layer or the canvas,
// so the content stays within the same bounds.
HostError flip(GimpSession& session, const Descriptor& descriptor) {
    const gint32 image = session.current();
    const gint32 layer = image >= 0 ? gimp_image_get_active_layer(image) : -1;
    if (layer <= 0) {
        return layouthost::kHostErrorUnavailable;
    }
    const layouthost::Enumerated* axis = descriptor.enumerated(fourCC("Axis"));
    if (axis == nullptr ||
        (axis->value != keys::kKeyHorizontal && axis->value != keys::kKeyVertical)) {
        return layouthost::kHostErrorParameter;
    }
    const bool horizontal = axis->value == keys::kKeyHorizontal;
    const PixelBounds content = contentBounds(layer);
    // A layer with nothing visible has no middle to flip about. The event still succeeds and adds
    // its state, so the history has the step either way.
    if (content.empty()) {
        return recordedEdit(session, image, "Flip", [] { return layouthost::kHostOk; });
    }
    // The edges are exclusive, so their mean is the exact centre: content from 10 to 31 is
    // mirrored about 20.5. Dividing by 2.0 keeps that half.
    const double middle =
        horizontal ? (content.left + content.right) / 2.0 : (content.top + content.bottom) / 2.0;
    return recordedEdit(session, image, "Flip", [&] {
        return succeeded(transformedWhole(image, [&] {
            // FALSE turns off GIMP's own centring, so that `middle` is used as the axis.
            return gimp_item_transform_flip_simple(
                       layer, horizontal ? GIMP_ORIENTATION_HORIZONTAL : GIMP_ORIENTATION_VERTICAL,
                       FALSE, middle) > 0;
        }));
    });
}

HostError mergeLayerDown(GimpSession& session, const Descriptor&) {
    const gint32 image = session.current();
    const gint32 layer = image >= 0 ? gimp_image_get_active_layer(image) : -1;
    if (layer <= 0) {
        return layouthost::kHostErrorUnavailable;
    }
    const std::vector<gint32> layers = layersFromBottom(image);
    const auto at = std::find(layers.begin(), layers.end(), layer);
    // The bottom layer has nothing beneath it to merge with. The end is reached when the active
    // layer is not in the list, as for one inside a layer group.
    if (at == layers.begin() || at == layers.end()) {
        return layouthost::kHostErrorUnavailable;
    }
    const gint32 below = *(at - 1);
    // The name is read before the merge, because the merge replaces both layers with a new one.
    gchar* belowName = gimp_item_get_name(below);
    const std::string name = belowName;
    g_free(belowName);
    const bool ontoBackground = isBackground(image, below);
    return recordedEdit(session, image, "Merge Down", [&] {
        // Onto a background the result is clipped to the canvas; onto any other layer it grows to
        // hold both, including parts off the canvas.
        const gint32 merged = gimp_image_merge_down(
            image, layer, ontoBackground ? GIMP_CLIP_TO_IMAGE : GIMP_EXPAND_AS_NECESSARY);
        if (merged <= 0) {
            return layouthost::kHostErrorUnavailable;
        }
        gimp_item_set_name(merged, name.c_str());
        gimp_image_set_active_layer(image, merged);
        return layouthost::kHostOk;
    });
}

// The reference must name a class, not an existing object, and the class picks what is made: a
// layer, a line shape or a snapshot.
HostError make(GimpSession& session, const Descriptor& descriptor) {
    const gint32 image = session.current();
    if (image < 0) {
        return layouthost::kHostErrorUnavailable;
    }
    const layouthost::Reference* what = descriptor.reference(keys::kKeyNull);
    const layouthost::ReferenceElement* element = what != nullptr ? what->object() : nullptr;
    if (element == nullptr || element->form != layouthost::ReferenceElement::Form::Class) {
        return layouthost::kHostErrorNotSupported;
    }
    if (element->classID == keys::kClassLayer) {
        const Descriptor* values = keys::objectOf(descriptor, keys::kKeyUsing);
        const std::string* name = values != nullptr ? values->string(keys::kKeyName) : nullptr;
        return recordedEdit(session, image, "New Layer", [&] {
            insertAboveActive(
                image,
                newLayer(image, name != nullptr ? *name : newLayerName(image, kLayerNamePrefix), 0,
                         0, gimp_image_width(image), gimp_image_height(image)));
            return layouthost::kHostOk;
        });
    }
    if (element->classID == session.id("contentLayer")) {
        return drawLineShape(session, image, descriptor);
    }
    if (element->classID == keys::kClassSnapshot) {
        const std::string* name = descriptor.string(keys::kKeyName);
        // A snapshot is kept in the session's history alone and changes no pixels, so it needs no
        // undo group and adds no state through recordedEdit.
        session.history(image).snapshot(name != nullptr ? std::optional(*name) : std::nullopt);
        return layouthost::kHostOk;
    }
    return layouthost::kHostErrorNotSupported;
}

// Checks the event first, then sets GIMP's context and fills from the start point, either by
// GIMP's bucket fill or through fillSameColour.
HostError fillArea(GimpSession& session, const Descriptor& descriptor) {
    const gint32 image = session.current();
    const gint32 layer = image >= 0 ? gimp_image_get_active_layer(image) : -1;
    if (layer <= 0) {
        return layouthost::kHostErrorUnavailable;
    }
    const auto start =
        keys::pointOf(keys::objectOf(descriptor, keys::kKeyFrom), GimpSession::resolution(image));
    if (!start) {
        return layouthost::kHostErrorParameter;
    }
    const layouthost::Enumerated* content = descriptor.enumerated(keys::kKeyUsing);
    // A missing content means the foreground colour; other contents are refused.
    if (content != nullptr && content->value != fourCC("FrgC")) {
        return layouthost::kHostErrorNotSupported;
    }
    // Rounded down, not towards zero: 12.7 becomes pixel 12, while -0.3 becomes -1 and is refused
    // below instead of passing as pixel 0.
    const int x = static_cast<int>(std::floor(start->first));
    const int y = static_cast<int>(std::floor(start->second));
    if (x < 0 || y < 0 || x >= gimp_image_width(image) || y >= gimp_image_height(image)) {
        return layouthost::kHostErrorParameter;
    }
    const int32_t* tolerance = descriptor.integer(fourCC("Tlrn"));
    const bool* merged = descriptor.boolean(fourCC("Mrgd"));
    const UnitFloat* opacity = descriptor.unitFloat(fourCC("Opct"));
    const bool* contiguous = descriptor.boolean(fourCC("Cntg"));
    return recordedEdit(session, image, "Fill", [&] {
        // The layer covers the canvas, so that the fill reaches every pixel of it.
        gimp_layer_resize_to_image_size(layer);
        // These settings stay in the plug-in's context from one call to the next, so each fill
        // sets all of them, defaults included, and does not inherit values from an earlier event.
        // They must come before either fill, as both read them.
        gimp_context_set_sample_threshold_int(tolerance != nullptr ? *tolerance
                                                                   : kDefaultTolerance);
        gimp_context_set_sample_merged(merged != nullptr && *merged);
        gimp_context_set_sample_criterion(GIMP_SELECT_CRITERION_COMPOSITE);
        gimp_context_set_sample_transparent(TRUE);
        gimp_context_set_diagonal_neighbors(FALSE);
        gimp_context_set_antialias(FALSE);
        gimp_context_set_feather(FALSE);
        gimp_context_set_opacity(opacity != nullptr ? opacity->value : kFullOpacityPercent);
        gimp_context_set_paint_mode(GIMP_LAYER_MODE_NORMAL);
        // A missing flag means contiguous.
        if (contiguous == nullptr || *contiguous) {
            return succeeded(gimp_drawable_edit_bucket_fill(layer, GIMP_FILL_FOREGROUND, x, y));
        }
        return succeeded(fillSameColour(image, layer, x, y));
    });
}

HostError inverse(GimpSession& session, const Descriptor&) {
    const gint32 image = session.current();
    // With no selection there is nothing to invert; GIMP would turn it into a selection of the
    // whole canvas.
    if (image < 0 || gimp_selection_is_empty(image)) {
        return layouthost::kHostErrorUnavailable;
    }
    return recordedEdit(session, image, "Inverse",
                        [&] { return succeeded(gimp_selection_invert(image)); });
}

HostError blur(GimpSession& session, const Descriptor& descriptor) {
    const gint32 image = session.current();
    const gint32 layer = image >= 0 ? gimp_image_get_active_layer(image) : -1;
    if (layer <= 0) {
        return layouthost::kHostErrorUnavailable;
    }
    const UnitFloat* radius = descriptor.unitFloat(fourCC("Rds "));
    const std::optional<double> deviation =
        radius != nullptr ? keys::toPixels(*radius, GimpSession::resolution(image)) : std::nullopt;
    if (!deviation) {
        return layouthost::kHostErrorParameter;
    }
    // The factor is about 3.33, so a deviation of 3 pixels becomes a radius of about 10. The same
    // radius is passed for both directions.
    const double gimpRadius = *deviation * kRadiusPerDeviation;
    return recordedEdit(session, image, "Gaussian Blur", [&] {
        gint resultCount = 0;
        GimpParam* results = gimp_run_procedure(
            kGaussianBlur, &resultCount, GIMP_PDB_INT32, GIMP_RUN_NONINTERACTIVE, GIMP_PDB_IMAGE,
            image, GIMP_PDB_DRAWABLE, layer, GIMP_PDB_FLOAT, gimpRadius, GIMP_PDB_FLOAT, gimpRadius,
            GIMP_PDB_INT32, kGaussIir, GIMP_PDB_END);
        // The first returned value holds the status. The count is tested before it is read, and
        // the values are freed only after that.
        const bool done = resultCount > 0 && results[0].data.d_status == GIMP_PDB_SUCCESS;
        gimp_destroy_params(results, resultCount);
        return succeeded(done);
    });
}

}  // namespace gimplayout
