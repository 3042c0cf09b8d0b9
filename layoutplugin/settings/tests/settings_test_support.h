// What the canvas-size list and settings tests share: command output, a numeric locale whose
// decimal mark is ",", and canvas-size records.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

#include "settings/canvas_list_records.h"
#include "settings/text_field.h"
#include "support/comma_numeric_locale.h"

namespace layouttest {

/// The standard output of `command` (run by the shell) and its exit status.
struct CommandResult {
    std::string output;
    int status = -1;
};

inline CommandResult runCommand(const std::string& command) {
    CommandResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return result;
    }
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.output.append(buffer, read);
    }
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

inline std::string shellQuoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

using testsupport::CommaNumericLocale;

inline layout::PaperSizeDataStr paperSize(uint32_t id, const std::string& name, double horizontal,
                                          double vertical) {
    layout::PaperSizeDataStr size{};
    size.ID = id;
    layout::copyTextField(name, size.Name);
    size.Horizontal = horizontal;
    size.Vertical = vertical;
    return size;
}

}  // namespace layouttest
