// The host's side of the print dialog.
#include "dialog_host.h"

namespace host {

namespace {

// Lends the plug-in a view of this object through the shell's record: the record holds pointers to
// strings and preview memory owned here, plus static callbacks. Each callback gets the shell as
// its reference and finds this object through it, so the shell must outlive the object. The calls
// made are logged under a mutex.
constexpr std::int32_t kHostFailure = -1;

}  // namespace

DialogIdentity DialogIdentity::of(const PlugInBundle& plugIn, const ShellBundle& shellBundle) {
    DialogIdentity identity;
    identity.plugInTitle = kPlugInTitle;
    identity.plugInVersion = plugIn.version();
    identity.interfaceName = shellBundle.interfaceName();
    identity.shellIdentifier = shellBundle.identifier();
    return identity;
}

DialogHost::DialogHost(HostShell& shell, DialogIdentity identity)
    : shell_(shell),
      title_(std::move(identity.plugInTitle)),
      version_(std::move(identity.plugInVersion)),
      interfaceName_(std::move(identity.interfaceName)),
      shellIdentifier_(std::move(identity.shellIdentifier)),
      preview_(shell.previewSource()) {
    if (identity.printerQueue) {
        // The queue name must be in its final place before the record takes its address below;
        // without a queue the record gets null.
        printerQueue_.emplace(std::move(*identity.printerQueue));
    }
    CommonInfoTable& t = *shell_.table();
    t.pluginTitle = &title_;
    t.pluginVersion = &version_;
    t.interfaceName = &interfaceName_;
    t.shellBundleIdentifier = &shellIdentifier_;
    t.printerQueueName = printerQueue_ ? &*printerQueue_ : nullptr;
    t.hostMajorVersion = identity.hostVersion;

    HostImageBlock& preview = t.preview;
    preview.data = preview_.data();
    preview.size = preview_.byteCount();
    preview.rowBytes = static_cast<std::uint32_t>(preview_.rowBytes());
    preview.width = preview_.width();
    preview.height = preview_.height();
    preview.rect[2] = preview_.width();
    preview.rect[3] = preview_.height();

    t.beforeDialogProc = &DialogHost::beforeDialog;
    t.readPreviewProc = &DialogHost::readPreviewRow;
    t.afterPreviewProc = &DialogHost::afterPreview;
    t.afterDialogProc = &DialogHost::afterDialog;
    // The callbacks reach this object only through the shell, so none can work before this.
    shell_.attachDialog(this);
}

// Runs before the members are destroyed, so the record loses its pointers while their targets
// still exist.
DialogHost::~DialogHost() {
    CommonInfoTable& t = *shell_.table();
    t.pluginTitle = t.pluginVersion = t.interfaceName = t.shellBundleIdentifier = nullptr;
    t.printerQueueName = nullptr;
    t.preview = {};
    t.beforeDialogProc = t.afterPreviewProc = t.afterDialogProc = nullptr;
    t.readPreviewProc = nullptr;
    shell_.attachDialog(nullptr);
}

std::vector<DialogCall> DialogHost::calls() const {
    const std::lock_guard lock(callsMutex_);
    return calls_;
}

// The reference must be the HostShell itself, with a dialog attached, since neither is checked.
DialogHost& DialogHost::self(void* reference) {
    return *static_cast<HostShell*>(reference)->dialog();
}

void DialogHost::called(DialogCall call) {
    const std::lock_guard lock(callsMutex_);
    // Only the last entry is compared: 300 row reads in succession leave one PreviewRows, but a
    // second reading after AfterPreview adds another.
    if (calls_.empty() || calls_.back() != call) {
        calls_.push_back(call);
    }
}

std::int32_t DialogHost::beforeDialog(CommonInfoTable*, void* reference, CommonInfoTable*) {
    self(reference).called(DialogCall::BeforeDialog);
    return 0;
}

// Makes the preview row the counter names, in order, and advances the counter.
std::int32_t DialogHost::readPreviewRow(CommonInfoTable*, std::uint64_t* row, void* reference,
                                        CommonInfoTable*) {
    DialogHost& host = self(reference);
    host.called(DialogCall::PreviewRows);
    // With 5 rows made, only a counter of 5 is accepted, and it then becomes 6. On failure the
    // counter keeps its value.
    if (row == nullptr || *row != host.preview_.rowsMade() || !host.preview_.makeNextRow()) {
        return kHostFailure;
    }
    ++*row;
    return 0;
}

std::int32_t DialogHost::afterPreview(CommonInfoTable*, void* reference, CommonInfoTable*) {
    self(reference).called(DialogCall::AfterPreview);
    return 0;
}

std::int32_t DialogHost::afterDialog(CommonInfoTable*, void* reference, CommonInfoTable*) {
    self(reference).called(DialogCall::AfterDialog);
    return 0;
}

}  // namespace host
