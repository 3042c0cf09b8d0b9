// Folders that one user's programs trust with what they share among themselves (their sockets,
// their spool): the user's own, reached without following a link at the folder's name, and not
// writable by any other user, so that nobody else can put, take or replace anything in them.
#pragma once

#include <filesystem>
#include <string>

namespace cf {

/// Why the folder at `folder` is not one of this user's own that no other user can write, as a
/// clause a person reads ("it is a link", "it belongs to another user (user id 65534)", "other
/// users can write in it", …); empty when it is one. A link at its last name is never followed.
/// Whether this user can write in it is left to the caller: a folder of one's own may be kept
/// read-only for a while.
std::string whyNotOwnFolder(const std::filesystem::path& folder);

}  // namespace cf
