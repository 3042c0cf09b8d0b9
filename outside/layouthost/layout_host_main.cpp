// layout-host: loads an automation plug-in, calls its entry with the caller and selector of the
// command line on the recording host, and prints what the plug-in played and read, its result
// and the objects and suites it left.
//
//   layout-host <plug-in.so> <caller> <selector>
//
// Exit status 0 when the entry answered 0, every object was freed and every suite released (once
// the plug-in is unloaded); 1 otherwise; 2 when the plug-in cannot be loaded or has no entry.
#include <dlfcn.h>

#include <cstdio>

#include "layouthost/host.h"

namespace {

constexpr int kArgumentCount = 4;
constexpr int kExitClean = 0;
constexpr int kExitLeftovers = 1;
constexpr int kExitNoPlugIn = 2;

}  // namespace

int main(int argc, char** argv) {
    if (argc != kArgumentCount) {
        std::fprintf(stderr, "usage: layout-host <plug-in.so> <caller> <selector>\n");
        return kExitNoPlugIn;
    }
    layouthost::Host host;
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::fprintf(stderr, "layout-host: %s\n", dlerror());
        return kExitNoPlugIn;
    }
    auto entry = reinterpret_cast<AutoPluginMainProc>(dlsym(library, HOST_ENTRY_NAME));
    if (entry == nullptr) {
        std::fprintf(stderr, "layout-host: %s has no %s\n", argv[1], HOST_ENTRY_NAME);
        dlclose(library);
        return kExitNoPlugIn;
    }
    int32_t result = entry(argv[2], argv[3], host.message());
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
