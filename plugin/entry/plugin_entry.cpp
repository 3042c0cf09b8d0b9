/*
 * Wraps each exported call in the same frame: a guard that catches every C++ exception, a fresh
 * PlugInEnvironment, and a context built from it for UIOpen or VersionUIOpen. The environment
 * belongs to the call and is destroyed when the call returns, inside the guard. A null environment
 * ends the call with 0.
 */
#include "entry/plugin_entry.h"

#include <cerrno>
#include <cstdio>
#include <exception>

#include "entry/plugin_environment.h"
#include "entry/ui_open.h"
#include "main_dialog/main_dialog.h"
#include "main_dialog/plugin_parts.h"

namespace {

using plugin_entry::PlugInEnvironment;

void runMainDialog(PlugInEnvironment& environment, CommonInfoTable* table) {
    // Declared before the dialog, so the parts are destroyed after the dialog that was given them.
    const auto parts = main_dialog::makePlugInParts();
    UIMain_ZORVEX_common_V600_PS dialog(environment.port(), environment.strings(),
                                        environment.bundle(), *parts);
    dialog.show(table);
}

plugin_entry::EntryContext contextOf(PlugInEnvironment& environment) {
    // The lambda holds the environment by reference, so the context must not be used once that
    // environment is gone.
    return plugin_entry::machineContext(
        environment.port(), environment.strings(), environment.bundle(),
        [&environment](CommonInfoTable* table) { runMainDialog(environment, table); });
}

// Nothing is thrown over to the host: what escapes a run is written to standard error, in the
// name of the program that prints, with the window (`what`) that it stopped.
template <typename Result, typename Run>
Result guarded(const char* what, Run run) {
    try {
        return run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s stopped: %s\n", program_invocation_short_name, what,
                     error.what());
    } catch (...) {
        std::fprintf(stderr, "%s: %s stopped: an unknown error\n", program_invocation_short_name,
                     what);
    }
    // Reached only after a caught exception, so a failed run returns the same 0 as a start without
    // an environment.
    return 0;
}

}  // namespace

std::int32_t kPlugIn_Core(CommonInfoTable* table) {
    if (table == nullptr) {
        return 0;  // before anything is made
    }
    return guarded<std::int32_t>("the print dialog", [table] {
        const auto environment = PlugInEnvironment::open();
        return environment != nullptr ? plugin_entry::UIOpen(table, contextOf(*environment)) : 0;
    });
}

std::int64_t kPlugIn_Core_Version(CommonInfoTable* table) {
    return guarded<std::int64_t>("the version window", [table] {
        const auto environment = PlugInEnvironment::open();
        return environment != nullptr ? plugin_entry::VersionUIOpen(table, contextOf(*environment))
                                      : std::int64_t{0};
    });
}
