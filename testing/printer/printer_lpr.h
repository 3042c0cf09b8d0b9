// The line printer daemon side of the test printer (RFC 1179 receive-job).
#pragma once

#include <cstdint>

#include "printer/printer_connection.h"
#include "printer/test_printer.h"

namespace testsupport {

/// Receives one job on `connection` as `options` say: each command and file acknowledged with
/// `lprAcknowledgement`, the connection closed after the first command
/// (`lprCloseAfterReceiveJob`), or the first command never answered (`answerLpr`); the data file
/// read at `dataPace` up to the client's end of sending and then acknowledged with a zero byte
/// (`onJobData` told once its first bytes have arrived), or left unread until the client closes
/// (`readJobData`; `onJobData` told once the file is announced).
/// The job holds what arrived even when the client stopped early.
PrinterJob receiveLprJob(PrinterConnection& connection, const TestPrinterOptions& options);

}  // namespace testsupport
