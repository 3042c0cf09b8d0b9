// The job record's string references and fixed text fields.
#include <algorithm>
#include <cstring>
#include <limits>

#include "bytes/utf8_text.h"
#include "cf/value.h"
#include "pattern_record_fields_internal.h"

namespace pattern {

// Deletes the value the field points to, then stores a new one, or null without a text, so
// clearing twice is harmless. The field must hold null or an owned pointer; memcpy copes with an
// unaligned field.
void replaceString(CoreCommonInfoTbl& record, std::size_t offset,
                   const std::optional<std::string>& text) {
    auto* field = reinterpret_cast<std::uint8_t*>(&record) + offset;
    const cf::Value* old = nullptr;
    std::memcpy(&old, field, sizeof old);
    delete old;
    const cf::Value* now = text ? new cf::Value(*text) : nullptr;
    std::memcpy(field, &now, sizeof now);
}

// The record keeps ownership; the pointer holds until replaceString next changes that field.
const cf::Value* stringAt(const CoreCommonInfoTbl& record, std::size_t offset) {
    const cf::Value* value = nullptr;
    std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(&record) + offset, sizeof value);
    return value;
}

// Walks the whole text even past the limit, so a character of length 0 anywhere gives no result.
// With limit 2, a one-byte and a two-byte character end at 1 and 3, so 1 byte is kept.
std::optional<std::string_view> utf8Prefix(std::string_view text, std::size_t limit) {
    std::size_t kept = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = bytes::utf8CharacterLength(text.substr(at));
        if (length == 0) {
            return std::nullopt;
        }
        at += length;
        if (at <= limit) {
            kept = at;
        }
    }
    return text.substr(0, kept);
}

void storeTerminatedText(std::uint8_t* field, std::size_t bytes,
                         const std::optional<std::string>& text) {
    // Without a text the field keeps what it held; a text utf8Prefix rejects leaves it zeroed.
    if (!text || bytes == 0) {
        return;
    }
    std::memset(field, 0, bytes);
    if (const auto kept = utf8Prefix(*text, bytes - 1)) {
        std::memcpy(field, kept->data(), kept->size());
    }
}

void storeLengthPrefixedText(std::uint8_t* field, std::size_t bytes,
                             const std::optional<std::string>& text) {
    if (!text || bytes == 0) {
        return;
    }
    std::memset(field, 0, bytes);
    // The length byte takes one byte and counts to 255: a 16-byte field has room for 15, a
    // 300-byte one for 255.
    const std::size_t room =
        std::min<std::size_t>(bytes - 1, std::numeric_limits<std::uint8_t>::max());
    if (const auto kept = utf8Prefix(*text, room)) {
        field[0] = static_cast<std::uint8_t>(kept->size());
        std::memcpy(field + 1, kept->data(), kept->size());
    }
}

}  // namespace pattern
