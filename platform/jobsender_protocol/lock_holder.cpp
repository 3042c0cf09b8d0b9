// Finding the holder of a lock in the kernel's list of locks.
#include "jobsender_protocol/lock_holder.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "jobsender_protocol/terminal_text.h"

namespace jobsender {
namespace {

constexpr const char* kKernelLocks = "/proc/locks";

/// The flock held on a file, as the kernel lists it.
struct HeldLock {
    long pid = 0;  ///< its holder; 0 when it is of another process namespace than this one
};

/// The flock held on the file `named`; none when the kernel lists none.
std::optional<HeldLock> heldFlock(const struct stat& named) {
    std::ifstream locks(kKernelLocks);
    // "1: FLOCK  ADVISORY  WRITE 812 00:2f:1234 0 EOF", the device's numbers in hexadecimal; a
    // waiter's line has "->" after the number.
    for (std::string line; std::getline(locks, line);) {
        std::istringstream words(line);
        std::string number, kind, advisory, access, process, file;
        words >> number >> kind;
        if (kind != "FLOCK") {
            continue;
        }
        words >> advisory >> access >> process >> file;
        unsigned deviceMajor = 0, deviceMinor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(file.c_str(), "%x:%x:%llu", &deviceMajor, &deviceMinor, &inode) == 3 &&
            deviceMajor == major(named.st_dev) && deviceMinor == minor(named.st_dev) &&
            inode == named.st_ino) {
            return HeldLock{.pid = std::max(std::strtol(process.c_str(), nullptr, 10), 0L)};
        }
    }
    return std::nullopt;
}

std::optional<HeldLock> heldFlock(const std::filesystem::path& file) {
    struct stat named {};
    return ::stat(file.c_str(), &named) == 0 ? heldFlock(named) : std::nullopt;
}

std::string programName(long pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

/// The holder of the lock of `file` and its program's name; none when the kernel does not say.
struct Holder {
    std::string process;  ///< "(process 977)"
    std::string program;  ///< empty when it cannot be read
};

std::optional<Holder> holderOf(const std::filesystem::path& file) {
    const auto held = heldFlock(file);
    if (!held || held->pid == 0) {
        return std::nullopt;
    }
    return Holder{.process = "(process " + std::to_string(held->pid) + ")",
                  .program = programName(held->pid)};
}

}  // namespace

bool isLockHeld(const std::filesystem::path& file) {
    return heldFlock(file).has_value();
}

std::string describeLockHolder(const std::filesystem::path& file) {
    const auto holder = holderOf(file);
    if (!holder) {
        return "another process holds it";
    }
    if (holder->program == kJobSenderProgramName) {
        return "a job sender that cannot be reached holds it " + holder->process;
    }
    if (holder->program.empty()) {
        return "another process holds it " + holder->process;
    }
    return "the program " + terminalTextOf(holder->program) + " " + holder->process +
           ", which is no job sender, holds it";
}

std::string lockHolder(const std::filesystem::path& file) {
    const auto holder = holderOf(file);
    if (!holder) {
        return "another process";
    }
    if (holder->program.empty()) {
        return "another process " + holder->process;
    }
    return "the program " + terminalTextOf(holder->program) + " " + holder->process;
}

}  // namespace jobsender
