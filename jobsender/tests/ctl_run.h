// jobsender-ctl run by a test, in the test's environment.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temporary_folder.h"

namespace sendertest {

/// Runs jobsender-ctl with `arguments`; its exit status, and what it wrote on standard output and
/// standard error in `output`.
inline int control(const std::string& arguments, std::string* output = nullptr) {
    const testsupport::TemporaryFolder folder;
    const auto file = folder / "output";
    const int status = std::system(
        (std::string("'") + JOBSENDER_CTL + "' " + arguments + " > '" + file.string() + "' 2>&1")
            .c_str());
    if (output != nullptr) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        *output = text.str();
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace sendertest
