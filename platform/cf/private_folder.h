// A folder that only its user can enter, for files one user's programs share among themselves.
#pragma once

#include <filesystem>
#include <optional>

namespace cf {

/// The folder at `folder`, made owner-only (mode 0700 exactly, whatever the creation mask) when
/// missing; one of this user's found there is made owner-only too. None when it cannot be made,
/// or when it is no folder, a link, or another user's (a name in a shared folder that someone
/// else took first).
std::optional<std::filesystem::path> privateFolder(const std::filesystem::path& folder);

}  // namespace cf
