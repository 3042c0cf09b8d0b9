// Events on whole images: duplicate, flatten, image size, canvas size, crop, mode, close and
// export, on GIMP's images.
#include <algorithm>

#include "document.h"
#include "document_edits.h"
#include "executor_internal.h"
#include "gimp_copies.h"
#include "gimp_edit.h"
#include "gimp_events.h"
#include "gimp_layers.h"
#include "gimp_web_jpeg.h"

namespace gimplayout {

namespace {

using layouthost::Anchor;
using layouthost::fourCC;
using layouthost::UnitFloat;
namespace keys = layouthost::executor;

constexpr int kLargestQuality = 100;
constexpr int32_t kTopSample = 255;
constexpr char kCopySuffix[] = " copy";
constexpr char kImageSizeState[] = "Image Size";

struct NamedInterpolation {
    HostTypeID value;
    GimpInterpolationType interpolation;
};
// An interpolation code outside this table makes the whole image size event a parameter error; an
// event that names none gets cubic from SizeChange.
constexpr NamedInterpolation kInterpolations[] = {{fourCC("Nrst"), GIMP_INTERPOLATION_NONE},
                                                  {fourCC("Blnr"), GIMP_INTERPOLATION_LINEAR},
                                                  {fourCC("Bcbc"), GIMP_INTERPOLATION_CUBIC}};

// The sides are widened to 64 bits before they are multiplied: 100000 x 100000 is 10,000,000,000,
// which a 32-bit product could not hold.
bool fitsInMemory(std::int64_t width, std::int64_t height) {
    return width * height <= layouthost::kLargestPixelCount;
}

// The canvas becomes `width` x `height` with the old one at `left`, `top`: the background grows
// with white, every layer loses what lies outside the new canvas, the selection is removed.
HostError reframe(gint32 image, int left, int top, int width, int height) {
    if (!fitsInMemory(width, height)) {
        return layouthost::kHostErrorOutOfMemory;
    }
    gimp_selection_none(image);
    // `left` and `top` say where the old canvas lies in the new one, negative when it is cut at
    // that side. GIMP moves the layers along with it, so the offsets read in the loop below are
    // already those of the new canvas.
    if (!gimp_image_resize(image, width, height, left, top)) {
        return layouthost::kHostErrorOutOfMemory;
    }
    for (const gint32 layer : layersFromBottom(image)) {
        gint x = 0;
        gint y = 0;
        gimp_drawable_offsets(layer, &x, &y);
        // The background is fitted to the whole canvas instead of being cut to its visible part.
        // GIMP fills what a layer without alpha gains with the context's background colour, so
        // white is set first.
        if (isBackground(image, layer)) {
            GimpRGB white;
            gimp_rgba_set(&white, 1.0, 1.0, 1.0, 1.0);
            gimp_context_set_background(&white);
            gimp_layer_resize_to_image_size(layer);
            continue;
        }
        // What is kept is the overlap of the layer with the canvas. A layer 100 wide at x = -20 on
        // a canvas 60 wide keeps 0 to 60; its old content then starts at x - keptLeft = -20 within
        // the resized layer.
        const int keptLeft = std::max(x, 0);
        const int keptTop = std::max(y, 0);
        const int keptRight = std::min(x + gimp_drawable_width(layer), width);
        const int keptBottom = std::min(y + gimp_drawable_height(layer), height);
        // A layer wholly outside has no overlap, and GIMP has no layers of zero size, so it is
        // removed.
        if (keptRight <= keptLeft || keptBottom <= keptTop) {
            gimp_image_remove_layer(image, layer);
        } else {
            gimp_layer_resize(layer, keptRight - keptLeft, keptBottom - keptTop, x - keptLeft,
                              y - keptTop);
        }
    }
    return layouthost::kHostOk;
}

// What an image size event asks of an image: its resolution, and its new size in pixels with the
// interpolation that resamples it when `resamples`.
struct SizeChange {
    double resolution = 0.0;
    layouthost::ImageSize target;
    GimpInterpolationType interpolation = GIMP_INTERPOLATION_CUBIC;
    // When false, the event changes the resolution alone and the pixels stay as they are.
    bool resamples = false;
};

// Reads and checks the whole event without touching the image, so a refused event leaves it
// unchanged. `change` may be half filled after an error and is of use only after kHostOk.
HostError readSizeChange(gint32 image, const Descriptor& descriptor, SizeChange& change) {
    change.resolution = GimpSession::resolution(image);
    if (descriptor.has(keys::kKeyResolution)) {
        const UnitFloat* given = descriptor.unitFloat(keys::kKeyResolution);
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // values.
        if (given == nullptr || given->unit != fourCC("#Rsl") || !(given->value > 0.0)) {
            return layouthost::kHostErrorParameter;
        }
        change.resolution = given->value;
    }
    const int width = gimp_image_width(image);
    const int height = gimp_image_height(image);
    bool bad = false;
    // The resolution is settled before the sizes because both are worked out with the one asked
    // for, not with the one the image has now. Either size may be absent; `bad` gathers the errors
    // of both and of the interpolation.
    const std::optional<double> wide =
        keys::sizeOf(descriptor, keys::kKeyWidth, change.resolution, width, &bad);
    const std::optional<double> high =
        keys::sizeOf(descriptor, keys::kKeyHeight, change.resolution, height, &bad);
    const bool* constrain = descriptor.boolean(fourCC("CnsP"));
    if (const layouthost::Enumerated* asked = descriptor.enumerated(fourCC("Intr"));
        asked != nullptr) {
        const auto* found =
            std::find_if(std::begin(kInterpolations), std::end(kInterpolations),
                         [&](const auto& named) { return named.value == asked->value; });
        // `found` is read only when it is not the end of the table, and an error met earlier in
        // `bad` is kept.
        bad = bad || found == std::end(kInterpolations);
        if (!bad) {
            change.interpolation = found->interpolation;
        }
    }
    if (bad) {
        return layouthost::kHostErrorParameter;
    }
    // Proportions are constrained unless the event says otherwise: a missing flag counts as true.
    change.target =
        layouthost::imageSizeTarget(width, height, wide, high, constrain == nullptr || *constrain);
    // An event that gives only a resolution passes here whatever the image's size, since it makes
    // no new pixels.
    if ((wide || high) && !fitsInMemory(change.target.width, change.target.height)) {
        return layouthost::kHostErrorOutOfMemory;
    }
    // Asking for the size the image already has does not resample it, so its selection and pixels
    // stay.
    change.resamples =
        (wide || high) && (change.target.width != width || change.target.height != height);
    return layouthost::kHostOk;
}

// Every option is checked before the current image is asked for, and nothing is written until all
// of them pass. Quality runs from 0 to 100, both included, and has no default.
HostError saveForWeb(GimpSession& session, const Descriptor& options) {
    const layouthost::Enumerated* format = options.enumerated(fourCC("Fmt "));
    const int32_t* quality = options.integer(fourCC("Qlty"));
    const layouthost::Alias* file = options.alias(fourCC("In  "));
    if (format == nullptr || format->value != fourCC("JPEG")) {
        return layouthost::kHostErrorNotSupported;
    }
    if (quality == nullptr || *quality < 0 || *quality > kLargestQuality || file == nullptr) {
        return layouthost::kHostErrorParameter;
    }
    GimpRGB matte;
    gimp_rgba_set(&matte, 1.0, 1.0, 1.0, 1.0);
    const bool* matted = options.boolean(fourCC("Mtt "));
    // The matte stays white unless the flag is present and true; colour components given without
    // it are ignored.
    if (matted != nullptr && *matted) {
        auto sample = [&](const char* key) {
            const int32_t* value = options.integer(fourCC(key));
            // A component outside the range is brought to its nearest end, so 300 counts as 255
            // and -5 as 0. A missing one counts as full.
            return value != nullptr ? std::clamp(*value, 0, kTopSample) / kLargestSample : 1.0;
        };
        gimp_rgba_set(&matte, sample("MttR"), sample("MttG"), sample("MttB"), 1.0);
    }
    if (session.current() < 0) {
        return layouthost::kHostErrorUnavailable;
    }
    return writeWebJpeg(session.current(), matte, *quality, file->path);
}

// The print procedure of a menu title run on the current image, as the user runs it.
HostError runMenuCommand(GimpSession& session, const std::string& title) {
    const auto& procedures = session.printProcedures();
    // The title must match exactly, and the first procedure that bears it is run.
    const auto found = std::find_if(procedures.begin(), procedures.end(),
                                    [&](const auto& each) { return each.menuTitle == title; });
    if (found == procedures.end()) {
        return layouthost::kHostErrorNoSuchObject;
    }
    const gint32 image = session.current();
    if (image < 0) {
        return layouthost::kHostErrorUnavailable;
    }
    gint resultCount = 0;
    // The call returns only when the procedure has ended, so its dialog holds up the event until
    // the user is done.
    GimpParam* results =
        gimp_run_procedure(found->procedure.c_str(), &resultCount, GIMP_PDB_INT32,
                           GIMP_RUN_INTERACTIVE, GIMP_PDB_IMAGE, image, GIMP_PDB_DRAWABLE,
                           gimp_image_get_active_drawable(image), GIMP_PDB_END);
    // The first returned value is the status. Any status but success, GIMP_PDB_CANCEL included, is
    // answered as a parameter error.
    const bool ran = resultCount > 0 && results[0].data.d_status == GIMP_PDB_SUCCESS;
    // The returned values belong to the caller and are freed only after the status has been read
    // from them.
    gimp_destroy_params(results, resultCount);
    return ran ? layouthost::kHostOk : layouthost::kHostErrorParameter;
}

}  // namespace

// Makes no copy yet: the request is left with the session, so that a flatten or image size event
// that follows can act on it without a full-size duplicate. Only a document named by its ordinal
// is taken, and both accepted ordinals lead to the current image.
HostError duplicate(GimpSession& session, const Descriptor& descriptor) {
    const layouthost::Reference* source = descriptor.reference(keys::kKeyNull);
    const layouthost::ReferenceElement* element = source != nullptr ? source->object() : nullptr;
    if (element == nullptr || element->classID != keys::kClassDocument ||
        element->form != layouthost::ReferenceElement::Form::Enumerated ||
        (element->enumerated.value != keys::kOrdinalFirst &&
         element->enumerated.value != keys::kOrdinalTarget)) {
        return layouthost::kHostErrorNotSupported;
    }
    const gint32 image = session.current();
    if (image < 0) {
        return layouthost::kHostErrorUnavailable;
    }
    const std::string* name = descriptor.string(keys::kKeyName);
    // Without a name in the event, an image titled "photo" gives "photo copy".
    session.openLater(
        {image, name != nullptr ? *name : GimpSession::title(image) + kCopySuffix, false});
    return layouthost::kHostOk;
}

HostError flattenImage(GimpSession& session, const Descriptor&) {
    // The pending copy is looked at before current() is asked for, since that would call for the
    // copy itself. Where flattening gives back the same pixels, a mark on the request is enough;
    // otherwise the real image is flattened below.
    if (PendingCopy* copy = session.pendingCopy();
        copy != nullptr && !copy->flattened && flattensToItself(copy->source)) {
        copy->flattened = true;
        return layouthost::kHostOk;
    }
    const gint32 image = session.current();
    if (image < 0) {
        return layouthost::kHostErrorUnavailable;
    }
    return flattenOverWhite(session, image);
}

HostError imageSize(GimpSession& session, const Descriptor& descriptor) {
    // A pending copy has the size and resolution of the image it copies.
    const PendingCopy* pending = session.pendingCopy();
    // The source is measured in place of a pending copy, so that reading the event does not yet
    // require the copy to be made.
    const gint32 measured = pending != nullptr ? pending->source : session.current();
    if (measured < 0) {
        return layouthost::kHostErrorUnavailable;
    }
    SizeChange change;
    if (const HostError error = readSizeChange(measured, descriptor, change)) {
        return error;
    }
    // The nearest pixels, which the layout preview's pictures take, of a pending copy whose
    // flatten changes nothing are those of its one layer scaled: no copy is made at full size.
    // A copy resampled otherwise, such as the canvas's, is made whole first.
    if (pending != nullptr && change.resamples && change.interpolation == GIMP_INTERPOLATION_NONE &&
        flattensToItself(pending->source)) {
        const gint32 copy = nearestScaledCopy(pending->source, pending->title, change.target.width,
                                              change.target.height);
        if (copy < 0) {
            return layouthost::kHostErrorOutOfMemory;
        }
        // The session learns of the finished copy before the edit, so the edit is recorded on a
        // document it knows. Everything needed from `pending` has been read by now.
        session.pendingCopyMade(copy);
        return recordedEdit(session, copy, kImageSizeState, [&] {
            // The new image took its source's resolution when it was made; the one asked for
            // replaces it here, on both axes.
            return succeeded(gimp_image_set_resolution(copy, change.resolution, change.resolution));
        });
    }
    const gint32 image = session.current();
    if (image < 0) {
        return layouthost::kHostErrorUnavailable;
    }
    // Both changes are made within one recorded edit, so they form a single state of the history.
    return recordedEdit(session, image, kImageSizeState, [&] {
        if (change.resamples) {
            gimp_selection_none(image);
            // GIMP's scaling takes its interpolation from the context, so this has to come before
            // gimp_image_scale.
            gimp_context_set_interpolation(change.interpolation);
            if (!gimp_image_scale(image, change.target.width, change.target.height)) {
                return layouthost::kHostErrorOutOfMemory;
            }
        }
        return succeeded(gimp_image_set_resolution(image, change.resolution, change.resolution));
    });
}

// Unlike an image size event, this one needs both sizes and both anchors: if one is missing,
// cannot be read or is not above zero, nothing is changed.
HostError canvasSize(GimpSession& session, const Descriptor& descriptor) {
    const gint32 image = session.current();
    if (image < 0) {
        return layouthost::kHostErrorUnavailable;
    }
    const double resolution = GimpSession::resolution(image);
    const UnitFloat* width = descriptor.unitFloat(keys::kKeyWidth);
    const UnitFloat* height = descriptor.unitFloat(keys::kKeyHeight);
    const std::optional<int> pixelsWide =
        width != nullptr ? keys::toWholePixels(*width, resolution) : std::nullopt;
    const std::optional<int> pixelsHigh =
        height != nullptr ? keys::toWholePixels(*height, resolution) : std::nullopt;
    const std::optional<Anchor> horizontal = keys::anchorOf(descriptor, keys::kKeyHorizontal);
    const std::optional<Anchor> vertical = keys::anchorOf(descriptor, keys::kKeyVertical);
    if (!pixelsWide || !pixelsHigh || !horizontal || !vertical || *pixelsWide <= 0 ||
        *pixelsHigh <= 0) {
        return layouthost::kHostErrorParameter;
    }
    // reframe makes the same test, but making it here refuses too large a canvas before an edit is
    // begun.
    if (!fitsInMemory(*pixelsWide, *pixelsHigh)) {
        return layouthost::kHostErrorOutOfMemory;
    }
    // The difference is positive when the canvas grows and negative when it shrinks: from 1000 to
    // 1200 pixels there are 200 to share out, from 1000 to 800 there are -200. The anchor decides
    // how much of that goes before the old canvas.
    const int left = layouthost::anchorOffset(*pixelsWide - gimp_image_width(image), *horizontal);
    const int top = layouthost::anchorOffset(*pixelsHigh - gimp_image_height(image), *vertical);
    return recordedEdit(session, image, "Canvas Size",
                        [&] { return reframe(image, left, top, *pixelsWide, *pixelsHigh); });
}

// Crops to the rectangle around the selection, so a selection of another shape keeps the
// unselected pixels inside that rectangle.
HostError crop(GimpSession& session, const Descriptor&) {
    const gint32 image = session.current();
    if (image < 0) {
        return layouthost::kHostErrorUnavailable;
    }
    gboolean selected = FALSE;
    gint x1 = 0;
    gint y1 = 0;
    gint x2 = 0;
    gint y2 = 0;
    gimp_selection_bounds(image, &selected, &x1, &y1, &x2, &y2);
    // With nothing selected GIMP reports the bounds of the whole image, so the flag, not the
    // bounds, decides.
    if (!selected) {
        return layouthost::kHostErrorUnavailable;
    }
    return recordedEdit(session, image, "Crop",
                        [&] { return reframe(image, -x1, -y1, x2 - x1, y2 - y1); });
}

HostError convertMode(GimpSession& session, const Descriptor& descriptor) {
    const gint32 image = session.current();
    if (image < 0) {
        return layouthost::kHostErrorUnavailable;
    }
    const layouthost::ClassValue* mode = descriptor.classValue(keys::kKeyTo);
    if (mode == nullptr || mode->classID != fourCC("RGBM")) {
        return layouthost::kHostErrorNotSupported;
    }
    return recordedEdit(session, image, "RGB Color", [&] {
        // GIMP refuses to convert an image that is already RGB, so that case is answered as done
        // without the call.
        return gimp_image_base_type(image) == GIMP_RGB ? layouthost::kHostOk
                                                       : succeeded(gimp_image_convert_rgb(image));
    });
}

HostError close(GimpSession& session, const Descriptor& descriptor) {
    const layouthost::Enumerated* saving = descriptor.enumerated(fourCC("Svng"));
    // An event that says nothing about saving is accepted like one that asks not to save.
    if (saving != nullptr && saving->value != fourCC("N   ")) {
        return layouthost::kHostErrorNotSupported;  // documents are closed without saving
    }
    return session.closeCurrent() ? layouthost::kHostOk : layouthost::kHostErrorUnavailable;
}

HostError exportDocument(GimpSession& session, const Descriptor& descriptor) {
    // The same key carries either of two requests, told apart by its type: a string is the menu
    // title of a print procedure, an object holds the options of a web export.
    if (const std::string* title = descriptor.string(keys::kKeyUsing); title != nullptr) {
        return runMenuCommand(session, *title);
    }
    const layouthost::Object* options = descriptor.object(keys::kKeyUsing);
    // The class is looked up by name through the session, as it is not one of the fixed
    // four-character codes used elsewhere here.
    if (options == nullptr || options->classID != session.id("SaveForWeb")) {
        return layouthost::kHostErrorNotSupported;
    }
    return saveForWeb(session, options->descriptor);
}

}  // namespace gimplayout
