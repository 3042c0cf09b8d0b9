// Job strings: cuts, encodings and checks of the names the printer shows.
#include "strings/job_strings.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "rastercore/core_common_info_tbl.h"
#include "rastercore/result_codes.h"
#include "record/model_flags.h"
#include "strings/text_codec.h"
#include "util/region_code.h"

namespace {

using namespace textcodec;

// Adapts names to what a printer model and the user's region allow, working on raw byte buffers
// that the caller owns. The region picks an encoding through `regionEncoding`, which
// `transferEncoding` overrides for panel names, and the transfer and copy functions pass that
// choice to `encode`. Cuts, the pattern suffix and the single-byte check edit the string in place,
// and they expect UTF-8, so they belong before a conversion. Failures are not reported: the
// transfer yields an empty string, while the copies leave the destination as it was.
constexpr std::size_t kCountedMax = kCountedStringBuffer - 1;
constexpr std::int32_t kLongPanelNames = 2;
constexpr unsigned char kFirstNonASCII = 0x80;

// Classic region codes.
constexpr std::int16_t kRegionJapan = 14;
constexpr std::int16_t kRegionKorea = 51;
constexpr std::int16_t kRegionChina = 52;

// The view points into the caller's buffer without copying, so it must not be used after the bytes
// or the length byte change.
std::string_view countedText(const unsigned char* string) {
    return {reinterpret_cast<const char*>(string + 1), string[0]};
}

// The caller must keep `text` within 255 bytes, since a size of 256 would wrap to a length byte of
// 0, and `text` must not overlap `destination` because of the `memcpy`.
void storeCounted(unsigned char* destination, std::string_view text) {
    destination[0] = static_cast<unsigned char>(text.size());
    std::memcpy(destination + 1, text.data(), text.size());
}

// In UTF-16 one byte of an ASCII letter is already zero, so the end needs a whole zero unit.
std::size_t terminatorBytes(std::uint32_t encoding) {
    return encoding == kEncodingUnicode ? 2 : 1;
}

std::uint32_t regionEncoding(std::int16_t region) {
    if (region == kRegionKorea || region == kRegionChina) {
        return kEncodingUnicode;
    }
    return region == kRegionJapan ? kEncodingShiftJIS : kEncodingLatin1;
}

bool hasNonASCII(std::string_view text) {
    return PLG_CheckStringASCII(text.data(), text.size()) == 0;
}

}  // namespace

std::int16_t languageCodeForRegion(std::int16_t region) {
    switch (region) {
        case kRegionJapan:
            return 1;
        case 1:
        case 91:
            return 3;
        case 4:
            return 4;
        case 3:
            return 5;
        case 8:
        case 86:
            return 6;
        case kRegionChina:
            return 7;
        case kRegionKorea:
            return 8;
        default:
            return 2;
    }
}

std::int16_t PLG_GetLanguageCode_Mac() {
    return languageCodeForRegion(Get_RegionCode());
}

std::uint32_t transferEncoding(std::int16_t region, std::int16_t kind, std::int32_t codeType) {
    // The model is tested before the region, so a panel name for region 14 is ASCII when
    // `codeType` is 0 and Shift JIS when it is `kModelYes`.
    if (kind == kTransferPanelName && codeType != kModelYes) {
        return kEncodingASCII;
    }
    return regionEncoding(region);
}

std::int32_t PLGTransferString_Mac(const unsigned char* source, char* destination,
                                   std::uint16_t* lengthOut, const ModelAtlasTbl* model,
                                   std::int16_t kind) {
    // This return leaves `*lengthOut` unwritten.
    if (destination == nullptr) {
        return rastercore::kResultOk;
    }
    // Without a model the code type is 0, so a panel name is limited to ASCII.
    const std::int32_t codeType = model != nullptr ? model->CODEType : 0;
    const std::uint32_t encoding = transferEncoding(Get_RegionCode(), kind, codeType);
    std::string_view text = source != nullptr ? countedText(source) : std::string_view();
    // A model that shows only single-byte text gets an empty panel name rather than a wrong one.
    if (encoding == kEncodingASCII && hasNonASCII(text)) {
        text = {};
    }
    // A failed conversion becomes the empty string here. The limit of 255 keeps index 255 free for
    // the NUL.
    const std::string converted = encode(text, encoding, kCountedMax).value_or(std::string());
    std::memcpy(destination, converted.data(), converted.size());
    // One zero byte is written in any encoding. UTF-16 text holds zero bytes of its own ("Ab" is
    // 41 00 62 00 on a little-endian host), so its end must be taken from `lengthOut`.
    destination[converted.size()] = '\0';
    if (lengthOut != nullptr) {
        *lengthOut = static_cast<std::uint16_t>(converted.size());
    }
    return rastercore::kResultOk;
}

