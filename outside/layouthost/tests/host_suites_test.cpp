// The stand-in host's suites, as a plug-in calls them.
#include <gtest/gtest.h>

#include "layouthost/host.h"

namespace layouthost {
namespace {

TEST(HostSuites, BasicSuiteHandsOutTheDescriptorSuite) {
    Host host;
    const void* suite = nullptr;
    EXPECT_EQ(host.basicSuite()->AcquireSuite(kPSActionDescriptorSuite,
                                              kPSActionDescriptorSuiteVersion, &suite),
              0);
    EXPECT_NE(suite, nullptr);
    EXPECT_EQ(
        host.basicSuite()->ReleaseSuite(kPSActionDescriptorSuite, kPSActionDescriptorSuiteVersion),
        0);
}

}  // namespace
}  // namespace layouthost
