// A program that serves one test beside it, such as an X server or a window manager: a child
// process that ends with the test however the test ends, stopped by its process id.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

namespace qt_test {

/// The exit status of a child whose program could not be run.
inline constexpr int kServerNotRun = 127;

/// Starts `command` (the program's path or a name looked for on PATH, then its arguments) as a
/// child process with the variables of `environment` set and its output dropped, or its standard
/// error written to `errorOutput` when one is given (a file that it alone writes), so that it
/// holds none of the test's: a server left over would keep the test runner reading the output of
/// a test that crashed until the test's time-out. The child gets SIGTERM when the test's process
/// ends. Its process id, or -1 when it could not be started.
pid_t startTestServer(const std::vector<std::string>& command,
                      const std::vector<std::pair<std::string, std::string>>& environment = {},
                      int errorOutput = -1);

/// Stops the child started by startTestServer and waits for it; nothing for -1.
void stopTestServer(pid_t pid);

}  // namespace qt_test
