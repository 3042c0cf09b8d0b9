// The custom paper dialog's lists and size arithmetic, without any window: the list of all papers
// (the model's standard sizes, then the user's own), the user's own list in the settings model
// (found, overwritten, added to and deleted from by name), the names it refuses, and the sizes
// typed in millimetres or inches against the model's limits. Typed sizes are read as exact
// decimals, so that a value typed exactly at a limit is never taken for one just beside it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "helpers/kmenu.h"
#include "page_geometry/custom_paper_limits.h"

namespace subdialogs {

/// The first identifier of the user's own sizes; standard sizes lie below it.
inline constexpr std::int32_t kFirstCustomPaperID = 30000;
/// The most sizes of the user's own.
inline constexpr std::size_t kMaxCustomPapers = 50;
/// The paper source whose standard sizes and limits the dialog shows: roll paper.
inline constexpr std::uint16_t kCustomPaperSource = 512;

/// A paper of the dialog's list; sizes in tenths of a millimetre.
struct PaperEntry {
    std::string name;
    std::int32_t id = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool standard = false;  ///< one of the model's sizes (its enable flag)
    friend bool operator==(const PaperEntry&, const PaperEntry&) = default;
};
using PaperList = std::vector<PaperEntry>;

/// The model's standard roll paper sizes, in the model's order; empty when the model has none.
/// Reads only the model-information bundle, so a worker thread may call it.
PaperList standardPapers(std::int32_t printerID);
/// The rows of a custom paper list, in order, as sizes of the user's own.
PaperList customPapers(MenuDataArray customList);

bool isCustomPaperID(std::int32_t id);

// The settings model's list of the user's sizes (rows: name, identifier, width, height, enabled).
/// Its number of rows; 0 without a list.
std::size_t customPaperCount(MenuDataArray customList);
/// The position (from 0) of the first row named `name`.
std::optional<std::size_t> findCustomPaper(MenuDataArray customList, std::string_view name);
/// Replaces the row at `index` by one with the same identifier and the new name and sizes.
void replaceCustomPaper(MenuDataArray customList, std::size_t index, const std::string& name,
                        std::int32_t width, std::int32_t height);
/// The identifier a new size takes: one past the highest of the user's sizes, kFirstCustomPaperID
/// for the first; none when the highest is the largest identifier there is.
std::optional<std::int32_t> nextCustomPaperID(MenuDataArray customList);
/// Appends a size with the identifier `id`.
void appendCustomPaper(MenuDataArray customList, std::int32_t id, const std::string& name,
                       std::int32_t width, std::int32_t height);
void removeCustomPaper(MenuDataArray customList, std::size_t index);

// Names.
/// True when the name holds nothing but spaces and ideographic spaces (and at least one).
bool isBlankPaperName(std::string_view utf8);
/// True when the name holds a backslash, a yen sign or a fullwidth yen sign.
bool hasBackslashOrYen(std::string_view utf8);

// Sizes. `limits` are the model's custom paper limits (hundredths of a millimetre); unit 2 is
// millimetres, 4 inches.
/// A typed side in tenths of a millimetre: millimetres cut to tenths; inches cut to thousandths,
/// then converted and rounded half up. None for text that is not a number.
std::optional<std::int32_t> typedSideTenths(std::string_view text, std::string_view decimalMark,
                                            std::int32_t unit);
/// Whether a typed side lies within [minimum, maximum] (hundredths of a millimetre): millimetres
/// cut to hundredths against the limits; inches cut to thousandths against the limits converted
/// and rounded to whole hundredths of an inch, as they are shown. Text that is not a number lies
/// outside; any unit but millimetres and inches takes every side.
bool typedSideWithin(std::string_view text, std::string_view decimalMark, std::int32_t unit,
                     std::uint32_t minimum, std::uint32_t maximum);
/// The side a registration stores (tenths of a millimetre): millimetres rounded half up to tenths,
/// inches converted; then kept within the limits. None for text that is not a number.
std::optional<std::int32_t> registeredSideTenths(std::string_view text,
                                                 std::string_view decimalMark, std::int32_t unit,
                                                 std::uint32_t minimum, std::uint32_t maximum);
/// `tenths` kept within [minimum, maximum] (hundredths of a millimetre), in whole tenths.
std::int32_t clampedSideTenths(std::int32_t tenths, std::uint32_t minimum, std::uint32_t maximum);
/// A limit as the range text shows it: millimetres to a tenth (a minimum rounded up, a maximum
/// cut), inches rounded to hundredths; "." as the decimal mark.
std::string limitText(std::uint32_t limit, std::int32_t unit, bool minimum);

}  // namespace subdialogs
