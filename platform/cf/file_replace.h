// Whole files replaced atomically: readers see the old content or the new one, never a mixture,
// and a failed write leaves the old file as it was.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace cf {

/// How far replaceFile makes the replacement durable before it returns.
enum class ReplaceSync {
    kFileAndName,  ///< the new content, and its name: the folder is synced after the rename
    kFileOnly,     ///< the new content alone: after a crash, `path` holds the old file or the new
    kNothing,      ///< left to the system: after a crash, `path` may hold the old file, the new one
                   ///< or an empty or cut one, until a later sync of the caller's makes it durable
};

/// Writes `bytes` to a temporary file beside `path`, flushes it and renames it over `path`. The
/// replacement takes over the permission bits of a regular file it replaces; where there was
/// none, or a symbolic link (whose target is left alone), it has the ordinary mode narrowed by
/// the creation mask. False (with errno set) when any step fails; `path` is then untouched and
/// the temporary file is gone. Before writing, the temporary files that earlier writers of
/// `path` abandoned (killed while replacing it) are removed; those of other files, and those
/// that a live writer of any process holds, stay (see file_replace_internal.h). With
/// ReplaceSync::kFileOnly the rename is left for the system to make durable: for a caller that
/// loses nothing when a crash brings the old file back; with ReplaceSync::kNothing the content
/// too, for a caller that reads a cut file as none and syncs it itself once it matters.
bool replaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                 ReplaceSync sync = ReplaceSync::kFileAndName);

}  // namespace cf
