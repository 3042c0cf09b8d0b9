// What the executor's event and read handlers share: the codes they read, the unit conversion
// into pixels, and the context a handler works in.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "application.h"
#include "document_edits.h"
#include "layouthost/descriptor.h"
#include "layouthost/string_id_registry.h"

namespace layouthost::executor {

// Keys.
inline constexpr HostTypeID kKeyNull = fourCC("null");
inline constexpr HostTypeID kKeyName = fourCC("Nm  ");
inline constexpr HostTypeID kKeyTo = fourCC("T   ");
inline constexpr HostTypeID kKeyUsing = fourCC("Usng");
inline constexpr HostTypeID kKeyMode = fourCC("Md  ");
inline constexpr HostTypeID kKeyWidth = fourCC("Wdth");
inline constexpr HostTypeID kKeyHeight = fourCC("Hght");
inline constexpr HostTypeID kKeyResolution = fourCC("Rslt");
inline constexpr HostTypeID kKeyHorizontal = fourCC("Hrzn");
inline constexpr HostTypeID kKeyVertical = fourCC("Vrtc");
inline constexpr HostTypeID kKeyTop = fourCC("Top ");
inline constexpr HostTypeID kKeyLeft = fourCC("Left");
inline constexpr HostTypeID kKeyBottom = fourCC("Btom");
inline constexpr HostTypeID kKeyRight = fourCC("Rght");
inline constexpr HostTypeID kKeyRed = fourCC("Rd  ");
inline constexpr HostTypeID kKeyGreen = fourCC("Grn ");
inline constexpr HostTypeID kKeyBlue = fourCC("Bl  ");
inline constexpr HostTypeID kKeyFrom = fourCC("From");

// Classes and properties.
inline constexpr HostTypeID kClassDocument = fourCC("Dcmn");
inline constexpr HostTypeID kClassLayer = fourCC("Lyr ");
inline constexpr HostTypeID kClassApplication = fourCC("capp");
inline constexpr HostTypeID kClassHistoryState = fourCC("HstS");
inline constexpr HostTypeID kClassSnapshot = fourCC("SnpS");
inline constexpr HostTypeID kClassRgb = fourCC("RGBC");
inline constexpr HostTypeID kClassPoint = fourCC("Pnt ");

// Ordinals.
inline constexpr HostTypeID kOrdinal = fourCC("Ordn");
inline constexpr HostTypeID kOrdinalTarget = fourCC("Trgt");
inline constexpr HostTypeID kOrdinalFirst = fourCC("Frst");
inline constexpr HostTypeID kOrdinalLast = fourCC("Lst ");
inline constexpr HostTypeID kOrdinalNone = fourCC("None");

/// A length in pixels at `resolution` (pixels per inch): '#Pxl', '#Rlt' (1/72 inch), '#Mlm',
/// '#Rsl' (inches); none for any other unit.
std::optional<double> toPixels(const UnitFloat& length, double resolution);
/// The same, rounded to whole pixels with halves away from zero.
std::optional<int> toWholePixels(const UnitFloat& length, double resolution);

/// What an event handler works with.
struct Context {
    Application& application;
    StringIDRegistry& registry;
    HostTypeID id(std::string_view stringID) { return registry.typeID(stringID); }
};

/// `error`, after adding the history state `state` to `document` when it is 0.
HostError recorded(Document& document, HostError error, const char* state);

/// The descriptor under `key` of an object value, null when missing or of another kind.
const Descriptor* objectOf(const Descriptor& descriptor, HostTypeID key);
/// The index of the layer a reference element names (by name, index counted from the bottom,
/// identifier, or the target); none when there is no such layer.
std::optional<std::size_t> layerIndex(const Document& document, const ReferenceElement& element);

/// The anchor under `key`; centred when the key is missing, none for an unknown value
/// (executor_document.cpp).
std::optional<Anchor> anchorOf(const Descriptor& descriptor, HostTypeID key);
/// The size under `key` in pixels at `resolution` ('#Prc' of `current`); none when missing, and
/// `*bad` set when present but unreadable (executor_document.cpp).
std::optional<double> sizeOf(const Descriptor& descriptor, HostTypeID key, double resolution,
                             int current, bool* bad);
/// The point of an object of class 'Pnt ' in pixels; none when a coordinate is missing
/// (executor_layer.cpp).
std::optional<std::pair<double, double>> pointOf(const Descriptor* point, double resolution);
/// A colour sample under `key` as an integer or a float, 0 ... 255 (executor_set.cpp).
std::optional<std::uint8_t> sampleOf(const Descriptor& colour, HostTypeID key);

/// The reads (executor_get.cpp).
HostError getObject(Context& context, const Reference& reference, Descriptor& out);

}  // namespace layouthost::executor
