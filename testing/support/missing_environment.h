// A test that cannot have what it needs from the machine it runs on (a display, a print server,
// root, a program or a package, a kind of namespace or of file system) does not run. Elsewhere it
// is skipped and says why. In CI (CI=true in the environment, as CI services set it) it fails and
// says why: CTest counts a skipped GoogleTest as passed, so a CI machine that lacks what a test
// needs would otherwise pass the test without running it.
//
//   if (display.name().empty()) {
//       SKIP_OR_FAIL_IN_CI() << display.failure();
//   }
//
// Like GTEST_SKIP(), it returns from the function it is in: a test's body, or its fixture's SetUp,
// whose test then does not run; a helper that calls it leaves the test to look whether it was
// skipped or failed (IsSkipped, HasFatalFailure).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace testsupport {

/// Whether the tests run in CI: CI=true in the environment.
inline bool inContinuousIntegration() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string_view(ci) == "true";
}

/// What a test that cannot run here comes to: a failure in CI, a skip elsewhere.
inline testing::TestPartResult::Type cannotRunHereResult() {
    return inContinuousIntegration() ? testing::TestPartResult::kFatalFailure
                                     : testing::TestPartResult::kSkip;
}

/// The words before the reason: in CI, why a missing part of the machine fails the test.
inline const char* cannotRunHereHeading() {
    return inContinuousIntegration()
               ? "This test cannot run on this machine, and CI (CI=true) runs every test"
               : "";
}

}  // namespace testsupport

/// Ends the current function as a test that cannot run here: skipped, or failed in CI; the reason
/// is streamed after it, as after GTEST_SKIP().
#define SKIP_OR_FAIL_IN_CI()                                                                  \
    return ::testing::internal::AssertHelper(testsupport::cannotRunHereResult(), __FILE__,    \
                                             __LINE__, testsupport::cannotRunHereHeading()) = \
               ::testing::Message()
