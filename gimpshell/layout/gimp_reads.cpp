// Reads of the application, an image, a layer and the history in GIMP, or one key of them when
// the reference starts with a property.
#include <algorithm>

#include "document.h"
#include "executor_internal.h"
#include "gimp_events.h"
#include "gimp_layers.h"

namespace gimplayout {

namespace {

using layouthost::fourCC;
using layouthost::ReferenceElement;
namespace keys = layouthost::executor;

// Answers a read by building the descriptor of a whole object (application, image, layer or
// history state) from GIMP's values and the session, then cutting it down to one key when the
// reference asks for a property. getObject picks the element to describe and the one that encloses
// it; wholeObject resolves them to an image and what is in it, and calls the matching builder.
// Nothing is cached here, so even a one-key read builds the full descriptor, a layer's content
// bounds included.
constexpr int32_t kFullOpacity = 255;
constexpr int32_t kGlobalAngle = 120;
// The version of the automation interface the executor answers: one whose plug-ins find the
// print plug-ins in the application's menus.
constexpr int32_t kInterfaceVersionMajor = 12;
constexpr int32_t kInterfaceVersionMinor = 1;
constexpr char kGimpProgram[] = "/usr/bin/gimp-2.10";

Descriptor colourOf(const GimpRGB& colour) {
    guchar red = 0;
    guchar green = 0;
    guchar blue = 0;
    // GIMP keeps the components as fractions of 1 and this scales them to whole samples: 1.0
    // becomes 255 and 0.2 becomes 51.
    gimp_rgb_get_uchar(&colour, &red, &green, &blue);
    Descriptor rgb;
    rgb.putInteger(keys::kKeyRed, red)
        .putInteger(keys::kKeyGreen, green)
        .putInteger(keys::kKeyBlue, blue);
    return rgb;
}

// The description of one of GIMP's built-in profiles, which images without one of their own are
// in (GIMP has no CMYK images, and so no CMYK working space).
std::string builtInProfile(GimpColorProfile* profile) {
    // The description belongs to the profile, so it is copied into a string before the reference
    // is dropped. This function takes over the caller's reference; a null profile gives an empty
    // description.
    std::string description = profile != nullptr ? gimp_color_profile_get_description(profile) : "";
    if (profile != nullptr) {
        g_object_unref(profile);
    }
    return description;
}

Descriptor applicationDescriptor(GimpSession& session) {
    Descriptor version;
    version.putInteger(fourCC("VrsM"), kInterfaceVersionMajor)
        .putInteger(fourCC("VrsN"), kInterfaceVersionMinor)
        .putInteger(fourCC("VrsF"), 0);
    Descriptor preferences;
    preferences.putBoolean(session.id("openNewDocsAsTabs"), session.openNewDocsAsTabs);
    Descriptor colourSettings;
    colourSettings
        .putString(session.id("workingRGB"), builtInProfile(gimp_color_profile_new_rgb_srgb()))
        .putString(session.id("workingGray"),
                   builtInProfile(gimp_color_profile_new_d65_gray_srgb_trc()));
    Descriptor plugIns;
    plugIns.putBoolean(fourCC("AdPl"), false);
    GimpRGB foreground;
    gimp_context_get_foreground(&foreground);
    // The background colour is answered as plain white and not read from GIMP's context, so the
    // matte that writeWebJpeg sets there does not show in this read.
    GimpRGB white;
    gimp_rgba_set(&white, 1.0, 1.0, 1.0, 1.0);
    Descriptor out;
    out.putObject(fourCC("HstV"), fourCC("HstV"), std::move(version))
        .putObject(session.id("interfacePrefs"), session.id("interfacePrefs"),
                   std::move(preferences))
        .putObject(fourCC("FrgC"), keys::kClassRgb, colourOf(foreground))
        .putObject(fourCC("BckC"), keys::kClassRgb, colourOf(white))
        .putObject(session.id("colorSettings"), session.id("colorSettings"),
                   std::move(colourSettings))
        .putAlias(session.id("preferencesFolder"), gimp_directory())
        .putAlias(fourCC("Path"), kGimpProgram)
        .putObject(fourCC("PlgP"), fourCC("PlgP"), std::move(plugIns));
    return out;
}

// Counts half floats as 16 bits. Every precision without a case of its own, the 32-bit integer and
// float ones as well as double, is answered as 32, the largest depth given.
int32_t bitsOf(gint32 image) {
    constexpr int32_t kBits8 = 8;
    constexpr int32_t kBits16 = 16;
    constexpr int32_t kBits32 = 32;
    switch (gimp_image_get_precision(image)) {
        case GIMP_PRECISION_U8_LINEAR:
        case GIMP_PRECISION_U8_GAMMA:
            return kBits8;
        case GIMP_PRECISION_U16_LINEAR:
        case GIMP_PRECISION_U16_GAMMA:
        case GIMP_PRECISION_HALF_LINEAR:
        case GIMP_PRECISION_HALF_GAMMA:
            return kBits16;
        default:
            return kBits32;
    }
}

// The DocI number is GIMP's own image ID, the same number that imageOf and GimpSession::select
// take as an identifier. The channel count follows from the base type alone, so an RGB image whose
// layers have alpha still counts 3.
Descriptor documentDescriptor(GimpSession& session, gint32 image) {
    const bool grey = gimp_image_base_type(image) == GIMP_GRAY;
    constexpr int32_t kRgbChannels = 3;
    constexpr int32_t kGreyChannels = 1;
    Descriptor out;
    out.putString(fourCC("Ttl "), GimpSession::title(image))
        .putInteger(fourCC("DocI"), image)
        .putEnumerated(keys::kKeyMode, fourCC("ClrS"),
                       grey ? layouthost::kModeGrey : layouthost::kModeRgb)
        .putUnitFloat(keys::kKeyWidth, fourCC("#Pxl"), gimp_image_width(image))
        .putUnitFloat(keys::kKeyHeight, fourCC("#Pxl"), gimp_image_height(image))
        .putUnitFloat(keys::kKeyResolution, fourCC("#Rsl"), GimpSession::resolution(image))
        .putInteger(fourCC("Dpth"), bitsOf(image))
        .putInteger(fourCC("NmbO"), grey ? kGreyChannels : kRgbChannels)
        .putInteger(fourCC("NmbL"), static_cast<int32_t>(layersFromBottom(image).size()));
    // Null when the image has no profile attached; otherwise a reference this function owns and
    // must drop after reading the description.
    GimpColorProfile* profile = gimp_image_get_color_profile(image);
    out.putEnumerated(session.id("manage"), session.id("manage"),
                      profile == nullptr ? keys::kOrdinalNone : session.id("embedProfile"));
    // The profile key is present only when there is a profile. Reading just that key from an image
    // without one therefore ends in kHostErrorNoSuchKey in getObject, not in an empty name.
    if (profile != nullptr) {
        out.putString(session.id("profile"), gimp_color_profile_get_description(profile));
        g_object_unref(profile);
    }
    return out;
}

Descriptor layerDescriptor(GimpSession& session, gint32 image, gint32 layer) {
    // The bounds can reach past the canvas: a layer placed at x = -10 whose visible pixels are 100
    // wide gives left -10 and right 90.
    const PixelBounds content = contentBounds(layer);
    Descriptor bounds;
    bounds.putUnitFloat(keys::kKeyTop, fourCC("#Pxl"), content.top)
        .putUnitFloat(keys::kKeyLeft, fourCC("#Pxl"), content.left)
        .putUnitFloat(keys::kKeyBottom, fourCC("#Pxl"), content.bottom)
        .putUnitFloat(keys::kKeyRight, fourCC("#Pxl"), content.right);
    // libgimp hands over a newly allocated string, which has to be freed here once the descriptor
    // has been given the name.
    gchar* name = gimp_item_get_name(layer);
    const bool background = isBackground(image, layer);
    Descriptor out;
    out.putString(keys::kKeyName, name)
        .putBoolean(fourCC("Vsbl"), gimp_item_get_visible(layer) != FALSE)
        .putEnumerated(keys::kKeyMode, fourCC("BlnM"), fourCC("Nrml"))
        .putInteger(fourCC("Opct"), kFullOpacity)
        .putInteger(fourCC("LyrI"), layer)
        .putBoolean(fourCC("Bckg"), background);
    g_free(name);
    // The key is left out for a background rather than set to false, so asking a background layer
    // for it alone gives kHostErrorNoSuchKey.
    if (!background) {
        out.putBoolean(fourCC("PrsT"), false);
    }
    out.putBoolean(fourCC("lfxv"), false)
        .putInteger(fourCC("gblA"), kGlobalAngle)
        .putInteger(session.id("fillOpacity"), kFullOpacity)
        .putObject(session.id("bounds"), fourCC("Rctn"), std::move(bounds));
    return out;
}

// The name and count come from the session's list of state names, not from GIMP's undo stack.
Descriptor historyDescriptor(GimpSession& session, gint32 image) {
    const layouthost::History& history = session.history(image);
    Descriptor out;
    out.putString(keys::kKeyName, history.currentName())
        .putInteger(fourCC("Cnt "), static_cast<int32_t>(history.stateCount()));
    return out;
}

// Looks at the enumerated value and not at the class, so callers have to settle the class
// themselves: imageOf is called with document elements only, and wholeObject tests for a history
// state first.
bool namesTarget(const ReferenceElement& element) {
    return element.form == ReferenceElement::Form::Enumerated &&
           element.enumerated.value == keys::kOrdinalTarget;
}

// The property element that names the background layer of the image after it.
bool namesBackground(const ReferenceElement& element) {
    return element.form == ReferenceElement::Form::Property &&
           element.classID == keys::kClassLayer && element.property == fourCC("BckL");
}

// The image a document element names: by identifier, by index (from 0, in opening order) or the
// current one.
HostError imageOf(GimpSession& session, const ReferenceElement& element, gint32& image) {
    using Form = ReferenceElement::Form;
    // Asking for the list makes a pending copy first, so that the copy can be found by index or
    // identifier like the other documents.
    const std::vector<gint32>& documents = session.documents();
    image = -1;
    if (element.form == Form::Identifier) {
        const auto id = static_cast<gint32>(element.number);
        // An ID counts only if the session lists it; another image open in GIMP is answered as no
        // such object.
        if (std::find(documents.begin(), documents.end(), id) != documents.end()) {
            image = id;
        }
    } else if (element.form == Form::Index) {
        // With documents 5 and 8, index 1 gives image 8, while index 2 is past the end and leaves
        // -1, which becomes kHostErrorNoSuchObject below.
        image = element.number < documents.size() ? documents[element.number] : -1;
    } else if (namesTarget(element)) {
        image = session.current();
    } else {
        return layouthost::kHostErrorNotSupported;
    }
    return image < 0 ? layouthost::kHostErrorNoSuchObject : layouthost::kHostOk;
}

// Settles the image first and then the object in it, because layers and history states have to be
// looked up in an image. `enclosing` may be null, and `out` is assigned only when the object was
// found.
HostError wholeObject(GimpSession& session, const ReferenceElement& element,
                      const ReferenceElement* enclosing, Descriptor& out) {
    // Answered before any image is looked up, so it works with no document open and does not cause
    // a pending copy to be made.
    if (element.classID == keys::kClassApplication) {
        out = applicationDescriptor(session);
        return layouthost::kHostOk;
    }
    gint32 image = -1;
    // A document element names its own image; anything else takes it from the element around it. A
    // layer inside document 8 is looked up in image 8, a layer with no document around it in the
    // current image.
    const ReferenceElement& documentElement =
        element.classID == keys::kClassDocument || enclosing == nullptr ? element : *enclosing;
    if (documentElement.classID == keys::kClassDocument) {
        // The condition takes any non-zero code as an error, which works only while kHostOk is 0.
        if (const HostError error = imageOf(session, documentElement, image)) {
            return error;
        }
    } else if ((image = session.current()) < 0) {
        return layouthost::kHostErrorNoSuchObject;
    }
    if (element.classID == keys::kClassDocument) {
        out = documentDescriptor(session, image);
        return layouthost::kHostOk;
    }
    // This has to come before the general layer case: such an element also has the layer class,
    // but would reach layerNamed as a property rather than a name, index or identifier.
    if (namesBackground(element)) {
        const std::vector<gint32> layers = layersFromBottom(image);
        // Only the lowest layer can be the background, and it stops being one as soon as it has an
        // alpha channel.
        if (layers.empty() || !isBackground(image, layers.front())) {
            return layouthost::kHostErrorNoSuchObject;
        }
        out = layerDescriptor(session, image, layers.front());
        return layouthost::kHostOk;
    }
    if (element.classID == keys::kClassLayer) {
        const std::optional<gint32> layer = layerNamed(image, element);
        if (!layer) {
            return layouthost::kHostErrorNoSuchObject;
        }
        out = layerDescriptor(session, image, *layer);
        return layouthost::kHostOk;
    }
    // Only the current state can be described; other forms of history reference fall through to
    // not supported.
    if (element.classID == keys::kClassHistoryState && namesTarget(element)) {
        out = historyDescriptor(session, image);
        return layouthost::kHostOk;
    }
    return layouthost::kHostErrorNotSupported;
}

}  // namespace

// Fills `out` in a single move at the end, so a failed read leaves the caller's descriptor as it
// was.
HostError getObject(GimpSession& session, const layouthost::Reference& reference, Descriptor& out) {
    const auto& elements = reference.elements;
    // Skips the leading property to reach the object it is read from. For a property, a layer and
    // a document in that order, the layer is described and the document encloses it. The
    // background element is a property in form but names an object, so it is not skipped.
    const auto element = std::find_if(elements.begin(), elements.end(), [](const auto& each) {
        return each.form != ReferenceElement::Form::Property || namesBackground(each);
    });
    if (element == elements.end()) {
        return layouthost::kHostErrorNoSuchObject;
    }
    // Elements run from the inside out, so the next one is the container. The pointer leads into
    // `reference` and is good only as long as that lives.
    const ReferenceElement* enclosing = element + 1 != elements.end() ? &*(element + 1) : nullptr;
    Descriptor whole;
    if (const HostError error = wholeObject(session, *element, enclosing, whole);
        error != layouthost::kHostOk) {
        return error;
    }
    // Zero means that no single key was asked for, and the whole descriptor is the answer.
    const HostTypeID property = reference.property();
    if (property == 0) {
        out = std::move(whole);
        return layouthost::kHostOk;
    }
    if (!whole.has(property)) {
        return layouthost::kHostErrorNoSuchKey;
    }
    // The other keys are gathered first and erased afterwards, because erasing inside the loop
    // would change the entries it is walking over. A read of DocI ends as a descriptor with that
    // one entry.
    std::vector<HostTypeID> others;
    for (const layouthost::Entry& entry : whole.entries()) {
        if (entry.key != property) {
            others.push_back(entry.key);
        }
    }
    for (const HostTypeID key : others) {
        whole.erase(key);
    }
    out = std::move(whole);
    return layouthost::kHostOk;
}

}  // namespace gimplayout
