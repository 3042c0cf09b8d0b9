// One run of the layout plug-in on a GIMP image.
#include "layout_run.h"

#include <dlfcn.h>

#include <filesystem>
#include <vector>

#include "gimp_executor.h"
#include "layout_messages.h"
#include "layouthost/host.h"
#include "print_run.h"
#include "printer_model.h"
#include "shell_messages.h"
#include "shown_layers.h"
#include "test_hook.h"

namespace gimpshell {

namespace {

constexpr char kLayoutModule[] = "PlugIns/OrvaneLayoutPlugIn.bundle/OrvaneLayoutPlugIn.so";
// The print plug-in's menu title as the layout plug-in looks for it, around the printer's model.
constexpr char kPrintTitlePrefix[] = "Zel ";
constexpr char kPrintTitleSuffix[] = " Print Plug-In...";
// The model named when the machine has no print queue of the family.
constexpr char kFamilyName[] = "Stratoline";

std::filesystem::path programFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

// The print procedure, when GIMP has it, under the title of the printer model it prints to.
std::vector<gimplayout::PrintProcedure> printProcedures() {
    if (!gimp_procedural_db_proc_exists(kProcedure)) {
        return {};
    }
    const std::string model = familyQueueModel().value_or(kFamilyName);
    return {{kPrintTitlePrefix + model + kPrintTitleSuffix, kProcedure}};
}

}  // namespace

GimpPDBStatusType layOutCanvas(gint32 image, std::string* message) {
    // Refused before the plug-in's dialog, whose preview would flatten the image, as the print
    // refuses it.
    if (showsNothing(image)) {
        gimp_message((std::string(kLayoutImageRefused) + kNothingShown).c_str());
        return GIMP_PDB_EXECUTION_ERROR;
    }
    const TestHook hook(kBeforeLayout, kAfterLayout);
    if (!hook.error().empty()) {
        *message = kLayoutTestHookMissing + hook.error();
        return GIMP_PDB_EXECUTION_ERROR;
    }
    const std::filesystem::path modulePath = programFolder() / kLayoutModule;
    // The module stays loaded: its Qt objects live on with the process's application object.
    void* module = ::dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    auto entry = module != nullptr
                     ? reinterpret_cast<AutoPluginMainProc>(::dlsym(module, HOST_ENTRY_NAME))
                     : nullptr;
    if (entry == nullptr) {
        const char* reason = ::dlerror();
        *message = kLayoutPlugInMissing + std::string(reason != nullptr ? reason : "");
        return GIMP_PDB_EXECUTION_ERROR;
    }
    // The plug-in's colours and choices of tools stay in this run.
    gimp_context_push();
    {
        layouthost::Host host;
        gimplayout::GimpSession session(image, printProcedures(), host.registry());
        gimplayout::GimpExecutor executor(session);
        host.setExecutor(&executor);
        hook.before();
        entry(HOST_CALLER_APPLICATION, HOST_SELECTOR_DO_IT, host.message());
        hook.after();
    }
    gimp_context_pop();
    gimp_displays_flush();
    return GIMP_PDB_SUCCESS;
}

}  // namespace gimpshell
