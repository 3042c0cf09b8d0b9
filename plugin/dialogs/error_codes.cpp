#include "dialogs/error_codes.h"

#include <algorithm>
#include <array>

#include "rastercore/progress.h"
#include "rastercore/result_codes.h"

namespace dialogs {
namespace {

// The print core answers these itself when the printer stopped answering, the connection to it
// was lost or it refused the job, or no disk had room for the device library's printer registry.
static_assert(kErrPrinterNotAnswering ==
              static_cast<std::int32_t>(rastercore::kPlgPrinterNotAnswering));
static_assert(kErrPrinterConnectionLost ==
              static_cast<std::int32_t>(rastercore::kPlgConnectionLost));
static_assert(kErrPrinterRefused == static_cast<std::int32_t>(rastercore::kPlgPrinterRefused));
static_assert(kErrRegistryDiskFull == static_cast<std::int32_t>(rastercore::kPlgRegistryDiskFull));
// And these when a background print was kept in the spool folder with no job sender to send it.
static_assert(kErrKeptSenderCannotRun ==
              static_cast<std::int32_t>(rastercore::kPlgKeptSenderCannotRun));
static_assert(kErrKeptSenderNoAnswer ==
              static_cast<std::int32_t>(rastercore::kPlgKeptSenderNoAnswer));
static_assert(kErrKeptSenderUnreachable ==
              static_cast<std::int32_t>(rastercore::kPlgKeptSenderUnreachable));
static_assert(kErrKeptQueueStopped == static_cast<std::int32_t>(rastercore::kPlgKeptQueueStopped));
// And these when a background print found a spool folder that is not the user's own, or a file of
// it that cannot be written, or was deleted from the queue while it was written.
static_assert(kErrSpoolFolderRefused ==
              static_cast<std::int32_t>(rastercore::kPlgSpoolFolderRefused));
static_assert(kErrSpoolFileFailed == static_cast<std::int32_t>(rastercore::kPlgSpoolFileFailed));
static_assert(kErrSpooledJobDeleted ==
              static_cast<std::int32_t>(rastercore::kPlgSpooledJobDeleted));

constexpr ui::AlertStyle kCritical = ui::AlertStyle::critical;
constexpr ui::AlertStyle kInformational = ui::AlertStyle::informational;
constexpr ui::AlertStyle kWarning = ui::AlertStyle::warning;

constexpr std::array kTable{
    ErrorAlert{kErrWriteFile, "MESS_ERR_WRITE_FILE", kCritical},
    ErrorAlert{kErrWriteToneCurveFile, "MESS_ERR_WRITE_FILE", kCritical},
    ErrorAlert{kErrFilePermission, "MESS_FILE_LOCK_ALERT", kCritical},
    ErrorAlert{kErrFileLocked, "MESS_FILE_LOCK_ALERT", kCritical},
    ErrorAlert{kErrPanelMemory, "MESS_ERR_MEM_ALLOC", kCritical},
    ErrorAlert{kErrCheckPrinter, "MESS_CHECKPRINTER_ALERT", kInformational},
    ErrorAlert{kErrMemAlloc, "MESS_ERR_MEM_ALLOC", kCritical},
    ErrorAlert{kErrPrintCanceled, "MESS_PRINT_CANCELED", kInformational},
    ErrorAlert{kErrNoDriver, "MESS_NONE_DRIVER_ALERT", kCritical},
    ErrorAlert{kErrFileNotFound, "MESS_NOT_FIND_FILE", kCritical},
    ErrorAlert{kErrInputTextLong, "MESS_INPUTTEXT_LONG_ERR", kCritical},
    ErrorAlert{kErrPrinting, "MESS_PRINTING_ERROR", kCritical},
    ErrorAlert{kErrUserMediaLimit, "MESS_USER_MEDIA_SETTING_LIMIT", kCritical},
    ErrorAlert{kErrUserMediaChange, "MESS_USER_MEDIA_SETTING_CHANGE_ERROR", kCritical},
    ErrorAlert{kErrUserMediaNoName, "MESS_USER_MEDIA_NAME_NOTHING", kCritical},
    ErrorAlert{kErrSameMediaName, "MESS_SAME_MEDIA_NAME", kCritical},
    ErrorAlert{kErrSameUserMediaName, "MESS_SAME_USER_MEDIA_NAME", kCritical},
    ErrorAlert{kErrInvalidValue, "MESS_INVALID_VALUE", kCritical},
    ErrorAlert{kErrHostImage, "MESS_ERR_NOT_DEFINE", kCritical},
    ErrorAlert{kErrImageHeightOver, "MESS_MSG_IMAGE_HEIGHT_OVER", kCritical},
    ErrorAlert{kErrWriteSettingsFile, "MESS_ERR_WRITE_FILE", kCritical},
    ErrorAlert{kErrColorProcessing, "MESS_ERR_TONARA", kCritical},
    ErrorAlert{kErrProfileNotFound, "MESS_NOTFOUND_PROFILE_ALERT", kCritical},
    ErrorAlert{kErrTargetFileLocked, "MESS_FILE_LOCK_ALERT", kCritical},
    ErrorAlert{kErrJobRead, "MESS_ERR_JOB_READ", kCritical},
    ErrorAlert{kErrJobEntry, "MESS_ERR_JOB_ENTRY", kCritical},
    ErrorAlert{kErrPrinterOffline, "MESS_PRINTING_ERROR_OFFLINE", kCritical},
    ErrorAlert{kErrPrinterInUse, "MESS_PRINTING_ERROR_ANOTHERUSER", kCritical},
    ErrorAlert{kErrPrinterReportsError, "MESS_PRINTING_ERROR_PRINTER", kCritical},
    ErrorAlert{kErrPrinterNotAnswering, "MESS_PRINTING_ERROR_NO_ANSWER", kCritical},
    ErrorAlert{kErrPrinterConnectionLost, "MESS_PRINTING_ERROR_CONNECTION_LOST", kCritical},
    ErrorAlert{kErrPrinterRefused, "MESS_PRINTING_ERROR_REFUSED", kCritical},
    ErrorAlert{kErrRegistryDiskFull, "MESS_PRINTING_ERROR_DISK_FULL", kCritical},
    ErrorAlert{kErrKeptSenderCannotRun, "MESS_SPOOLED_SENDER_CANNOT_RUN", kWarning},
    ErrorAlert{kErrKeptSenderNoAnswer, "MESS_SPOOLED_SENDER_NO_ANSWER", kWarning},
    ErrorAlert{kErrKeptSenderUnreachable, "MESS_SPOOLED_SENDER_UNREACHABLE", kWarning},
    ErrorAlert{kErrKeptQueueStopped, "MESS_SPOOLED_QUEUE_STOPPED", kWarning},
    ErrorAlert{kErrSpoolFolderRefused, "MESS_SPOOL_FOLDER_REFUSED", kCritical},
    ErrorAlert{kErrSpoolFileFailed, "MESS_SPOOL_FILE_FAILED", kCritical},
    ErrorAlert{kErrSpooledJobDeleted, "MESS_SPOOLED_JOB_DELETED", kInformational},
};

// What the printer was last reported doing, by the progress status message number.
struct StatusFailure {
    std::int32_t status;
    std::int32_t code;
};
constexpr std::array kStatusFailures{
    StatusFailure{rastercore::kProgressStatusOffline, kErrPrinterOffline},
    StatusFailure{rastercore::kProgressStatusAnotherUser, kErrPrinterInUse},
    StatusFailure{rastercore::kProgressStatusPrinterError, kErrPrinterReportsError},
};

}  // namespace

std::span<const ErrorAlert> ErrorAlertTable() {
    return kTable;
}

std::int64_t PrintResultCode(std::int64_t coreResult, std::int32_t lastStatus) {
    if (coreResult != kErrPrinting) {
        return coreResult;
    }
    const auto row = std::find_if(
        kStatusFailures.begin(), kStatusFailures.end(),
        [lastStatus](const StatusFailure& failure) { return failure.status == lastStatus; });
    return row != kStatusFailures.end() ? row->code : coreResult;
}

std::optional<ErrorAlert> ErrorAlertForCode(std::int64_t code) {
    if (code == kErrNone) {
        return std::nullopt;
    }
    // An exact comparison of the whole value: no range test, no decoding of the message number.
    const auto row = std::find_if(kTable.begin(), kTable.end(),
                                  [code](const ErrorAlert& entry) { return entry.code == code; });
    if (row != kTable.end()) {
        return *row;
    }
    return ErrorAlert{static_cast<std::int32_t>(code), kUndefinedErrorKey, kCritical};
}

}  // namespace dialogs
