// The job record's string references and fixed text fields.
#include <algorithm>
#include <cstring>
#include <limits>

#include "cf/value.h"
#include "pattern_record_fields_internal.h"

namespace pattern {

namespace {

constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuationBits = 0x80;

// The byte count of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot lead.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

// The code point of a sequence of `length` bytes whose continuation bytes are checked.
char32_t decoded(std::string_view sequence) {
    static constexpr unsigned char kLeadMasks[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t code = static_cast<unsigned char>(sequence[0]) & kLeadMasks[sequence.size()];
    for (std::size_t i = 1; i < sequence.size(); ++i) {
        code = (code << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
    }
    return code;
}

// Whether a sequence is the shortest form of a Unicode scalar value.
bool wellFormed(std::string_view sequence) {
    for (std::size_t i = 1; i < sequence.size(); ++i) {
        if ((static_cast<unsigned char>(sequence[i]) & kContinuationMask) != kContinuationBits) {
            return false;
        }
    }
    static constexpr char32_t kSmallestOf[] = {0, 0, 0x80, 0x800, 0x10000};
    const char32_t code = decoded(sequence);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code >= kSmallestOf[sequence.size()] && code <= 0x10FFFF && !surrogate;
}

}  // namespace

void replaceString(CoreCommonInfoTbl& record, std::size_t offset,
                   const std::optional<std::string>& text) {
    auto* field = reinterpret_cast<std::uint8_t*>(&record) + offset;
    const cf::Value* old = nullptr;
    std::memcpy(&old, field, sizeof old);
    delete old;
    const cf::Value* now = text ? new cf::Value(*text) : nullptr;
    std::memcpy(field, &now, sizeof now);
}

const cf::Value* stringAt(const CoreCommonInfoTbl& record, std::size_t offset) {
    const cf::Value* value = nullptr;
    std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(&record) + offset, sizeof value);
    return value;
}

std::optional<std::string_view> utf8Prefix(std::string_view text, std::size_t limit) {
    std::size_t kept = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = sequenceLength(static_cast<unsigned char>(text[at]));
        if (length == 0 || at + length > text.size() || !wellFormed(text.substr(at, length))) {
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
    const std::size_t room =
        std::min<std::size_t>(bytes - 1, std::numeric_limits<std::uint8_t>::max());
    if (const auto kept = utf8Prefix(*text, room)) {
        field[0] = static_cast<std::uint8_t>(kept->size());
        std::memcpy(field + 1, kept->data(), kept->size());
    }
}

}  // namespace pattern
