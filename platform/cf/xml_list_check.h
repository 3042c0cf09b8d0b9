// Checks of XML property lists made before libplist parses them: libplist recurses once per
// level of nesting, builds its dictionaries in time that may grow with the square of their
// entries, and reads some text that is not well-formed XML, which other readers refuse, or that
// is no value at all, as a value.
#pragma once

#include <string_view>

#include "cf/list_budget.h"

namespace cf::detail {

/// True when the tree that libplist builds from the XML list keeps within `budget`: no value lies
/// deeper than its depth (the value at depth 0 is the element inside the document's root element),
/// the elements below the root element, but for the keys of dictionaries, are no more than its
/// objects, the text of the strings and keys (as libplist reads it) and the bytes of the data are
/// no more than its bytes, no dictionary holds more keys than its entries, and the dictionaries'
/// keys take no more than its key comparisons (cf/key_comparisons.h). Only the tree counts: white
/// space between the elements, comments, processing instructions and declarations count for
/// nothing, nor do the references and sections that spell a text. A construct left open at the
/// end of the text fails. The walk takes time in proportion to the text and the logarithm of its
/// dictionaries' sizes, and memory in proportion to the keys of the dictionaries it is inside.
bool xmlListWithin(std::string_view text, const ListBudget& budget);

/// True when every integer element of the XML text holds an integer that 64 bits hold, from
/// -2^63 to 2^64 - 1, in the forms that libplist reads as they are: XML white space around an
/// optional sign and digits, hexadecimal after "0x", octal after a leading 0. libplist reads a
/// larger or smaller integer as -1 or 1, and cuts other text short.
bool xmlIntegersWithin64Bits(std::string_view text);

/// True when every date element of the XML text holds a date of the form "2024-02-29T12:30:15Z",
/// a day of the Gregorian calendar and a time from 00:00:00 to 23:59:59 in UTC, between XML white
/// space, the date and the white space after it together shorter than 32 bytes. libplist reads
/// an empty date element, or one holding other text, as some date (1 January 2001 or 1970, or the
/// fields it could read), and one whose white space makes it longer as 1 January 1970.
bool xmlDatesWellFormed(std::string_view text);

/// True when every reference ("&...;") of the XML text's character data and tags is one of the
/// five predefined entities or a character reference to a character that XML holds (see
/// cf/list_text.h). Comments, processing instructions, character data sections and declarations
/// are skipped; a construct left open at the end of the text fails. libplist would read "&#7;"
/// as a control character that no XML reader takes.
bool xmlReferencesWellFormed(std::string_view text);

}  // namespace cf::detail
