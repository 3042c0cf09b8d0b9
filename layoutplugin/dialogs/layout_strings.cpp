#include "dialogs/layout_strings.h"

#include <vector>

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
    if (bundle_ != nullptr) {
        if (auto found = cf::localizedString(*bundle_, key, userLanguages())) {
            return std::move(*found);
        }
    }
    return std::string(key);
}

}  // namespace layout
