// A tiny automation plug-in for layout-host's tests: on "Do It" it makes a named layer through
// the host's suites as the layout plug-in's actions do; on "Leak" it leaves the descriptor; on
// "Hold" it keeps a suite acquired.
#include <cstring>

#include "layouthost/host_suites.h"

namespace {

// Plays one "make" event through the host's suites, or deliberately leaves something behind,
// depending on the caller and selector strings. The entry takes the basic suite from the message,
// borrows the access suite to look up its own access, and then hands over to makeLayer. The
// constants are the event's and its string key's four-character codes, which the program test
// expects in the printed dump.
constexpr HostTypeID kMake = HOST_FOUR_CHAR('M', 'k', ' ', ' ');
constexpr HostTypeID kName = HOST_FOUR_CHAR('N', 'm', ' ', ' ');

int32_t makeLayer(const SPBasicSuite* basic, bool freeDescriptor) {
    const void* descriptorSuite = nullptr;
    const void* controlSuite = nullptr;
    basic->AcquireSuite(kPSActionDescriptorSuite, kPSActionDescriptorSuiteVersion,
                        &descriptorSuite);
    basic->AcquireSuite(kPSActionControlSuite, kPSActionControlSuiteVersion, &controlSuite);
    const auto* descriptor = static_cast<const PSActionDescriptorProcs*>(descriptorSuite);
    const auto* control = static_cast<const PSActionControlProcs*>(controlSuite);
    HostActionDescriptor d = nullptr;
    HostActionDescriptor result = nullptr;
    HostError error = descriptor->Make(&d);
    // Each step runs only if the one before it succeeded, so the first error is the one returned.
    if (error == 0) {
        error = descriptor->PutString(d, kName, "Layer 1");
    }
    if (error == 0) {
        error = control->Play(&result, kMake, d, HOST_DIALOG_SILENT);
    }
    // The result is freed on both paths, so that d alone is left over when freeDescriptor is
    // false.
    descriptor->Free(result);
    if (freeDescriptor) {
        descriptor->Free(d);
    }
    basic->ReleaseSuite(kPSActionControlSuite, kPSActionControlSuiteVersion);
    basic->ReleaseSuite(kPSActionDescriptorSuite, kPSActionDescriptorSuiteVersion);
    return error;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int32_t AutoPluginMain(const char* caller,
                                                                         const char* selector,
                                                                         void* message) {
    const auto* record = static_cast<const AutoPluginMessage*>(message);
    const SPBasicSuite* basic = record->basic;
    const void* accessSuite = nullptr;
    SuiteError error = basic->AcquireSuite(kSPAccessSuite, kSPAccessSuiteVersion, &accessSuite);
    if (error != 0) {
        return error;
    }
    HostAccessRef access = nullptr;
    error =
        static_cast<const SPAccessSuite*>(accessSuite)->GetPluginAccess(record->plugin, &access);
    basic->ReleaseSuite(kSPAccessSuite, kSPAccessSuiteVersion);
    // Another caller, such as 'SP Interface' in the program test, plays nothing.
    if (basic->IsEqual(caller, HOST_CALLER_APPLICATION)) {
        if (basic->IsEqual(selector, HOST_SELECTOR_DO_IT)) {
            makeLayer(basic, true);
        } else if (basic->IsEqual(selector, "Leak")) {
            makeLayer(basic, false);
        } else if (basic->IsEqual(selector, "Hold")) {
            // The first acquisition was already released above, so this one alone stays held and
            // is counted as "suites held 1".
            basic->AcquireSuite(kSPAccessSuite, kSPAccessSuiteVersion, &accessSuite);
        }
    }
    return error;
}