std::int32_t PLGEncodingCopyPascalWithEncoding_Mac(const unsigned char* source,
                                                   unsigned char* destination, std::size_t maximum,
                                                   std::uint32_t encoding) {
    if (source == nullptr || destination == nullptr || maximum == 0) {
        return rastercore::kResultOk;
    }
    // The zero check above keeps this subtraction from wrapping. A `maximum` of 4 leaves 3 bytes,
    // enough for one two-byte character.
    const std::size_t room = std::min(maximum, kCountedStringBuffer) - 1;
    if (const auto converted = encode(countedText(source), encoding, room)) {
        storeCounted(destination, *converted);
    }
    return rastercore::kResultOk;
}

std::int32_t PLGEncodingCopyPascal_Mac(const unsigned char* source, unsigned char* destination,
                                       std::size_t maximum) {
    return PLGEncodingCopyPascalWithEncoding_Mac(source, destination, maximum,
                                                 regionEncoding(Get_RegionCode()));
}

std::int32_t PLGEncodingCopyCStringWithEncoding_Mac(const char* source, char* destination,
                                                    std::size_t maximum, std::uint32_t encoding) {
    const std::size_t terminator = terminatorBytes(encoding);
    // Refusing a buffer smaller than the terminator keeps `maximum - terminator` from wrapping, as
    // 1 - 2 would for UTF-16.
    if (source == nullptr || destination == nullptr || maximum < terminator) {
        return rastercore::kResultOk;
    }
    if (const auto converted = encode(source, encoding, maximum - terminator)) {
        std::memcpy(destination, converted->data(), converted->size());
        std::memset(destination + converted->size(), 0, terminator);
    }
    return rastercore::kResultOk;
}

std::int32_t PLGEncodingCopyCString_Mac(const char* source, char* destination,
                                        std::size_t maximum) {
    return PLGEncodingCopyCStringWithEncoding_Mac(source, destination, maximum,
                                                  regionEncoding(Get_RegionCode()));
}

std::int32_t PLG_CheckStringASCII(const void* bytes, std::size_t length) {
    // Through plain `char`, which may be signed, bytes from 0x80 up could compare as negative and
    // pass as ASCII. A length of 0 gives 1.
    const auto* data = static_cast<const unsigned char*>(bytes);
    return std::all_of(data, data + length, [](unsigned char b) { return b < kFirstNonASCII; }) ? 1
                                                                                                : 0;
}

std::int32_t checkStringCString(const char* string) {
    return string != nullptr && isValidUtf8(string) ? 1 : 0;
}

std::int32_t checkStringPascal(const unsigned char* string) {
    return string != nullptr && isValidUtf8(countedText(string)) ? 1 : 0;
}

void PLG_CheckStringBytes_Mac(char* string, const ModelAtlasTbl* model) {
    if (string == nullptr || (model != nullptr && model->Message_check_2byte == kModelYes)) {
        return;
    }
    // A result equal to the buffer size means that no NUL was found in 256 bytes.
    const std::size_t length = strnlen(string, kCountedStringBuffer);
    const std::string_view text(string, length);
    // Text whose bytes and characters differ in number holds a multi-byte character.
    if (length == kCountedStringBuffer || !isValidUtf8(text) || characterCount(text) != length) {
        string[0] = '\0';
    }
}

void PLG_CheckStringMaxBytes_Mac(unsigned char* string, const ModelAtlasTbl* model,
                                 std::int16_t kind) {
    if (string == nullptr) {
        return;
    }
    const bool longNames = model != nullptr && model->PanelMessageMaxNum == kLongPanelNames;
    const std::size_t limit =
        longNames && kind != kTransferOwner ? kPanelNameLongMaxBytes : kNameMaxBytes;
    // Only the length byte changes. With 31 letters and a three-byte character the limit of 32
    // falls inside the character, so the length becomes 31.
    string[0] = static_cast<unsigned char>(cutLength(countedText(string), limit));
}

void PLG_ChengePatternPrintName(unsigned char* string) {
    if (string == nullptr) {
        return;
    }
    const std::string_view text = countedText(string);
    if (text.empty() || !isValidUtf8(text)) {
        return;
    }
    std::string named(text);
    // A byte search is enough, because in UTF-8 the byte of "." does not occur inside a multi-byte
    // character.
    const std::size_t dot = named.rfind('.');
    named.insert(dot == std::string::npos ? named.size() : dot, kPatternPrintSuffix);
    // The suffix has 14 bytes, so a name of 241 bytes still fits and one of 242 stays unchanged.
    if (named.size() <= kCountedMax) {
        storeCounted(string, named);
    }
}
