// Result codes of the print core: the internal codes of its steps and the plug-in error codes
// that `RasterCore_Process` hands back.
#pragma once

#include <cstdint>

namespace rastercore {

// Internal codes. 0 is success everywhere.
inline constexpr std::int32_t kResultOk = 0;
inline constexpr std::int32_t kResultFailure = -1;           ///< generic failure: job fails
inline constexpr std::int32_t kResultNoMemory = -1000;       ///< out of memory: job fails
inline constexpr std::int32_t kResultJobNotOpened = -1200;   ///< job open or spool failed
inline constexpr std::int32_t kResultSpoolDiskFull = -1210;  ///< no room to spool: free space
/// No room on the disk for the device library's printer registry: the job was not opened.
inline constexpr std::int32_t kResultRegistryDiskFull = -1220;
// A spooled job kept whole in the spool folder, but not handed to a job sender: its program
// cannot be run, it does not answer, or it cannot be reached; or handed to one whose queue is
// stopped, where it waits.
inline constexpr std::int32_t kResultKeptSenderCannotRun = -1230;
inline constexpr std::int32_t kResultKeptSenderNoAnswer = -1231;
inline constexpr std::int32_t kResultKeptSenderUnreachable = -1232;
inline constexpr std::int32_t kResultKeptQueueStopped = -1233;
/// The spool folder is not a folder of the user's own that no other user can write: the job was
/// not spooled.
inline constexpr std::int32_t kResultSpoolFolderRefused = -1240;
/// A file of the spool folder could not be read or written: the job was not spooled, or not whole.
inline constexpr std::int32_t kResultSpoolFileFailed = -1241;
/// The spooled job was deleted from the job sender's queue while it was written: it is not sent.
inline constexpr std::int32_t kResultSpooledJobDeleted = -1242;
inline constexpr std::int32_t kResultNothingToPrint = -1300;  ///< image off the medium: success
inline constexpr std::int32_t kResultHostImage = -1400;       ///< the host refused an image call
inline constexpr std::int32_t kResultCancelled = 1100;        ///< the user cancelled
inline constexpr std::int32_t kNoMediaDatabase = 10000;       ///< the model reads no media database
inline constexpr std::int32_t kColorNoMemory = 10020;         ///< colour module out of memory
inline constexpr std::int32_t kPacketBadArgument = 11010;     ///< packet writer: missing argument
inline constexpr std::int32_t kPacketNoMemory = 11020;        ///< packet module out of memory
inline constexpr std::int32_t kCommandBadArgument = 12010;    ///< command generator: bad argument
inline constexpr std::int32_t kCommandNoMemory = 12020;       ///< command module / allocator
inline constexpr std::int32_t kFamilyNotSupported = 12040;    ///< printer family not supported
inline constexpr std::int32_t kMediaDbNotOpened = 13010;      ///< media database not opened
inline constexpr std::int32_t kRowNoMemory = 13020;           ///< row buffers out of memory
inline constexpr std::int32_t kTransportFailure = 14000;      ///< the job transport failed
inline constexpr std::int32_t kTransportNoAddress = 14010;    ///< no printer address to cancel on
inline constexpr std::int32_t kTransportNoMemory = 14020;     ///< transport out of memory
/// The printer took nothing of the job for the device library's stall limit.
inline constexpr std::int32_t kTransportNotAnswering = 14030;
/// The connection to the printer was lost while the job went out or closed.
inline constexpr std::int32_t kTransportConnectionLost = 14040;
/// The printer refused the job: it is not printed, and sending it again as it is will not help.
inline constexpr std::int32_t kTransportRefused = 14050;

/// The result of a step that fails as a whole: a cancel stays a cancel, so that the user sees
/// the print cancelled; a spool or registry disk without room, a spooled job deleted while it was
/// written, a printer that stopped answering, a lost connection and a refused job stay so, so
/// that the user learns why; any other failure becomes the generic failure.
constexpr std::int32_t stepResult(std::int32_t result) {
    switch (result) {
        case kResultOk:
        case kResultCancelled:
        case kResultSpoolDiskFull:
        case kResultSpooledJobDeleted:
        case kResultRegistryDiskFull:
        case kTransportNotAnswering:
        case kTransportConnectionLost:
        case kTransportRefused:
            return result;
        default:
            return kResultFailure;
    }
}

// Codes of the helpers that stand apart from the job's result table.
inline constexpr std::int32_t kZupNoMemory = 2000;        ///< older allocator: no memory
inline constexpr std::int32_t kDebugTimeNoDesktop = -43;  ///< no Desktop folder: nothing logged
inline constexpr std::int32_t kDebugTimeBadPath = -1;     ///< log path not formed or not opened

// Plug-in error codes (message n: n << 16 | 0x100 | n - 1), shown by the dialog's alert table.
inline constexpr std::uint32_t kPlgSuccess = 0;
inline constexpr std::uint32_t kPlgCancelled = 0x50104;       ///< the user cancelled the print
inline constexpr std::uint32_t kPlgNoMemory = 0x40103;        ///< out of memory
inline constexpr std::uint32_t kPlgCheckPrinter = 0x10100;    ///< job not opened or not spooled
inline constexpr std::uint32_t kPlgWriteFile = 0x350134;      ///< the spooled job not written
inline constexpr std::uint32_t kPlgHostImage = 0x290128;      ///< the host did not deliver a band
inline constexpr std::uint32_t kPlgPrintingError = 0x1A0119;  ///< any other printing error
inline constexpr std::uint32_t kPlgNoJobRecord = 0xFFFFFFFF;  ///< called without a job record
/// The printer stopped answering: it took nothing of the job for the transport's limit.
inline constexpr std::uint32_t kPlgPrinterNotAnswering = 0x4A0149;
/// The connection to the printer was lost.
inline constexpr std::uint32_t kPlgConnectionLost = 0x4B014A;
/// The printer refused the job.
inline constexpr std::uint32_t kPlgPrinterRefused = 0x4C014B;
/// No room on the disk for the device library's printer registry: nothing was printed.
inline constexpr std::uint32_t kPlgRegistryDiskFull = 0x4D014C;
/// A background print kept in the spool folder and not sent yet, for want of a job sender program
/// that can be run, of the job sender's answer, of a job sender of this user and spool folder
/// that can be reached; or waiting in the job sender's stopped queue.
inline constexpr std::uint32_t kPlgKeptSenderCannotRun = 0x4E014D;
inline constexpr std::uint32_t kPlgKeptSenderNoAnswer = 0x4F014E;
inline constexpr std::uint32_t kPlgKeptSenderUnreachable = 0x50014F;
inline constexpr std::uint32_t kPlgKeptQueueStopped = 0x510150;
/// The spool folder is not a folder of the user's own that no other user can write: nothing was
/// spooled.
inline constexpr std::uint32_t kPlgSpoolFolderRefused = 0x520151;
/// The background print was deleted from the job sender's queue while it was written.
inline constexpr std::uint32_t kPlgSpooledJobDeleted = 0x530152;
/// A file of the spool folder could not be read or written: the background print was not spooled.
inline constexpr std::uint32_t kPlgSpoolFileFailed = 0x540153;
/// Preview colour management failed: the dialog shows the image without it.
inline constexpr std::uint32_t kPlgColorManagement = 0x430142;

/// Whether `code` is a result that only a background print gives, from the spooling framework's
/// answer: the spool folder not used, not written or without room, the job kept in it or deleted
/// from the queue while it was written. The
/// framework tells the person why on standard error as it answers (IOS_Agency_GetLastNotice).
constexpr bool IsSpoolingResult(std::int64_t code) {
    return code == kPlgWriteFile || code == kPlgKeptSenderCannotRun ||
           code == kPlgKeptSenderNoAnswer || code == kPlgKeptSenderUnreachable ||
           code == kPlgKeptQueueStopped || code == kPlgSpoolFolderRefused ||
           code == kPlgSpoolFileFailed || code == kPlgSpooledJobDeleted;
}

}  // namespace rastercore
