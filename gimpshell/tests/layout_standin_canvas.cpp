// layout-standin-canvas: the reference of the GIMP layout tests. The layout plug-in runs on the
// executing stand-in host with the photo open and the test's scripted user loaded through the same
// hook as in GIMP; the print plug-in's menu command is an export recorder, which writes the canvas
// it is handed over white into the folder as export-0.png.
//
//   layout-standin-canvas <layout plug-in module> <photo> <folder> <print menu title>
//
// Exit status 0 when the canvas was handed over, 1 when it was not, 2 on wrong arguments or a
// photo or module that cannot be loaded.
#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "application.h"
#include "document_executor.h"
#include "document_file.h"
#include "export_recorder.h"
#include "layouthost/host.h"
#include "test_hook.h"

namespace {

constexpr int kArgumentCount = 5;
constexpr int kExitHandedOver = 0;
constexpr int kExitNoCanvas = 1;
constexpr int kExitUnusable = 2;

}  // namespace

int main(int argc, char** argv) {
    if (argc != kArgumentCount) {
        std::fprintf(stderr,
                     "usage: layout-standin-canvas <module> <photo> <folder> <print title>\n");
        return kExitUnusable;
    }
    const gimpshell::TestHook hook(gimpshell::kBeforeLayout, gimpshell::kAfterLayout);
    layouthost::Host host;
    layouthost::Application application;
    layouthost::DocumentExecutor executor(application, host.registry());
    std::string error;
    if (layouthost::openImageFile(application, argv[2], &error) == nullptr) {
        std::fprintf(stderr, "layout-standin-canvas: %s\n", error.c_str());
        return kExitUnusable;
    }
    layouthost::ExportRecorder recorder(argv[3]);
    application.registerExportPlugIn({"File"}, argv[4], recorder.plugIn());
    host.setExecutor(&executor);
    // The module stays loaded, as a host keeps its plug-ins.
    void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    auto entry = module != nullptr
                     ? reinterpret_cast<AutoPluginMainProc>(dlsym(module, HOST_ENTRY_NAME))
                     : nullptr;
    if (entry == nullptr || !hook.error().empty()) {
        std::fprintf(stderr, "layout-standin-canvas: %s %s\n", dlerror(), hook.error().c_str());
        return kExitUnusable;
    }
    hook.before();
    entry(HOST_CALLER_APPLICATION, HOST_SELECTOR_DO_IT, host.message());
    hook.after();
    return recorder.files().empty() ? kExitNoCanvas : kExitHandedOver;
}
