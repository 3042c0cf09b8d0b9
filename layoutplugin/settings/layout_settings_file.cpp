// The layout settings file "mainInfo.plist": a dictionary of 17 keys. The canvas size is stored in
// pixels of the document open at the time, the thickness and bleed in the display unit as they
// were typed or read, unrounded.
#include "settings/layout_settings_file.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "actions/unit_conversion.h"
#include "cf/property_list.h"
#include "cf/value.h"
#include "language/user_language.h"
#include "settings/canvas_size_lookup.h"
#include "settings/layout_folders.h"
#include "settings/text_field.h"
#include "settings/unreadable_layout_files.h"

namespace layout {

namespace {

// These strings are the file's format. Renaming one makes the value in existing files read as
// missing, so its default takes over.
constexpr const char* kKeyPrinter = "PPLUGIN";
constexpr const char* kKeyUnit = "UNIT";
constexpr const char* kKeyEdgeType = "CANVAS_LAYOUT";
constexpr const char* kKeyCanvasSize = "CANVAS_SIZE";
constexpr const char* kKeyCanvasHeight = "CANVAS_SIZEV";
constexpr const char* kKeyCanvasWidth = "CANVAS_SIZEH";
constexpr const char* kKeyThicknessItem = "CANVAS_THICKNESSSL";
constexpr const char* kKeyThickness = "CANVAS_THICKNESS";
constexpr const char* kKeyBleedOn = "CANVAS_BLEED_CHECK";
constexpr const char* kKeyBleed = "CANVAS_BLEED";
constexpr const char* kKeyMarksOn = "CANVAS_REGISTRATION_MARK";
constexpr const char* kKeyRed = "CANVAS_ColorR";
constexpr const char* kKeyGreen = "CANVAS_ColorG";
constexpr const char* kKeyBlue = "CANVAS_ColorB";
constexpr const char* kKeyAspectRatio = "CANVAS_ASPECT_RATIO";
constexpr const char* kKeyWindowWidth = "WINDOWSIZE_WIDTH";
constexpr const char* kKeyWindowHeight = "WINDOWSIZE_HEIGHT";

// The defaults for keys that are missing or unusable. The bleed's default is in millimetres
// whatever the display unit.
constexpr int32_t kDefaultEdgeType = kEdgeMirrorWrap;
constexpr double kDefaultBleedMillimetres = 5.0;
constexpr double kWhite = 1.0;
constexpr double kFlagOn = 1.0;
constexpr double kFlagOff = 0.0;

// Each load and save tries to create the layout folder first. The path is returned even when that
// did not work, and the read or write that follows then fails on its own.
std::filesystem::path settingsPath() {
    makeLayoutFolder();
    return layoutFolder() / kLayoutSettingsFileName;
}

// Typed reads of one key; a missing key, one of another type or a number out of range reads as
// nothing.
std::optional<int64_t> integerAt(const cf::Value& settings, const char* key) {
    const cf::Value* value = settings.find(key);
    return value != nullptr && value->isInteger() ? value->integer() : std::nullopt;
}

std::optional<int32_t> integerInRange(const cf::Value& settings, const char* key, int64_t lowest,
                                      int64_t highest) {
    const std::optional<int64_t> value = integerAt(settings, key);
    // The range is tested on the 64-bit value before it is narrowed, so 4294967296 is refused
    // instead of wrapping to 0. The bounds passed in must themselves fit 32 bits.
    if (!value || *value < lowest || *value > highest) {
        return std::nullopt;
    }
    return static_cast<int32_t>(*value);
}

std::optional<double> realAt(const cf::Value& settings, const char* key) {
    const cf::Value* value = settings.find(key);
    const std::optional<double> real = value != nullptr ? value->real() : std::nullopt;
    // Infinities and NaN count as missing, so the comparisons and conversions that use these
    // values only meet finite numbers.
    return real && std::isfinite(*real) ? real : std::nullopt;
}

// A flag stored as a real 0.0 or 1.0; a Boolean is taken too.
std::optional<bool> flagAt(const cf::Value& settings, const char* key) {
    const cf::Value* value = settings.find(key);
    if (value != nullptr && value->isBoolean()) {
        return value->boolean();
    }
    const std::optional<double> real = realAt(settings, key);
    // Any real other than 0.0 means on, not just the 1.0 that saving writes.
    return real ? std::optional<bool>(*real != 0.0) : std::nullopt;
}

// Whether `a` and `b` differ at most in the case of ASCII letters.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, {}, lower, lower);
}

// The file holds the printer's name, not its index, so the choice is found again when the device
// list has changed order. Without a match the first entry is taken; the result 0 therefore does
// not prove that the list has a record.
int32_t printerIndex(const XMLFileDataInfoStr& lists, const cf::Value& settings) {
    const cf::Value* value = settings.find(kKeyPrinter);
    const std::string* name = value != nullptr ? value->string() : nullptr;
    if (name == nullptr) {
        return 0;
    }
    // A negative count becomes 0 and a count beyond the array is cut to its size, so the loop
    // stays within the records.
    const auto count =
        std::min<std::size_t>(std::max(lists.DeviceCount, 0), lists.DeviceData.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (equalIgnoringCase(*name, textFieldView(lists.DeviceData[i].PrinterName))) {
            return static_cast<int32_t>(i);
        }
    }
    return 0;
}

uint32_t defaultUnit() {
    return language::localeUsesMetricSystem() ? kDisplayMillimetres : kDisplayInches;
}

// The stored canvas-size index when the entry it names still gives the stored pixel sizes at the
// document's resolution; else 0, the size of the image.
int32_t canvasSizeIndex(const LayoutSettingsScope& scope, const cf::Value& settings) {
    // The lowest accepted index is 1, because a stored 0 already means the image size and needs no
    // comparison.
    const std::optional<int32_t> index =
        integerInRange(settings, kKeyCanvasSize, 1, std::numeric_limits<int32_t>::max());
    const std::optional<double> height = realAt(settings, kKeyCanvasHeight);
    const std::optional<double> width = realAt(settings, kKeyCanvasWidth);
    if (!index || !height || !width) {
        return 0;
    }
    double horizontal = 0.0;
    double vertical = 0.0;
    if (GetCanvasSizeFromList(scope.lists, scope.document, *index, horizontal, vertical) != 0) {
        return 0;
    }
    // Exact equality works because saving computes the stored sizes with the same lookup. A 300 mm
    // width saved at 300 pixels per inch is 3543; at 150 the entry gives about 1772, so the index
    // falls back to 0. The test also catches an index that names a different size after the lists
    // have changed.
    return horizontal == *width && vertical == *height ? *index : 0;
}

void readCanvasSize(const LayoutSettingsScope& scope, const cf::Value& settings,
                    UICanvasSettingsStr& record) {
    record.CANVAS_SIZE_LIST = canvasSizeIndex(scope, settings);
    // The index is now either 0 or one that was just looked up successfully, so the result needs
    // no check. For 0 this fills in the document's own size.
    GetCanvasSizeFromList(scope.lists, scope.document, record.CANVAS_SIZE_LIST,
                          record.CANVAS_SIZEH_EDIT, record.CANVAS_SIZEV_EDIT);
}

// The thickness and the bleed are kept as the file holds them and rounded only to the whole
// pixels of the document: a file written beside a document of another resolution keeps its
// lengths for the next.
void readThickness(const cf::Value& settings, UICanvasSettingsStr& record) {
    record.CANVAS_THICKNESS_LIST =
        integerInRange(settings, kKeyThicknessItem, 0, kThicknessUserValue).value_or(0);
    // Only the user item takes its length from the file, in the stored display unit, with 0 when
    // the key is missing. For the other items the stored length is ignored.
    if (record.CANVAS_THICKNESS_LIST == kThicknessUserValue) {
        const std::optional<double> thickness = realAt(settings, kKeyThickness);
        keepGivenLength(record, unitnameUItoPS(record.unit), thickness.value_or(0.0),
                        record.CANVAS_THICKNESS_EDIT, record.thicknessAsGiven);
    } else {
        // The index is 0 or 1 here: the range check allows up to 2, and 2 went to the branch
        // above. Item 0 is 19.05 mm, which is 225 pixels at 300 pixels per inch.
        keepGivenLength(record, kUnitMillimetres, CVTHICKNESS_SIZE[record.CANVAS_THICKNESS_LIST],
                        record.CANVAS_THICKNESS_EDIT, record.thicknessAsGiven);
    }
}

void readBleed(const cf::Value& settings, UICanvasSettingsStr& record) {
    record.CANVAS_BLEED_CHECK = flagAt(settings, kKeyBleedOn).value_or(true);
    const std::optional<double> bleed = realAt(settings, kKeyBleed);
    // A stored bleed is in the record's display unit, while the default is passed as millimetres.
    // With inches chosen, a missing key thus still gives 5 mm, not 5 inches.
    if (bleed) {
        keepGivenLength(record, unitnameUItoPS(record.unit), *bleed, record.CANVAS_BLEED_EDIT,
                        record.bleedAsGiven);
    } else {
        keepGivenLength(record, kUnitMillimetres, kDefaultBleedMillimetres,
                        record.CANVAS_BLEED_EDIT, record.bleedAsGiven);
    }
}

// The edge colour: all three components between 0.0 and 1.0, else white.
void readColour(const cf::Value& settings, UICanvasSettingsStr& record) {
    const auto component = [&](const char* key) {
        const std::optional<double> value = realAt(settings, key);
        return value && *value >= 0.0 && *value <= 1.0 ? value : std::nullopt;
    };
    const std::optional<double> red = component(kKeyRed);
    const std::optional<double> green = component(kKeyGreen);
    const std::optional<double> blue = component(kKeyBlue);
    // One missing or out-of-range component turns the whole colour white, so a damaged file cannot
    // produce a mix of stored and default components.
    const bool complete = red && green && blue;
    record.BACKGColorR = complete ? *red : kWhite;
    record.BACKGColorG = complete ? *green : kWhite;
    record.BACKGColorB = complete ? *blue : kWhite;
}

// Builds the complete record from whatever the dictionary holds; an empty one yields the defaults.
// The order matters: the unit and the resolution have to be in the record before the thickness and
// the bleed, which are converted with both.
void fillSettings(const LayoutSettingsScope& scope, const cf::Value& settings,
                  UICanvasSettingsStr& record, LayoutWindowSize& windowSize) {
    // Clears the fields that have no key in the file, such as the image offsets and their check
    // box, so nothing from an earlier document remains.
    record = UICanvasSettingsStr{};
    record.dev = printerIndex(scope.lists, settings);
    const std::optional<int32_t> unit =
        integerInRange(settings, kKeyUnit, kDisplayMillimetres, kDisplayPixels);
    record.unit = unit ? static_cast<uint32_t>(*unit) : defaultUnit();
    record.RESOLUTION_EDIT = scope.document.Resolution;
    record.SELECT_LAYOUT_LIST =
        integerInRange(settings, kKeyEdgeType, 0, kEdgeTypeCount - 1).value_or(kDefaultEdgeType);
    readCanvasSize(scope, settings, record);
    readThickness(settings, record);
    readBleed(settings, record);
    record.REGISTRATION_MARK_CHECK = flagAt(settings, kKeyMarksOn).value_or(true);
    readColour(settings, record);
    record.ASPECT_RATIO = flagAt(settings, kKeyAspectRatio).value_or(true);
    // A window size that was never stored is reported as 0 by 0.
    windowSize.width = realAt(settings, kKeyWindowWidth).value_or(0.0);
    windowSize.height = realAt(settings, kKeyWindowHeight).value_or(0.0);
}

std::string printerName(const XMLFileDataInfoStr& lists, int32_t dev) {
    const auto index = static_cast<std::size_t>(dev);
    // An index outside the device list gives an empty name instead of a read past the records.
    if (dev < 0 || dev >= lists.DeviceCount || index >= lists.DeviceData.size()) {
        return {};
    }
    return std::string(textFieldView(lists.DeviceData[index].PrinterName));
}

double flag(bool on) {
    return on ? kFlagOn : kFlagOff;
}

cf::Value settingsDictionary(const LayoutSettingsScope& scope, const UICanvasSettingsStr& record,
                             const LayoutWindowSize& windowSize) {
    double horizontal = 0.0;
    double vertical = 0.0;
    // The size is looked up from the index again rather than copied from the record's edit fields,
    // since canvasSizeIndex compares the stored numbers with this very lookup. If the index is
    // past the lists, both stay 0.
    GetCanvasSizeFromList(scope.lists, scope.document, record.CANVAS_SIZE_LIST, horizontal,
                          vertical);
    cf::Value settings = cf::Value::emptyDictionary();
    settings.set(kKeyPrinter, printerName(scope.lists, record.dev));
    settings.set(kKeyUnit, static_cast<int32_t>(record.unit));
    settings.set(kKeyEdgeType, record.SELECT_LAYOUT_LIST);
    settings.set(kKeyCanvasSize, record.CANVAS_SIZE_LIST);
    settings.set(kKeyCanvasHeight, vertical);
    settings.set(kKeyCanvasWidth, horizontal);
    settings.set(kKeyThicknessItem, record.CANVAS_THICKNESS_LIST);
    // Converted from the unrounded length. 5 mm at 72 pixels per inch is about 14.17 pixels;
    // saving from the rounded 14 would store about 4.94 mm and drift with each load and save. The
    // number only has meaning together with the unit stored above.
    settings.set(kKeyThickness, givenLengthInDisplayUnit(record, record.thicknessAsGiven));
    settings.set(kKeyBleedOn, flag(record.CANVAS_BLEED_CHECK));
    settings.set(kKeyBleed, givenLengthInDisplayUnit(record, record.bleedAsGiven));
    settings.set(kKeyMarksOn, flag(record.REGISTRATION_MARK_CHECK));
    settings.set(kKeyRed, record.BACKGColorR);
    settings.set(kKeyGreen, record.BACKGColorG);
    settings.set(kKeyBlue, record.BACKGColorB);
    settings.set(kKeyAspectRatio, flag(record.ASPECT_RATIO));
    settings.set(kKeyWindowWidth, windowSize.width);
    settings.set(kKeyWindowHeight, windowSize.height);
    return settings;
}

}  // namespace

