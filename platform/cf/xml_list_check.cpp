// Checks XML property lists on their text, without building a tree.
#include "cf/xml_list_check.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "cf/list_text.h"
#include "cf/saturating_count.h"
#include "cf/xml_markup_internal.h"

namespace cf::detail {
namespace {

constexpr int kOctalBase = 8;
constexpr std::array<std::string_view, 2> kHexadecimalPrefixes = {"0x", "0X"};
constexpr char kOctalPrefix = '0';
// The magnitude of the most negative integer that 64 bits hold.
constexpr std::uint64_t kLargestNegativeMagnitude = std::uint64_t{1} << 63;

// In XML a value at depth 0 lies inside the root element and is an element itself.
constexpr std::size_t kElementsAroundValue = 2;
constexpr std::string_view kDictionaryName = "dict";
constexpr std::string_view kKeyName = "key";
constexpr std::string_view kStringName = "string";
constexpr std::string_view kDataName = "data";
constexpr std::string_view kIntegerName = "integer";
constexpr std::string_view kDateName = "date";

// A date as libplist writes and reads it: "2024-02-29T12:30:15Z". libplist reads the date and
// the white space after it only when together they are shorter than 32 bytes, else it takes 1970.
constexpr std::string_view kDateForm = "dddd-dd-ddTdd:dd:ddZ";
constexpr char kDateDigit = 'd';
constexpr std::size_t kLongestDateText = 31;
constexpr std::size_t kYearAt = 0;
constexpr std::size_t kYearDigits = 4;
constexpr std::size_t kMonthAt = 5;
constexpr std::size_t kDayAt = 8;
constexpr std::size_t kHourAt = 11;
constexpr std::size_t kMinuteAt = 14;
constexpr std::size_t kSecondAt = 17;
constexpr std::size_t kTwoDigits = 2;
constexpr int kHours = 24;
constexpr int kMinutes = 60;
constexpr int kSeconds = 60;

/// What an element of the list is to libplist.
enum class Role { Dictionary, Key, String, Data, Other };

/// An element that the walk is inside.
struct OpenElement {
    Role role;
    std::size_t contentStart;  ///< where its content starts
    bool holdsElements = false;
    bool keyWaiting = false;    ///< a dictionary whose last key waits for its value
    std::uint32_t entries = 0;  ///< a dictionary's keys so far
    DictionaryKeys keys;        ///< a dictionary's keys whose text is known so far
};

/// A walk of the elements of an XML list that counts the tree libplist would build from them,
/// and gives up as soon as the tree is over the budget. A key opens an entry of a dictionary when
/// no key of the dictionary waits for its value; any other element of a dictionary, a key
/// included, is a value, as libplist takes them.
class XmlTreeWalk {
  public:
    XmlTreeWalk(std::string_view text, const ListBudget& budget) : text_(text), budget_(budget) {}

    bool run() {
        for (std::size_t at = text_.find('<'); at != kNowhere;) {
            const Markup markup = markupAt(text_, at);
            if (markup.end == kNowhere) {
                return false;
            }
            if (markup.kind == Construct::StartTag && !start(at, markup.end)) {
                return false;
            }
            if (markup.kind == Construct::EndTag && !open_.empty() && !end(at)) {
                return false;
            }
            at = text_.find('<', markup.end);
        }
        for (const OpenElement& element : open_) {  // left open: built before libplist fails
            if (!countComparisons(element)) {
                return false;
            }
        }
        return true;
    }

  private:
    bool start(std::size_t at, std::size_t end) {
        if (open_.size() == static_cast<std::size_t>(budget_.maxDepth) + kElementsAroundValue) {
            return false;  // an element deeper than the budget, empty or not
        }
        const std::string_view name = tagName(text_, at, Construct::StartTag);
        const bool empty = closesItself(text_, end);
        OpenElement* parent = open_.empty() ? nullptr : &open_.back();
        const Role role = roleOf(name, empty, parent);
        if (parent != nullptr) {  // below the root element: a key, or an object of the list
            parent->holdsElements = true;
            const bool over = role == Role::Key ? ++parent->entries > budget_.maxDictionaryEntries
                                                : ++objects_ > budget_.maxObjects;
            if (over) {
                return false;
            }
        }
        if (!empty) {
            open_.push_back(OpenElement{role, end, false, false, 0, {}});
        }
        return true;
    }

    static Role roleOf(std::string_view name, bool empty, OpenElement* parent) {
        if (parent != nullptr && parent->role == Role::Dictionary) {
            const bool key = name == kKeyName && !empty && !parent->keyWaiting;
            parent->keyWaiting = key;
            if (key) {
                return Role::Key;
            }
        }
        if (name == kDictionaryName) {
            return Role::Dictionary;
        }
        if (name == kStringName || name == kKeyName) {
            return Role::String;
        }
        return name == kDataName ? Role::Data : Role::Other;
    }

    bool end(std::size_t at) {
        const OpenElement element = std::move(open_.back());
        open_.pop_back();
        if (!element.holdsElements) {
            const std::string_view content =
                text_.substr(element.contentStart, at - element.contentStart);
            if (element.role == Role::Key) {
                const KeyText text = elementText(content);
                textBytes_ += text.length();
                open_.back().keys.add(text);
            } else if (element.role == Role::String) {
                textBytes_ += elementTextLength(content);
            } else if (element.role == Role::Data) {
                textBytes_ += dataLength(content);
            }
            if (textBytes_ > budget_.maxBytes) {
                return false;
            }
        }
        return countComparisons(element);
    }

    bool countComparisons(const OpenElement& element) {
        if (element.role == Role::Dictionary) {
            keyComparisons_ = saturatingSum(keyComparisons_, element.keys.comparisons());
        }
        return keyComparisons_ <= budget_.maxKeyComparisons;
    }

