// Reaching the job sender, and starting it.
#include "job_sender_client.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "bytes/stable_hash.h"
#include "cf/folders.h"
#include "events/process_launch.h"

namespace jobsender {
namespace {

constexpr std::chrono::milliseconds kStartPoll{20};

}  // namespace

std::optional<std::filesystem::path> jobSenderSocket(const std::filesystem::path& spoolRoot) {
    const auto folder = events::socketFolder();
    if (!folder) {
        return std::nullopt;
    }
    std::error_code error;
    std::filesystem::path root = std::filesystem::weakly_canonical(spoolRoot, error);
    if (error) {
        root = spoolRoot.lexically_normal();
    }
    std::string text = root.string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    char name[64];
    std::snprintf(name, sizeof(name), "JobSenderAgent-%016llx.socket",
                  static_cast<unsigned long long>(bytes::stableHash(text)));
    return *folder / name;
}

std::optional<std::filesystem::path> jobSenderProgram() {
    if (const char* program = std::getenv(kProgramVariable)) {
        if (program[0] == '\0') {
            return std::nullopt;
        }
        return std::filesystem::path(program);
    }
    return cf::Folders::driverRoot() / kProgramUnderDriverRoot;
}

std::string describeStartFailure(const StartFailure& failure) {
    const std::string where = failure.where.string();
    const std::string why = failure.error != 0 ? std::string(std::strerror(failure.error)) : "";
    switch (failure.kind) {
        case StartFailure::Kind::kNone:
            return "the job sender runs";
        case StartFailure::Kind::kNoEventsFolder:
            return where.empty() ? "there is no folder through which to reach the job sender"
                                 : "the folder " + where +
                                       ", through which the job sender is reached, cannot be "
                                       "used (" +
                                       why + ")";
        case StartFailure::Kind::kCannotRun:
            return "the job sender program " + where + " cannot be run (" + why + ")";
        case StartFailure::Kind::kNoAnswer:
            return "the job sender program " + where + " was started but did not answer within " +
                   std::to_string(
                       std::chrono::duration_cast<std::chrono::seconds>(kStartWait).count()) +
                   " seconds";
    }
    return {};
}

namespace {

// A folder this user can make the job sender's socket in and reach it through; otherwise why
// not.
std::optional<StartFailure> unusableEventsFolder(const std::filesystem::path& socket) {
    const std::filesystem::path folder = socket.parent_path();
    std::error_code error;
    int problem = 0;
    if (!std::filesystem::is_directory(folder, error)) {
        problem = error ? error.value() : ENOTDIR;
    } else if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        problem = errno;
    }
    if (problem == 0) {
        return std::nullopt;
    }
    return StartFailure{StartFailure::Kind::kNoEventsFolder, folder, problem};
}

void report(StartFailure* failure, StartFailure found) {
    if (failure != nullptr) {
        *failure = std::move(found);
    }
}

}  // namespace

events::SendStatus sendToJobSender(const std::filesystem::path& spoolRoot,
                                   const events::Event& event, events::Event* reply,
                                   std::chrono::milliseconds timeout, bool start,
                                   StartFailure* failure) {
    report(failure, {});
    const auto socket = jobSenderSocket(spoolRoot);
    if (!socket) {
        if (start) {
            report(failure, {StartFailure::Kind::kNoEventsFolder, {}, 0});
        }
        return events::SendStatus::kFailed;
    }
    events::SendStatus status = events::sendEvent(*socket, event, reply, timeout);
    const auto program = jobSenderProgram();
    const bool unreached =
        status == events::SendStatus::kNoListener || status == events::SendStatus::kFailed;
    if (!unreached || !start || !program) {
        return status;
    }
    if (auto unusable = unusableEventsFolder(*socket)) {
        report(failure, std::move(*unusable));
        return status;
    }
    if (status != events::SendStatus::kNoListener) {
        return status;
    }
    if (const int error = events::launchDetached(*program, {}); error != 0) {
        report(failure, {StartFailure::Kind::kCannotRun, *program, error});
        return status;
    }
    const auto deadline = std::chrono::steady_clock::now() + kStartWait;
    while (status == events::SendStatus::kNoListener &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kStartPoll);
        status = events::sendEvent(*socket, event, reply, timeout);
    }
    if (status == events::SendStatus::kNoListener) {
        report(failure, {StartFailure::Kind::kNoAnswer, *program, 0});
    }
    return status;
}

}  // namespace jobsender
