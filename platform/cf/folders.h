// The folders of the user and of the system that the print system reads and writes.
#pragma once

#include <filesystem>

namespace cf {

/// Folder look-ups. Each comes from an environment variable first, so tests can point every
/// folder at a temporary one; only the user's own temporary folder is created here.
namespace Folders {

/// The user's Preferences folder: $XDG_CONFIG_HOME, else ~/.config.
std::filesystem::path preferences();

/// The user's own temporary folder: $TMPDIR, else /tmp/stratoline-<user id>, made owner-only
/// when missing, so that what one user's programs leave there is never in another user's way;
/// when another user took that name, the same name in the user's caches ($XDG_CACHE_HOME, else
/// ~/.cache).
std::filesystem::path temporary();

/// The user's own caches folder: $XDG_CACHE_HOME, else ~/.cache.
std::filesystem::path userCaches();

/// The user's Desktop: $STRATOLINE_DESKTOP, else ~/Desktop.
std::filesystem::path desktop();

/// The machine-wide caches folder shared by every user: $STRATOLINE_CACHES, else /var/tmp.
std::filesystem::path sharedCaches();

/// The root under which the printer driver's fixed folders sit: $STRATOLINE_ROOT, else the
/// build's `outside/` output folder.
std::filesystem::path driverRoot();

/// The user's home folder: $HOME, else the password database's entry.
std::filesystem::path home();

}  // namespace Folders
}  // namespace cf
