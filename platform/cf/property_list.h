// Reading and writing property lists in XML and binary ("bplist00") form.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "cf/value.h"

namespace cf {

enum class PropertyListFormat { Xml, Binary };

/// Results of the property-list functions. The caller's output is untouched on any failure.
enum class PlistStatus : int {
    Ok = 0,
    EmptyInput = 1,        ///< nothing to parse: an empty buffer or file
    Malformed = 2,         ///< not a well-formed XML or binary property list; the input is bad
    NotRepresentable = 3,  ///< the value holds null, or the input a kind we do not model
    /// Input or output over the 4 GiB that the formats can address, or output that would not
    /// read back: a tree past the budget of every list (cf/list_budget.h), or a file past the
    /// largest list file.
    TooLarge = 4,
    FileError = 5,  ///< the file could not be opened, read, written or renamed (see errno)
};

/// Parses a property list from bytes; the format is detected from the "bplist00" magic.
/// `format`, when given, receives the format that was found. XML text that is not well-formed
/// (cut short, not UTF-8, holding a character or a reference to a character that XML cannot
/// hold) or holds an integer past 64 bits or a date that is no date of the form
/// "2024-02-29T12:30:15Z" is Malformed, even where libplist would read it; so is a list of either
/// format whose tree would not keep within the budget of every list (cf/list_budget.h), whatever
/// its formatting.
PlistStatus readPropertyList(std::span<const std::uint8_t> bytes, Value& out,
                             PropertyListFormat* format = nullptr);

/// Reads and parses the file at `path`.
PlistStatus readPropertyListFile(const std::filesystem::path& path, Value& out,
                                 PropertyListFormat* format = nullptr);

/// Serialises `value` (any type but null, and no null inside; keys UTF-8 without a zero byte,
/// see cf/list_text.h) into `out`. A value whose list would not read back, its tree past the
/// budget of every list, is refused (TooLarge) and nothing is written.
///
/// A string is written as it is where the format holds it: the binary format holds every list
/// text, XML 1.0 no control character other than tab, line feed and carriage return, nor U+FFFE
/// and U+FFFF, not even as character references. Any other string is written as its list text
/// (cf::listTextOf: bytes that are not UTF-8 as U+FFFD, control characters as their pictures), so
/// that one odd string never keeps a list from being written and reads back with a visible mark
/// where each such character was. A key is never altered, since two keys could become one: a key
/// that the format cannot hold is refused (NotRepresentable). Carriage returns are written as
/// character references, so that every XML reader reads them back as they were.
PlistStatus writePropertyList(const Value& value, PropertyListFormat format,
                              std::vector<std::uint8_t>& out);

/// Writes `value` to `path` atomically: a temporary file in the same folder is written, flushed
/// and renamed over `path`, so a failed write leaves any earlier file whole. A file replaced
/// keeps its permission bits. A list larger than readPropertyListFile reads is refused (TooLarge),
/// and the file left as it was.
PlistStatus writePropertyListFile(const std::filesystem::path& path, const Value& value,
                                  PropertyListFormat format = PropertyListFormat::Xml);

}  // namespace cf
