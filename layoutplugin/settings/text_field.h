// The fixed text fields of the list records: UTF-8, zero-terminated, cut at a character.
#pragma once

#include <span>
#include <string_view>

namespace layout {

/// Copies `text` into `field`, cut at a character boundary so that it fits with its terminating
/// zero; the rest of the field is zeroed.
void copyTextField(std::string_view text, std::span<char> field);

/// The text of `field`, up to its first zero byte (the whole field when it has none).
std::string_view textFieldView(std::span<const char> field);

}  // namespace layout
