// Which strings a property list carries unchanged: both formats hold strings and keys as UTF-8
// and libplist passes them as C strings, so other bytes, or a zero byte, would come back altered;
// an XML list cannot hold control characters at all, not even as character references. Text
// from outside (file names, printer names, typed or imported comments, names of old files)
// becomes list text through listTextOf where it enters, so that every list holds it and reads it
// back as it was written.
#pragma once

#include <string>
#include <string_view>

namespace cf {

/// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past
/// U+10FFFF) without a zero byte.
bool isListText(std::string_view text);

/// Whether list text (see isListText) holds only characters that XML 1.0 can hold: no control
/// character but tab, line feed and carriage return, and neither U+FFFE nor U+FFFF.
bool holdsOnlyXmlCharacters(std::string_view listText);

/// Whether `text` is list text that holds only characters XML 1.0 can hold: isListText and
/// holdsOnlyXmlCharacters in one pass, for whole XML documents.
bool isXmlListText(std::string_view text);

/// `bytes` as text that both list formats hold and read back as it is, as a person reads it:
/// well-formed UTF-8 stays, each byte that starts no well-formed character becomes U+FFFD (as
/// GLib's display names and g_utf8_make_valid show such bytes), each control character that XML
/// cannot hold (the zero byte among them) becomes its picture, U+2400 + its code ("\x07" reads
/// "␇"), so that what it was stays visible in its place, and U+FFFE and U+FFFF become U+FFFD.
/// Tab, line feed and carriage return stay. List text that XML holds comes back unchanged.
std::string listTextOf(std::string_view bytes);

/// The C library's words for the system error `error` as list text: the library speaks in the
/// locale's encoding, which need not be UTF-8.
std::string systemErrorText(int error);

/// Whether XML 1.0 can hold the character `code`.
bool isXmlCharacter(char32_t code);

}  // namespace cf
