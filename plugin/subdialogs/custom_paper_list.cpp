/*
 * Reads and changes the user's list of paper sizes and converts between typed text, stored tenths
 * of a millimetre and limits in hundredths. readMenu() copies the rows into a PaperList, while
 * changes go to the menu data itself, so a position found in a copy holds only until the list
 * changes. Typed sizes are parsed as decimals, cut to whole units in 64-bit integers, and brought
 * back to 32 bits by saturated().
 */
#include "subdialogs/custom_paper_list.h"

#include <algorithm>
#include <limits>

#include "helpers/unit_conversion.h"
#include "page_geometry/image_size.h"
#include "page_geometry/length_texts.h"
#include "page_geometry/typed_decimal.h"
#include "paper/paper_lists.h"

namespace subdialogs {
namespace {

using page_geometry::kUnitInch;
using page_geometry::kUnitMillimetre;

constexpr std::int32_t kEnabled = 1;
constexpr std::int64_t kTenthsPerWhole = 10;
/// Thousandths of an inch to tenths of a millimetre: x 254 / 1000.
constexpr std::int64_t kTenthsMmPerInch = 254;
constexpr std::int64_t kThousandthsPerInch = 1000;
constexpr int kTenthsDecimals = 1;
constexpr int kHundredthsDecimals = 2;
constexpr int kThousandthsDecimals = 3;

constexpr std::string_view kSpace = " ";
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";  // U+3000
constexpr std::string_view kBackslashOrYen[] = {"\\", "\xC2\xA5", "\xEF\xBF\xA5"};

// A value outside 32 bits ends at the nearest limit instead of changing its sign or size in the
// cast.
std::int32_t saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

/// Half up, for the non-negative values of paper sizes.
std::int64_t roundedQuotient(std::int64_t numerator, std::int64_t denominator) {
    return (numerator + denominator / 2) / denominator;
}

/// A limit (hundredths of a millimetre) in thousandths of an inch, on a whole hundredth of an
/// inch as it is shown.
std::int64_t inchLimitThousandths(std::uint32_t limit) {
    // The unsigned limit may exceed a signed 32-bit value, hence saturated(). The result is then
    // rounded to hundredths: 8504 becomes 850 * 10 = 8500, and 8505 becomes 8510.
    const std::int64_t thousandths = mm2inch(saturated(limit));
    return roundedQuotient(thousandths, kTenthsPerWhole) * kTenthsPerWhole;
}

std::optional<page_geometry::TypedDecimal> parsed(std::string_view text,
                                                  std::string_view decimalMark) {
    return page_geometry::parseTypedDecimal(text, decimalMark);
}

// Multiplying before dividing keeps the fraction for the rounding: 4125 thousandths give 1047750,
// and (1047750 + 500) / 1000 = 1048 tenths.
std::int32_t thousandthsToTenths(std::int64_t thousandths) {
    return saturated(roundedQuotient(thousandths * kTenthsMmPerInch, kThousandthsPerInch));
}

cf::Value::Array* rows(MenuDataArray customList) {
    return customList == nullptr ? nullptr : customList->array();
}

PaperList readMenu(MenuDataArray menu, bool standard) {
    PaperList papers;
    const std::size_t count = customPaperCount(menu);
    // GetMenuData counts rows from 1, whereas the positions that the other functions here take and
    // return count from 0.
    for (std::size_t index = 1; index <= count; ++index) {
        const char* name = nullptr;
        PaperEntry entry;
        bool enabled = false;
        KMenu::GetMenuData(menu, &name, &entry.id, &entry.width, &entry.height, &enabled,
                           static_cast<std::int32_t>(index));
        // A std::string must not be built from a null pointer, so a row without a name gets an
        // empty one.
        entry.name = name == nullptr ? "" : name;
        entry.standard = standard;
        papers.push_back(std::move(entry));
    }
    return papers;
}

}  // namespace

PaperList standardPapers(std::int32_t printerID) {
    MenuDataArray menu = nullptr;
    if (KMenu::NewMenuData(&menu) != 0) {
        return {};
    }
    ConstructOutPutPaperList(printerID, kCustomPaperSource, menu);
    // The names are copied into strings here, so this has to come before the menu is disposed of.
    PaperList papers = readMenu(menu, true);
    KMenu::DisposeMenuData(&menu);
    return papers;
}

PaperList customPapers(MenuDataArray customList) {
    return readMenu(customList, false);
}

bool isCustomPaperID(std::int32_t id) {
    return id >= kFirstCustomPaperID;
}

std::size_t customPaperCount(MenuDataArray customList) {
    const cf::Value::Array* list = rows(customList);
    return list == nullptr ? 0 : list->size();
}

std::optional<std::size_t> findCustomPaper(MenuDataArray customList, std::string_view name) {
    const PaperList papers = customPapers(customList);
    const auto found = std::find_if(papers.begin(), papers.end(),
                                    [name](const PaperEntry& paper) { return paper.name == name; });
    if (found == papers.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - papers.begin());
}

void replaceCustomPaper(MenuDataArray customList, std::size_t index, const std::string& name,
                        std::int32_t width, std::int32_t height) {
    const PaperList papers = customPapers(customList);
    if (index >= papers.size()) {
        return;
    }
    // Taken from the copied rows, so the identifier outlives the removal of its row.
    const std::int32_t id = papers[index].id;
    removeCustomPaper(customList, index);
    // The index goes in as it is, counted from 0, so that the new row takes the place of the one
    // removed.
    KMenu::InsertMenuData(customList, static_cast<std::int32_t>(index), name.c_str(), id, width,
                          height, kEnabled);
}

std::optional<std::int32_t> nextCustomPaperID(MenuDataArray customList) {
    // Starting one below the first identifier makes an empty list give 30000. The highest
    // identifier counts, not the number of rows, so a gap is not filled: 30000 and 30002 give
    // 30003.
    std::int32_t highest = kFirstCustomPaperID - 1;
    for (const PaperEntry& paper : customPapers(customList)) {
        highest = std::max(highest, paper.id);
    }
    // Adding 1 to the largest value would overflow a signed integer, which is undefined.
    if (highest == std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return highest + 1;
}

void appendCustomPaper(MenuDataArray customList, std::int32_t id, const std::string& name,
                       std::int32_t width, std::int32_t height) {
    KMenu::AddMenuData(customList, name.c_str(), id, width, height, kEnabled);
}

void removeCustomPaper(MenuDataArray customList, std::size_t index) {
    cf::Value::Array* list = rows(customList);
    // A missing list or an index past the end changes nothing.
    if (list != nullptr && index < list->size()) {
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(index));
    }
}

// An empty name gives false, so a caller that refuses empty names has to test for them separately.
bool isBlankPaperName(std::string_view utf8) {
    if (utf8.empty()) {
        return false;
    }
    while (!utf8.empty()) {
        if (utf8.starts_with(kSpace)) {
            utf8.remove_prefix(kSpace.size());
        } else if (utf8.starts_with(kIdeographicSpace)) {
            utf8.remove_prefix(kIdeographicSpace.size());
        } else {
            return false;
        }
    }
    return true;
}

// A plain byte search is enough, since in UTF-8 the bytes of one character cannot turn up inside
// another.
bool hasBackslashOrYen(std::string_view utf8) {
    return std::any_of(std::begin(kBackslashOrYen), std::end(kBackslashOrYen),
                       [utf8](std::string_view mark) { return utf8.find(mark) != utf8.npos; });
}

std::optional<std::int32_t> typedSideTenths(std::string_view text, std::string_view decimalMark,
                                            std::int32_t unit) {
    const auto value = parsed(text, decimalMark);
    if (!value) {
        return std::nullopt;
    }
    // Typed "8.5" in inches gives 8500 thousandths and so 2159 tenths. Any other unit is read as
    // millimetres, where "210.19" is cut to 2101.
    if (unit == kUnitInch) {
        return thousandthsToTenths(value->truncatedTo(kThousandthsDecimals));
    }
    return saturated(value->truncatedTo(kTenthsDecimals));
}

bool typedSideWithin(std::string_view text, std::string_view decimalMark, std::int32_t unit,
                     std::uint32_t minimum, std::uint32_t maximum) {
    // This comes before the parsing, so with another unit even text that is not a number is
    // accepted.
    if (unit != kUnitMillimetre && unit != kUnitInch) {
        return true;
    }
    const auto value = parsed(text, decimalMark);
    if (!value) {
        return false;
    }
    if (unit == kUnitInch) {
        // Cutting comes before comparing: against a maximum of 8500, "8.5004" becomes 8500 and
        // passes, while "8.504" becomes 8504 and does not.
        const std::int64_t thousandths = value->truncatedTo(kThousandthsDecimals);
        return thousandths >= inchLimitThousandths(minimum) &&
               thousandths <= inchLimitThousandths(maximum);
    }
    const std::int64_t hundredths = value->truncatedTo(kHundredthsDecimals);
    // The unsigned limits widen to 64 bits here, so a negative value would compare as negative.
    return hundredths >= minimum && hundredths <= maximum;
}

std::optional<std::int32_t> registeredSideTenths(std::string_view text,
                                                 std::string_view decimalMark, std::int32_t unit,
                                                 std::uint32_t minimum, std::uint32_t maximum) {
    const auto value = parsed(text, decimalMark);
    if (!value) {
        return std::nullopt;
    }
    // Rounds where typedSideTenths() cuts: "210.05" is 21005 hundredths and gives 2101 here, but
    // 2100 there.
    const std::int32_t tenths =
        unit == kUnitInch
            ? thousandthsToTenths(value->truncatedTo(kThousandthsDecimals))
            : saturated(roundedQuotient(value->truncatedTo(kHundredthsDecimals), kTenthsPerWhole));
    // Limiting comes last because rounding can step over a limit: with a maximum of 21006,
    // "210.06" rounds to 2101 tenths, which is 21010 hundredths, and is brought back to 2100.
    return clampedSideTenths(tenths, minimum, maximum);
}

// A minimum of 10001 gives (10001 + 9) / 10 = 1001 tenths, and a maximum of 21006 gives 2100.
std::int32_t clampedSideTenths(std::int32_t tenths, std::uint32_t minimum, std::uint32_t maximum) {
    // The whole tenths inside the limits; limits the wrong way round leave the maximum.
    const std::int64_t lowest =
        (static_cast<std::int64_t>(minimum) + kTenthsPerWhole - 1) / kTenthsPerWhole;
    const std::int64_t highest = maximum / kTenthsPerWhole;
    // The maximum is applied last and so wins. Limits of 1003 and 1008 have no whole tenth between
    // them: lowest is 101, highest 100, and the result is 100. std::clamp would be undefined for
    // such a pair.
    return saturated(std::min<std::int64_t>(std::max<std::int64_t>(tenths, lowest), highest));
}

std::string limitText(std::uint32_t limit, std::int32_t unit, bool minimum) {
    // Uses the same rounded limit as typedSideWithin(), so the inch value shown is the one that
    // typed sides are compared with.
    if (unit == kUnitInch) {
        return page_geometry::lengthText(saturated(inchLimitThousandths(limit)), kUnitInch, ".");
    }
    // A minimum is raised to the next tenth, so that the value shown is not below the limit: 10001
    // becomes 10010, while 10000 stays.
    const std::int64_t shown = minimum ? (static_cast<std::int64_t>(limit) + kTenthsPerWhole - 1) /
                                             kTenthsPerWhole * kTenthsPerWhole
                                       : limit;
    return page_geometry::lengthText(saturated(shown), kUnitMillimetre, ".");
}

}  // namespace subdialogs
