// Character-set conversions.
#include "util/charset.h"

#include <locale.h>
#include <cstring>
#include <cwchar>

#include "language/thread_locale.h"
#include "util/memory.h"

namespace {

// Re-encodes text between 16-bit units and UTF-8 by bit arithmetic, and decodes multibyte text of
// a given language into wide characters through the C library. The bitwise converters write into
// memory the caller provides, while Convert_ToUTF16 allocates its result. The language kind
// matters only to the second route, where it chooses the locale's name.
constexpr std::uint16_t kOneByteLimit = 0x80;
constexpr std::uint16_t kTwoByteLimit = 0x800;
constexpr unsigned char kThreeByteLead = 0xE0;
constexpr unsigned char kTwoByteLead = 0xC0;
constexpr std::size_t kWideBytesPerChar = 4;  // wchar_t on this platform
// UTF-8 bytes of one code unit.
std::size_t encodeUnit(std::uint16_t unit, unsigned char* out) {
    if (unit < kOneByteLimit) {
        out[0] = static_cast<unsigned char>(unit);
        return 1;
    }
    // Eleven bits fit in two bytes: 0x00E9 becomes C3 A9.
    if (unit < kTwoByteLimit) {
        out[0] = static_cast<unsigned char>(0xC0 | (unit >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
        return 2;
    }
    // The top four bits go into the lead byte and six into each following one: 0x20AC becomes E2
    // 82 AC.
    out[0] = static_cast<unsigned char>(0xE0 | (unit >> 12));
    out[1] = static_cast<unsigned char>(0x80 | ((unit >> 6) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
    return 3;
}

}  // namespace

// With a null destination it only counts, so a caller can size the buffer first and must add one
// byte for the terminator, which the result leaves out. Units 0x41, 0xE9 and 0x20AC give 1 + 2 + 3
// = 6, so 7 bytes are needed. The units are read in machine order, and a zero unit does not end
// the loop.
std::size_t subConvert_UTF16toUTF8(const std::uint16_t* source, std::size_t count,
                                   char* destination) {
    std::size_t written = 0;
    unsigned char bytes[3];
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t length = encodeUnit(source[i], bytes);
        if (destination != nullptr) {
            std::memcpy(destination + written, bytes, length);
        }
        written += length;
    }
    if (destination != nullptr) {
        destination[written] = '\0';
    }
    return written;
}

// Returns the source bytes used, not the units made. The destination gets no terminator and its
// size is not checked: plain ASCII needs the most room, two bytes for each source byte. A null
// source gives 0 and no units.
std::size_t Convert_UTFtoUCS2(const char* source, std::uint16_t* destination,
                              std::size_t* unitCount) {
    std::size_t consumed = 0;
    std::size_t units = 0;
    if (source != nullptr) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(source);
        const std::size_t length = std::strlen(source);
        while (consumed < length) {
            const unsigned char lead = bytes[consumed];
            const std::size_t take = lead >= kThreeByteLead ? 3 : lead >= kTwoByteLead ? 2 : 1;
            // A sequence cut off by the end of the text is left unread, so the result is then
            // smaller than the source's length and a caller can tell where decoding stopped.
            if (take > length - consumed) {
                break;
            }
            std::uint16_t unit = lead;
            // C3 A9 gives (0x03 << 6) | 0x29 = 0x00E9.
            if (take == 2) {
                unit =
                    static_cast<std::uint16_t>(((lead & 0x1F) << 6) | (bytes[consumed + 1] & 0x3F));
            } else if (take == 3) {
                unit = static_cast<std::uint16_t>(((lead & 0x0F) << 12) |
                                                  ((bytes[consumed + 1] & 0x3F) << 6) |
                                                  (bytes[consumed + 2] & 0x3F));
            }
            // Units are stored high byte first whatever the machine: 0x00E9 is written as 00 E9,
            // which a little-endian machine reads back as 0xE900. They therefore need swapping
            // before they can go to subConvert_UTF16toUTF8.
            const unsigned char bigEndian[2] = {static_cast<unsigned char>(unit >> 8),
                                                static_cast<unsigned char>(unit)};
            std::memcpy(destination + units, bigEndian, sizeof bigEndian);
            ++units;
            consumed += take;
        }
    }
    if (unitCount != nullptr) {
        *unitCount = units;
    }
    return consumed;
}

const char* localeNameForLanguageKind(std::int16_t kind) {
    switch (kind) {
        case 2:
            return "english";
        case 3:
            return "fra";
        case 4:
            return "ita";
        case 5:
            return "deu";
        case 6:
            return "esp";
        case 7:
            return "chs";
        case 8:
            return "kor";
        case 9:
            return "russian";
        // Any kind outside 2 to 9, zero and negative values included, gets the Japanese name.
        default:
            return "jpn";
    }
}

// The caller owns the returned buffer and releases it with Dispose_MemoryClear. The size is
// written only on success, so set it beforehand if it is read after a null result.
wchar_t* Convert_ToUTF16(const char* source, std::int16_t languageKind, std::size_t* size) {
    if (source == nullptr) {
        return nullptr;
    }
    // One wide character per byte at most, plus a whole wide terminator.
    const std::size_t length = std::strlen(source);
    wchar_t* wide = nullptr;
    if (Get_MemoryClear(length + 1, kWideBytesPerChar, kUnusedKind, &wide) != 0) {
        return nullptr;
    }
    // Multibyte text of that language, converted without touching the process-wide locale.
    const language::ThreadLocale locale(LC_CTYPE_MASK,
                                        {localeNameForLanguageKind(languageKind), "C.UTF-8"});
    std::mbstate_t state{};
    const char* cursor = source;
    // The limit leaves the last wide character untouched: "abc" fills three and no terminator is
    // written, so the end of the text relies on the buffer arriving zeroed. A byte sequence
    // invalid in the locale fails the whole conversion.
    if (std::mbsrtowcs(wide, &cursor, length, &state) == static_cast<std::size_t>(-1)) {
        Dispose_MemoryClear(&wide, kUnusedKind);
        return nullptr;
    }
    *size = kWideBytesPerChar * length;
    // The size is in bytes and follows the source's length, not the characters made: two bytes
    // that form one character still report 8.
    return wide;
}

std::int32_t Convert_UTF16toUTF8(const wchar_t*, std::size_t, char* destination) {
    if (destination != nullptr) {
        destination[0] = '\0';
    }
    return -1;
}

char* Convert_ToUTF8(const char* source, std::int16_t languageKind, std::size_t* size) {
    *size = 0;
    std::size_t wideSize = 0;
    wchar_t* wide = Convert_ToUTF16(source, languageKind, &wideSize);
    if (wide != nullptr) {
        char none[1];
        Convert_UTF16toUTF8(wide, wideSize, none);
        Dispose_MemoryClear(&wide, kUnusedKind);
    }
    return nullptr;
}

std::int32_t Convert_ToUCS2(char* text, std::int16_t languageKind, std::size_t*) {
    // No UTF-8 form can be had (see Convert_UTF16toUTF8), so the text stays as it is.
    std::size_t size = 0;
    char* utf8 = Convert_ToUTF8(text, languageKind, &size);
    Dispose_MemoryClear(&utf8, kUnusedKind);
    return -1;
}
