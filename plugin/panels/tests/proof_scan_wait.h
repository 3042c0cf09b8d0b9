// Waiting in a basic setup panel's test for the proof profile scan that the panel's controls
// start, so that its list lands before the test acts.
#pragma once

#include <chrono>
#include <thread>

#include "panels/basic_setup_panel.h"
#include "scripted_port.h"

namespace basic_setup_test {

/// Runs what workers post until the panel's proof pop-up has items; false when it has none after
/// ten seconds.
inline bool waitForProofScan(dialogs_test::ScriptedPort& port) {
    const auto& proof = port.control(panels::kBasicSetupControl::kLayout,
                                     panels::kBasicSetupControl::kProofProfilePop);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (proof.menu.empty() && std::chrono::steady_clock::now() < deadline) {
        port.runPosted();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !proof.menu.empty();
}

}  // namespace basic_setup_test
