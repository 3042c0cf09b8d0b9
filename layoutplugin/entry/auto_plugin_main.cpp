// The layout plug-in's automation entry: the about box for the host's interface call, the layout
// dialog for the plug-in's own menu command. A host suite that fails inside is thrown as its
// unsigned code and ends the call here with that code.
#include <cstdint>
#include <memory>

#include "dialogs/version_dialog.h"
#include "entry/layout_environment.h"
#include "layouthost/host_suites.h"
#include "layoutui/layout_ui.h"
#include "suites/suite_holders.h"

namespace layout {
namespace {

bool callerIs(const char* caller, const char* expected) {
    return caller != nullptr && sSPBasic->IsEqual(caller, expected) != 0;
}

int32_t runEntry(const char* caller, const char* selector, const AutoPluginMessage& message) {
    sSPBasic = message.basic;
    HostAccessRef access = nullptr;
    const int32_t result = sSPAccess->GetPluginAccess(message.plugin, &access);

    if (callerIs(caller, HOST_CALLER_INTERFACE)) {
        if (const auto environment = LayoutEnvironment::open()) {
            const LayoutContext& context = environment->context();
            VersionDialog(context.port, context.strings, context.bundleVersion).showVersionDialog();
        }
    } else if (callerIs(caller, HOST_CALLER_APPLICATION) && selector != nullptr &&
               sSPBasic->IsEqual(selector, HOST_SELECTOR_DO_IT) != 0) {
        if (const auto environment = LayoutEnvironment::open()) {
            LayoutUI_v200(environment->context()).show();
        }
    }
    return result;
}

}  // namespace
}  // namespace layout

extern "C" __attribute__((visibility("default"))) int32_t AutoPluginMain(const char* caller,
                                                                         const char* selector,
                                                                         void* message) {
    const auto* record = static_cast<const AutoPluginMessage*>(message);
    if (record == nullptr || record->basic == nullptr) {
        return static_cast<int32_t>(layout::kLayoutParm);
    }
    int32_t result = 0;
    try {
        result = layout::runEntry(caller, selector, *record);
    } catch (uint32_t code) {
        result = static_cast<int32_t>(code);
    }
    // The host may unload the plug-in after any call: nothing is held across calls.
    layout::PIUSuitesRelease();
    return result;
}
