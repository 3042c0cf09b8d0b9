// The kinds of old settings file, their names, the two tests that every check and every
// converter begins with (a good new file wins, and a missing old file leaves nothing to do), and
// the writing of a conversion's new file, which keeps a broken one before it writes its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

/// Bits of a pass's result, one per kind of file.
inline constexpr std::int32_t kConvertUserPaper = 1;
inline constexpr std::int32_t kConvertConnect = 2;
inline constexpr std::int32_t kConvertUI = 4;
inline constexpr std::int32_t kConvertJobAndFavorite = 8;

/// The old files; the new ones are the foundation's settings files of the same kinds.
inline constexpr const char* kOldUserPaperFileName = "user.pref";
inline constexpr const char* kOldConnectFileName = "connect.pref";
inline constexpr const char* kOldUIFileName = "ui2.pref";
inline constexpr const char* kOldJobFileName = "Job.pref";

/// A printer's folder, or none when it could not be found or made.
using PrinterFolder = std::optional<std::filesystem::path>;

/// Whether the file at `path` reads as a property list.
bool isGoodNewFile(const std::filesystem::path& path);

/// Whether `folder` holds the old file `oldName`, a regular file that can be read, and no good
/// new file `newName`.
bool mustConvert(const std::filesystem::path& folder, const char* newName, const char* oldName);

/// A conversion's new file as its writer left it: the writer's result (0 when it wrote the file)
/// and, when it wrote nothing, the errno that tells why (0 when the writer set none); and what of
/// the old file the new one could not keep, to be told (empty when it kept all).
struct NewFileWrite {
    std::filesystem::path path;
    std::int32_t result = 0;
    int error = 0;
    std::string leftOut;

    bool written() const { return result == 0; }
};

/// What a conversion did: none when it had nothing to convert (a good new file, no old file, or
/// an old file it could not read), else how its new file was written.
using ConversionResult = std::optional<NewFileWrite>;

/// Writes a conversion's new file at `path`, which mustConvert found no good new file, through
/// `write` (a settings writer: 0, or a code with errno telling why nothing was written). First a
/// regular file there is set aside as the print plug-in sets aside the settings files its readers
/// refuse (UnreadableSettingsFiles), kept beside itself, or held where it is and not written over
/// when it cannot be renamed. Anything else there (a folder, a pipe) no writer replaces, and it
/// is left alone.
NewFileWrite writeNewFile(const std::filesystem::path& path,
                          const std::function<std::int32_t()>& write);
