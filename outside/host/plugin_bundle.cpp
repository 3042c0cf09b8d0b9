// The print plug-in bundle and its exports.
#include "plugin_bundle.h"

#include <dlfcn.h>

namespace host {

namespace {

// Opens a plug-in bundle folder, looks up two exports by name and keeps them with the bundle in
// one object, so load hands out a PlugInBundle only when both pointers are non-null. A failed load
// returns null with the reason in the caller's string.
constexpr char kCore[] = "kPlugIn_Core";
constexpr char kCoreVersion[] = "kPlugIn_Core_Version";
constexpr char kExecutableKey[] = "CFBundleExecutable";
constexpr char kVersionKey[] = "PlugInVersionString";

// A missing key and a value whose string() is null both give an empty string, so callers cannot
// tell them apart.
std::string infoString(const cf::Bundle& bundle, const char* key) {
    const cf::Value* value = bundle.info().find(key);
    return value != nullptr && value->string() != nullptr ? *value->string() : std::string();
}

}  // namespace

std::filesystem::path PlugInBundle::builtFolder() {
    return STRATOLINE_PLUGIN_BUNDLE;
}

std::unique_ptr<PlugInBundle> PlugInBundle::load(const std::filesystem::path& folder,
                                                 std::string* error) {
    std::unique_ptr<cf::Bundle> bundle = cf::Bundle::open(folder);
    if (bundle == nullptr) {
        *error = folder.string() + " is no plug-in bundle";
        return nullptr;
    }
    auto* core = reinterpret_cast<Core>(bundle->symbol(kCore));
    auto* coreVersion = reinterpret_cast<CoreVersion>(bundle->symbol(kCoreVersion));
    if (core == nullptr || coreVersion == nullptr) {
        // dlerror returns null when no error is pending, and a std::string must not be built from
        // null, hence the check below.
        const char* reason = ::dlerror();
        *error = folder.string() + " does not export " + kCore + " and " + kCoreVersion +
                 (reason != nullptr ? std::string(": ") + reason : std::string());
        return nullptr;
    }
    // The plug-in's windows and its Qt objects may outlive the call, so its library stays.
    const std::filesystem::path library = folder / infoString(*bundle, kExecutableKey);
    ::dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<PlugInBundle>(new PlugInBundle(std::move(bundle), core, coreVersion));
}

std::string PlugInBundle::version() const {
    return infoString(*bundle_, kVersionKey);
}

}  // namespace host
