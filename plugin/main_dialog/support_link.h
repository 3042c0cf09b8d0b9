// The hand-off to the support page library that ships inside the plug-in bundle: it opens the
// printer's support site or online manual in the user's language.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "printer/printer_function.h"

namespace main_dialog {

/// What the support page library opens.
inline constexpr std::int32_t kSupportPageKind = 1;
inline constexpr std::int32_t kOnlineManualKind = 2;

/// The library below the plug-in bundle's folder, and its one function.
inline constexpr const char* kSupportLibraryPath = "Libs/libzelsupport.so";
inline constexpr const char* kSupportPageFunction = "ShowZelSupportPage";

/// The library's code of a language identifier ("ja", "fr-CA", ...) by its first two letters;
/// 2 (English) for any other language and for none.
std::int32_t supportLanguageCode(std::string_view languageIdentifier);

}  // namespace main_dialog

/// Opens the support page (kind 1) or the online manual (kind 2) of the printer of `info`
/// through the library in the bundle at `bundlePath`, in the user's preferred language: 0 when
/// the library did; -1 when it is missing, lacks its function or reports a failure, or there is
/// no record.
std::int32_t supportNewWebLink(std::int32_t kind, const PrinterFunction* info,
                               const std::filesystem::path& bundlePath);
