// The print plug-in's two exports, with C linkage, as the host shell binds them by name from the
// plug-in bundle's library: the print run and the version dialog. Both run on the host's main
// thread and block it until their windows have closed.
#pragma once

#include <cstdint>

#include "rastercore/common_info_table.h"

#define PLUGIN_EXPORT __attribute__((visibility("default")))

extern "C" {
/// One print run for the host's record: refused starts are told by an alert; always 0.
PLUGIN_EXPORT std::int32_t kPlugIn_Core(CommonInfoTable* table);
/// Shows the version dialog; 0.
PLUGIN_EXPORT std::int64_t kPlugIn_Core_Version(CommonInfoTable* table);
}

/// The exports' types, for the host shell's look-up.
using kPlugIn_Core_t = decltype(&kPlugIn_Core);
using kPlugIn_Core_Version_t = decltype(&kPlugIn_Core_Version);
