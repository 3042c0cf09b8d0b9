// A Preferences folder of the test's own, and a child process without root's privileges for the
// cases that root's bypass of permissions would hide.
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "support/scoped_variable.h"
#include "support/temporary_folder.h"
#include "support/unprivileged_child.h"

namespace settingstest {

using testsupport::runUnprivileged;

/// Preferences in a temporary folder, open to every user so that a child as "nobody" reaches it.
class PreferencesFolder {
  public:
    PreferencesFolder() {
        std::filesystem::create_directory(preferences());
        std::filesystem::permissions(home_.path(), std::filesystem::perms(0755));
        std::filesystem::permissions(preferences(), std::filesystem::perms(0777));
    }

    std::filesystem::path home() const { return home_.path(); }
    std::filesystem::path preferences() const { return home_ / "Preferences"; }
    std::filesystem::path printerFolder(const char* product, const char* printer) const {
        return preferences() / product / printer;
    }

  private:
    testsupport::TemporaryFolder home_;
    testsupport::ScopedVariable variable_{"XDG_CONFIG_HOME", preferences().c_str()};
};

/// The bytes of the file at `path`, read in blocks: the migration tests read files of megabytes.
/// Empty when it cannot be read.
inline std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace settingstest
