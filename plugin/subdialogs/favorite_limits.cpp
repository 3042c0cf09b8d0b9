#include "subdialogs/favorite_limits.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "bytes/utf8_text.h"
#include "helpers/text_encoding.h"
#include "print_copies.h"
#include "subdialogs/add_favorite.h"
#include "subdialogs/comment_edit.h"
#include "subdialogs/favorite_name.h"

namespace subdialogs {
namespace {

// The bytes `text` takes in `encoding`, or in UTF-8 where that encoding cannot hold it.
std::size_t measuredBytes(std::string_view text, int encoding) {
    const char* name = text_encoding::iconvName(encoding);
    const auto converted =
        name == nullptr ? std::nullopt : text_encoding::convert(text, "UTF-8", name);
    return converted ? converted->size() : text.size();
}

// Cuts `text` at a whole character to the longest start that takes at most `limit` bytes in
// `encoding`; true when it was cut.
bool cutToFit(HistoryString& text, int encoding, int limit) {
    if (!text) {
        return false;
    }
    const std::string_view whole(*text);
    const auto bytes = static_cast<std::size_t>(limit);
    // Every character takes a byte at least, so no start of more UTF-8 bytes than this can fit.
    std::size_t length = bytes::utf8CutLength(whole, bytes * bytes::kLongestUtf8Character);
    while (length > 0 && measuredBytes(whole.substr(0, length), encoding) > bytes) {
        length = bytes::utf8CutLength(whole, length - 1);
    }
    if (length == whole.size()) {
        return false;
    }
    text->resize(length);
    return true;
}

// Drops the characters of `text` that show as none; true when it held any.
bool dropHiddenCharacters(HistoryString& text) {
    if (!text || !holdsHiddenCharacters(*text)) {
        return false;
    }
    text = withoutHiddenCharacters(*text);
    return true;
}

}  // namespace

FavoriteLimits keepFavoriteWithinTypedLimits(SetDataList& entry, std::int32_t region) {
    const int encoding = text_encoding::regionEncoding(region);
    bool changed = dropHiddenCharacters(entry.NameString);
    changed = cutToFit(entry.NameString, encoding, kFavoriteNameBytes) || changed;
    if (!entry.NameString || isBlankName(*entry.NameString)) {
        return FavoriteLimits::nameless;
    }
    changed = cutToFit(entry.CommentString, encoding, kCommentBytes) || changed;
    if (entry.settings) {
        const std::int32_t copies =
            std::clamp(entry.settings->Copies, kCopiesMinimum, kCopiesMaximum);
        changed = changed || copies != entry.settings->Copies;
        entry.settings->Copies = copies;
    }
    return changed ? FavoriteLimits::changed : FavoriteLimits::kept;
}

}  // namespace subdialogs
