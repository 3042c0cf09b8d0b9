// The job transport's production calls.
#include "transport/transport_calls.h"

#include <thread>

#include "DovoCommonLib/ios_library.h"
#include "DovoCommonLib/ios_printer_address.h"
#include "IOSProxyKit/ios_agency.h"

// Binds the transport's outside calls to the library functions, apart from the pause, which sleeps
// the calling thread. The table is built once, on first use, and never changes afterwards; the
// seam is created from it.
const TransportCalls& coreTransportCalls() {
    // Designated initializers must follow the order in which the struct declares its members, and
    // an entry left out would be an empty std::function that throws when called.
    static const TransportCalls calls{
        .jobOpen = IOS_JobOpen,
        .jobSend = IOS_JobSend,
        .jobCancel = IOS_JobCancel,
        .jobClose = IOS_JobClose,
        .workDirectoryWithoutRoom = IOS_GetWorkDirectoryWithoutRoom,
        .adminOpen = IOS_AdminOpen,
        .adminGetInfo = IOS_AdminGetInfo,
        .adminControlInfo = IOS_AdminControlInfo,
        .adminClose = IOS_AdminClose,
        .printerAddressCreate = IOS_PrinterAddressCreate,
        .printerAddressDispose = IOS_PrinterAddressDispose,
        .setPrintMonitorPrinter = IOS_PrinterAddressSetDefaultOfPrintMonitorForTARNCUPS,
        .agencyJobOpen = IOS_Agency_JobOpen,
        .agencyJobSend = IOS_Agency_JobSend,
        .agencyJobClose = IOS_Agency_JobClose,
        .pause = [](std::chrono::milliseconds wait) { std::this_thread::sleep_for(wait); },
    };
    return calls;
}

// One seam serves the whole process, so an override placed through one reference is in force for
// other callers too.
seam::Seam<TransportCalls>& transportCalls() {
    static seam::Seam<TransportCalls> seam(coreTransportCalls());
    return seam;
}
