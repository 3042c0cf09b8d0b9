// 'setd' (the background made a layer, the selection, a layer's name, the foreground colour, the
// history brush, the interface preference), 'slct' of an image, layer, snapshot or the last
// history state, and 'Dlt ' of the current history state, in GIMP.
#include <algorithm>

#include "executor_internal.h"
#include "gimp_edit.h"
#include "gimp_events.h"
#include "gimp_layers.h"

namespace gimplayout {

namespace {

using layouthost::fourCC;
namespace keys = layouthost::executor;

// Carries out the events that change or choose something: set, selectObject and deleteObject each
// read the event's target reference and branch on its property or its element. set deals with the
// foreground colour and the preference before it asks for the current image, so those two need no
// open document and leave a pending copy unmade. Changes to an image's selection, alpha or layer
// names are passed to recordedEdit as a lambda with a state name, while choosing a layer, a
// snapshot or a history state is done directly.
HostError setSelection(GimpSession& session, gint32 image, const Descriptor& descriptor) {
    // The new value comes in one of two shapes: an enumerated "none", which deselects, or a
    // rectangle object, handled further down.
    if (const layouthost::Enumerated* ordinal = descriptor.enumerated(keys::kKeyTo);
        ordinal != nullptr) {
        if (ordinal->value != keys::kOrdinalNone) {
            return layouthost::kHostErrorNotSupported;
        }
        return recordedEdit(session, image, "Deselect",
                            [&] { return succeeded(gimp_selection_none(image)); });
    }
    const layouthost::Object* rectangle = descriptor.object(keys::kKeyTo);
    if (rectangle == nullptr || rectangle->classID != fourCC("Rctn")) {
        return layouthost::kHostErrorNotSupported;
    }
    int edges[4] = {};
    const HostTypeID edgeKeys[4] = {keys::kKeyLeft, keys::kKeyTop, keys::kKeyRight,
                                    keys::kKeyBottom};
    // Converts all four edges, in the order left, top, right, bottom, before anything is changed,
    // so a missing or unconvertible edge leaves the selection as it was. The image's resolution is
    // passed along for edges not given in pixels.
    for (int i = 0; i < 4; ++i) {
        const layouthost::UnitFloat* edge = rectangle->descriptor.unitFloat(edgeKeys[i]);
        const std::optional<int> pixels =
            edge != nullptr ? keys::toWholePixels(*edge, GimpSession::resolution(image))
                            : std::nullopt;
        if (!pixels) {
            return layouthost::kHostErrorParameter;
        }
        edges[i] = *pixels;
    }
    // Only the part on the canvas is selected; a rectangle off the canvas selects nothing.
    const int left = std::max(edges[0], 0);
    const int top = std::max(edges[1], 0);
    // On a canvas of 100 by 80, edges of -10, 20, 150 and 60 become 0, 20, 100 and 60, which
    // selects 100 by 40 pixels.
    const int right = std::min(edges[2], gimp_image_width(image));
    const int bottom = std::min(edges[3], gimp_image_height(image));
    return recordedEdit(session, image, "Rectangular Marquee", [&] {
        // Clamping can cross the edges over: a rectangle from 120 to 150 on a canvas 100 wide
        // gives left 120 and right 100. The width would be negative, so the selection is cleared
        // instead, still under the marquee's state name.
        if (right <= left || bottom <= top) {
            return succeeded(gimp_selection_none(image));
        }
        // The rectangle call takes feathering and antialiasing from the context, so both are
        // turned off first to keep the selection's edges hard and on whole pixels. They stay off
        // in the plug-in's context afterwards.
        gimp_context_set_feather(FALSE);
        gimp_context_set_antialias(FALSE);
        return succeeded(gimp_image_select_rectangle(image, GIMP_CHANNEL_OP_REPLACE, left, top,
                                                     right - left, bottom - top));
    });
}

// Changes GIMP's context and not an image, so no history state is recorded. Only an RGB colour is
// accepted, and all three samples must be there before the context is touched.
HostError setForeground(const Descriptor& descriptor) {
    const layouthost::Object* colour = descriptor.object(keys::kKeyTo);
    if (colour == nullptr || colour->classID != keys::kClassRgb) {
        return layouthost::kHostErrorNotSupported;
    }
    const auto red = keys::sampleOf(colour->descriptor, keys::kKeyRed);
    const auto green = keys::sampleOf(colour->descriptor, keys::kKeyGreen);
    const auto blue = keys::sampleOf(colour->descriptor, keys::kKeyBlue);
    if (!red || !green || !blue) {
        return layouthost::kHostErrorParameter;
    }
    GimpRGB foreground;
    // The reverse of colourOf in the reads: a sample of 51 becomes the fraction 0.2, and 255
    // becomes 1.0.
    gimp_rgba_set_uchar(&foreground, *red, *green, *blue, kOpaque);
    return succeeded(gimp_context_set_foreground(&foreground));
}

HostError setPreferences(GimpSession& session, const Descriptor& descriptor) {
    const Descriptor* preferences = keys::objectOf(descriptor, keys::kKeyTo);
    // A pointer, so that a missing key, which is an error, can be told from a value of false,
    // which is a valid setting.
    const bool* tabs =
        preferences != nullptr ? preferences->boolean(session.id("openNewDocsAsTabs")) : nullptr;
    if (tabs == nullptr) {
        return layouthost::kHostErrorParameter;
    }
    session.openNewDocsAsTabs = *tabs;
    return layouthost::kHostOk;
}

// Works once for an image: when its bottom layer has an alpha channel there is no background left,
// and a second call is answered as unavailable.
HostError backgroundToLayer(GimpSession& session, gint32 image, const Descriptor& descriptor) {
    const std::vector<gint32> layers = layersFromBottom(image);
    if (layers.empty() || !isBackground(image, layers.front())) {
        return layouthost::kHostErrorUnavailable;
    }
    const Descriptor* values = keys::objectOf(descriptor, keys::kKeyTo);
    const std::string* name = values != nullptr ? values->string(keys::kKeyName) : nullptr;
    return recordedEdit(session, image, "Layer From Background", [&] {
        // Adding the alpha channel is what turns the background into a layer, since isBackground
        // looks for a bottom layer without one. The name is optional and falls back to "Layer 0".
        gimp_layer_add_alpha(layers.front());
        return succeeded(
            gimp_item_set_name(layers.front(), name != nullptr ? name->c_str() : "Layer 0"));
    });
}

// Choosing a layer changes GIMP's active layer, which the rename in set depends on. Choosing a
// snapshot or the last state calls only the session's history of names.
HostError selectInImage(GimpSession& session, gint32 image,
                        const layouthost::ReferenceElement& element) {
    using Form = layouthost::ReferenceElement::Form;
    if (element.classID == keys::kClassLayer) {
        const std::optional<gint32> layer = layerNamed(image, element);
        if (!layer) {
            return layouthost::kHostErrorNoSuchObject;
        }
        return succeeded(gimp_image_set_active_layer(image, *layer));
    }
    if (element.classID == keys::kClassSnapshot && element.form == Form::Name) {
        return session.history(image).selectSnapshot(element.name)
                   ? layouthost::kHostOk
                   : layouthost::kHostErrorNoSuchObject;
    }
    if (element.classID == keys::kClassHistoryState && element.form == Form::Enumerated &&
        element.enumerated.value == keys::kOrdinalLast) {
        session.history(image).selectLast();
        return layouthost::kHostOk;
    }
    return layouthost::kHostErrorNotSupported;
}

}  // namespace

HostError set(GimpSession& session, const Descriptor& descriptor) {
    const layouthost::Reference* target = descriptor.reference(keys::kKeyNull);
    if (target == nullptr) {
        return layouthost::kHostErrorNotSupported;
    }
    const HostTypeID property = target->property();
    if (property == fourCC("FrgC")) {
        return setForeground(descriptor);
    }
    if (property == session.id("interfacePrefs")) {
        return setPreferences(session, descriptor);
    }
    // What follows works on an image, so this is where a pending copy gets made; -1 means that
    // none is open or that the copy could not be made.
    const gint32 image = session.current();
    if (image < 0) {
        return layouthost::kHostErrorUnavailable;
    }
    if (property == fourCC("Bckg")) {
        return backgroundToLayer(session, image, descriptor);
    }
    if (property == fourCC("fsel")) {
        return setSelection(session, image, descriptor);
    }
    if (property == fourCC("HstB")) {
        // Sets the brush's source in the session's history of names; no GIMP call is made here.
        session.history(image).setBrushToCurrent();
        return layouthost::kHostOk;
    }
    const layouthost::ReferenceElement* element = target->object();
    // A property of 0 means that the layer itself is the target, not one of its properties. This
    // is the rename, the one change to a whole layer handled here.
    if (property == 0 && element != nullptr && element->classID == keys::kClassLayer) {
        const std::optional<gint32> layer = layerNamed(image, *element);
        const Descriptor* values = keys::objectOf(descriptor, keys::kKeyTo);
        const std::string* name = values != nullptr ? values->string(keys::kKeyName) : nullptr;
        // Only the active layer can be renamed, so another layer has to be selected first; one
        // that exists but is not active gets the same answer as one that does not. This is tested
        // before the name, so it decides the error when both are wrong.
        if (!layer || *layer != gimp_image_get_active_layer(image)) {
            return layouthost::kHostErrorNoSuchObject;
        }
        if (name == nullptr) {
            return layouthost::kHostErrorParameter;
        }
        return recordedEdit(session, image, "Layer Properties",
                            [&] { return succeeded(gimp_item_set_name(*layer, name->c_str())); });
    }
    return layouthost::kHostErrorNotSupported;
}

HostError selectObject(GimpSession& session, const Descriptor& descriptor) {
    const layouthost::Reference* target = descriptor.reference(keys::kKeyNull);
    const layouthost::ReferenceElement* element = target != nullptr ? target->object() : nullptr;
    if (element == nullptr) {
        return layouthost::kHostErrorNotSupported;
    }
    // Handled before the current image is asked for, because select does its own lookup among the
    // session's documents. Identifiers are the only form taken here, although reads also accept an
    // index or the target.
    if (element->classID == keys::kClassDocument) {
        if (element->form != layouthost::ReferenceElement::Form::Identifier) {
            return layouthost::kHostErrorNotSupported;
        }
        return session.select(static_cast<gint32>(element->number))
                   ? layouthost::kHostOk
                   : layouthost::kHostErrorNoSuchObject;
    }
    const gint32 image = session.current();
    if (image < 0) {
        return layouthost::kHostErrorUnavailable;
    }
    return selectInImage(session, image, *element);
}

// Deletes the current state from the session's history of names and calls no GIMP undo here. A
// history that refuses the deletion is answered as unavailable.
HostError deleteObject(GimpSession& session, const Descriptor& descriptor) {
    const layouthost::Reference* target = descriptor.reference(keys::kKeyNull);
    if (target == nullptr || target->property() != fourCC("CrnH")) {
        return layouthost::kHostErrorNotSupported;
    }
    const gint32 image = session.current();
    if (image < 0) {
        return layouthost::kHostErrorUnavailable;
    }
    return session.history(image).deleteCurrent() ? layouthost::kHostOk
                                                  : layouthost::kHostErrorUnavailable;
}

}  // namespace gimplayout
