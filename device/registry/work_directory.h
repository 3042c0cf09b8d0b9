// The library's shared work directory: its location, its folders and its ticket file names.
//
// Off the sandbox the base folder is "Orvane/TARN/<group name>" inside the machine-wide caches
// folder (cf::Folders::sharedCaches()), shared by every user's processes: "Orvane", "TARN", the
// base and its lock folder are made with permissions 01777 (registry/shared_files.h), the ticket
// folders, whose files the queue owner of one user removes for another, with 0777. On the
// sandbox it is the application group's container, "<home>/.local/share/group-containers/<group
// name>", in the user's own home: its folders are made with 0700. Every folder gets its mode
// exactly, whatever the process's file-creation mask.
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

/// The base folder of the group; nothing is created.
std::filesystem::path WorkDirectoryBase(std::string_view groupName, bool onSandbox);

/// The path of one folder of the group; nothing is created.
std::filesystem::path WorkDirectoryFolderPath(std::string_view groupName, bool onSandbox,
                                              WorkFolder folder);

/// The folder, created with the folders above it when missing; empty when the group is empty, or
/// when it or a folder above it up to the caches or home folder cannot be made, is not a folder
/// (a symbolic link included), or may be written by other users without the sticky bit that this
/// process cannot give it (which standard error then tells).
std::optional<std::filesystem::path> WorkDirectoryFolder(std::string_view groupName, bool onSandbox,
                                                         WorkFolder folder);

/// Makes sure the base folder is a directory: a file in its place is removed, a missing folder
/// is created. 0, or kIOS_ErrWorkDirectory when either step fails or the base folder cannot be
/// used as WorkDirectoryFolder says.
std::uint32_t WorkDirectoryPrepare(std::string_view groupName, bool onSandbox);

/// Ticket file kinds.
enum class TicketFileKind { Input, Output };

/// "InputTicket_<identifier with 10 decimals>.ticket" or "OutputTicket_…"; the decimal point is
/// always ".", whatever the process's locale.
std::string TicketFileName(TicketFileKind kind, double taskIdentifier);

}  // namespace device
