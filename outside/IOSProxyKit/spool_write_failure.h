// Why a file of the spool folder could not be written, in words a person reads, naming the file
// and what the file system said: so that a print or a queue that the spool folder holds up says
// where and why, never that a printer failed.
#pragma once

#include <filesystem>
#include <string>

namespace spool {

/// Why `name`, a file or folder of the spool folder `root` (empty: the folder itself), could not be
/// written, made or renamed after a step that failed with `error` (an errno value, or 0 when the
/// step did not tell): "the spool folder /…/Spool cannot be written: it is on a read-only file
/// system" when the folder itself cannot be, else "the spool folder's file /…/Spool/LastJobID
/// cannot be written: is a directory".
std::string whyNotWritten(const std::filesystem::path& root, const std::string& name, int error);

}  // namespace spool
