// Units, nested objects and layer references as the handlers read them.
#include <cmath>

#include "document_codes.h"
#include "executor_internal.h"

namespace layouthost::executor {

namespace {

// Turns values read from a descriptor into pixel counts, nested descriptors and layer positions,
// and answers with an empty optional or null when a unit, key or reference can't be resolved.
// toWholePixels builds on toPixels and adds the range check, while layerIndex looks one reference
// element up in the document's layers. recorded ends an edit by adding a history state only when
// the edit succeeded.
constexpr double kMillimetresPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;

}  // namespace

std::optional<double> toPixels(const UnitFloat& length, double resolution) {
    if (length.unit == fourCC("#Pxl")) {
        return length.value;
    }
    if (length.unit == fourCC("#Rlt")) {
        // Counted in points: 36 at a resolution of 300 gives 36 * 300 / 72 = 150 pixels.
        return length.value * resolution / kPointsPerInch;
    }
    if (length.unit == fourCC("#Mlm")) {
        return length.value / kMillimetresPerInch * resolution;
    }
    if (length.unit == fourCC("#Rsl")) {
        return length.value * resolution;
    }
    return std::nullopt;
}

std::optional<int> toWholePixels(const UnitFloat& length, double resolution) {
    const std::optional<double> pixels = toPixels(length, resolution);
    // This check has to come before lround, whose result is unspecified for NaN, infinities and
    // values too large for a long; fabs applies the limit to negative lengths too.
    if (!pixels || !std::isfinite(*pixels) || std::fabs(*pixels) > kLargestPixelCount) {
        return std::nullopt;
    }
    // Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
    return static_cast<int>(std::lround(*pixels));
}

const Descriptor* objectOf(const Descriptor& descriptor, HostTypeID key) {
    const Object* object = descriptor.object(key);
    return object != nullptr ? &object->descriptor : nullptr;
}

std::optional<std::size_t> layerIndex(const Document& document, const ReferenceElement& element) {
    using Form = ReferenceElement::Form;
    const std::size_t count = document.layers.size();
    switch (element.form) {
        case Form::Enumerated:
            if (element.enumerated.value == kOrdinalTarget) {
                return document.target;
            }
            return std::nullopt;
        case Form::Index:
            // Counted from 0, so with three layers 0 to 2 are accepted and 3 is not.
            return element.number < count ? std::optional<std::size_t>(element.number)
                                          : std::nullopt;
        case Form::Name:
        case Form::Identifier:
            // From the top, so that the uppermost of equally named layers is found.
            for (std::size_t i = count; i-- > 0;) {
                const Layer& layer = document.layers[i];
                if (element.form == Form::Name ? layer.name == element.name
                                               : layer.id == static_cast<int>(element.number)) {
                    return i;
                }
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// The error comes back unchanged, so a caller can return this call's result directly.
HostError recorded(Document& document, HostError error, const char* state) {
    if (error == kHostOk) {
        document.history.record(state);
    }
    return error;
}

}  // namespace layouthost::executor
