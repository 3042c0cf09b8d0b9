#include "entry/plugin_environment.h"

#include <dlfcn.h>

#include <QApplication>
#include <cstdio>

#include "helpers/module_bundle.h"
#include "plugin_windows.h"

namespace plugin_entry {
namespace {

// The application object refers to its arguments and code of this library for as long as it
// lives, which is the process's life: the library is kept loaded from then on.
void keepThisLibraryLoaded() {
    Dl_info library{};
    if (::dladdr(reinterpret_cast<const void*>(&keepThisLibraryLoaded), &library) != 0 &&
        library.dli_fname != nullptr) {
        ::dlopen(library.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

bool haveWidgetApplication() {
    if (QCoreApplication* existing = QCoreApplication::instance()) {
        return qobject_cast<QApplication*>(existing) != nullptr;
    }
    static int argumentCount = 1;
    static char programName[] = "ZORVEX_common_V600_PS";
    static char* arguments[] = {programName, nullptr};
    keepThisLibraryLoaded();
    new QApplication(argumentCount, arguments);  // the process's own from now on
    return true;
}

std::shared_ptr<const cf::Bundle> findPlugInBundle() {
    const auto folder = loadedBundleFolder(dialogs::kPlugInBundleIdentifier);
    return folder ? std::shared_ptr<const cf::Bundle>(cf::Bundle::open(*folder)) : nullptr;
}

}  // namespace

std::unique_ptr<PlugInEnvironment> PlugInEnvironment::open() {
    if (!haveWidgetApplication()) {
        std::fputs("ZORVEX_common_V600_PS: the host's application object shows no windows\n",
                   stderr);
        return nullptr;
    }
    plugin_windows::registerPlugInWindows();
    return std::unique_ptr<PlugInEnvironment>(new PlugInEnvironment(findPlugInBundle()));
}

PlugInEnvironment::PlugInEnvironment(std::shared_ptr<const cf::Bundle> bundle)
    : bundle_(std::move(bundle)),
      strings_(bundle_),
      port_(std::make_unique<ui::QtPort>(
          strings_, bundle_ != nullptr ? bundle_->resourcesPath() : std::filesystem::path())) {}

}  // namespace plugin_entry
