#include "subdialogs/favorite_files.h"

#include <sys/xattr.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <iterator>
#include <vector>

#include "bytes/byte_order.h"
#include "cf/folders.h"
#include "cf/regular_file.h"
#include "dialogs/alert.h"
#include "dialogs/plugin_strings.h"
#include "helpers/kstat.h"
#include "helpers/log.h"
#include "history/old_records.h"
#include "settings/file_permission.h"
#include "subdialogs/favorite_limits.h"
#include "subdialogs/subdialogs_internal.h"
#include "ui/alert_path.h"

namespace subdialogs {
namespace {

using Alert = kAlert_ZORVEX_common_V600_PS;

constexpr char kFavoriteLimitMessage[] = "MESS_ERR_FAV_LIMIT";
constexpr char kValuesKeptToLimitsMessage[] = "MESS_MSG_FAV_VALUES_LIMITED";
/// Names the file a favourite could not be exported to, and why.
constexpr char kFavoriteNotSavedMessage[] = "MESS_ERR_FAVORITE_NOT_SAVED";
constexpr std::uint8_t kReadTest = 0;
/// The log level at which the import notes an old file.
constexpr int kOldFileLogLevel = 1;

/// The longest name a file can have, in bytes.
constexpr std::size_t kMaxFileNameBytes = 255;
/// The first byte that is no control character, and the one control character above it.
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;

/// The bytes of a whole old favourite file of the newest version: a group of one record.
constexpr std::size_t kOldFavoriteFileBytes = kRGroupCountSize + kRegistRecSize;
/// The record count of every old favourite file.
constexpr std::int16_t kOldFavoriteRecords = 1;
/// The bytes of the FinderInfo attribute, the first of which hold the type and the creator.
constexpr std::size_t kFinderInfoBytes = 32;
constexpr std::size_t kFinderInfoCodesBytes = 8;
constexpr std::size_t kFinderInfoCreatorOffset = 4;

bool isControlCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < kFirstPrintable || byte == kDelete;
}

std::string homeFolder() {
    return cf::Folders::home().string();
}

// The first kOldFavoriteFileBytes bytes of the file (fewer when it is shorter; none when it is no
// regular file or cannot be read), read without waiting on a pipe or a device at the name.
std::vector<std::uint8_t> leadingBytes(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    cf::readRegularFileHead(path, kOldFavoriteFileBytes, bytes);
    return bytes;
}

bool canOpenForReading(const std::string& path) {
    return cf::RegularFile(path).isOpen();
}

// The favourite read from the file at `path` for the model's printer into `entry`: 0, else the
// code of the alert to show. `fractionsCut` tells whether a number of a current file had a
// fraction that the entry holds cut.
std::int32_t readFavorite(const std::string& path,
                          const kCommonDataClass_ZORVEX_common_V600_PS& cData, SetDataList* entry,
                          bool* fractionsCut) {
    const std::filesystem::path file(path);
    bool old = false;
    std::int32_t code = 0;
    std::int32_t oldPrinterID = 0;
    if (std::filesystem::exists(file)) {
        if (CheckPermission(&file, kReadTest) != 0) {
            return kFavoriteFileNotRead;
        }
        if (IsOldFavoriteFile(path)) {
            Log(kOldFileLogLevel, "OLD File\n");
            old = true;
            code = ReadOldFavoriteFile(path, entry, &oldPrinterID);
        }
    }
    if (old) {
        return code == 0 && oldPrinterID != cData.getPrinterID() ? kFavoriteFileNotForPrinter
                                                                 : code;
    }
    if (!canOpenForReading(path)) {
        return kFavoriteFileNotRead;
    }
    const std::string shortName = cData.getPrinterShortName().value_or(std::string());
    return LoadFavoriteFile(path.c_str(), shortName.c_str(), cData.getPrinterID(), entry,
                            fractionsCut);
}

// The row (from 0) of the first favourite named as `entry`, or none (also for a nameless entry).
std::optional<std::size_t> rowOfSameName(const PrintJobs* favorites, const SetDataList& entry) {
    if (favorites == nullptr || !entry.NameString) {
        return std::nullopt;
    }
    const auto found = std::find_if(
        favorites->entries.begin(), favorites->entries.end(),
        [&](const SetDataList& favorite) { return favorite.NameString == entry.NameString; });
    if (found == favorites->entries.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(std::distance(favorites->entries.begin(), found));
}

// The favourite at `row` (from 0) replaced by `entry`, which takes the row's number and is, as
// an appended favourite is, no default and no finished print.
PrintJobsPtr overwritten(const PrintJobs& favorites, std::size_t row, const SetDataList& entry) {
    PrintJobsPtr list = GetCopyPrintJobs(&favorites);
    SetDataList& target = list->entries[row];
    CopySetDataList(&target, entry);
    target.listNumber = static_cast<std::int32_t>(row) + 1;
    target.DefaultFlg = 0;
    target.PrintFinish = 0;
    return list;
}

}  // namespace

std::string checkFileName(std::string_view proposed) {
    const bool dots = proposed == "." || proposed == "..";
    const bool usable = !proposed.empty() && !dots && proposed.size() <= kMaxFileNameBytes &&
                        proposed.find('/') == std::string_view::npos &&
                        std::none_of(proposed.begin(), proposed.end(), isControlCharacter);
    return usable ? std::string(proposed) : std::string();
}

std::string FavoriteFileNameProposal(const SetDataList& favorite) {
    return checkFileName(favorite.NameString.value_or(std::string()) + "." +
                         kFavoriteFileExtension);
}

bool IsOldFavoriteFile(const std::string& path) {
    std::array<std::uint8_t, kFinderInfoBytes> codes{};
    const ssize_t read = getxattr(path.c_str(), kFinderInfoAttribute, codes.data(), codes.size());
    if (read < static_cast<ssize_t>(kFinderInfoCodesBytes)) {
        return false;
    }
    return bytes::loadBE32(codes.data()) == kOldFavoriteFileType &&
           bytes::loadBE32(codes.data() + kFinderInfoCreatorOffset) == kOldFavoriteFileCreator;
}

std::int32_t ReadOldFavoriteFile(const std::string& path, SetDataList* entry,
                                 std::int32_t* printerID) {
    const std::vector<std::uint8_t> bytes = leadingBytes(path);
    if (bytes.size() < kRGroupCountSize ||
        static_cast<std::int16_t>(bytes::loadBE16(bytes.data())) != kOldFavoriteRecords) {
        return kFavoriteFileNotForPrinter;
    }
    const std::optional<OldRegistGroup> group = ReadOldRegistGroup(bytes);
    const RegistRec* record = group ? Regist_Get(group->group, kOldFavoriteRecords) : nullptr;
    if (record == nullptr) {
        return kFavoriteFileNotForPrinter;
    }
    change_SetDataListFromRegistRec(entry, record, printerID);
    return 0;
}

void ExportFavoriteFile(ui::Port& port, std::string_view window, const ui::Strings& bundle,
                        const kCommonDataClass_ZORVEX_common_V600_PS& cData,
                        const SetDataList& favorite) {
    const std::optional<std::string> path =
        port.runSavePanel(homeFolder(), FavoriteFileNameProposal(favorite));
    if (!path) {
        return;
    }
    errno = 0;
    const std::int32_t code = WriteFavoriteFile(path->c_str(), cData.getPrinterID(), favorite);
    if (code == kFavoriteFileNotWritten) {
        const std::string why = dialogs::WriteFailureText(bundle, errno);
        Alert::showAlert(port, window, bundle,
                         dialogs::FormattedText(bundle, kFavoriteNotSavedMessage,
                                                {ui::alertPathText(*path), why}),
                         "", kNoCancel);
        return;
    }
    Alert::showAlertFromErrCode(code, port, window, bundle, kNoCancel);
}

std::optional<std::int16_t> ImportFavoriteFile(ui::Port& port, std::string_view window,
                                               const ui::Strings& bundle,
                                               kCommonDataClass_ZORVEX_common_V600_PS& cData) {
    const PrintJobs* favorites = cData.getFavoriteData();
    if (favorites != nullptr && favorites->entries.size() > kFavoriteListLimit) {
        Alert::showCriticalAlertFromKey(port, window, bundle, kFavoriteLimitMessage, nullptr,
                                        kNoCancel);
        return std::nullopt;
    }
    const std::optional<std::string> path = port.runOpenPanel(homeFolder());
    if (!path || path->empty() || !cData.getPrinterShortName()) {
        return std::nullopt;
    }
    SetDataList entry;
    bool fractionsCut = false;
    if (const std::int32_t code = readFavorite(*path, cData, &entry, &fractionsCut); code != 0) {
        Alert::showAlertFromErrCode(code, port, window, bundle, kNoCancel);
        return std::nullopt;
    }
    // A favourite whose name no typed name could be is no favourite the list can show.
    const FavoriteLimits limits = keepFavoriteWithinTypedLimits(entry, kStat::Get_RegionCode());
    if (limits == FavoriteLimits::nameless) {
        Alert::showAlertFromErrCode(kFavoriteFileNotRead, port, window, bundle, kNoCancel);
        return std::nullopt;
    }
    if (limits == FavoriteLimits::changed || fractionsCut) {
        Alert::showAlertFromKey(port, window, bundle, kValuesKeptToLimitsMessage, nullptr,
                                kNoCancel);
    }
    if (const auto row = rowOfSameName(favorites, entry)) {
        if (Alert::askBefore(port, window, bundle, bundle.text(kSameNameMessage), kReplaceAnswer) !=
            ui::kAlertFirstButtonReturn) {
            return std::nullopt;
        }
        cData.setFavoriteData(overwritten(*favorites, *row, entry));
        return static_cast<std::int16_t>(*row);
    }
    cData.setFavoriteData(AddPrintJobs(GetCopyPrintJobs(favorites), entry, kAddAtEnd, nullptr, 0));
    return static_cast<std::int16_t>(cData.getFavoriteData()->entries.size() - 1);
}

}  // namespace subdialogs
