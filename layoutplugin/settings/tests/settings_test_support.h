// What the canvas-size list and settings tests share: command output, a numeric locale whose
// decimal mark is ",", and canvas-size records.
#pragma once

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "settings/canvas_list_records.h"
#include "settings/text_field.h"
#include "support/temporary_folder.h"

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

/// LC_NUMERIC set to a German locale (decimal mark ",") for one scope. The locale is compiled
/// with localedef into a folder of its own, found through LOCPATH; `active()` is false when the
/// machine cannot compile it.
class CommaNumericLocale {
  public:
    CommaNumericLocale() {
        const std::filesystem::path compiled = folder_.path() / kName;
        runCommand("localedef -i de_DE -f UTF-8 " + shellQuoted(compiled) + " >/dev/null 2>&1");
        ::setenv("LOCPATH", folder_.path().c_str(), 1);
        active_ = std::setlocale(LC_NUMERIC, kName) != nullptr &&
                  std::string(std::localeconv()->decimal_point) == ",";
    }
    ~CommaNumericLocale() {
        std::setlocale(LC_NUMERIC, "C");
        ::unsetenv("LOCPATH");
    }
    CommaNumericLocale(const CommaNumericLocale&) = delete;
    CommaNumericLocale& operator=(const CommaNumericLocale&) = delete;

    bool active() const { return active_; }

  private:
    static constexpr const char* kName = "de_DE.UTF-8";
    testsupport::TemporaryFolder folder_;
    bool active_ = false;
};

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
