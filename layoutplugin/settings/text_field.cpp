// The fixed text fields of the list records.
#include "settings/text_field.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "bytes/utf8_text.h"

namespace layout {

namespace {

// A UTF-8 character has at most this many continuation bytes.
constexpr std::size_t kLongestContinuation = bytes::kLongestUtf8Character - 1;

}  // namespace

void copyTextField(std::string_view text, std::span<char> field) {
    if (field.empty()) {
        return;
    }
    std::size_t length = std::min(text.size(), field.size() - 1);
    if (length < text.size()) {
        // Step back over the continuation bytes of a character that would be split.
        std::size_t stepped = 0;
        while (length > 0 && stepped < kLongestContinuation &&
               bytes::isUtf8Continuation(static_cast<unsigned char>(text[length]))) {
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
