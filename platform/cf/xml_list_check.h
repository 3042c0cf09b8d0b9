// Checks of XML property lists made before libplist parses them: libplist recurses once per
// level of nesting, builds its dictionaries in time that may grow with the square of their
// entries, and reads some text that is not well-formed XML, which other readers refuse.
#pragma once

#include <string_view>

#include "cf/list_budget.h"

namespace cf::detail {

/// True when the tree that libplist builds from the XML list keeps within `budget`: no value lies
/// deeper than its depth (the value at depth 0 is the element inside the document's root element),
/// the elements below the root element, keys included, are no more than its objects, the text of
/// the elements holding no element no more than its bytes, no dictionary holds more keys than its
/// entries, and the dictionaries' keys, each compared with every key before it in its dictionary,
/// take no more than its key comparisons (see worstKeyComparisons). Comments, processing
/// instructions, character data sections and declarations are skipped; a construct left open at
/// the end of the text fails. The walk takes time in proportion to the text, and memory in
/// proportion to the budget's depth.
bool xmlListWithin(std::string_view text, const ListBudget& budget);

/// True when every integer element of the XML text holds an integer that 64 bits hold, from
/// -2^63 to 2^64 - 1, in the forms that libplist reads as they are: XML white space around an
/// optional sign and digits, hexadecimal after "0x", octal after a leading 0. libplist reads a
/// larger or smaller integer as -1 or 1, and cuts other text short.
bool xmlIntegersWithin64Bits(std::string_view text);

/// True when every reference ("&...;") of the XML text's character data and tags is one of the
/// five predefined entities or a character reference to a character that XML holds (see
/// cf/list_text.h). Comments, processing instructions, character data sections and declarations
/// are skipped; a construct left open at the end of the text fails. libplist would read "&#7;"
/// as a control character that no XML reader takes.
bool xmlReferencesWellFormed(std::string_view text);

}  // namespace cf::detail
