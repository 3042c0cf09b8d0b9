// A folder that only its user can enter, for files one user's programs share among themselves.
#pragma once

#include <filesystem>
#include <optional>

namespace cf {

/// The folder at `folder`, made owner-only when missing; none when it cannot be made, or when it
/// is no folder or another user owns it (a name in a shared folder that someone else took first).
std::optional<std::filesystem::path> privateFolder(const std::filesystem::path& folder);

}  // namespace cf
