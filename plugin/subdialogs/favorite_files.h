// Favourite files: the history and favourites dialog writes the selected favourite to a file of
// its own and reads a favourite from such a file, also from the binary favourite files of earlier
// versions.
//
// A current favourite file is an XML property list with the extension "pjb2". An old favourite
// file is one record group of the earlier versions (2.00, 1.02 or 1.00, told apart by the file's
// length: one that fits no version exactly is of version 2.00, with bytes after its group or cut
// short, and so is one that fits an earlier version exactly but whose record is none of that
// version, cut where that version's record would end); it is recognised by its type 'JOB ' and
// creator 'Hvlk', which a copy made with its attributes keeps in its "com.apple.FinderInfo"
// extended attribute (in the user namespace on Linux). A plain copy without that attribute is read
// as a current file. An old file must hold exactly one record for this printer; anything else is
// refused and never adds an empty favourite.
//
// Both operations run inside the dialog's modal run and hand a new favourites list to the
// settings model at once; the dialog then rebuilds its rows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common_data.h"
#include "history/print_jobs.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace subdialogs {

/// The extension of a current favourite file.
inline constexpr char kFavoriteFileExtension[] = "pjb2";
/// Neither adding nor importing adds to a favourites list that already holds more than this many
/// entries.
inline constexpr std::size_t kFavoriteListLimit = 200;

/// The extended attribute that carries an old file's type and creator codes (big-endian, bytes
/// 0-3 and 4-7): "com.apple.FinderInfo", as a copy made with its attributes keeps it on Linux.
inline constexpr char kFinderInfoAttribute[] = "user.com.apple.FinderInfo";
/// The type and creator codes of an old favourite file: 'JOB ' and 'Hvlk'.
inline constexpr std::uint32_t kOldFavoriteFileType = 0x4A4F4220;
inline constexpr std::uint32_t kOldFavoriteFileCreator = 0x48766C6B;

/// `proposed` when it can be used as a file name as it stands, else the empty string: a name that
/// a file manager would show otherwise is refused (one with a "/" or a control character, "."
/// or "..", the empty name, or one longer than a file name may be).
std::string checkFileName(std::string_view proposed);

/// The file name proposed for exporting `favorite`: its name with ".pjb2", through checkFileName.
std::string FavoriteFileNameProposal(const SetDataList& favorite);

/// Whether the file at `path` carries the type and creator codes of an old favourite file.
bool IsOldFavoriteFile(const std::string& path);

/// Reads the old favourite file at `path` into `entry` (which the caller gave empty): 0 with the
/// printer id of its record in `printerID`; kFavoriteFileNotForPrinter when the file cannot be
/// read, its group does not name exactly one record, or the file, cut short, does not hold that
/// record whole (`entry` then stays empty).
std::int32_t ReadOldFavoriteFile(const std::string& path, SetDataList* entry,
                                 std::int32_t* printerID);

/// Export of `favorite` (the dialog's selected favourite) through a save panel opened in the
/// user's home folder above `window`: the file for the settings model's printer, or the alert of
/// the code when writing fails (a file not written: its path and why, any earlier file kept).
/// Nothing when the panel is cancelled.
void ExportFavoriteFile(ui::Port& port, std::string_view window, const ui::Strings& bundle,
                        const kCommonDataClass_ZORVEX_common_V600_PS& cData,
                        const SetDataList& favorite);

/// Import of a favourite file chosen in an open panel opened in the user's home folder above
/// `window`: appended to the model's favourites, or replacing the first favourite of the same name
/// when the user agrees. Its values are first kept to what the dialogs take typed (one alert tells
/// the user of anything changed, numbers read cut included); a favourite left without a name the
/// name field takes is refused as a file that cannot be read. The row (from 0) of the imported
/// favourite in the model's new list, or none when nothing changed (panel cancelled, an alert
/// shown, the overwrite declined).
std::optional<std::int16_t> ImportFavoriteFile(ui::Port& port, std::string_view window,
                                               const ui::Strings& bundle,
                                               kCommonDataClass_ZORVEX_common_V600_PS& cData);

}  // namespace subdialogs
