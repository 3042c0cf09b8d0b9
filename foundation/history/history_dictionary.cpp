// History entries, their lists and favourite files as property-list dictionaries.
#include "history/history_dictionary_internal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>

#include "helpers/kdict.h"
#include "settings/property_list_file.h"

namespace {

constexpr const char* kFavoriteVersionKey = "Version";
constexpr const char* kPrinterIDKey = "PrinterID";

// Ties a dictionary key to the member it fills. addEntryKeys and entryFromDictionary walk the same
// table, so a string added to it is both written and read.
struct EntryString {
    const char* key;
    HistoryString SetDataList::*member;
};
constexpr std::array<EntryString, 6> kEntryStrings{{
    {"NameString", &SetDataList::NameString},
    {"FileNameString", &SetDataList::FileNameString},
    {"DateString", &SetDataList::DateString},
    {"ColorSetString", &SetDataList::ColorSetString},
    {"PrinterNameString", &SetDataList::PrinterNameString},
    {"CommentString", &SetDataList::CommentString},
}};

struct EntryNumber {
    const char* key;
    std::int32_t SetDataList::*member;
};
// The numbers have names of their own so that entryFromFavoriteRoot can put together a list
// without DateCount.
constexpr EntryNumber kListNumber{"listNumber", &SetDataList::listNumber};
constexpr EntryNumber kDateCount{"DateCount", &SetDataList::DateCount};
constexpr EntryNumber kDefaultFlg{"DefaultFlg", &SetDataList::DefaultFlg};
constexpr EntryNumber kPrintFinish{"PrintFinish", &SetDataList::PrintFinish};
constexpr std::array<EntryNumber, 4> kEntryNumbers{kListNumber, kDateCount, kDefaultFlg,
                                                   kPrintFinish};

// A key that is missing or does not read as a number gives 0, so callers cannot tell it from a
// stored 0.
std::int32_t numberOrZero(const cf::Value& dict, const char* key) {
    std::int32_t number = 0;
    return kDict::DictGetSInt32(&dict, key, &number) == 0 ? number : 0;
}

// The text pointer is followed only when the look-up returns 0. Otherwise the string is none, and
// addEntryKeys leaves its key out when the entry is written again.
HistoryString stringOrNone(const cf::Value& dict, const char* key) {
    const std::string* text = nullptr;
    return kDict::DictGetCFString(&dict, key, &text) == 0 ? HistoryString(*text) : std::nullopt;
}

// Adds to a dictionary the caller made, so that a favourite file can hold the entry's keys beside
// its version and printer. The settings' keys go into the same dictionary, not into a nested one.
void addEntryKeys(const SetDataList& entry, cf::Value& dict) {
    for (const EntryString& field : kEntryStrings) {
        if (const HistoryString& text = entry.*field.member) {
            dict.set(field.key, cf::Value(*text));
        }
    }
    for (const EntryNumber& field : kEntryNumbers) {
        setDicNumber(&dict, &(entry.*field.member), kNumberSInt32, field.key);
    }
    if (entry.settings) {
        addSaveDict(&*entry.settings, &dict);
    }
}

// The entry's strings, the given numbers and its settings from an entry dictionary.
SetDataList entryFromDictionary(const cf::Value& dict, std::span<const EntryNumber> numbers) {
    SetDataList entry;
    for (const EntryString& field : kEntryStrings) {
        entry.*field.member = stringOrNone(dict, field.key);
    }
    for (const EntryNumber& field : numbers) {
        entry.*field.member = numberOrZero(dict, field.key);
    }
    // The settings are created whatever the dictionary holds, so an entry written without settings
    // has a settings object once it is read back.
    entry.settings.emplace();
    getSaveData(&dict, &*entry.settings);
    return entry;
}

// Only reals are looked at: 2.5 is a fraction, 2.0 and the integer 2 are not.
bool isFraction(const cf::Value& value) {
    const std::optional<double> real = value.isReal() ? value.real() : std::nullopt;
    return real && std::trunc(*real) != *real;
}

// Whether a value of the root, or an element of an array there (the curves), is a real that is no
// whole number: every number of an entry is whole, so such a value reads cut toward zero.
bool holdsFraction(const cf::Value& root) {
    const cf::Value::Dictionary* values = root.dictionary();
    if (values == nullptr) {
        return false;
    }
    // The search goes one level deep: values of the root and elements of its arrays. Dictionaries
    // or arrays nested further down are not searched.
    for (const auto& entry : *values) {
        const cf::Value& value = entry.second;
        const cf::Value::Array* elements = value.array();
        if (isFraction(value) ||
            (elements != nullptr && std::any_of(elements->begin(), elements->end(), isFraction))) {
            return true;
        }
    }
    return false;
}

// The key is a parameter because "job3.xml" and favourite files store the version under different
// names. A missing or unreadable version counts as the wrong one.
bool hasVersion100(const cf::Value& root, const char* key) {
    std::int32_t version = 0;
    return kDict::DictGetSInt32(&root, key, &version) == 0 && version == kPrintJobsVersion;
}

// An array of at most kMaxPrintJobs entries.
bool isEntryArray(const cf::Value& value) {
    // The size is asked for only after the type test, since array() gives null for other kinds of
    // value. The elements themselves are not examined.
    return value.isArray() && value.array()->size() <= kMaxPrintJobs;
}

// Whether `root` holds `key`, when at all, as a value that `fits` takes.
bool fitsWhenPresent(const cf::Value& root, const char* key, bool (*fits)(const cf::Value&)) {
    const cf::Value* value = root.find(key);
    return value == nullptr || fits(*value);
}

}  // namespace

