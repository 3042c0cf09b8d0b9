// One call of the plug-in: the print run (UIOpen) and the version dialog (VersionUIOpen), on the
// environment the call runs in.
//
// A print run takes the dialog lock of the temporary folder, writes the host shell's bundle
// identifier to the identifier file, makes the start-up checks in their order (system, printer
// driver and device framework when the host names a printer queue, one running host and no other
// open dialog, the image's size), migrates the settings files of earlier versions, tells the host
// before and after the main dialog, runs the dialog and removes the identifier file. A refused
// start shows its critical alert and ends the run at once: the identifier file stays and neither
// host callback is called. A run beside another open dialog writes no identifier file: it is
// refused with the alert of a second running host of its kind (the photo application's for the
// photo application, else the image editor's). A refused start's text is also told where the
// host's console shows it, so that a host run from a terminal says why no dialog came.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "cf/bundle.h"
#include "entry/kernel_version.h"
#include "rastercore/common_info_table.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace plugin_entry {

/// The host applications running on the machine, as the one-host check asks about them.
struct RunningHosts {
    /// The number of running image-editing hosts.
    std::function<int()> imageEditorCount;
    /// Whether both generations of the photo application run.
    std::function<bool()> bothPhotoApplicationGenerations;
};

/// Runs the settings migration program in a mode ("check" or "convert"); its exit status.
using DataConverterRun = std::function<std::int32_t(CommonInfoTable*, const char*)>;
/// Runs the modal main dialog for the host's record; returns when it has closed.
using MainDialogRun = std::function<void(CommonInfoTable*)>;
/// Tells the text of a refused start's alert where the host's console shows it.
using RefusalTell = std::function<void(const std::string& text)>;

/// What a call runs on: the port and texts of its windows and alerts, the plug-in bundle (null
/// when it cannot be found), the main dialog, the running system and hosts, the migration
/// program and where a refused start is told besides its alert (nowhere when empty).
struct EntryContext {
    ui::Port& port;
    const ui::Strings& strings;
    const cf::Bundle* plugInBundle;
    MainDialogRun runMainDialog;
    KernelVersion systemVersion;
    RunningHosts runningHosts;
    DataConverterRun runDataConverter;
    RefusalTell tellRefusal;
};

/// The context of a call on this machine: the running kernel, the running applications, the
/// migration program inside the plug-in bundle, and a refused start told on standard error.
EntryContext machineContext(ui::Port& port, const ui::Strings& strings,
                            const cf::Bundle* plugInBundle, MainDialogRun runMainDialog);

/// The print run for the host's record; 0 in every case (a null record does nothing).
std::int32_t UIOpen(CommonInfoTable* table, const EntryContext& context);

/// Shows the version dialog with the record's interface name, plug-in title and version (none
/// for a null record); 0.
std::int64_t VersionUIOpen(CommonInfoTable* table, const EntryContext& context);

}  // namespace plugin_entry
