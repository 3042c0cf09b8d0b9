// Writing the job record's string references and fixed text fields, which lie at any offset of
// the packed record: every access goes through memcpy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rastercore/core_common_info_tbl.h"

namespace pattern {

/// Offset of the first of the 22 caption string fields, their count and width.
inline constexpr std::size_t kCaptionFieldsOffset = offsetof(CoreCommonInfoTbl, patternXTitle);
inline constexpr std::size_t kCaptionFieldCount = 22;
inline constexpr std::size_t kStringFieldBytes = sizeof(CoreCommonInfoTbl::patternXTitle);

/// Releases the string the field at `offset` holds and stores a new one for `text` (none: the
/// field is cleared). The record owns what it holds.
void replaceString(CoreCommonInfoTbl& record, std::size_t offset,
                   const std::optional<std::string>& text);

/// The string the field at `offset` holds, or null.
const cf::Value* stringAt(const CoreCommonInfoTbl& record, std::size_t offset);

/// The longest start of `text` of at most `limit` bytes that ends on a whole UTF-8 character;
/// none when `text` is not valid UTF-8.
std::optional<std::string_view> utf8Prefix(std::string_view text, std::size_t limit);

/// A NUL-terminated UTF-8 text in the `bytes` bytes at `field`, cut to fit; the field is zeroed
/// for a text that is not UTF-8 and left alone for none.
void storeTerminatedText(std::uint8_t* field, std::size_t bytes,
                         const std::optional<std::string>& text);

/// A length byte, then the UTF-8 text cut to fit the `bytes` bytes at `field`; the field is
/// zeroed for a text that is not UTF-8 and left alone for none.
void storeLengthPrefixedText(std::uint8_t* field, std::size_t bytes,
                             const std::optional<std::string>& text);

}  // namespace pattern
