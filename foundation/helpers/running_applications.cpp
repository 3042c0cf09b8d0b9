/*
 * Answers whether, or how often, given programs are running. ProcessChecker goes from each
 * executable to the bundle around it and compares name and identifier. The two counting functions
 * compare executable file names instead, and Check_RunningPhotoshopCount also looks at the
 * arguments of the process.
 */
#include "helpers/running_applications.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <system_error>

#include "cf/bundle.h"
#include "processes/running_processes.h"

namespace {

constexpr char kInfoFileName[] = "Info.plist";
constexpr std::string_view kBundleNameKey = "CFBundleName";

// The bundle of a running executable: the nearest folder above it that holds an Info.plist.
std::unique_ptr<cf::Bundle> bundleOf(const std::filesystem::path& executable) {
    // For /opt/app/bin/tool this tries /opt/app/bin, /opt/app, /opt and then the root. The first
    // Info.plist ends the search, even if the bundle then fails to open.
    for (auto folder = executable.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        std::error_code error;
        // With the error code, a folder that cannot be examined counts as having no Info.plist
        // instead of throwing.
        if (std::filesystem::exists(folder / kInfoFileName, error)) {
            return cf::Bundle::open(folder);
        }
        // The parent of the root is the root itself, so without this break the loop would not end.
        if (folder == folder.root_path()) {
            break;
        }
    }
    return nullptr;
}

std::optional<std::string> nameOf(const cf::Bundle& bundle) {
    const cf::Value* name = bundle.info().find(kBundleNameKey);
    return name != nullptr && name->isString() ? std::optional(*name->string()) : std::nullopt;
}

}  // namespace

// Name and identifier must both match. The result is 1 or 0, not a count.
int ProcessChecker(const char* bundleName, const char* bundleIdentifier) {
    if (bundleName == nullptr || bundleIdentifier == nullptr || *bundleIdentifier == '\0') {
        return 0;
    }
    const auto executables = processes::runningExecutables();
    // The set drops repeated paths, so a program running several times has its bundle looked up
    // once.
    const std::set<std::filesystem::path> programs(executables.begin(), executables.end());
    for (const auto& program : programs) {
        const auto bundle = bundleOf(program);
        if (bundle != nullptr && bundle->identifier() == bundleIdentifier &&
            nameOf(*bundle) == bundleName) {
            return 1;
        }
    }
    return 0;
}

int Check_RunningPhotoshopCount() {
    const auto running = processes::runningProcesses();
    return static_cast<int>(std::count_if(running.begin(), running.end(), [](const auto& process) {
        const std::string name = process.executable.filename().string();
        return std::find(kImageEditingHostPrograms.begin(), kImageEditingHostPrograms.end(),
                         name) != kImageEditingHostPrograms.end() &&
               opensTheDialogAsImageEditor(process.arguments);
    }));
}

bool opensTheDialogAsImageEditor(std::span<const std::string> arguments) {
    // The first argument is skipped below as the program's own name, and an empty span has none to
    // skip.
    if (arguments.empty()) {
        return false;
    }
    const auto options = arguments.subspan(1);
    // The option and its value must stand next to each other to count. The result is true only
    // when the dialog option is present and this pair is not.
    const auto photoApplication = std::adjacent_find(
        options.begin(), options.end(), [](const std::string& option, const std::string& value) {
            return option == kHostTypeOption && value == kPhotoApplicationHostType;
        });
    return std::find(options.begin(), options.end(), kHostDialogOption) != options.end() &&
           photoApplication == options.end();
}

// Counts entries of the process list, so the same executable listed twice counts twice.
int runningProgramCount(std::span<const std::string_view> programs) {
    const auto executables = processes::runningExecutables();
    return static_cast<int>(
        std::count_if(executables.begin(), executables.end(), [&](const auto& executable) {
            const std::string name = executable.filename().string();
            return std::find(programs.begin(), programs.end(), name) != programs.end();
        }));
}
