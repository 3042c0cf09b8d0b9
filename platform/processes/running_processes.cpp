#include "processes/running_processes.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <string_view>
#include <system_error>

namespace processes {
namespace {

constexpr char kProcessFolder[] = "/proc";
constexpr char kExecutableLink[] = "exe";
constexpr char kCommandLineFile[] = "cmdline";
/// What the system appends to the executable's path once that file has been removed.
constexpr std::string_view kRemovedSuffix = " (deleted)";
/// The most of a command line read: far more than the words a check looks at.
constexpr std::size_t kLongestCommandLine = 16 * 1024;

bool isProcessId(const std::string& name) {
    return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

std::filesystem::path withoutRemovedSuffix(const std::filesystem::path& executable) {
    const std::string text = executable.string();
    std::error_code error;
    if (!text.ends_with(kRemovedSuffix) || std::filesystem::exists(executable, error)) {
        return executable;
    }
    return text.substr(0, text.size() - kRemovedSuffix.size());
}

// The words of the process folder's command line, each ended by a zero byte.
std::vector<std::string> commandLine(const std::filesystem::path& process) {
    std::ifstream file(process / kCommandLineFile, std::ios::binary);
    std::string text(kLongestCommandLine, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    std::vector<std::string> words;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\0', start), text.size());
        words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// Calls `visit` with the folder and the executable of each process this user may inspect.
void forEachProcess(
    const std::function<void(const std::filesystem::path&, std::filesystem::path)>& visit) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(kProcessFolder, error), end;
         !error && entry != end; entry.increment(error)) {
        if (!isProcessId(entry->path().filename().string())) {
            continue;
        }
        std::error_code unreadable;  // a process of another user, or one that has just ended
        const auto executable =
            std::filesystem::read_symlink(entry->path() / kExecutableLink, unreadable);
        if (!unreadable) {
            visit(entry->path(), withoutRemovedSuffix(executable));
        }
    }
}

}  // namespace

std::vector<std::filesystem::path> runningExecutables() {
    std::vector<std::filesystem::path> executables;
    forEachProcess([&](const std::filesystem::path&, std::filesystem::path executable) {
        executables.push_back(std::move(executable));
    });
    return executables;
}

std::vector<RunningProcess> runningProcesses() {
    std::vector<RunningProcess> running;
    forEachProcess([&](const std::filesystem::path& process, std::filesystem::path executable) {
        running.push_back({std::move(executable), commandLine(process)});
    });
    return running;
}

}  // namespace processes
