// Whether a user's program can make files in a folder: what the file system says against it, in
// words a person reads, so that a print that cannot keep its job there says why, naming neither
// a printer nor anything else that had no part in it.
#pragma once

#include <filesystem>
#include <string>

namespace cf {

/// Why this user cannot make a file in the folder at `folder`, as a clause a person reads ("it
/// is on a read-only file system", "this user may not write in it", "its disk is full", "its disk
/// has no room for another file"); empty when nothing is known against it.
std::string whyNotWritableFolder(const std::filesystem::path& folder);

}  // namespace cf
