// layout-host: loads an automation plug-in and calls its entry.
//
//   layout-host <plug-in.so> <caller> <selector>
//
// calls the entry with the caller and selector of the command line on the recording host, and
// prints what the plug-in played and read, its result and the objects and suites it left. Exit
// status 0 when the entry answered 0, every object was freed and every suite released (once the
// plug-in is unloaded); 1 otherwise; 2 when the plug-in cannot be loaded or has no entry.
//
//   layout-host --document <image> <plug-in.so> [--printer <address>]
//
// opens the image file as a document of the executing host, with our print plug-in in its menus
// (its dialog opened through the print host's shell, with the printer at the address installed
// for each print), and calls the entry's Do It on it, as the image editor's menu command does.
// Tells, for a person, each canvas handed to the print plug-in, and the entry's result when it is
// not 0; exit status 0 when the entry answered 0 and every print dialog opened, 1 otherwise, 2
// when the image or the plug-in cannot be loaded.
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "application.h"
#include "document_executor.h"
#include "document_file.h"
#include "layouthost/host.h"
#include "print_export.h"

namespace {

constexpr int kRecordingArgumentCount = 4;
constexpr int kDocumentArgumentCount = 4;
constexpr int kDocumentWithPrinterArgumentCount = 6;
constexpr char kDocumentOption[] = "--document";
constexpr char kPrinterOption[] = "--printer";
constexpr int kExitClean = 0;
constexpr int kExitLeftovers = 1;
constexpr int kExitNoPlugIn = 2;

void usage() {
    std::fprintf(stderr,
                 "usage: layout-host <plug-in.so> <caller> <selector>\n"
                 "       layout-host --document <image> <plug-in.so> [--printer <address>]\n");
}

// The plug-in's entry, its module loaded into `*library`; null, told on stderr, when it cannot be
// loaded or has no entry.
AutoPluginMainProc loadEntry(const char* path, void** library) {
    *library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (*library == nullptr) {
        std::fprintf(stderr, "layout-host: %s\n", dlerror());
        return nullptr;
    }
    auto entry = reinterpret_cast<AutoPluginMainProc>(dlsym(*library, HOST_ENTRY_NAME));
    if (entry == nullptr) {
        std::fprintf(stderr, "layout-host: %s has no %s\n", path, HOST_ENTRY_NAME);
        dlclose(*library);
    }
    return entry;
}

int runRecording(const char* plugIn, const char* caller, const char* selector) {
    layouthost::Host host;
    void* library = nullptr;
    const AutoPluginMainProc entry = loadEntry(plugIn, &library);
    if (entry == nullptr) {
        return kExitNoPlugIn;
    }
    int32_t result = entry(caller, selector, host.message());
    // Unloading runs the plug-in's own clean-up, which may still free objects.
    dlclose(library);

    std::fputs(host.dump().c_str(), stdout);
    std::printf("result %d\n", static_cast<int>(result));
    std::printf("live objects %zu\n", host.liveObjects());
    std::printf("invalid frees %zu\n", host.invalidFrees());
    std::printf("suites held %d\n", host.acquisitions());
    bool clean = result == 0 && host.liveObjects() == 0 && host.invalidFrees() == 0 &&
                 host.acquisitions() == 0;
    return clean ? kExitClean : kExitLeftovers;
}

int runDocument(const char* image, const char* plugIn, const char* printerAddress) {
    layouthost::Host host;
    layouthost::Application application;
    layouthost::DocumentExecutor executor{application, host.registry()};
    std::string error;
    if (layouthost::openImageFile(application, image, &error) == nullptr) {
        std::fprintf(stderr, "layout-host: %s: %s\n", image, error.c_str());
        return kExitNoPlugIn;
    }
    host::DialogChoices choices;
    if (printerAddress != nullptr) {
        choices.printerAddress = printerAddress;
    }
    layouthost::PrintExportRun printed;
    layouthost::registerPrintExport(application, choices,
                                    [&printed](const layouthost::PrintExportRun& run) {
                                        printed = run;
                                        std::printf(
                                            "layout-host: the canvas \"%s\", %u x %u pixels, "
                                            "went to the print plug-in\n",
                                            run.title.c_str(), run.image.width, run.image.height);
                                        std::fflush(stdout);
                                    });
    host.setExecutor(&executor);
    void* library = nullptr;
    const AutoPluginMainProc entry = loadEntry(plugIn, &library);
    if (entry == nullptr) {
        return kExitNoPlugIn;
    }
    // The plug-in's windows live on with the process's application object: the module stays
    // loaded, as a host keeps its plug-ins.
    const int32_t result = entry(HOST_CALLER_APPLICATION, HOST_SELECTOR_DO_IT, host.message());
    if (result != 0) {
        std::fprintf(stderr, "layout-host: the layout plug-in ended with error %d\n",
                     static_cast<int>(result));
    }
    if (!printed.error.empty()) {
        std::fprintf(stderr, "layout-host: the print dialog did not open: %s\n",
                     printed.error.c_str());
    }
    return result == 0 && printed.error.empty() ? kExitClean : kExitLeftovers;
}

}  // namespace

int main(int argc, char** argv) {
    const bool document = argc > 1 && std::strcmp(argv[1], kDocumentOption) == 0;
    if (document && argc == kDocumentArgumentCount) {
        return runDocument(argv[2], argv[3], nullptr);
    }
    if (document && argc == kDocumentWithPrinterArgumentCount &&
        std::strcmp(argv[4], kPrinterOption) == 0) {
        return runDocument(argv[2], argv[3], argv[5]);
    }
    if (!document && argc == kRecordingArgumentCount) {
        return runRecording(argv[1], argv[2], argv[3]);
    }
    usage();
    return kExitNoPlugIn;
}
