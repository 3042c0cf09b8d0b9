// The shape of UTF-8 text: where its characters start, how long a well-formed one is, and where
// a text can be cut without splitting one.
#pragma once

#include <cstddef>
#include <string_view>

namespace bytes {

/// A UTF-8 character is at most this many bytes long.
inline constexpr std::size_t kLongestUtf8Character = 4;

/// Bytes of the UTF-8 character that starts with `lead`; 0 for a byte that cannot start one.
constexpr std::size_t utf8SequenceLength(unsigned char lead) {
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

/// Whether `byte` carries on a UTF-8 character rather than starting one.
constexpr bool isUtf8Continuation(unsigned char byte) {
    constexpr unsigned char kContinuationMask = 0xC0;
    constexpr unsigned char kContinuationBits = 0x80;
    return (byte & kContinuationMask) == kContinuationBits;
}

/// The length of `text` cut to at most `limit` bytes without splitting a character: the cut
/// steps back over the continuation bytes at it.
constexpr std::size_t utf8CutLength(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) {
        return text.size();
    }
    std::size_t length = limit;
    while (length > 0 && isUtf8Continuation(static_cast<unsigned char>(text[length]))) {
        --length;
    }
    return length;
}

/// The length of the well-formed character at the start of `text`: the shortest form of a
/// Unicode scalar value. 0 when there is none.
constexpr std::size_t utf8CharacterLength(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = utf8SequenceLength(lead);
    if (length == 0 || length > text.size()) {
        return 0;
    }
    // The value decides what the bytes alone do not: overlong forms, surrogates, the top.
    constexpr unsigned char kLeadMasks[kLongestUtf8Character + 1] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    constexpr unsigned char kPayloadMask = 0x3F;
    constexpr int kPayloadBits = 6;
    char32_t value = lead & kLeadMasks[length];
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!isUtf8Continuation(byte)) {
            return 0;
        }
        value = (value << kPayloadBits) | (byte & kPayloadMask);
    }
    constexpr char32_t kSmallest[kLongestUtf8Character + 1] = {0, 0, 0x80, 0x800, 0x10000};
    constexpr char32_t kMaxCodePoint = 0x10FFFF;
    constexpr char32_t kSurrogateFirst = 0xD800;
    constexpr char32_t kSurrogateLast = 0xDFFF;
    if (value < kSmallest[length] || value > kMaxCodePoint ||
        (value >= kSurrogateFirst && value <= kSurrogateLast)) {
        return 0;
    }
    return length;
}

}  // namespace bytes
