// The user's preferred language and region from the locale environment.
#include "language/user_language.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace {

constexpr int kRegionDefault = 0;
constexpr int kRegionSimplifiedChinese = 52;
constexpr int kRegionTraditionalChinese = 53;

// Keys are compared whole with an identifier already cut before its last dash, so they hold no
// country. Plain "zh" is absent because regionCodeFor settles it by country before the search.
constexpr std::array<std::pair<std::string_view, int>, 9> kRegionByLanguage{{
    {"ja", 14},
    {"en", 0},
    {"fr", 1},
    {"it", 4},
    {"de", 3},
    {"es", 8},
    {"ko", 51},
    {"zh-Hans", kRegionSimplifiedChinese},
    {"zh-Hant", kRegionTraditionalChinese},
}};

/// The countries whose locales measure in inches.
constexpr std::array<std::string_view, 3> kNonMetricCountries{"US", "LR", "MM"};

// The value of the first of `names` that is set and not empty.
std::string_view firstSet(std::initializer_list<const char*> names) {
    // A variable set to "" is passed over like an unset one. The view returned points into the
    // environment itself, so it must be used or copied before that variable is changed.
    for (const char* name : names) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

std::string_view localeEntry() {
    return firstSet({"LC_ALL", "LC_MESSAGES", "LANG"});
}

// "zh_TW.UTF-8@x" -> language "zh", rest "TW".
std::pair<std::string_view, std::string_view> splitLocale(std::string_view entry) {
    // Without "." or "@" the search gives npos, and substr then keeps the whole entry.
    entry = entry.substr(0, entry.find_first_of(".@"));
    const auto separator = entry.find_first_of("_-");
    if (separator == std::string_view::npos) {
        return {entry, {}};
    }
    // Only the first separator splits: "zh_Hant_TW" gives "zh" and "Hant_TW", so the rest may hold
    // a script as well as a country.
    return {entry.substr(0, separator), entry.substr(separator + 1)};
}

// The text before the last "-", or all of it.
std::string_view cutBeforeLastDash(std::string_view identifier) {
    return identifier.substr(0, identifier.rfind('-'));
}

bool traditionalChineseCountry(std::string_view country) {
    return country == "TW" || country == "HK" || country == "MO";
}

}  // namespace

namespace language {

std::string standardIdentifier(std::string_view localeName) {
    const auto [name, rest] = splitLocale(localeName);
    if (name.empty() || name == "C" || name == "POSIX") {
        return {};
    }
    std::string result(name);
    // "Han" matches both "Hans" and "Hant", so a script already given is kept. An empty rest is no
    // traditional Chinese country and gives "-Hans".
    if (name == "zh" && !rest.starts_with("Han")) {
        result += traditionalChineseCountry(rest) ? "-Hant" : "-Hans";
    }
    if (!rest.empty()) {
        result.append("-").append(rest);
    }
    // The rest may still hold underscores: "zh_Hant_TW" stands here as "zh-Hant_TW".
    std::replace(result.begin(), result.end(), '_', '-');
    return result;
}

std::string preferred() {
    std::string_view entry = firstSet({"LANGUAGE"});
    // Only the first entry counts. One that is empty, as in ":de", falls back to the locale
    // instead of moving on to "de".
    entry = entry.substr(0, entry.find(':'));
    return standardIdentifier(entry.empty() ? localeEntry() : entry);
}

std::string identifier() {
    return std::string(cutBeforeLastDash(preferred()));
}

std::string localeCountry() {
    return std::string(splitLocale(localeEntry()).second);
}

bool localeUsesMetricSystem() {
    const std::string country = localeCountry();
    return std::find(kNonMetricCountries.begin(), kNonMetricCountries.end(), country) ==
           kNonMetricCountries.end();
}

int regionCodeFor(std::string_view languageIdentifier, std::string_view countryCode) {
    // "zh-Hant-TW" becomes "zh-Hant" and is found in the table, while "zh-Hans" becomes "zh" and
    // is left to the country. An identifier without a dash, such as "ja", stays whole.
    const std::string_view language = cutBeforeLastDash(languageIdentifier);
    if (language == "zh") {
        return countryCode == "TW" ? kRegionTraditionalChinese : kRegionSimplifiedChinese;
    }
    for (const auto& [name, code] : kRegionByLanguage) {
        if (name == language) {
            return code;
        }
    }
    return kRegionDefault;
}

int regionCode() {
    return regionCodeFor(preferred(), localeCountry());
}

}  // namespace language
