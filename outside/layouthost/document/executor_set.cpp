// 'setd': the background made a layer, the selection, a layer's name, the foreground colour,
// the history brush and the interface preference, told apart by the reference under 'null'.
#include <cmath>

#include "document_codes.h"
#include "document_edits.h"
#include "executor_events.h"

namespace layouthost::executor {

namespace {

// Carries out the set event, choosing what to change from the property at the start of the
// reference, or from its layer element when there is no property. Foreground colour and
// preferences belong to the application and are handled before a document is required. The other
// cases work on the current document, and its edits are recorded in the history, except for the
// history brush. Values are read from the object, or for a deselect the ordinal, under the 'T   '
// key.
constexpr double kLargestSample = 255.0;

}  // namespace

// An integer is tried before a float. Clamping comes before rounding so that the result fits in a
// byte: 300 gives 255, -4 gives 0 and 127.5 gives 128.
std::optional<std::uint8_t> sampleOf(const Descriptor& colour, HostTypeID key) {
    double value = 0.0;
    if (const int32_t* integer = colour.integer(key); integer != nullptr) {
        value = *integer;
    } else if (const double* real = colour.floatValue(key); real != nullptr) {
        value = *real;
    } else {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, kLargestSample)));
}

namespace {

HostError setSelection(Document& document, const Descriptor& descriptor) {
    if (const Enumerated* ordinal = descriptor.enumerated(kKeyTo); ordinal != nullptr) {
        if (ordinal->value != kOrdinalNone) {
            return kHostErrorNotSupported;
        }
        selectNone(document);
        // Selecting nothing returns no error to pass on, so kHostOk is given and the state is
        // added each time.
        return recorded(document, kHostOk, "Deselect");
    }
    const Object* rectangle = descriptor.object(kKeyTo);
    if (rectangle == nullptr || rectangle->classID != fourCC("Rctn")) {
        return kHostErrorNotSupported;
    }
    int edges[4] = {};
    // The order of these keys is also the order in which the edges are handed to selectRectangle,
    // so the two must change together.
    const HostTypeID keys[4] = {kKeyLeft, kKeyTop, kKeyRight, kKeyBottom};
    for (int i = 0; i < 4; ++i) {
        const UnitFloat* edge = rectangle->descriptor.unitFloat(keys[i]);
        const std::optional<int> pixels =
            edge != nullptr ? toWholePixels(*edge, document.resolution) : std::nullopt;
        // One unreadable edge ends the event before the selection is touched.
        if (!pixels) {
            return kHostErrorParameter;
        }
        edges[i] = *pixels;
    }
    selectRectangle(document, {edges[0], edges[1], edges[2], edges[3]});
    return recorded(document, kHostOk, "Rectangular Marquee");
}

HostError setForeground(Context& context, const Descriptor& descriptor) {
    const Object* colour = descriptor.object(kKeyTo);
    if (colour == nullptr || colour->classID != kClassRgb) {
        return kHostErrorNotSupported;
    }
    // All three samples are read before the colour is assigned, so a missing one leaves the old
    // foreground whole. Alpha is not read and is set to opaque.
    const auto red = sampleOf(colour->descriptor, kKeyRed);
    const auto green = sampleOf(colour->descriptor, kKeyGreen);
    const auto blue = sampleOf(colour->descriptor, kKeyBlue);
    if (!red || !green || !blue) {
        return kHostErrorParameter;
    }
    context.application.foreground = {*red, *green, *blue, kOpaque};
    return kHostOk;
}

HostError setPreferences(Context& context, const Descriptor& descriptor) {
    const Descriptor* preferences = objectOf(descriptor, kKeyTo);
    // A missing object, a missing key and a value that isn't a boolean all end up as null here,
    // and the preference keeps its value.
    const bool* tabs =
        preferences != nullptr ? preferences->boolean(context.id("openNewDocsAsTabs")) : nullptr;
    if (tabs == nullptr) {
        return kHostErrorParameter;
    }
    context.application.openNewDocsAsTabs = *tabs;
    return kHostOk;
}

}  // namespace

HostError set(Context& context, const Descriptor& descriptor) {
    const Reference* target = descriptor.reference(kKeyNull);
    if (target == nullptr) {
        return kHostErrorNotSupported;
    }
    const HostTypeID property = target->property();
    if (property == fourCC("FrgC")) {
        return setForeground(context, descriptor);
    }
    if (property == context.id("interfacePrefs")) {
        return setPreferences(context, descriptor);
    }
    Document* document = context.application.current();
    if (document == nullptr) {
        return kHostErrorUnavailable;
    }
    // The new layer's name is optional; without one, backgroundToLayer is passed none.
    if (property == fourCC("Bckg")) {
        const Descriptor* layer = objectOf(descriptor, kKeyTo);
        const std::string* name = layer != nullptr ? layer->string(kKeyName) : nullptr;
        return recorded(
            *document,
            backgroundToLayer(*document, name != nullptr ? std::optional(*name) : std::nullopt),
            "Layer From Background");
    }
    if (property == fourCC("fsel")) {
        return setSelection(*document, descriptor);
    }
    if (property == fourCC("HstB")) {
        document->history.setBrushToCurrent();
        return kHostOk;
    }
    const ReferenceElement* element = target->object();
    // Without a property, the reference has to name a layer, and the only change made to it is its
    // name.
    if (property == 0 && element != nullptr && element->classID == kClassLayer) {
        const std::optional<std::size_t> layer = layerIndex(*document, *element);
        const Descriptor* values = objectOf(descriptor, kKeyTo);
        const std::string* name = values != nullptr ? values->string(kKeyName) : nullptr;
        // renameLayer receives no index, so the named layer must be the target. This test comes
        // before the one for the name, so a wrong layer is reported even if the name is missing
        // too.
        if (!layer || *layer != document->target) {
            return kHostErrorNoSuchObject;
        }
        if (name == nullptr) {
            return kHostErrorParameter;
        }
        return recorded(*document, renameLayer(*document, *name), "Layer Properties");
    }
    return kHostErrorNotSupported;
}

}  // namespace layouthost::executor
