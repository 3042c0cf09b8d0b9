// The test's hook in the plug-in's process.
#include "test_hook.h"

#include <dlfcn.h>

#include <cstdlib>

namespace gimpshell {

TestHook::TestHook(const char* before, const char* after) {
    const char* library = std::getenv(kTestHookVariable);
    if (library == nullptr || *library == '\0') {
        return;
    }
    library_ = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (library_ != nullptr) {
        before_ = ::dlsym(library_, before);
        after_ = ::dlsym(library_, after);
    }
    if (before_ == nullptr || after_ == nullptr) {
        before_ = after_ = nullptr;
        const char* reason = ::dlerror();
        error_ = std::string(library) + (reason != nullptr ? std::string(": ") + reason : "");
    }
}

// The library stays loaded: the objects it made on the Qt event loop may outlive the call.
TestHook::~TestHook() = default;

}  // namespace gimpshell
