// Events on layers, the selection and painting: move, copy to layer, flip, merge down, make
// (layer, line shape, snapshot), fill, inverse and Gaussian blur.
#include <cmath>

#include "document_codes.h"
#include "document_edits.h"
#include "executor_events.h"

namespace layouthost::executor {

namespace {

// Applies layer, selection and painting events to the current document. Each handler first
// requires a document and answers kHostErrorUnavailable without one, then decodes what it needs
// from the descriptor and calls one editing function. The result goes through `recorded`, which
// adds a named history state only if the edit succeeded; a snapshot is the exception and goes
// straight to the history. Lengths are converted at the document's own resolution, so the same
// descriptor can give different pixel counts in different documents.
constexpr int kDefaultTolerance = 32;
constexpr double kFullOpacityPercent = 100.0;

}  // namespace

// Null is accepted so that callers can pass the result of objectOf directly. Both coordinates must
// be present in a unit toPixels knows, and fractions are kept for the caller to deal with. At 144
// pixels per inch, a '#Rlt' value of 36 is half an inch and gives 72 pixels.
std::optional<std::pair<double, double>> pointOf(const Descriptor* point, double resolution) {
    if (point == nullptr) {
        return std::nullopt;
    }
    const UnitFloat* x = point->unitFloat(kKeyHorizontal);
    const UnitFloat* y = point->unitFloat(kKeyVertical);
    const std::optional<double> px = x != nullptr ? toPixels(*x, resolution) : std::nullopt;
    const std::optional<double> py = y != nullptr ? toPixels(*y, resolution) : std::nullopt;
    if (!px || !py) {
        return std::nullopt;
    }
    return std::pair{*px, *py};
}

namespace {

// The layer the 'null' reference names (the target when it names none).
std::optional<std::size_t> chosenLayer(const Document& document, const Descriptor& descriptor) {
    const Reference* reference = descriptor.reference(kKeyNull);
    const ReferenceElement* element = reference != nullptr ? reference->object() : nullptr;
    // A missing reference and one without an object element both mean the target layer.
    if (element == nullptr) {
        return document.target;
    }
    // A reference to some other class gives none rather than the target, so the event fails
    // instead of changing a layer the caller didn't name.
    if (element->classID != kClassLayer) {
        return std::nullopt;
    }
    return layerIndex(document, *element);
}

// Unwraps the nested description step by step: the content's type must be a solid colour layer and
// its shape a line. Another kind of content or shape is kHostErrorNotSupported, while a line with
// a missing or unreadable point or width is kHostErrorParameter.
HostError drawLineShape(Context& context, Document& document, const Descriptor& descriptor) {
    const Object* content = descriptor.object(kKeyUsing);
    const ClassValue* kind =
        content != nullptr ? content->descriptor.classValue(fourCC("Type")) : nullptr;
    if (kind == nullptr || kind->classID != context.id("solidColorLayer")) {
        return kHostErrorNotSupported;
    }
    // `content` can be used without a test here, because `kind` is non-null only when `content`
    // was.
    const Object* shape = content->descriptor.object(fourCC("Shp "));
    if (shape == nullptr || shape->classID != fourCC("Ln  ")) {
        return kHostErrorNotSupported;
    }
    const auto start = pointOf(objectOf(shape->descriptor, fourCC("Strt")), document.resolution);
    const auto end = pointOf(objectOf(shape->descriptor, fourCC("End ")), document.resolution);
    const UnitFloat* width = shape->descriptor.unitFloat(kKeyWidth);
    const std::optional<double> pixelsWide =
        width != nullptr ? toPixels(*width, document.resolution) : std::nullopt;
    if (!start || !end || !pixelsWide) {
        return kHostErrorParameter;
    }
    // The line takes the application's foreground colour; a colour inside the descriptor's content
    // is not read.
    return recorded(document,
                    drawLine(document, start->first, start->second, end->first, end->second,
                             *pixelsWide, context.application.foreground),
                    "Line Tool");
}

}  // namespace

HostError move(Context& context, const Descriptor& descriptor) {
    Document* document = context.application.current();
    if (document == nullptr) {
        return kHostErrorUnavailable;
    }
    const std::optional<std::size_t> layer = chosenLayer(*document, descriptor);
    if (!layer) {
        return kHostErrorNoSuchObject;
    }
    // The same key carries two different requests: a reference asks for a new place in the layer
    // order, an object for an offset in pixels. The reference is tried first, and only when there
    // is none does the code go on to the offset.
    if (const Reference* to = descriptor.reference(kKeyTo); to != nullptr) {
        const ReferenceElement* place = to->object();
        if (place == nullptr || place->classID != kClassLayer ||
            place->form != ReferenceElement::Form::Index) {
            return kHostErrorNotSupported;
        }
        return recorded(*document, moveLayerTo(*document, *layer, place->number), "Layer Order");
    }
    const Object* offset = descriptor.object(kKeyTo);
    // moveLayer is given no layer index, so an offset is accepted only when the chosen layer is
    // the document's target. Reordering passes the index and has no such limit.
    if (offset == nullptr || *layer != document->target) {
        return kHostErrorNotSupported;
    }
    const UnitFloat* dx = offset->descriptor.unitFloat(kKeyHorizontal);
    const UnitFloat* dy = offset->descriptor.unitFloat(kKeyVertical);
    // Offsets are rounded to whole pixels with halves away from zero, so -2.5 becomes -3. Both are
    // required: a purely vertical move still has to send a horizontal 0.
    const std::optional<int> x =
        dx != nullptr ? toWholePixels(*dx, document->resolution) : std::nullopt;
    const std::optional<int> y =
        dy != nullptr ? toWholePixels(*dy, document->resolution) : std::nullopt;
    if (!x || !y) {
        return kHostErrorParameter;
    }
    return recorded(*document, moveLayer(*document, *x, *y), "Move");
}

HostError copyToNewLayer(Context& context, const Descriptor&) {
    Document* document = context.application.current();
    if (document == nullptr) {
        return kHostErrorUnavailable;
    }
    return recorded(*document, copyToLayer(*document), "Layer Via Copy");
}

HostError flip(Context& context, const Descriptor& descriptor) {
    Document* document = context.application.current();
    if (document == nullptr) {
        return kHostErrorUnavailable;
    }
    const Enumerated* axis = descriptor.enumerated(fourCC("Axis"));
    // Checking both values first means that the comparison passed to flipLayer is false only for
    // the vertical axis, never for an unknown one.
    if (axis == nullptr || (axis->value != kKeyHorizontal && axis->value != kKeyVertical)) {
        return kHostErrorParameter;
    }
    return recorded(*document, flipLayer(*document, axis->value == kKeyHorizontal), "Flip");
}

HostError mergeLayerDown(Context& context, const Descriptor&) {
    Document* document = context.application.current();
    if (document == nullptr) {
        return kHostErrorUnavailable;
    }
    return recorded(*document, mergeDown(*document), "Merge Down");
}

HostError make(Context& context, const Descriptor& descriptor) {
    Document* document = context.application.current();
    if (document == nullptr) {
        return kHostErrorUnavailable;
    }
    const Reference* what = descriptor.reference(kKeyNull);
    const ReferenceElement* element = what != nullptr ? what->object() : nullptr;
    // Only an element in class form can be made; a reference to an existing object by name, index
    // or identifier is refused.
    if (element == nullptr || element->form != ReferenceElement::Form::Class) {
        return kHostErrorNotSupported;
    }
    if (element->classID == kClassLayer) {
        const Descriptor* layer = objectOf(descriptor, kKeyUsing);
        const std::string* name = layer != nullptr ? layer->string(kKeyName) : nullptr;
        // The layer number is requested only when the caller gave no name, because the conditional
        // leaves the other branch unevaluated.
        return recorded(
            *document,
            makeLayer(*document, name != nullptr
                                     ? *name
                                     : "Layer " + std::to_string(document->newLayerNumber())),
            "New Layer");
    }
    if (element->classID == context.id("contentLayer")) {
        return drawLineShape(context, *document, descriptor);
    }
    if (element->classID == kClassSnapshot) {
        const std::string* name = descriptor.string(kKeyName);
        // A missing name is passed on as none, leaving the history to deal with it. This doesn't
        // go through `recorded`, so no history state is added for it here.
        document->history.snapshot(name != nullptr ? std::optional(*name) : std::nullopt);
        return kHostOk;
    }
    return kHostErrorNotSupported;
}

HostError fillArea(Context& context, const Descriptor& descriptor) {
    Document* document = context.application.current();
    if (document == nullptr) {
        return kHostErrorUnavailable;
    }
    const auto start = pointOf(objectOf(descriptor, kKeyFrom), document->resolution);
    if (!start) {
        return kHostErrorParameter;
    }
    // Leaving the content out means the foreground colour, the only content accepted.
    const Enumerated* content = descriptor.enumerated(kKeyUsing);
    if (content != nullptr && content->value != fourCC("FrgC")) {
        return kHostErrorNotSupported;
    }
    FillRequest request;
    // Rounding down selects the pixel that contains the point: 10.9 gives 10 and -0.5 gives -1. A
    // plain cast would turn -0.5 into 0 and move a point outside the image onto its first pixel.
    request.x = static_cast<int>(std::floor(start->first));
    request.y = static_cast<int>(std::floor(start->second));
    const int32_t* tolerance = descriptor.integer(fourCC("Tlrn"));
    request.tolerance = tolerance != nullptr ? *tolerance : kDefaultTolerance;
    const bool* merged = descriptor.boolean(fourCC("Mrgd"));
    // The two flags have opposite defaults: when missing, merged sampling is off, but the
    // contiguous flag below is on.
    request.sampleMerged = merged != nullptr && *merged;
    const UnitFloat* opacity = descriptor.unitFloat(fourCC("Opct"));
    request.opacityPercent = opacity != nullptr ? opacity->value : kFullOpacityPercent;
    const bool* contiguous = descriptor.boolean(fourCC("Cntg"));
    request.contiguous = contiguous == nullptr || *contiguous;
    return recorded(*document, fill(*document, request, context.application.foreground), "Fill");
}

HostError inverse(Context& context, const Descriptor&) {
    Document* document = context.application.current();
    if (document == nullptr) {
        return kHostErrorUnavailable;
    }
    return recorded(*document, invertSelection(*document), "Inverse");
}

HostError blur(Context& context, const Descriptor& descriptor) {
    Document* document = context.application.current();
    if (document == nullptr) {
        return kHostErrorUnavailable;
    }
    const UnitFloat* radius = descriptor.unitFloat(fourCC("Rds "));
    // The radius stays fractional: 3 of '#Rlt' at 300 pixels per inch is 12.5 pixels. A missing
    // radius is an error, as there is no default.
    const std::optional<double> pixels =
        radius != nullptr ? toPixels(*radius, document->resolution) : std::nullopt;
    if (!pixels) {
        return kHostErrorParameter;
    }
    return recorded(*document, gaussianBlur(*document, *pixels), "Gaussian Blur");
}

}  // namespace layouthost::executor
