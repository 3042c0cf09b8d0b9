// The host-side shell bundle beside the running program.
#include "host_shell_bundle.h"

#include <filesystem>

#include "loaders/interface_bundle_id.h"

namespace host {

namespace {

constexpr char kShellLoadedSymbol[] = "stratolineHostShellLoaded";
constexpr char kNameKey[] = "CFBundleName";

}  // namespace

ShellBundle::ShellBundle() {
    // The link `/proc/self/exe` leads to the running executable, so the bundle is looked for
    // beside the program whatever the working directory is.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    bundle_ = cf::Bundle::open(self.parent_path() / kShellBundle);
    // A bundle that does not open or lacks the symbol leaves `named_` false, and the destructor
    // then does not touch the identifier file.
    if (bundle_ != nullptr && bundle_->symbol(kShellLoadedSymbol) != nullptr) {
        SetInterfaceBundleID(bundle_->identifier().c_str());
        named_ = true;
    }
}

std::string ShellBundle::interfaceName() const {
    const cf::Value* name = bundle_->info().find(kNameKey);
    return (name != nullptr && name->string() != nullptr ? *name->string() : std::string()) + " " +
           bundle_->version();
}

ShellBundle::~ShellBundle() {
    if (named_) {
        DeleteInterfaceBundleIDFile(bundle_->identifier().c_str());
    }
}

}  // namespace host
