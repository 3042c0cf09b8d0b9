// Events on whole documents: duplicate, flatten, image size, canvas size, crop, mode, close and
// export.
#include "document_codes.h"
#include "document_edits.h"
#include "executor_events.h"
#include "image_export.h"

namespace layouthost::executor {

namespace {

// Translates events on whole documents into edits. Each handler reads its values from the
// descriptor, refuses forms it does not handle, and calls an edit function or the application.
// Handlers that edit the current document first make sure there is one, and pass the edit's result
// with a step name to `recorded`. Sizes and anchors go through sizeOf and anchorOf, which keep an
// absent key apart from an unusable one.
constexpr double kPercent = 100.0;
constexpr int kLargestQuality = 100;

struct NamedAnchor {
    HostTypeID value;
    Anchor anchor;
};
// One table serves both directions, so left and top share `start`, and right and bottom share
// `end`.
constexpr NamedAnchor kAnchors[] = {{fourCC("Left"), Anchor::start},
                                    {fourCC("Top "), Anchor::start},
                                    {fourCC("Cntr"), Anchor::centre},
                                    {fourCC("Rght"), Anchor::end},
                                    {fourCC("Btom"), Anchor::end}};

struct NamedInterpolation {
    HostTypeID value;
    Interpolation interpolation;
};
constexpr NamedInterpolation kInterpolations[] = {{fourCC("Nrst"), Interpolation::nearest},
                                                  {fourCC("Blnr"), Interpolation::bilinear},
                                                  {fourCC("Bcbc"), Interpolation::bicubic}};

}  // namespace

// An absent key means centre. A key that is present but not an enumeration, or has a value outside
// the table, gives no anchor, which canvasSize treats as a parameter error.
std::optional<Anchor> anchorOf(const Descriptor& descriptor, HostTypeID key) {
    const Enumerated* value = descriptor.enumerated(key);
    if (value == nullptr) {
        return descriptor.has(key) ? std::nullopt : std::optional<Anchor>(Anchor::centre);
    }
    for (const NamedAnchor& named : kAnchors) {
        if (named.value == value->value) {
            return named.anchor;
        }
    }
    return std::nullopt;
}

// An absent key returns nothing and leaves `*bad` alone, so the caller can tell "not given" from
// "wrong". `*bad` is only ever set, never reset, which lets one flag collect the outcome of
// several calls.
std::optional<double> sizeOf(const Descriptor& descriptor, HostTypeID key, double resolution,
                             int current, bool* bad) {
    if (!descriptor.has(key)) {
        return std::nullopt;
    }
    const UnitFloat* size = descriptor.unitFloat(key);
    std::optional<double> pixels;
    if (size != nullptr) {
        // Percentages refer to the current side: 50 percent of 800 pixels is 400. Other units are
        // converted with the resolution.
        pixels = size->unit == fourCC("#Prc") ? std::optional(size->value / kPercent * current)
                                              : toPixels(*size, resolution);
    }
    // Written as a negated comparison so that a NaN is rejected as well.
    if (!pixels || !(*pixels > 0.0) || *pixels > kLargestPixelCount) {
        *bad = true;
    }
    return pixels;
}

namespace {

HostError saveForWeb(Context& context, const Descriptor& options) {
    const Enumerated* format = options.enumerated(fourCC("Fmt "));
    const int32_t* quality = options.integer(fourCC("Qlty"));
    const Alias* file = options.alias(fourCC("In  "));
    // Another format is reported as unsupported before the remaining options are looked at; a bad
    // quality or missing file is a parameter error.
    if (format == nullptr || format->value != fourCC("JPEG")) {
        return kHostErrorNotSupported;
    }
    if (quality == nullptr || *quality < 0 || *quality > kLargestQuality || file == nullptr) {
        return kHostErrorParameter;
    }
    Rgba matte = kWhite;
    const bool* matted = options.boolean(fourCC("Mtt "));
    if (matted != nullptr && *matted) {
        // A missing matte channel counts as 255, and values outside 0 to 255 are clamped, so that
        // the cast to a byte cannot wrap.
        auto sample = [&](const char* key) {
            const int32_t* value = options.integer(fourCC(key));
            return static_cast<std::uint8_t>(value != nullptr ? std::clamp(*value, 0, 255) : 255);
        };
        matte = {sample("MttR"), sample("MttG"), sample("MttB"), kOpaque};
    }
    const Document* document = context.application.current();
    if (document == nullptr) {
        return kHostErrorUnavailable;
    }
    return writeJpeg(*document, matte, *quality, file->path) ? kHostOk : kHostErrorWriteFailed;
}

}  // namespace

HostError duplicate(Context& context, const Descriptor& descriptor) {
    const Reference* source = descriptor.reference(kKeyNull);
    const ReferenceElement* element = source != nullptr ? source->object() : nullptr;
    // Accepts only a reference to a document by ordinal, first or target; both end up duplicating
    // the current document. References by name, index or identifier are refused.
    if (element == nullptr || element->classID != kClassDocument ||
        element->form != ReferenceElement::Form::Enumerated ||
        (element->enumerated.value != kOrdinalFirst &&
         element->enumerated.value != kOrdinalTarget)) {
        return kHostErrorNotSupported;
    }
    const std::string* name = descriptor.string(kKeyName);
    // Without a name, the choice of title is left to the application.
    return context.application.duplicateCurrent(name != nullptr ? std::optional(*name)
                                                                : std::nullopt);
}

HostError flattenImage(Context& context, const Descriptor&) {
    Document* document = context.application.current();
    if (document == nullptr) {
        return kHostErrorUnavailable;
    }
    return recorded(*document, flatten(*document), "Flatten Image");
}

// Reads and checks all values before touching the document, so a bad descriptor changes nothing.
// Width, height and resolution are each optional; with only a resolution given, the pixels stay as
// they are.
HostError imageSize(Context& context, const Descriptor& descriptor) {
    Document* document = context.application.current();
    if (document == nullptr) {
        return kHostErrorUnavailable;
    }
    double resolution = document->resolution;
    if (descriptor.has(kKeyResolution)) {
        const UnitFloat* given = descriptor.unitFloat(kKeyResolution);
        if (given == nullptr || given->unit != fourCC("#Rsl") || !(given->value > 0.0)) {
            return kHostErrorParameter;
        }
        // The new resolution, not the document's present one, converts the sizes below, so a
        // length in physical units comes out right for the resized image.
        resolution = given->value;
    }
    bool bad = false;
    const std::optional<double> width =
        sizeOf(descriptor, kKeyWidth, resolution, document->width, &bad);
    const std::optional<double> height =
        sizeOf(descriptor, kKeyHeight, resolution, document->height, &bad);
    const bool* constrain = descriptor.boolean(fourCC("CnsP"));
    Interpolation interpolation = Interpolation::bicubic;
    if (const Enumerated* asked = descriptor.enumerated(fourCC("Intr")); asked != nullptr) {
        const auto* found =
            std::find_if(std::begin(kInterpolations), std::end(kInterpolations),
                         [&](const auto& named) { return named.value == asked->value; });
        // Once `bad` is set `found` is not read, which matters because it may be the end of the
        // table.
        bad = bad || found == std::end(kInterpolations);
        if (!bad) {
            interpolation = found->interpolation;
        }
    }
    if (bad) {
        return kHostErrorParameter;
    }
    if (width || height) {
        // Proportions are kept unless the descriptor explicitly says otherwise.
        const ImageSize target =
            imageSizeTarget(*document, width, height, constrain == nullptr || *constrain);
        if (const HostError error =
                resizeImage(*document, target.width, target.height, interpolation);
            error != kHostOk) {
            return error;
        }
    }
    // Set only after the resize has succeeded, so a failure leaves the old resolution in place.
    document->resolution = resolution;
    return recorded(*document, kHostOk, "Image Size");
}

// Unlike imageSize, both sides are required here, while the anchors may be left out. The
// document's own resolution converts the units.
HostError canvasSize(Context& context, const Descriptor& descriptor) {
    Document* document = context.application.current();
    if (document == nullptr) {
        return kHostErrorUnavailable;
    }
    const UnitFloat* width = descriptor.unitFloat(kKeyWidth);
    const UnitFloat* height = descriptor.unitFloat(kKeyHeight);
    const std::optional<int> pixelsWide =
        width != nullptr ? toWholePixels(*width, document->resolution) : std::nullopt;
    const std::optional<int> pixelsHigh =
        height != nullptr ? toWholePixels(*height, document->resolution) : std::nullopt;
    const std::optional<Anchor> horizontal = anchorOf(descriptor, kKeyHorizontal);
    const std::optional<Anchor> vertical = anchorOf(descriptor, kKeyVertical);
    if (!pixelsWide || !pixelsHigh || !horizontal || !vertical) {
        return kHostErrorParameter;
    }
    return recorded(*document,
                    resizeCanvas(*document, *pixelsWide, *pixelsHigh, *horizontal, *vertical),
                    "Canvas Size");
}

HostError crop(Context& context, const Descriptor&) {
    Document* document = context.application.current();
    if (document == nullptr) {
        return kHostErrorUnavailable;
    }
    return recorded(*document, cropToSelection(*document), "Crop");
}

HostError convertMode(Context& context, const Descriptor& descriptor) {
    Document* document = context.application.current();
    if (document == nullptr) {
        return kHostErrorUnavailable;
    }
    // RGB is the one target handled; the document's current mode does not matter.
    const ClassValue* mode = descriptor.classValue(kKeyTo);
    if (mode == nullptr || mode->classID != fourCC("RGBM")) {
        return kHostErrorNotSupported;
    }
    return recorded(*document, convertToRgb(*document), "RGB Color");
}

HostError close(Context& context, const Descriptor& descriptor) {
    const Enumerated* saving = descriptor.enumerated(fourCC("Svng"));
    // An absent saving option is accepted just like an explicit "no".
    if (saving != nullptr && saving->value != fourCC("N   ")) {
        return kHostErrorNotSupported;  // the stand-in never saves
    }
    return context.application.closeCurrent();
}

HostError exportDocument(Context& context, const Descriptor& descriptor) {
    // The same key carries two kinds of value: a string is the title of an export plug-in to run,
    // an object holds the options of a built-in export.
    if (const std::string* title = descriptor.string(kKeyUsing); title != nullptr) {
        return context.application.runExportPlugIn(*title);
    }
    const Object* options = descriptor.object(kKeyUsing);
    // This class is compared with the identifier the context gives for its string name, not with a
    // four-character code.
    if (options == nullptr || options->classID != context.id("SaveForWeb")) {
        return kHostErrorNotSupported;
    }
    return saveForWeb(context, options->descriptor);
}

}  // namespace layouthost::executor
