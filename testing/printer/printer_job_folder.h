// The folder into which the test printer program writes the jobs it received when it ends
// (--out): for job N in the order received, job-N.data (its data file, or every byte of a raw
// job) and, for an LPR job, job-N.cf (its control file) and job-N.lpr (every byte of its
// connection).
#pragma once

#include <filesystem>
#include <vector>

#include "printer/test_printer.h"

namespace testsupport {

/// Writes `jobs` into `folder`.
void writePrinterJobs(const std::filesystem::path& folder, const std::vector<PrinterJob>& jobs);

/// The jobs written into `folder`, in order, with their kind, data, control file and transcript
/// (the commands and the control file's terminator are not kept there).
std::vector<PrinterJob> readPrinterJobs(const std::filesystem::path& folder);

}  // namespace testsupport
