// The JobSenderAgent program run by a test under strace, which kills it with SIGKILL as it makes
// its n-th call of one system call, before the call takes effect: a crash placed on a chosen step
// of its work, as the system's memory killer or the end of a session may place it.
#pragma once

#include <filesystem>
#include <string>

#include "agent_under_strace.h"

namespace sendertest {

class AgentKilledAtCall : public AgentUnderStrace {
  public:
    /// Starts the program, to be killed at its `when`-th call of `call` (counted on its main
    /// thread); what it tells goes to `told`.
    AgentKilledAtCall(const std::string& call, int when, const std::filesystem::path& told)
        : AgentUnderStrace({"-o", "/dev/null", "-e", "trace=" + call, "-e",
                            "inject=" + call + ":signal=KILL:when=" + std::to_string(when)},
                           told) {}
};

}  // namespace sendertest
