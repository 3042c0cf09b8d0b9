// The library's work directory: where it lives, its folders and its ticket file names.
//
// The work directory holds the registry block and its ledger, the lock files and the ticket
// files of one user's processes, and only that user may enter it: nothing another local user
// writes, cuts or puts in place can change what this user's processes read there. Every folder in
// it is made with mode 0700 exactly, whatever the process's file-creation mask.
//
// Off the sandbox the base folder is "TARN/<group name>" in the user's own folder of the
// machine-wide caches folder, "Orvane-<user id>" (cf::Folders::sharedCaches()). Where another user
// has taken that name first, or the caches folder lets other users remove or rename what is in
// it, the user's caches folder in the home folder ($XDG_CACHE_HOME, else ~/.cache) holds it as
// "Orvane/TARN/<group name>" instead, which standard error tells once; so it does when that
// folder failed the process (its name taken or removed by another user between the look and the
// making, or its disk full). A process keeps its work directory where it moved it for the rest of
// its life, so that the parts it looks up one after another lie in one place. On the sandbox it is
// the application group's container, "<home>/.local/share/group-containers/<group name>".
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

/// Group names, chosen by the sandbox flag.
inline constexpr std::string_view kLibGroupName = "IJDovoLib";
inline constexpr std::string_view kLibSandboxGroupName = "K7Q2WZR4MT.IJ.DovoLib";

std::string_view LibGroupName(bool onSandbox);

namespace device {

/// The folders inside the base folder.
enum class WorkFolder {
    RequestTicket,    ///< input and output ticket files of queued operations
    ResponseTicket,   ///< output ticket files of completed operations
    DistributedLock,  ///< one file per cross-process lock
};

/// The base folder of the group, as it is found now; nothing is created.
std::filesystem::path WorkDirectoryBase(std::string_view groupName, bool onSandbox);

/// The path of one folder of the group; nothing is created.
std::filesystem::path WorkDirectoryFolderPath(std::string_view groupName, bool onSandbox,
                                              WorkFolder folder);

/// The base folder, created with the folders above it when missing; empty when the group is
/// empty, or when it or a folder above it up to the caches or home folder cannot be made, is not
/// a folder (a symbolic link included) or is another user's (which standard error then tells).
std::optional<std::filesystem::path> WorkDirectoryBaseFolder(std::string_view groupName,
                                                             bool onSandbox);

/// One folder of the group, created as the base folder is.
std::optional<std::filesystem::path> WorkDirectoryFolder(std::string_view groupName, bool onSandbox,
                                                         WorkFolder folder);

/// Keeps the work directory of this process, from now on, in the user's caches folder in the
/// home folder, when the folder `failed`, which failed the process for `why` (its disk is full,
/// say), lies in the user's folder of the shared caches folder; standard error tells `why` and
/// where the work directory went. False, changing nothing, when it does not lie there or that
/// folder was left already: there is nowhere else to go.
bool WorkDirectoryMoveHome(std::string_view groupName, bool onSandbox,
                           const std::filesystem::path& failed, const std::string& why);

/// Forgets where this process moved its work directory, and the folder found without room, so
/// that the next look decides afresh (room made on a full disk meanwhile, say): for a process
/// that holds no part of its registry.
void WorkDirectoryLookAgain();

/// Records `folder` as the one whose disk had no room for the work directory when it failed this
/// process for good: it could go nowhere else.
void WorkDirectoryLacksRoom(const std::filesystem::path& folder);

/// The folder recorded by WorkDirectoryLacksRoom since the last look afresh; none when the work
/// directory has not failed for want of room.
std::optional<std::filesystem::path> WorkDirectoryWithoutRoom();

/// Whether `error` (an errno) says that a disk has no room: ENOSPC, or the user's quota (EDQUOT).
bool IsNoRoomError(int error);

/// Makes sure the base folder is a directory: a file in its place is removed, a missing folder
/// is created. 0, or kIOS_ErrWorkDirectory when either step fails or the base folder cannot be
/// used as WorkDirectoryBaseFolder says.
std::uint32_t WorkDirectoryPrepare(std::string_view groupName, bool onSandbox);

/// Ticket file kinds.
enum class TicketFileKind { Input, Output };

/// "InputTicket_<identifier with 10 decimals>.ticket" or "OutputTicket_…"; the decimal point is
/// always ".", whatever the process's locale.
std::string TicketFileName(TicketFileKind kind, double taskIdentifier);

}  // namespace device
