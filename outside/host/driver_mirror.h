// A folder that shows another one through symbolic links, with files of its own added: every
// entry of the original appears as a link to it, except the folders on the way to an added file,
// which are real folders showing the rest of their entries the same way.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace host {

/// Files to add, by their path relative to the mirror, with their contents.
using AddedFiles = std::map<std::filesystem::path, std::string>;

/// Makes `mirror` show `original` with `added` (an added file that the original already holds
/// is left to the original's); false when a folder, link or file cannot be made. A missing
/// original gives a mirror of the added files alone.
bool mirrorFolder(const std::filesystem::path& original, const std::filesystem::path& mirror,
                  const AddedFiles& added);

}  // namespace host
