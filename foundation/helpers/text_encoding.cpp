/*
 * Converts text between UTF-8 and legacy encodings through iconv. The user's language selects an
 * encoding code, the code selects an iconv name, and the conversion works on a pair of such names.
 * Text meant for the lists takes the same path into UTF-8 and is then made list text. Each
 * conversion opens and closes its own iconv descriptor, so nothing is kept between calls.
 */
#include "helpers/text_encoding.h"

#include <iconv.h>

#include <cerrno>

#include "cf/list_text.h"
#include "helpers/kstat.h"

namespace text_encoding {

// toSystem and fromSystem pass this result on without a null check. That holds because each code
// systemEncoding returns has a case here; a code added there needs one here too.
const char* iconvName(int encoding) {
    switch (encoding) {
        case kMacRoman:
            return "MACINTOSH";
        case kMacJapanese:
            return "SHIFT_JIS";
        case kMacTradChinese:
            return "BIG5";
        case kMacKorean:
            return "EUC-KR";
        case kMacSimpChinese:
            return "GB2312";
        case kWindowsLatin1:
            return "CP1252";
        case kUtf8:
            return "UTF-8";
        default:
            return nullptr;
    }
}

std::optional<std::string> convert(std::string_view input, const char* from, const char* to) {
    iconv_t cd = iconv_open(to, from);
    // iconv_open reports an unknown pair of encodings as -1 cast to iconv_t, not as null.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    std::string out;
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char chunk[256];
    bool ok = true;
    // Each round fills at most one chunk, and iconv moves `in` and `inLeft` past what it has
    // consumed. 600 ASCII bytes into UTF-8 take three rounds of 256, 256 and 88 bytes. Empty input
    // skips the loop and gives an empty string.
    while (inLeft > 0) {
        char* outPtr = chunk;
        std::size_t outLeft = sizeof chunk;
        std::size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        // Appended before the error check, because a full chunk is also reported as an error
        // although its bytes are good.
        out.append(chunk, sizeof chunk - outLeft);
        // E2BIG only means the chunk is full, so the loop goes on. An invalid sequence or an input
        // that ends inside a character fails the whole conversion, and the text gathered so far is
        // dropped.
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    if (!ok) {
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> listTextFrom(std::string_view input, const char* encoding) {
    const std::optional<std::string> text = convert(input, encoding, "UTF-8");
    return text ? std::optional<std::string>(cf::listTextOf(*text)) : std::nullopt;
}

int regionEncoding(int region) {
    constexpr int kRegionJapan = 14;
    constexpr int kRegionKorea = 51;
    constexpr int kRegionChina = 52;
    constexpr int kRegionTaiwan = 53;
    switch (region) {
        case kRegionJapan:
            return kMacJapanese;
        case kRegionKorea:
            return kMacKorean;
        case kRegionChina:
            return kMacSimpChinese;
        case kRegionTaiwan:
            return kMacTradChinese;
        default:
            return kMacRoman;
    }
}

// Identifiers are compared whole, so "ko" gives Mac Korean but "ko-KR" would give Mac Roman.
int systemEncoding() {
    const std::string language = kStat::Get_LanguageIdentifier();
    if (language == "ko") {
        return kMacKorean;
    }
    if (language == "zh-Hans") {
        return kMacSimpChinese;
    }
    if (language == "zh-Hant") {
        return kMacTradChinese;
    }
    if (language == "ja") {
        return kMacJapanese;
    }
    return kMacRoman;
}

std::optional<std::string> toSystem(std::string_view utf8) {
    return convert(utf8, "UTF-8", iconvName(systemEncoding()));
}

std::optional<std::string> fromSystem(std::string_view systemBytes) {
    return convert(systemBytes, iconvName(systemEncoding()), "UTF-8");
}

}  // namespace text_encoding
