/*
 * Opens a support page by loading a library from the plug-in bundle at run time and calling its
 * one function with the page kind, printer name and language code. Loading, lookup and call follow
 * in that order, and a failure at one step ends the attempt with -1. The library stays loaded just
 * for the duration of one request.
 */
#include "support_link.h"

#include <dlfcn.h>

#include <array>
#include <memory>
#include <string>

#include "helpers/kstat.h"

namespace main_dialog {
namespace {

struct LanguageCode {
    std::string_view prefix;
    std::int32_t code;
};

constexpr std::int32_t kEnglishCode = 2;
constexpr std::size_t kLanguagePrefixLength = 2;
constexpr std::array<LanguageCode, 10> kLanguageCodes{{{"ja", 1},
                                                       {"en", kEnglishCode},
                                                       {"fr", 3},
                                                       {"it", 4},
                                                       {"de", 5},
                                                       {"es", 6},
                                                       {"zh", 7},
                                                       {"ko", 8},
                                                       {"ru", 9},
                                                       {"pt", 10}}};

using ShowSupportPage = std::int32_t (*)(std::int32_t kind, const char* printerName,
                                         std::int32_t language);

// A unique_ptr skips its deleter when it holds null, so a failed dlopen leads to no dlclose.
struct LibraryClose {
    void operator()(void* library) const { ::dlclose(library); }
};

}  // namespace

std::int32_t supportLanguageCode(std::string_view languageIdentifier) {
    // Taking a prefix from position 0 is valid even for an empty identifier. "fr-CA" becomes "fr"
    // and gives 3; the match is case-sensitive, so "FR" falls through to 2.
    const std::string_view prefix = languageIdentifier.substr(0, kLanguagePrefixLength);
    for (const LanguageCode& language : kLanguageCodes) {
        if (language.prefix == prefix) {
            return language.code;
        }
    }
    return kEnglishCode;
}

}  // namespace main_dialog

std::int32_t supportNewWebLink(std::int32_t kind, const PrinterFunction* info,
                               const std::filesystem::path& bundlePath) {
    constexpr std::int32_t kFailed = -1;
    if (info == nullptr) {
        return kFailed;
    }
    const std::filesystem::path library = bundlePath / main_dialog::kSupportLibraryPath;
    // RTLD_NOW makes an unresolved symbol fail here rather than in the middle of the call. The
    // handle must outlive the call through show, since closing it may unmap that code.
    const std::unique_ptr<void, main_dialog::LibraryClose> handle(
        ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (handle == nullptr) {
        return kFailed;
    }
    const auto show = reinterpret_cast<main_dialog::ShowSupportPage>(
        ::dlsym(handle.get(), main_dialog::kSupportPageFunction));
    if (show == nullptr) {
        return kFailed;
    }
    const std::int32_t language = main_dialog::supportLanguageCode(kStat::Get_LanguageIdentifier());
    // The named string keeps the buffer behind c_str() alive during the call; a record without a
    // name passes an empty string, not null.
    const std::string printerName = info->PrinterName.value_or("");
    return show(kind, printerName.c_str(), language) == 0 ? 0 : kFailed;
}
