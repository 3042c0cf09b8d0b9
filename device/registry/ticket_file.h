// Ticket files of the request and response folders.
//
// The folders are the user's own (registry/work_directory.h) and the names of their files travel
// through the registry block: a name is used only when it names a file of the folder itself, no
// file is opened through a symbolic link, and only a plain file of this user that holds a ticket
// is read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "registry/lib_operation_task.h"

namespace device {

/// Whether `name` can name a file of a ticket folder: one path component, not "." or "..".
bool IsTicketFileName(std::string_view name);

/// The temporary file beside `path` that the ticket is written to before it is renamed into place.
std::filesystem::path TemporaryTicketPath(const std::filesystem::path& path);

/// Writes the serialised ticket to `folder`/`name`, readable by this user's processes alone.
/// Whatever is already at the temporary name (a link included) is replaced, never written
/// through.
std::uint32_t WriteTicketFile(const std::filesystem::path& folder, std::string_view name,
                              const TktLibTicket* ticket);

/// Reads the ticket file `folder`/`name`. `lost` tells a file that no reading can give the ticket
/// of: gone, or not a ticket that this user's processes wrote (a link, a pipe, a device, a second
/// name of another file, another user's file, or one that holds no ticket: refused, which
/// standard error tells), from one that cannot be read for now.
std::uint32_t ReadTicketFile(const std::filesystem::path& folder, std::string_view name,
                             OwnedTicket& ticket, bool& lost);

/// Removes `folder`/`name` when both are given and the name is a ticket folder's own.
void RemoveTicketFile(const std::optional<std::filesystem::path>& folder, std::string_view name);

}  // namespace device
