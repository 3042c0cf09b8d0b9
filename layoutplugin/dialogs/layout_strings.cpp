/*
 * Looks up interface texts in a bundle's string table. text() asks table() for the dictionary, and
 * table() loads it on the first call, choosing the file by the languages userLanguages() lists,
 * the fuller identifier first.
 */
#include "dialogs/layout_strings.h"

#include <vector>

#include "cf/property_list.h"
#include "cf/string_table.h"
#include "language/user_language.h"

namespace layout {
namespace {

// The user's language as given, then without its region ("de-CH", then "de").
std::vector<std::string> userLanguages() {
    std::vector<std::string> languages;
    if (std::string preferred = language::preferred(); !preferred.empty()) {
        languages.push_back(preferred);
        if (std::string plain = language::identifier(); plain != preferred) {
            languages.push_back(std::move(plain));
        }
    }
    return languages;
}

}  // namespace

std::string LayoutStrings::text(std::string_view key) const {
    const cf::Value* found = table().find(key);
    const std::string* text = found != nullptr ? found->string() : nullptr;
    return text != nullptr ? *text : std::string(key);
}

const cf::Value& LayoutStrings::table() const {
    if (!table_) {
        // An empty value is stored before the file is tried, so a missing bundle or failed read is
        // remembered too and not retried at each text.
        table_.emplace();
        const auto file =
            bundle_ != nullptr ? cf::localizedTableFile(*bundle_, userLanguages()) : std::nullopt;
        // Read into a separate value, so that table_ takes only a complete dictionary.
        cf::Value read;
        if (file && cf::readPropertyListFile(*file, read) == cf::PlistStatus::Ok &&
            read.isDictionary()) {
            table_ = std::move(read);
        }
    }
    return *table_;
}

}  // namespace layout
