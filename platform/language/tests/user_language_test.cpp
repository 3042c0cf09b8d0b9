// The user's language and region from the locale environment.
#include "language/user_language.h"

#include <gtest/gtest.h>

#include <utility>

#include "support/scoped_variable.h"

namespace {

using testsupport::ScopedVariable;

// The names go straight into the function, so the environment plays no part. "zh_HK" gains "Hant"
// from its country and bare "zh" falls to "Hans", while "zh_Hant_TW" already carries a script and
// must not get a second one.
TEST(UserLanguage, StandardIdentifiers) {
    const struct {
        const char* name;
        const char* identifier;
    } cases[] = {
        {"zh_TW.UTF-8", "zh-Hant-TW"},
        {"zh_HK", "zh-Hant-HK"},
        {"zh_MO", "zh-Hant-MO"},
        {"zh_CN.UTF-8", "zh-Hans-CN"},
        {"zh", "zh-Hans"},
        {"zh-Hant-TW", "zh-Hant-TW"},
        {"zh_Hant_TW", "zh-Hant-TW"},
        {"de_DE@euro", "de-DE"},
        {"en_US.UTF-8", "en-US"},
        {"ja", "ja"},
        {"C.UTF-8", ""},
        {"POSIX", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(language::standardIdentifier(c.name), c.identifier) << c.name;
    }
}

// The identifier is cut before its last dash first, so "zh-Hans-CN" is looked up as "zh-Hans", but
// "zh-Hans" shrinks to "zh" and the country then decides: 53 for TW, 52 for CN. "en-US" gets its 0
// from the table, "pt-BR" gets the same 0 as the default.
TEST(UserLanguage, RegionCodesOfIdentifiers) {
    const struct {
        const char* language;
        const char* country;
        int code;
    } cases[] = {
        {"ja", "", 14},
        {"ja-JP", "JP", 14},
        {"en-US", "US", 0},
        {"fr-FR", "", 1},
        {"it", "", 4},
        {"de-DE", "", 3},
        {"es-ES", "", 8},
        {"ko-KR", "", 51},
        {"zh-Hans-CN", "CN", 52},
        {"zh-Hant-TW", "TW", 53},
        {"zh-Hans", "TW", 53},
        {"zh-Hans", "CN", 52},
        {"zh-TW", "TW", 53},
        {"zh", "HK", 52},
        {"pt-BR", "BR", 0},
        {"", "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(language::regionCodeFor(c.language, c.country), c.code)
            << c.language << "/" << c.country;
    }
}

// $LANGUAGE decides the language and the locale variables the country, so a row can mix them:
// "pt_BR" with "zh_TW.UTF-8" gives "pt-BR", country "TW" and region 0. In the ":de" row the first
// entry is empty, so the locale's "fr_CA" counts, not "de". In the last row "C" in $LC_ALL hides
// the German $LC_MESSAGES.
TEST(UserLanguage, ReadsTheEnvironment) {
    const struct {
        const char* language;  // $LANGUAGE, null for unset
        const char* all;       // $LC_ALL, null for unset
        const char* messages;  // $LC_MESSAGES, null for unset
        const char* preferred;
        const char* country;
        int region;
    } cases[] = {
        {"zh_TW:en", "zh_TW.UTF-8", nullptr, "zh-Hant-TW", "TW", 53},
        {"zh_HK", "C", nullptr, "zh-Hant-HK", "", 53},
        {"zh", nullptr, "zh_TW.UTF-8", "zh-Hans", "TW", 53},
        {"pt_BR", "zh_TW.UTF-8", nullptr, "pt-BR", "TW", 0},
        {nullptr, "ja_JP.UTF-8", nullptr, "ja-JP", "JP", 14},
        {":de", "fr_CA.UTF-8", nullptr, "fr-CA", "CA", 1},
        {nullptr, nullptr, "ko_KR.UTF-8", "ko-KR", "KR", 51},
        {nullptr, "C", "de_DE.UTF-8", "", "", 0},
    };
    // $LANG is the last fallback of the locale lookup; unset here, it cannot lend the machine's
    // own locale to a row that sets neither of the others.
    ScopedVariable lang("LANG", nullptr);
    for (const auto& c : cases) {
        ScopedVariable languages("LANGUAGE", c.language);
        ScopedVariable all("LC_ALL", c.all);
        ScopedVariable messages("LC_MESSAGES", c.messages);
        EXPECT_EQ(language::preferred(), c.preferred) << c.language;
        EXPECT_EQ(language::localeCountry(), c.country) << c.language;
        EXPECT_EQ(language::regionCode(), c.region) << c.language;
    }
}

TEST(UserLanguage, IdentifierIsCutBeforeItsLastDash) {
    ScopedVariable all("LC_ALL", "C");
    // The first element's type fixes that of the list, which lets the others be bare braces.
    // "zh-Hans" loses its script, as the cut does not look at what follows the dash.
    for (const auto& [preferred, cut] :
         {std::pair{"zh-Hans-CN", "zh-Hans"}, {"en_US", "en"}, {"zh-Hans", "zh"}, {"ja", "ja"}}) {
        ScopedVariable languages("LANGUAGE", preferred);
        EXPECT_EQ(language::identifier(), cut) << preferred;
    }
}

TEST(UserLanguage, OnlyTheUnitedStatesLiberiaAndMyanmarMeasureInInches) {
    ScopedVariable messages("LC_MESSAGES", nullptr);
    // "C" names no country, and an empty country is not among the three exceptions, so it counts
    // as metric.
    for (const auto& [locale, metric] : {std::pair{"en_US.UTF-8", false},
                                         {"en_LR", false},
                                         {"my_MM.UTF-8", false},
                                         {"en_GB.UTF-8", true},
                                         {"ja_JP.UTF-8", true},
                                         {"C", true}}) {
        ScopedVariable all("LC_ALL", locale);
        EXPECT_EQ(language::localeUsesMetricSystem(), metric) << locale;
    }
}

}  // namespace
