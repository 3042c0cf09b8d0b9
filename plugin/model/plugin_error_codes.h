// The plug-in's error codes: what the settings model and the foundation answer and the dialogs
// show. Most carry a message number n: (n << 16) | 0x100 | (n - 1). Beside them stand the plain
// codes that the settings-file and tone-curve layers pass up unchanged, and kErrJobEntry, which
// is the code of n = 69 plus one. 0 is success. The codes the foundation answers are taken from
// where it defines them.
#pragma once

#include <cstdint>

#include "history/print_jobs.h"
#include "settings/settings_codes.h"

namespace plugin_error_codes {

/// The regular plug-in error code of message number n (n >= 1).
constexpr std::int32_t PlugInErrorCode(std::int32_t n) {
    return (n << 16) | 0x100 | (n - 1);
}

inline constexpr std::int32_t kErrNone = 0;
inline constexpr std::int32_t kErrWriteFile = 1001;
inline constexpr std::int32_t kErrWriteToneCurveFile = 1003;
inline constexpr std::int32_t kErrFilePermission = kSettingsNoPermission;  // 1009
inline constexpr std::int32_t kErrFileLocked = kSettingsImmutable;         // 1010
inline constexpr std::int32_t kErrPanelMemory = 2000;
inline constexpr std::int32_t kErrCheckPrinter = PlugInErrorCode(1);            // 0x10100
inline constexpr std::int32_t kErrMemAlloc = PlugInErrorCode(4);                // 0x40103
inline constexpr std::int32_t kErrPrintCanceled = PlugInErrorCode(5);           // 0x50104
inline constexpr std::int32_t kErrNoDriver = PlugInErrorCode(8);                // 0x80107
inline constexpr std::int32_t kErrFileNotFound = PlugInErrorCode(9);            // 0x90108
inline constexpr std::int32_t kErrRecordOutOfMemory = PlugInErrorCode(12);      // 0xC010B
inline constexpr std::int32_t kErrInputTextLong = PlugInErrorCode(13);          // 0xD010C
inline constexpr std::int32_t kErrPrinting = PlugInErrorCode(26);               // 0x1A0119
inline constexpr std::int32_t kErrUserMediaLimit = PlugInErrorCode(29);         // 0x1D011C
inline constexpr std::int32_t kErrUserMediaChange = PlugInErrorCode(30);        // 0x1E011D
inline constexpr std::int32_t kErrUserMediaNoName = PlugInErrorCode(31);        // 0x1F011E
inline constexpr std::int32_t kErrSameMediaName = PlugInErrorCode(33);          // 0x210120
inline constexpr std::int32_t kErrSameUserMediaName = PlugInErrorCode(34);      // 0x220121
inline constexpr std::int32_t kErrInvalidValue = PlugInErrorCode(35);           // 0x230122
inline constexpr std::int32_t kErrHostImage = PlugInErrorCode(41);              // 0x290128
inline constexpr std::int32_t kErrImageHeightOver = PlugInErrorCode(47);        // 0x2F012E
inline constexpr std::int32_t kErrWriteSettingsFile = kFavoriteFileNotWritten;  // 0x350134
inline constexpr std::int32_t kErrColorProcessing = PlugInErrorCode(54);        // 0x360135
inline constexpr std::int32_t kErrProfileNotFound = PlugInErrorCode(67);        // 0x430142
inline constexpr std::int32_t kErrTargetFileLocked = PlugInErrorCode(68);       // 0x440143
inline constexpr std::int32_t kErrJobRead = kFavoriteFileNotRead;               // 0x450144
inline constexpr std::int32_t kErrJobEntry = kFavoriteFileNotForPrinter;        // 0x450145

// A print that failed, by what the printer did: from the print core's result, or from the status
// it reported last while the print core answered kErrPrinting.
inline constexpr std::int32_t kErrPrinterOffline = PlugInErrorCode(71);         // 0x470146
inline constexpr std::int32_t kErrPrinterInUse = PlugInErrorCode(72);           // 0x480147
inline constexpr std::int32_t kErrPrinterReportsError = PlugInErrorCode(73);    // 0x490148
inline constexpr std::int32_t kErrPrinterNotAnswering = PlugInErrorCode(74);    // 0x4A0149
inline constexpr std::int32_t kErrPrinterConnectionLost = PlugInErrorCode(75);  // 0x4B014A
inline constexpr std::int32_t kErrPrinterRefused = PlugInErrorCode(76);         // 0x4C014B
/// The device library found no room on the disk for its printer registry: nothing was printed.
inline constexpr std::int32_t kErrRegistryDiskFull = PlugInErrorCode(77);  // 0x4D014C

// A background print kept in the spool folder and not sent yet: the job sender program cannot be
// run, the job sender does not answer, or no job sender of this user and spool folder can be
// reached; or the print waits in the job sender's stopped queue.
inline constexpr std::int32_t kErrKeptSenderCannotRun = PlugInErrorCode(78);    // 0x4E014D
inline constexpr std::int32_t kErrKeptSenderNoAnswer = PlugInErrorCode(79);     // 0x4F014E
inline constexpr std::int32_t kErrKeptSenderUnreachable = PlugInErrorCode(80);  // 0x50014F
inline constexpr std::int32_t kErrKeptQueueStopped = PlugInErrorCode(81);       // 0x510150
/// The spool folder is not a folder of the user's own that no other user can write: a background
/// print was not spooled.
inline constexpr std::int32_t kErrSpoolFolderRefused = PlugInErrorCode(82);  // 0x520151
/// A background print deleted from the job sender's queue while it was written: it is not sent.
inline constexpr std::int32_t kErrSpooledJobDeleted = PlugInErrorCode(83);  // 0x530152
/// A file of the spool folder could not be read or written: a background print was not spooled.
inline constexpr std::int32_t kErrSpoolFileFailed = PlugInErrorCode(84);  // 0x540153

}  // namespace plugin_error_codes
