// A host with every suite it offers acquired, as a plug-in would hold them.
#pragma once

#include <gtest/gtest.h>

#include "layouthost/descriptor.h"
#include "layouthost/host.h"

namespace layouthost {

// Public, so that the table-driven cases reach the suites through the fixture.
class SuitesFixture : public ::testing::Test {
  public:
    // Each call deduces T from the member it fills, so the suite name and the member's type must
    // be changed together. The fixture releases none of these suites.
    SuitesFixture() {
        acquire(kPSActionDescriptorSuite, kPSActionDescriptorSuiteVersion, descriptor);
        acquire(kPSActionReferenceSuite, kPSActionReferenceSuiteVersion, reference);
        acquire(kPSActionListSuite, kPSActionListSuiteVersion, list);
        acquire(kPSActionControlSuite, kPSActionControlSuiteVersion, control);
        acquire(kPSHandleSuite, kPSHandleSuiteVersion, handle);
        acquire(kPSAliasSuite, kPSAliasSuiteVersion, alias);
    }

    template <typename T>
    void acquire(const char* name, int32_t version, const T*& suite) {
        const void* acquired = nullptr;
        // ASSERT_EQ can only return from a void function, and it leaves acquire, not the
        // constructor: after a failure the suite stays null and the next ones are still acquired.
        ASSERT_EQ(host.basicSuite()->AcquireSuite(name, version, &acquired), 0) << name;
        suite = static_cast<const T*>(acquired);
    }

    // EXPECT_EQ lets the helper still return a value, which is null if Make failed and did not set
    // it. Freeing the descriptor is left to the test.
    HostActionDescriptor makeDescriptor() {
        HostActionDescriptor made = nullptr;
        EXPECT_EQ(descriptor->Make(&made), 0);
        return made;
    }

    HostActionReference makeReference() {
        HostActionReference made = nullptr;
        EXPECT_EQ(reference->Make(&made), 0);
        return made;
    }

    Host host;
    const PSActionDescriptorProcs* descriptor = nullptr;
    const PSActionReferenceProcs* reference = nullptr;
    const PSActionListProcs* list = nullptr;
    const PSActionControlProcs* control = nullptr;
    const PSHandleSuite2* handle = nullptr;
    const PSAliasSuite* alias = nullptr;
};

}  // namespace layouthost
