// The test's hook in the plug-in's process.
#include "test_hook.h"

#include <dlfcn.h>

#include <cstdlib>

namespace gimpshell {

TestHook::TestHook() {
    const char* library = std::getenv(kTestHookVariable);
    if (library == nullptr || *library == '\0') {
        return;
    }
    library_ = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (library_ != nullptr) {
        before_ = reinterpret_cast<Call>(::dlsym(library_, kBeforeDialog));
        after_ = reinterpret_cast<Call>(::dlsym(library_, kAfterDialog));
    }
    if (before_ == nullptr || after_ == nullptr) {
        const char* reason = ::dlerror();
        error_ = std::string(library) + (reason != nullptr ? std::string(": ") + reason : "");
    }
}

// The library stays loaded: the objects it made on the Qt event loop may outlive the call.
TestHook::~TestHook() = default;

void TestHook::beforeDialog(CommonInfoTable* table) const {
    if (before_ != nullptr) {
        before_(table);
    }
}

void TestHook::afterDialog(CommonInfoTable* table) const {
    if (after_ != nullptr) {
        after_(table);
    }
}

}  // namespace gimpshell
