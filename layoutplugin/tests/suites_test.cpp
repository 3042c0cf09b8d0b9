// The suite holders: acquired once on first use, released in table order, and the missing or
// refused suite thrown as its code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/document_actions.h"
#include "layouthost/host_codes.h"
#include "recording_host_fixture.h"
#include "suites/alias_path.h"
#include "suites/suite_holders.h"

namespace layout {
namespace {

using SuiteHoldersTest = RecordingHostTest;

// Calls plug-in functions on the recording host and reads its suite log to see which suites were
// acquired and released, and in what order. A holder acquires its suite when first used and keeps
// it until PIUSuitesRelease. The holders are shared by all tests, so the fixture releases them
// after each one. Refusals arrive as thrown codes, which thrownCode turns into values to compare.
std::string logLine(const char* verb, const char* name, int version) {
    return std::string(verb) + " " + name + " " + std::to_string(version);
}

// The code a suite call throws, 0 when it throws nothing.
template <typename Call>
uint32_t thrownCode(Call call) {
    // Only a uint32_t is caught; an exception of another type passes through and fails the test.
    try {
        call();
    } catch (uint32_t code) {
        return code;
    }
    return 0;
}

TEST_F(SuiteHoldersTest, AcquiresEachSuiteOnceOnItsFirstUse) {
    EXPECT_TRUE(host.suiteLog().empty());
    EXPECT_FALSE(sPSActionControl.isHeld());

    EXPECT_EQ(PEFlattenImage(), 0);
    EXPECT_EQ(PEDocClose(), 0);
    // The repeated call must find both suites held, so the log stays at two entries.
    EXPECT_EQ(PEFlattenImage(), 0);

    EXPECT_EQ(host.acquisitions(kPSActionControlSuite), 1);
    EXPECT_EQ(host.acquisitions(kPSActionDescriptorSuite), 1);
    EXPECT_EQ(host.acquisitions(kPSActionReferenceSuite), 0);
    EXPECT_EQ(host.acquisitions(kPSAliasSuite), 0);
    EXPECT_EQ(host.suiteLog().size(), 2u);
}

TEST_F(SuiteHoldersTest, ReleasesOnlyTheAcquiredSuitesInTableOrder) {
    HostHandle alias = nullptr;
    ASSERT_EQ(FullPathToAlias("/tmp/layout-alias", &alias), 0);  // alias, then handle below
    sPSHandle->Dispose(alias);
    EXPECT_EQ(PEDocSelectID(7), 0);  // descriptor, reference, control
    // Taken after the last use, so everything logged from this index on comes from the release.
    const std::size_t acquired = host.suiteLog().size();

    PIUSuitesRelease();

    const std::vector<std::string> released(host.suiteLog().begin() + acquired,
                                            host.suiteLog().end());
    // Not the order of acquisition: the alias suite was acquired first and is released last.
    const std::vector<std::string> expected = {
        logLine("release", kPSActionDescriptorSuite, kPSActionDescriptorSuiteVersion),
        logLine("release", kPSActionControlSuite, kPSActionControlSuiteVersion),
        logLine("release", kPSActionReferenceSuite, kPSActionReferenceSuiteVersion),
        logLine("release", kPSHandleSuite, kPSHandleSuiteVersion),
        logLine("release", kPSAliasSuite, kPSAliasSuiteVersion),
    };
    EXPECT_EQ(released, expected);
    EXPECT_FALSE(sPSActionDescriptor.isHeld());

    PIUSuitesRelease();  // nothing held, nothing released twice
    EXPECT_EQ(host.suiteLog().size(), acquired + expected.size());
}

TEST_F(SuiteHoldersTest, WithoutTheBasicSuiteThrowsParm) {
    sSPBasic = nullptr;
    EXPECT_EQ(thrownCode([] { PEFlattenImage(); }), kLayoutParm);
    EXPECT_EQ(thrownCode([] { PEDocClose(); }), kLayoutParm);
    sSPBasic = host.basicSuite();
    // Both calls threw before any acquisition reached the host.
    EXPECT_TRUE(host.suiteLog().empty());
}

TEST_F(SuiteHoldersTest, ARefusedAcquisitionIsThrownAsTheHostsCode) {
    constexpr SuiteError kRefused = -9;
    host.failAcquire(kPSActionControlSuite, kRefused);
    // The signed code is thrown as unsigned, so -9 arrives as 4294967287, while lastError keeps it
    // signed.
    EXPECT_EQ(thrownCode([] { PEFlattenImage(); }), static_cast<uint32_t>(kRefused));
    EXPECT_EQ(sPSActionControl.lastError(), kRefused);
    EXPECT_FALSE(sPSActionControl.isHeld());

    // A suite this host does not offer is refused the same way, and never released.
    EXPECT_EQ(thrownCode([] { sPSUIHooks.operator->(); }),
              static_cast<uint32_t>(layouthost::kSuiteErrorNotFound));
    // A refusal is not final: the same holder acquires its suite on the next use.
    host.clearFailures();
    EXPECT_EQ(PEFlattenImage(), 0);
    PIUSuitesRelease();
    for (const std::string& line : host.suiteLog()) {
        EXPECT_EQ(line.find(kPSUIHooksSuite), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace layout
