// What the test's hooks in the GIMP plug-ins' processes share: how long their scripted user waits,
// the variables through which the test talks to them and where each run of a plug-in in one GIMP
// writes its report.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace hooktest {

/// How long a hook's scripted user waits for a step before it gives up.
inline constexpr std::chrono::seconds kPatience{120};

/// `text` as one line of a report: each line break read as a blank.
inline std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

/// The value of the environment variable `name`, empty when it is not set.
inline std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

/// The report of a plug-in's run `run` (from 1) in one GIMP, whose first run reports into
/// `first`: that file itself, then the same name with the run's number added ("report.txt.2").
inline std::filesystem::path runReport(const std::filesystem::path& first, int run) {
    return run <= 1 ? first : std::filesystem::path(first.string() + "." + std::to_string(run));
}

/// The report of the next run: the first of the runs' reports that is not there yet.
inline std::filesystem::path nextRunReport(const std::filesystem::path& first) {
    int run = 1;
    while (std::filesystem::exists(runReport(first, run))) {
        ++run;
    }
    return runReport(first, run);
}

/// Removes the reports of every run, before GIMP runs the plug-ins anew.
inline void removeRunReports(const std::filesystem::path& first) {
    int run = 1;
    while (std::filesystem::remove(runReport(first, run))) {
        ++run;
    }
}

}  // namespace hooktest
