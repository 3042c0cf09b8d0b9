// The programs running on the machine, read from /proc.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace processes {

/// A running process as its user may see it: its executable file and its command line.
struct RunningProcess {
    std::filesystem::path executable;
    /// The command line's words, the program's name first; empty when it cannot be read.
    std::vector<std::string> arguments;
};

/// The executable file of each running process that this user may inspect (the processes of
/// other users keep theirs hidden), one entry per process. A file removed or replaced since its
/// process started is given under the path it had.
std::vector<std::filesystem::path> runningExecutables();

/// The same processes with their command lines.
std::vector<RunningProcess> runningProcesses();

}  // namespace processes
