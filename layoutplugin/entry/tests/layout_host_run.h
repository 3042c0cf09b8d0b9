// The program layout-host run with a scripted user preloaded into it, offscreen, in a temporary
// folder of its own: what it printed, its exit status and the steps the user took.
#pragma once

#include <string>

namespace layouttest {

struct ProgramRun {
    std::string output;
    int status = -1;
    std::string user;  // what the scripted user did, a line per step
};

/// Runs layout-host with `arguments` (quoted for the shell) and `environment` ("NAME='value' ..."
/// or empty) while the scripted user takes the steps of `script`.
ProgramRun runLayoutHost(const std::string& arguments, const std::string& environment,
                         const std::string& script);

/// Whether `text` ends with `end`.
bool endsWith(const std::string& text, const std::string& end);

}  // namespace layouttest
