#include "subdialogs/favorite_name.h"

#include "bytes/utf8_text.h"
#include "dialogs/value_rules.h"

namespace subdialogs {
namespace {

struct CharacterRange {
    char32_t first;
    char32_t last;
};

constexpr CharacterRange kHiddenCharacters[] = {
    {U'\u0000', U'\u001F'},  // C0 controls
    {U'\u007F', U'\u009F'},  // DEL and the C1 controls
    {U'\u2028', U'\u2029'},  // LINE and PARAGRAPH SEPARATOR
    {U'\u202A', U'\u202E'},  // the embeddings, POP DIRECTIONAL FORMATTING and the overrides
};

// Calls `keep` with each well-formed character of `name` that is not hidden; false when a hidden
// character or a byte that is no UTF-8 was passed over.
template <typename Keep>
bool forEachShownCharacter(std::string_view name, Keep keep) {
    bool clean = true;
    while (!name.empty()) {
        const std::size_t length = bytes::utf8CharacterLength(name);
        const std::string_view character = name.substr(0, length == 0 ? 1 : length);
        if (length == 0 || isHiddenNameCharacter(dialogs::FirstCharacter(character))) {
            clean = false;
        } else {
            keep(character);
        }
        name.remove_prefix(character.size());
    }
    return clean;
}

}  // namespace

bool isBlankName(std::string_view name) {
    constexpr std::string_view kSpace = " ";
    constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
    while (!name.empty()) {
        if (name.starts_with(kSpace)) {
            name.remove_prefix(kSpace.size());
        } else if (name.starts_with(kIdeographicSpace)) {
            name.remove_prefix(kIdeographicSpace.size());
        } else {
            return false;
        }
    }
    return true;
}

bool isHiddenNameCharacter(char32_t c) {
    for (const CharacterRange& range : kHiddenCharacters) {
        if (c >= range.first && c <= range.last) {
            return true;
        }
    }
    return false;
}

bool holdsHiddenCharacters(std::string_view name) {
    return !forEachShownCharacter(name, [](std::string_view) {});
}

std::string withoutHiddenCharacters(std::string_view name) {
    std::string shown;
    forEachShownCharacter(name, [&shown](std::string_view character) { shown += character; });
    return shown;
}

}  // namespace subdialogs
