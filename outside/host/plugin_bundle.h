// The print plug-in as the host loads it: the bundle folder the build makes, its shared library
// (loaded for the rest of the process, as a host keeps the plug-ins it has loaded) and the two
// exports the host calls.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "cf/bundle.h"
#include "rastercore/common_info_table.h"

namespace host {

/// The plug-in bundle's folder name.
inline constexpr char kPlugInBundle[] = "ZORVEX_common_V600_PS.bundle";

class PlugInBundle {
  public:
    /// The plug-in bundle of the build.
    static std::filesystem::path builtFolder();

    /// Loads the bundle at `folder` and finds both exports; null with the reason in `*error`.
    static std::unique_ptr<PlugInBundle> load(const std::filesystem::path& folder,
                                              std::string* error);

    /// The print run on the host's record.
    std::int32_t core(CommonInfoTable* table) const { return core_(table); }
    /// The version dialog on the host's record.
    std::int64_t coreVersion(CommonInfoTable* table) const { return coreVersion_(table); }

    /// The plug-in's version as its Info.plist gives it ("PlugInVersionString").
    std::string version() const;

  private:
    using Core = std::int32_t (*)(CommonInfoTable*);
    using CoreVersion = std::int64_t (*)(CommonInfoTable*);
    PlugInBundle(std::unique_ptr<cf::Bundle> bundle, Core core, CoreVersion coreVersion)
        : bundle_(std::move(bundle)), core_(core), coreVersion_(coreVersion) {}

    std::unique_ptr<cf::Bundle> bundle_;
    Core core_;
    CoreVersion coreVersion_;
};

}  // namespace host
