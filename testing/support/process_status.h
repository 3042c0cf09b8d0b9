// What a test or benchmark reads of its own process: a memory figure of /proc/self/status.
#pragma once

#include <fstream>
#include <string>

namespace testsupport {

/// A field of /proc/self/status ("VmRSS", "VmHWM") in kB; 0 when the field is missing.
inline double statusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stod(line.substr(field.size() + 1));
        }
    }
    return 0;
}

}  // namespace testsupport
