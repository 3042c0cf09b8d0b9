// A stand-in host whose basic suite the plug-in's holders use, as the entry would set it; every
// test ends with each suite given back and no host object left alive.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "layouthost/host.h"
#include "suites/suite_holders.h"

namespace layout {

/// The host's out-of-memory error, for the host to answer at a chosen step or event.
inline constexpr HostError kOutOfMemory = -25010;

class RecordingHostTest : public ::testing::Test {
  protected:
    RecordingHostTest() { sSPBasic = host.basicSuite(); }
    ~RecordingHostTest() override {
        PIUSuitesRelease();
        sSPBasic = nullptr;
    }

    void TearDown() override {
        EXPECT_EQ(host.liveObjects(), 0u) << "host objects not freed";
        EXPECT_EQ(host.invalidFrees(), 0u) << "host objects freed twice or never made";
    }

    layouthost::Host host;
};

// Lines of a dump that contain text.
inline int countLines(const std::string& dump, const std::string& text) {
    std::istringstream lines(dump);
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        count += line.find(text) != std::string::npos ? 1 : 0;
    }
    return count;
}

}  // namespace layout
