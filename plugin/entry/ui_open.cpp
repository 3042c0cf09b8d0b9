#include "entry/ui_open.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "dialogs/alert.h"
#include "entry/dialog_lock.h"
#include "entry/startup_checks.h"
#include "helpers/running_applications.h"
#include "launch/run_data_converter.h"
#include "loaders/interface_bundle_id.h"
#include "printers/driver_check.h"
#include "profiles/color_engine_settings.h"
#include "subdialogs/version_dialog.h"

namespace plugin_entry {
namespace {

using Alert = kAlert_ZORVEX_common_V600_PS;

constexpr char kCheckMode[] = "check";
constexpr char kConvertMode[] = "convert";
/// What "check" answers when settings files of an earlier version wait to be converted.
constexpr std::int32_t kFilesToConvert = 1;
constexpr char kConversionStartAlert[] = "MESS_CONV_START";
/// Alerts of the entry have no parent window, no informative text and no Cancel button.
constexpr char kNoWindow[] = "";
constexpr char kNoInformative[] = "";
constexpr std::uint8_t kNoCancel = 0;

std::optional<std::string> stringField(const cf::Value* value) {
    if (value == nullptr || !value->isString()) {
        return std::nullopt;
    }
    return *value->string();
}

const char* cString(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

// The driver and its device framework are asked about only when the host names a printer queue.
const char* driverRefusal(const CommonInfoTable& table) {
    if (table.printerQueueName == nullptr) {
        return nullptr;
    }
    if (!isDriverSupported(cString(stringField(table.printerQueueName)))) {
        return kNoDriverAlert;
    }
    return isDeviceFrameworkSupported() ? nullptr : kNoFrameworkAlert;
}

bool secondHostRuns(const CommonInfoTable& table, const RunningHosts& hosts) {
    constexpr int kOneHost = 1;
    if (table.hostType == kHostTypeImageEditor) {
        return hosts.imageEditorCount() > kOneHost;
    }
    return table.hostType == kHostTypePhotoApplication && hosts.bothPhotoApplicationGenerations();
}

// Another open dialog is told first: the host that shows it also counts as a second running
// host, and closing that dialog is what the person must do. A second host is told when no dialog
// is open.
const char* runningHostRefusal(const CommonInfoTable& table, const RunningHosts& hosts,
                               bool anotherDialogOpen) {
    if (anotherDialogOpen) {
        return kAnotherDialogAlert;
    }
    if (secondHostRuns(table, hosts)) {
        return table.hostType == kHostTypePhotoApplication ? kTwoPhotoApplicationsAlert
                                                           : kTwoImageEditorsAlert;
    }
    return nullptr;
}

// The alert of the first check that refuses the start, in the checks' order; null to go on.
const char* startRefusal(const CommonInfoTable& table, const EntryContext& context,
                         bool anotherDialogOpen) {
    if (!isKernelSupported(context.systemVersion)) {
        return kSystemAlert;
    }
    if (const char* refusal = driverRefusal(table)) {
        return refusal;
    }
    if (const char* refusal = runningHostRefusal(table, context.runningHosts, anotherDialogOpen)) {
        return refusal;
    }
    return imageSizeAlert(table);
}

// A refused start is critical; another open print dialog only asks the person to close it there,
// a caution.
void showRefusal(const EntryContext& context, const char* refusal) {
    if (std::string_view(refusal) == kAnotherDialogAlert) {
        Alert::showAlertFromKey(context.port, kNoWindow, context.strings, refusal, kNoInformative,
                                kNoCancel);
        return;
    }
    Alert::showCriticalAlertFromKey(context.port, kNoWindow, context.strings, refusal,
                                    kNoInformative, kNoCancel);
}

void migrateOldSettings(CommonInfoTable* table, const EntryContext& context) {
    if (context.runDataConverter(table, kCheckMode) != kFilesToConvert) {
        return;
    }
    Alert::showInfoAlertFromKey(context.port, kNoWindow, context.strings, kConversionStartAlert,
                                kNoInformative, kNoCancel);
    context.runDataConverter(table, kConvertMode);
}

// The host's answer is not used.
void tellHost(HostDialogProc callback, CommonInfoTable* table) {
    if (callback != nullptr) {
        callback(table, table->hostReference, table);
    }
}

}  // namespace

EntryContext machineContext(ui::Port& port, const ui::Strings& strings,
                            const cf::Bundle* plugInBundle, MainDialogRun runMainDialog) {
    return EntryContext{
        .port = port,
        .strings = strings,
        .plugInBundle = plugInBundle,
        .runMainDialog = std::move(runMainDialog),
        .systemVersion = runningKernelVersion(),
        .runningHosts = {.imageEditorCount = Check_RunningPhotoshopCount,
                         .bothPhotoApplicationGenerations =
                             [plugInBundle] {
                                 return bothPhotoApplicationGenerationsRun(plugInBundle);
                             }},
        .runDataConverter = RunDataConverter,
        .tellRefusal =
            [&strings](const std::string& text) {
                std::fprintf(stderr, "%s: the print dialog does not open: %s\n",
                             strings.text(dialogs::kProductNameKey).c_str(), text.c_str());
            },
    };
}

std::int32_t UIOpen(CommonInfoTable* table, const EntryContext& context) {
    if (table == nullptr) {
        return 0;
    }
    // The identifier file of another open dialog is its own: this run neither writes nor
    // removes it.
    const DialogLock dialogLock(dialogLockFile());
    const bool anotherDialogOpen = !dialogLock.held();
    const std::optional<std::string> shell = stringField(table->shellBundleIdentifier);
    if (!anotherDialogOpen) {
        SetInterfaceBundleID(cString(shell));
    }
    if (const char* refusal = startRefusal(*table, context, anotherDialogOpen)) {
        // Told at once, while the alert waits for the person.
        if (context.tellRefusal) {
            context.tellRefusal(context.strings.text(refusal));
        }
        showRefusal(context, refusal);
        return 0;
    }
    migrateOldSettings(table, context);
    table->adobeCmmInstalled = isAdobeCMMInstalled() ? 1 : 0;
    tellHost(table->beforeDialogProc, table);
    context.runMainDialog(table);
    tellHost(table->afterDialogProc, table);
    DeleteInterfaceBundleIDFile(cString(shell));
    return 0;
}

std::int64_t VersionUIOpen(CommonInfoTable* table, const EntryContext& context) {
    subdialogs::kVersion dialog(context.port);
    constexpr std::uint8_t* kNoMediaData = nullptr;
    dialog.show(context.strings, context.plugInBundle, kNoMediaData,
                table != nullptr ? stringField(table->interfaceName) : std::nullopt,
                table != nullptr ? stringField(table->pluginTitle) : std::nullopt,
                table != nullptr ? stringField(table->pluginVersion) : std::nullopt);
    return 0;
}

}  // namespace plugin_entry