    std::string_view text_;
    const ListBudget& budget_;
    std::vector<OpenElement> open_;
    std::uint64_t objects_ = 0;
    std::uint64_t textBytes_ = 0;
    std::uint64_t keyComparisons_ = 0;
};

/// The base that libplist reads the digits of an integer in, the prefix that tells it taken off
/// the digits.
int integerBase(std::string_view& digits) {
    for (const std::string_view prefix : kHexadecimalPrefixes) {
        if (digits.starts_with(prefix)) {
            digits.remove_prefix(prefix.size());
            return kHexadecimalBase;
        }
    }
    if (digits.size() > 1 && digits.front() == kOctalPrefix) {
        digits.remove_prefix(1);
        return kOctalBase;
    }
    return kDecimalBase;
}

/// Whether the text of an integer element is an integer of 64 bits (see xmlIntegersWithin64Bits).
bool isIntegerWithin64Bits(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kXmlWhiteSpace);
    if (first == kNowhere) {
        return false;
    }
    text = text.substr(first, text.find_last_not_of(kXmlWhiteSpace) + 1 - first);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    const int base = integerBase(text);
    if (text.empty()) {
        return false;
    }
    std::uint64_t magnitude = 0;
    for (const char c : text) {
        const int digit = digitValue(c, base);
        if (digit < 0 || magnitude > (std::numeric_limits<std::uint64_t>::max() -
                                      static_cast<std::uint64_t>(digit)) /
                                         static_cast<std::uint64_t>(base)) {
            return false;
        }
        magnitude =
            magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    }
    return !negative || magnitude <= kLargestNegativeMagnitude;
}

/// The number of `digits` decimal digits at `at` of a text of the date form.
int dateField(std::string_view date, std::size_t at, std::size_t digits) {
    int value = 0;
    for (const char c : date.substr(at, digits)) {
        value = value * kDecimalBase + (c - '0');
    }
    return value;
}

/// Whether the text of a date element is a date that libplist reads as it is written (see
/// xmlDatesWellFormed).
bool isWellFormedDate(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kXmlWhiteSpace);
    if (first == kNowhere) {
        return false;
    }
    text.remove_prefix(first);
    if (text.size() > kLongestDateText ||
        text.find_first_not_of(kXmlWhiteSpace, kDateForm.size()) != kNowhere) {
        return false;
    }
    for (std::size_t i = 0; i < kDateForm.size(); ++i) {
        const bool digit = text.size() > i && text[i] >= '0' && text[i] <= '9';
        if (kDateForm[i] == kDateDigit ? !digit : text.size() <= i || text[i] != kDateForm[i]) {
            return false;
        }
    }
    const std::chrono::year_month_day date{
        std::chrono::year{dateField(text, kYearAt, kYearDigits)},
        std::chrono::month{static_cast<unsigned>(dateField(text, kMonthAt, kTwoDigits))},
        std::chrono::day{static_cast<unsigned>(dateField(text, kDayAt, kTwoDigits))}};
    return date.ok() && dateField(text, kHourAt, kTwoDigits) < kHours &&
           dateField(text, kMinuteAt, kTwoDigits) < kMinutes &&
           dateField(text, kSecondAt, kTwoDigits) < kSeconds;
}

/// Whether every element named `name` holds text, up to its end tag with no comment or section
/// inside, that `holds` accepts.
template <typename Accept>
bool everyElementHolds(std::string_view text, std::string_view name, Accept holds) {
    for (std::size_t at = text.find('<'); at != kNowhere;) {
        const Markup markup = markupAt(text, at);
        if (markup.end == kNowhere) {
            return false;
        }
        if (markup.kind == Construct::StartTag && tagName(text, at, markup.kind) == name) {
            const std::size_t close = text.find('<', markup.end);
            if (closesItself(text, markup.end) || close == kNowhere ||
                markupAt(text, close).kind != Construct::EndTag ||
                !holds(text.substr(markup.end, close - markup.end))) {
                return false;
            }
        }
        at = text.find('<', markup.end);
    }
    return true;
}

/// Whether every reference in text[from, to) is good.
bool referencesGood(std::string_view text, std::size_t from, std::size_t to) {
    const std::string_view part = text.substr(from, to - from);
    for (std::size_t at = part.find('&'); at != kNowhere; at = part.find('&', at + 1)) {
        const std::size_t end = part.find(';', at + 1);
        const auto character =
            end == kNowhere ? std::nullopt : referencedCharacter(part.substr(at + 1, end - at - 1));
        if (!character || !isXmlCharacter(*character)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool xmlListWithin(std::string_view text, const ListBudget& budget) {
    return XmlTreeWalk(text, budget).run();
}

bool xmlIntegersWithin64Bits(std::string_view text) {
    return everyElementHolds(text, kIntegerName, isIntegerWithin64Bits);
}

bool xmlDatesWellFormed(std::string_view text) {
    return everyElementHolds(text, kDateName, isWellFormedDate);
}

bool xmlReferencesWellFormed(std::string_view text) {
    std::size_t textStart = 0;
    for (std::size_t at = text.find('<'); at != kNowhere;) {
        const Markup markup = markupAt(text, at);
        if (markup.end == kNowhere || !referencesGood(text, textStart, at)) {
            return false;
        }
        const bool tag = markup.kind == Construct::StartTag || markup.kind == Construct::EndTag;
        if (tag && !referencesGood(text, at, markup.end)) {
            return false;
        }
        textStart = markup.end;
        at = text.find('<', markup.end);
    }
    return referencesGood(text, textStart, text.size());
}

}  // namespace cf::detail
