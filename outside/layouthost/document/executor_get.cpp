// Reads: the descriptors of the application, a document, a layer and the history, or one key of
// them when the reference starts with a property.
#include <algorithm>

#include "document_codes.h"
#include "executor_internal.h"

namespace layouthost::executor {

namespace {

// Answers read requests by building the whole descriptor of the object asked for and then, if the
// reference starts with a property, cutting it down to that one entry. getObject picks the element
// that names the object and takes the element after it as its enclosing one. wholeObject uses the
// two to find the application, document, layer or history, and passes it to the matching builder.
// The result is put together in a local descriptor and moved to the caller's only on success, so a
// failed read leaves `out` as it was.
constexpr int32_t kFullOpacity = 255;
constexpr int32_t kGlobalAngle = 120;

// CMYK and grey are tested by name and every other mode counts as RGB, so a mode added later
// reports 3 channels until it gets a branch here.
int32_t channelsOf(HostTypeID mode) {
    constexpr int32_t kRgbChannels = 3;
    constexpr int32_t kCmykChannels = 4;
    constexpr int32_t kGreyChannels = 1;
    if (mode == kModeCmyk) {
        return kCmykChannels;
    }
    return mode == kModeGrey ? kGreyChannels : kRgbChannels;
}

Descriptor colourOf(Rgba colour) {
    Descriptor rgb;
    rgb.putInteger(kKeyRed, colour.r)
        .putInteger(kKeyGreen, colour.g)
        .putInteger(kKeyBlue, colour.b);
    return rgb;
}

Descriptor applicationDescriptor(Context& context) {
    const Application& application = context.application;
    Descriptor version;
    version.putInteger(fourCC("VrsM"), application.versionMajor)
        .putInteger(fourCC("VrsN"), application.versionMinor)
        .putInteger(fourCC("VrsF"), 0);
    Descriptor preferences;
    preferences.putBoolean(context.id("openNewDocsAsTabs"), application.openNewDocsAsTabs);
    Descriptor colourSettings;
    colourSettings.putString(context.id("workingRGB"), application.workingRgb)
        .putString(context.id("workingCMYK"), application.workingCmyk)
        .putString(context.id("workingGray"), application.workingGray);
    Descriptor plugIns;
    // The flag is written in both cases, while the folder alias exists only when a folder is set.
    // A reader has to look at the flag before it asks for the alias.
    plugIns.putBoolean(fourCC("AdPl"), application.additionalPlugInFolder.has_value());
    if (application.additionalPlugInFolder) {
        plugIns.putAlias(fourCC("PlgF"), *application.additionalPlugInFolder);
    }
    Descriptor out;
    // The foreground is the application's current colour, but the background colour is a fixed
    // white because no such setting is read here. The nested descriptors are moved in, so they
    // must be complete before this chain starts.
    out.putObject(fourCC("HstV"), fourCC("HstV"), std::move(version))
        .putObject(context.id("interfacePrefs"), context.id("interfacePrefs"),
                   std::move(preferences))
        .putObject(fourCC("FrgC"), kClassRgb, colourOf(application.foreground))
        .putObject(fourCC("BckC"), kClassRgb, colourOf(kWhite))
        .putObject(context.id("colorSettings"), context.id("colorSettings"),
                   std::move(colourSettings))
        .putAlias(context.id("preferencesFolder"), application.preferencesFolder)
        .putAlias(fourCC("Path"), application.applicationPath)
        .putObject(fourCC("PlgP"), fourCC("PlgP"), std::move(plugIns));
    return out;
}

Descriptor documentDescriptor(Context& context, const Document& document) {
    Descriptor out;
    // Sizes are written as pixel values whatever unit the caller works in. An empty profile name
    // means the document has none: 'manage' then holds the ordinal None instead of the
    // embedProfile value.
    out.putString(fourCC("Ttl "), document.title)
        .putInteger(fourCC("DocI"), document.id)
        .putEnumerated(kKeyMode, fourCC("ClrS"), document.mode)
        .putUnitFloat(kKeyWidth, fourCC("#Pxl"), document.width)
        .putUnitFloat(kKeyHeight, fourCC("#Pxl"), document.height)
        .putUnitFloat(kKeyResolution, fourCC("#Rsl"), document.resolution)
        .putInteger(fourCC("Dpth"), document.depth)
        .putInteger(fourCC("NmbO"), channelsOf(document.mode))
        .putInteger(fourCC("NmbL"), static_cast<int32_t>(document.layers.size()))
        .putEnumerated(context.id("manage"), context.id("manage"),
                       document.profile.empty() ? kOrdinalNone : context.id("embedProfile"));
    // Without a profile the key is left out rather than written as an empty string, so a read of
    // just 'profile' ends in kHostErrorNoSuchKey.
    if (!document.profile.empty()) {
        out.putString(context.id("profile"), document.profile);
    }
    return out;
}

// Name, visibility, identifier, background flag and bounds come from the layer. Blend mode, both
// opacities, the effects flag and the global angle are constants, the same for each layer. Opacity
// is on a scale up to 255 here, whereas the fill event takes a percentage.
Descriptor layerDescriptor(Context& context, const Layer& layer) {
    const PixelRect content = layer.contentBounds();
    Descriptor bounds;
    bounds.putUnitFloat(kKeyTop, fourCC("#Pxl"), content.top)
        .putUnitFloat(kKeyLeft, fourCC("#Pxl"), content.left)
        .putUnitFloat(kKeyBottom, fourCC("#Pxl"), content.bottom)
        .putUnitFloat(kKeyRight, fourCC("#Pxl"), content.right);
    Descriptor out;
    out.putString(kKeyName, layer.name)
        .putBoolean(fourCC("Vsbl"), layer.visible)
        .putEnumerated(kKeyMode, fourCC("BlnM"), fourCC("Nrml"))
        .putInteger(fourCC("Opct"), kFullOpacity)
        .putInteger(fourCC("LyrI"), layer.id)
        .putBoolean(fourCC("Bckg"), layer.background);
    // Only ordinary layers carry this key. Asking for it alone on a background layer gives
    // kHostErrorNoSuchKey, not false.
    if (!layer.background) {
        out.putBoolean(fourCC("PrsT"), false);
    }
    out.putBoolean(fourCC("lfxv"), false)
        .putInteger(fourCC("gblA"), kGlobalAngle)
        .putInteger(context.id("fillOpacity"), kFullOpacity)
        .putObject(context.id("bounds"), fourCC("Rctn"), std::move(bounds));
    return out;
}

Descriptor historyDescriptor(const Document& document) {
    Descriptor out;
    out.putString(kKeyName, document.history.currentName())
        .putInteger(fourCC("Cnt "), static_cast<int32_t>(document.history.stateCount()));
    return out;
}

// The form is checked first because the enumerated value only counts for that form. The class is
// not looked at, so callers have to test it themselves.
bool namesTarget(const ReferenceElement& element) {
    return element.form == ReferenceElement::Form::Enumerated &&
           element.enumerated.value == kOrdinalTarget;
}

// The property element that names the background layer of the document after it.
bool namesBackground(const ReferenceElement& element) {
    return element.form == ReferenceElement::Form::Property && element.classID == kClassLayer &&
           element.property == fourCC("BckL");
}

// The document a document element names: by identifier, by index (from 0, in opening order) or
// the current one.
HostError documentOf(Context& context, const ReferenceElement& element, Document*& document) {
    using Form = ReferenceElement::Form;
    // The pointer handed back is borrowed from the application, which keeps ownership of its
    // documents.
    const auto& documents = context.application.documents();
    if (element.form == Form::Identifier) {
        document = context.application.find(static_cast<int>(element.number));
    } else if (element.form == Form::Index) {
        // The bounds test turns an index past the end into null: with two documents open, index 2
        // ends as kHostErrorNoSuchObject instead of reading outside the list.
        document = element.number < documents.size() ? documents[element.number].get() : nullptr;
    } else if (namesTarget(element)) {
        document = context.application.current();
    } else {
        return kHostErrorNotSupported;
    }
    // A form that can't name a document has already returned kHostErrorNotSupported, so null here
    // means a well-formed reference to a document that isn't there.
    return document == nullptr ? kHostErrorNoSuchObject : kHostOk;
}

// The object of `element`; a layer or history element looks in the document that `enclosing`
// names, else in the current one.
HostError wholeObject(Context& context, const ReferenceElement& element,
                      const ReferenceElement* enclosing, Descriptor& out) {
    // The application is answered before any document is looked up, so this read works with no
    // document open.
    if (element.classID == kClassApplication) {
        out = applicationDescriptor(context);
        return kHostOk;
    }
    Document* document = nullptr;
    // A layer followed by document identifier 7 is looked up in document 7. A layer on its own
    // makes `documentElement` the layer itself, which fails the class test below and leads to the
    // current document.
    const ReferenceElement& documentElement =
        element.classID == kClassDocument || enclosing == nullptr ? element : *enclosing;
    if (documentElement.classID == kClassDocument) {
        if (const HostError error = documentOf(context, documentElement, document)) {
            return error;
        }
    } else if ((document = context.application.current()) == nullptr) {
        return kHostErrorNoSuchObject;
    }
    if (element.classID == kClassDocument) {
        out = documentDescriptor(context, *document);
        return kHostOk;
    }
    // This has to come before the general layer test: the background element also has the layer
    // class, but its form is a property, not one of the forms by which layerIndex finds a layer.
    // Layers are stored from the bottom up, so only the front one can be the background.
    if (namesBackground(element)) {
        if (document->layers.empty() || !document->layers.front().background) {
            return kHostErrorNoSuchObject;
        }
        out = layerDescriptor(context, document->layers.front());
        return kHostOk;
    }
    if (element.classID == kClassLayer) {
        const std::optional<std::size_t> layer = layerIndex(*document, element);
        if (!layer) {
            return kHostErrorNoSuchObject;
        }
        out = layerDescriptor(context, document->layers[*layer]);
        return kHostOk;
    }
    // Only the current history state can be read; a state given by name or index falls through to
    // kHostErrorNotSupported.
    if (element.classID == kClassHistoryState && namesTarget(element)) {
        out = historyDescriptor(*document);
        return kHostOk;
    }
    return kHostErrorNotSupported;
}

}  // namespace

HostError getObject(Context& context, const Reference& reference, Descriptor& out) {
    const auto& elements = reference.elements;
    // Leading property elements say which key is wanted, not which object, so they are skipped.
    // The background layer is the exception, as it is itself written as a property element. For a
    // name property, a layer and a document, this stops at the layer.
    const auto element = std::find_if(elements.begin(), elements.end(), [](const auto& each) {
        return each.form != ReferenceElement::Form::Property || namesBackground(each);
    });
    if (element == elements.end()) {
        return kHostErrorNoSuchObject;
    }
    // Only the next element is taken as the enclosing one, and it is null when the object's
    // element is the last.
    const ReferenceElement* enclosing = element + 1 != elements.end() ? &*(element + 1) : nullptr;
    Descriptor whole;
    if (const HostError error = wholeObject(context, *element, enclosing, whole);
        error != kHostOk) {
        return error;
    }
    // A property of 0 means that the reference asks for the whole object.
    const HostTypeID property = reference.property();
    if (property == 0) {
        out = std::move(whole);
        return kHostOk;
    }
    if (!whole.has(property)) {
        return kHostErrorNoSuchKey;
    }
    // The keys are collected first and erased in a second loop, so that the entries don't change
    // while they are being walked. Erasing the others, instead of copying the wanted entry, keeps
    // its value and type without a case for each kind.
    std::vector<HostTypeID> others;
    for (const Entry& entry : whole.entries()) {
        if (entry.key != property) {
            others.push_back(entry.key);
        }
    }
    for (HostTypeID key : others) {
        whole.erase(key);
    }
    out = std::move(whole);
    return kHostOk;
}

}  // namespace layouthost::executor
