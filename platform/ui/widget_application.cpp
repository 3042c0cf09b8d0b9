#include "ui/widget_application.h"

#include <dlfcn.h>

#include <QApplication>
#include <string>

#include "ui/toolkit_messages.h"

namespace ui {
namespace {

// This code is linked into each plug-in's library: the library holding it is the caller's.
void keepThisLibraryLoaded() {
    Dl_info library{};
    if (::dladdr(reinterpret_cast<const void*>(&keepThisLibraryLoaded), &library) != 0 &&
        library.dli_fname != nullptr) {
        ::dlopen(library.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}

}  // namespace

bool haveWidgetApplication(const char* programName) {
    if (QCoreApplication* existing = QCoreApplication::instance()) {
        return qobject_cast<QApplication*>(existing) != nullptr;
    }
    static int argumentCount = 1;
    static std::string name(programName);
    static char* arguments[] = {name.data(), nullptr};
    keepThisLibraryLoaded();
    sendToolkitMessagesToTheLog();
    new QApplication(argumentCount, arguments);  // the process's own from now on
    return true;
}

}  // namespace ui
