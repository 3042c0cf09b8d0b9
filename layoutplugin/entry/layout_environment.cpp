#include "entry/layout_environment.h"

#include <dlfcn.h>

#include <QApplication>
#include <cstdio>

#include "layout_windows.h"

namespace layout {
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
    static char programName[] = "OrvaneLayoutPlugIn";
    static char* arguments[] = {programName, nullptr};
    keepThisLibraryLoaded();
    new QApplication(argumentCount, arguments);  // the process's own from now on
    return true;
}

// The bundle this library was loaded from, when it is the layout plug-in's.
std::shared_ptr<const cf::Bundle> ownBundle() {
    std::shared_ptr<const cf::Bundle> bundle =
        cf::Bundle::containing(reinterpret_cast<const void*>(&ownBundle));
    return bundle != nullptr && bundle->identifier() == kLayoutBundleIdentifier ? bundle : nullptr;
}

}  // namespace

std::unique_ptr<LayoutEnvironment> LayoutEnvironment::open() {
    if (!haveWidgetApplication()) {
        std::fputs("OrvaneLayoutPlugIn: the host's application object shows no windows\n", stderr);
        return nullptr;
    }
    layout_windows::registerLayoutWindows();
    return std::unique_ptr<LayoutEnvironment>(new LayoutEnvironment(ownBundle()));
}

LayoutEnvironment::LayoutEnvironment(std::shared_ptr<const cf::Bundle> bundle)
    : bundle_(std::move(bundle)),
      strings_(bundle_),
      port_(std::make_unique<ui::QtPort>(
          strings_, bundle_ != nullptr ? bundle_->resourcesPath() : std::filesystem::path())),
      context_{*port_, strings_, bundle_ != nullptr ? bundle_->path() : std::filesystem::path(),
               bundle_ != nullptr ? bundle_->version() : std::string()} {}

}  // namespace layout
