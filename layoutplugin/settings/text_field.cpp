// The fixed text fields of the list records.
#include "settings/text_field.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace layout {

namespace {

constexpr unsigned char kContinuationMask = 0xC0;
constexpr unsigned char kContinuationBits = 0x80;
// A UTF-8 character has at most this many continuation bytes.
constexpr std::size_t kLongestContinuation = 3;

bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & kContinuationMask) == kContinuationBits;
}

}  // namespace

void copyTextField(std::string_view text, std::span<char> field) {
    if (field.empty()) {
        return;
    }
    std::size_t length = std::min(text.size(), field.size() - 1);
    if (length < text.size()) {
        // Step back over the continuation bytes of a character that would be split.
        std::size_t stepped = 0;
        while (length > 0 && stepped < kLongestContinuation && isContinuation(text[length])) {
            --length;
            ++stepped;
        }
    }
    std::fill(field.begin(), field.end(), '\0');
    std::copy_n(text.begin(), length, field.begin());
}

std::string_view textFieldView(std::span<const char> field) {
    return {field.data(), ::strnlen(field.data(), field.size())};
}

}  // namespace layout
