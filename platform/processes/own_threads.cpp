/*
 * Lists the names of the process's threads by walking its task folder in /proc and reading one
 * line per thread.
 */
#include "processes/own_threads.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace processes {
namespace {

constexpr char kThreadFolder[] = "/proc/self/task";
constexpr char kNameFile[] = "comm";

}  // namespace

std::vector<std::string> ownThreadNames() {
    std::vector<std::string> names;
    std::error_code error;
    // With an error code, a failed walk ends the loop and keeps the names read so far.
    for (std::filesystem::directory_iterator entry(kThreadFolder, error), end;
         !error && entry != end; entry.increment(error)) {
        std::ifstream file(entry->path() / kNameFile);
        std::string name;
        if (std::getline(file, name)) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

}  // namespace processes