void loadLayoutSettings(const LayoutSettingsScope& scope, UICanvasSettingsStr& settings,
                        LayoutWindowSize& windowSize) {
    const std::filesystem::path path = settingsPath();
    cf::Value stored;
    // A file that cannot be read and one whose top level is not a dictionary are handled alike: it
    // is set aside and the dialog starts with the defaults.
    if (cf::readPropertyListFile(path, stored) != cf::PlistStatus::Ok || !stored.isDictionary()) {
        unreadableLayoutFiles().setAside(path);  // nothing when it is only missing
        // Replaces whatever the read left behind, so that every key is looked up in a real
        // dictionary and falls to its default.
        stored = cf::Value::emptyDictionary();
    }
    fillSettings(scope, stored, settings, windowSize);
}

// Neither reads nor changes the settings file; stored settings stay on disk until the next save.
// The printer, canvas size and unit still depend on the scope and the locale, so the defaults are
// not fixed values.
void defaultLayoutSettings(const LayoutSettingsScope& scope, UICanvasSettingsStr& settings,
                           LayoutWindowSize& windowSize) {
    makeLayoutFolder();
    fillSettings(scope, cf::Value::emptyDictionary(), settings, windowSize);
}

bool saveLayoutSettings(const LayoutSettingsScope& scope, const UICanvasSettingsStr& settings,
                        const LayoutWindowSize& windowSize) {
    const std::filesystem::path path = settingsPath();
    // A file that was refused on loading and could not be set aside must not be overwritten, so
    // nothing is written and the save reports false.
    if (!unreadableLayoutFiles().replaceable(path)) {
        return false;
    }
    return cf::writePropertyListFile(path, settingsDictionary(scope, settings, windowSize)) ==
           cf::PlistStatus::Ok;
}

// Any mode other than load or defaults saves, so a new mode needs its own branch before the last
// one. The result is 0 in each case; whether a save succeeded is told only by saveLayoutSettings.
int32_t SLInitDlgData(int32_t mode, const LayoutSettingsScope& scope, UICanvasSettingsStr& settings,
                      LayoutWindowSize& windowSize) {
    if (mode == kSettingsLoad) {
        loadLayoutSettings(scope, settings, windowSize);
    } else if (mode == kSettingsDefaults) {
        defaultLayoutSettings(scope, settings, windowSize);
    } else {
        saveLayoutSettings(scope, settings, windowSize);
    }
    return 0;
}

}  // namespace layout