// A root with the right version and neither list passes, because an absent key fits. The check
// covers both lists at once, so a bad favourites array also refuses the history beside it.
bool isJobFileRoot(const cf::Value& root) {
    return hasVersion100(root, kJobFileVersionKey) &&
           fitsWhenPresent(root, kJobsKey, isEntryArray) &&
           fitsWhenPresent(root, kFavoritesKey, isEntryArray);
}

cf::Value entryDictionary(const SetDataList& entry) {
    cf::Value dict = cf::Value::emptyDictionary();
    addEntryKeys(entry, dict);
    return dict;
}

cf::Value entryArray(const PrintJobs& list) {
    cf::Value array = cf::Value::emptyArray();
    for (const SetDataList& entry : list.entries) {
        array.append(entryDictionary(entry));
    }
    return array;
}

// The order of the tests matters: `array` is followed only after the look-up has succeeded. The
// size is checked again here because this function can be given a root that has not been through
// isJobFileRoot. Entries keep the order of the file, and duplicates stay.
PrintJobsPtr printJobsFromRoot(const cf::Value& root, const char* arrayKey, bool history) {
    const cf::Value* array = nullptr;
    if (!hasVersion100(root, kJobFileVersionKey) ||
        kDict::DictGetCFArrayRef(&root, arrayKey, &array) != 0 ||
        array->array()->size() > kMaxPrintJobs) {
        return nullptr;
    }
    auto list = std::make_unique<PrintJobs>();
    if (history) {
        std::int16_t todayCount = 0;
        kDict::DictGetSInt16(&root, kJobTodayCountKey, &todayCount);
        list->todayCount = todayCount;
        list->jobDate = stringOrNone(root, kJobDateKey);
    }
    list->entries.reserve(array->array()->size());
    for (const cf::Value& element : *array->array()) {
        list->entries.push_back(entryFromDictionary(element, kEntryNumbers));
    }
    return list;
}

// The version and printer written here are what entryFromFavoriteRoot compares before it accepts
// the file, so the two functions must change together.
cf::Value favoriteDictionary(std::int32_t printerID, const SetDataList& entry) {
    cf::Value dict = cf::Value::emptyDictionary();
    dict.set(kFavoriteVersionKey, cf::Value(std::int32_t{kPrintJobsVersion}));
    dict.set(kPrinterIDKey, cf::Value(printerID));
    addEntryKeys(entry, dict);
    return dict;
}

// Both checks come before the first write to `entry`, which is why a refused file leaves it
// untouched. `entry` must not be null; LoadFavoriteFile tests that before calling.
std::int32_t entryFromFavoriteRoot(const cf::Value& root, std::int32_t printerID,
                                   SetDataList* entry, bool* fractionsCut) {
    std::int32_t fileID = 0;
    if (!hasVersion100(root, kFavoriteVersionKey) ||
        kDict::DictGetSInt32(&root, kPrinterIDKey, &fileID) != 0 || fileID != printerID) {
        return kFavoriteFileNotForPrinter;
    }
    // The day's running number belongs to the history, never to an imported favourite.
    constexpr std::array<EntryNumber, 3> kImported{kListNumber, kDefaultFlg, kPrintFinish};
    // The assignment below replaces the whole entry, so the number is set aside and put back. With
    // 7 in the entry and 3 in the file, the entry still has 7 afterwards.
    const std::int32_t dateCount = entry->DateCount;
    *entry = entryFromDictionary(root, kImported);
    entry->DateCount = dateCount;
    // The root is examined, not the entry, because the entry's numbers have already lost their
    // fractions.
    if (fractionsCut != nullptr) {
        *fractionsCut = holdsFraction(root);
    }
    return 0;
}
