// A single favourite exported to, and imported from, a favourite file of its own.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cf/property_list.h"
#include "cf/regular_file.h"
#include "history/history_dictionary_internal.h"
#include "history/print_jobs.h"
#include "settings/file_permission.h"
#include "settings/property_list_file.h"
#include "settings/settings_codes.h"

namespace {

constexpr std::uint8_t kReadTest = 0;
constexpr std::uint8_t kWriteTest = 1;

/// Enough of a file's start to tell whether it begins as a property list.
constexpr std::size_t kLeadingBytes = 64;
constexpr std::string_view kBinaryListMagic = "bplist";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kXmlSpace = " \t\r\n";

// Whether the bytes of `file` begin as an XML property list (its first mark-up after a byte order
// mark and white space) or a binary one (its magic).
bool beginsAsPropertyList(const std::filesystem::path& file) {
    std::vector<std::uint8_t> head;
    if (cf::readRegularFileHead(file, kLeadingBytes, head) != cf::FileReadStatus::Ok) {
        return false;
    }
    const std::string bytes(head.begin(), head.end());
    std::string_view text(bytes);
    if (text.starts_with(kBinaryListMagic)) {
        return true;
    }
    if (text.starts_with(kUtf8ByteOrderMark)) {
        text.remove_prefix(kUtf8ByteOrderMark.size());
    }
    const std::size_t start = text.find_first_not_of(kXmlSpace);
    return start != std::string_view::npos && text[start] == '<';
}

// The code for a favourite file that gives no property list. A file that cannot be read, is
// empty, or begins as a property list and goes wrong further on is damaged: it cannot be read.
// Bytes of any other kind, a property list of kinds no favourite holds among them, are no
// favourite file of this version.
std::int32_t unparsedFileCode(const std::filesystem::path& file, cf::PlistStatus status) {
    switch (status) {
        case cf::PlistStatus::Malformed:
            return beginsAsPropertyList(file) ? kFavoriteFileNotRead : kFavoriteFileNotForPrinter;
        case cf::PlistStatus::NotRepresentable:
            return kFavoriteFileNotForPrinter;
        default:
            return kFavoriteFileNotRead;
    }
}

// The file a POSIX path names; none for a missing or empty path.
std::optional<std::filesystem::path> fileOfPath(const char* path) {
    if (path == nullptr || *path == '\0') {
        return std::nullopt;
    }
    return std::filesystem::path(path);
}

}  // namespace

std::int32_t LoadFavoriteFile(const char* path, const char* /*unused*/, std::int32_t printerID,
                              SetDataList* entry, bool* fractionsCut) {
    if (entry == nullptr) {
        return kSettingsBadArgument;
    }
    const auto file = fileOfPath(path);
    if (!file || CheckPermission(&*file, kReadTest) == kSettingsNoPermission) {
        return kFavoriteFileNotRead;
    }
    cf::Value root;
    if (const cf::PlistStatus status = cf::readPropertyListFile(*file, root);
        status != cf::PlistStatus::Ok) {
        return unparsedFileCode(*file, status);
    }
    return entryFromFavoriteRoot(root, printerID, entry, fractionsCut);
}

std::int32_t WriteFavoriteFile(const char* path, std::int32_t printerID, const SetDataList& entry) {
    const cf::Value dict = favoriteDictionary(printerID, entry);
    const auto file = fileOfPath(path);
    if (!file) {
        return kFavoriteFileNotWritten;
    }
    if (const std::int32_t permission = CheckPermission(&*file, kWriteTest); permission != 0) {
        return permission;
    }
    return WritePropertyListToFile(&dict, &*file) == 0 ? 0 : kFavoriteFileNotWritten;
}
