// What a test or benchmark reads of a process: a memory figure of /proc/<process>/status.
#pragma once

#include <fstream>
#include <string>

namespace testsupport {

/// A field of the status of `process` (a process id, or "self" for this one) in /proc ("VmRSS",
/// "VmHWM") in kB; 0 when the field is missing.
inline double statusKilobytes(const std::string& field, const std::string& process = "self") {
    std::ifstream status("/proc/" + process + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stod(line.substr(field.size() + 1));
        }
    }
    return 0;
}

}  // namespace testsupport
