// The plug-in error code of an internal result.
#include "record/result_table.h"

#include "rastercore/result_codes.h"

using namespace rastercore;

// Turns the result a job ended with into the error code its caller sees, by one switch without
// state. Several internal codes may share one plug-in code, so the way back is not unique.
std::uint32_t pluginErrorFromResult(std::int32_t result) {
    switch (result) {
        case kResultOk:
        // A job with nothing on the medium ends as a success, so the caller cannot tell it from a
        // printed one.
        case kResultNothingToPrint:
            return kPlgSuccess;
        case kResultCancelled:
            return kPlgCancelled;
        case kResultNoMemory:
        // Each module has its own out-of-memory code. Their values must differ, since equal case
        // labels do not compile.
        case kColorNoMemory:
        case kPacketNoMemory:
        case kCommandNoMemory:
        case kRowNoMemory:
        case kTransportNoMemory:
            return kPlgNoMemory;
        case kResultJobNotOpened:
            return kPlgCheckPrinter;
        case kResultSpoolDiskFull:
            return kPlgWriteFile;
        case kResultRegistryDiskFull:
            return kPlgRegistryDiskFull;
        case kResultHostImage:
            return kPlgHostImage;
        case kTransportNotAnswering:
            return kPlgPrinterNotAnswering;
        case kTransportConnectionLost:
            return kPlgConnectionLost;
        case kTransportRefused:
            return kPlgPrinterRefused;
        case kResultKeptSenderCannotRun:
            return kPlgKeptSenderCannotRun;
        case kResultKeptSenderNoAnswer:
            return kPlgKeptSenderNoAnswer;
        case kResultKeptSenderUnreachable:
            return kPlgKeptSenderUnreachable;
        case kResultKeptQueueStopped:
            return kPlgKeptQueueStopped;
        case kResultSpoolFolderRefused:
            return kPlgSpoolFolderRefused;
        case kResultSpoolFileFailed:
            return kPlgSpoolFileFailed;
        case kResultSpooledJobDeleted:
            return kPlgSpooledJobDeleted;
        // Catches codes such as kFamilyNotSupported, and a new result code also lands here,
        // without a compiler warning, until it gets its own case.
        default:
            return kPlgPrintingError;
    }
}
