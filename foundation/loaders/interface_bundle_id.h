// The identifier file: tells every model-information query which host-side shell loaded the
// plug-in, so that the model-information bundle is found beside it.
//
// Several programs of one user may name the host's shell in the same temporary folder at once: a
// print dialog, a print without one, the shells of two plug-in calls. Each process that writes
// the file holds it (a shared lock on a lock file beside it) until it lets it go, and the file is
// removed only when the last holder lets it go, never from under another process's look-ups.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

/// "TemporaryItems/InterfaceBundleID_PS.plist" in the user's temporary folder.
std::filesystem::path interfaceBundleIDFile();

/// Writes the identifier file naming `bundleID`; this process holds the file from now on (once,
/// however often it writes it). Nothing for a null identifier.
void SetInterfaceBundleID(const char* bundleID);
/// This process lets the identifier file go; the file is removed when no other process holds it.
/// The argument is not used.
void DeleteInterfaceBundleIDFile(const char* bundleID);
std::optional<std::string> GetInterfaceBundleID();

/// 1 when the path is given and reachable without an error, else 0.
int checkURL(const std::filesystem::path* url);
