// The host as the shell of the print plug-in.
#include "dialog_session.h"

namespace host {

// Builds the session in order of need: the plug-in is loaded first because the identity takes its
// version, then a printer is installed if an address was given, and last the record is filled. A
// failure returns null and the partly built session releases what it holds. The shell must outlive
// the session, whose host clears the record on destruction.
std::unique_ptr<DialogSession> DialogSession::open(const DialogChoices& choices, HostShell& shell,
                                                   const ShellBundle& shellBundle,
                                                   const std::filesystem::path& plugInFolder,
                                                   std::string* error) {
    std::unique_ptr<DialogSession> session(new DialogSession);
    session->kind_ = choices.kind;
    session->plugIn_ = PlugInBundle::load(plugInFolder, error);
    if (session->plugIn_ == nullptr) {
        return nullptr;
    }
    if (choices.printerAddress) {
        session->printer_ =
            InstalledPrinter::install(*choices.printerAddress, choices.model, error);
        if (session->printer_ == nullptr) {
            return nullptr;
        }
    }
    DialogIdentity identity = DialogIdentity::of(*session->plugIn_, shellBundle);
    identity.hostVersion = STRATOLINE_VERSION_MAJOR;
    // The queue is the chosen model even when no printer was installed.
    identity.printerQueue = choices.model;
    session->host_ = std::make_unique<DialogHost>(shell, std::move(identity));
    return session;
}

void DialogSession::run() {
    if (kind_ == DialogKind::Version) {
        plugIn_->coreVersion(host_->table());
    } else {
        plugIn_->core(host_->table());
    }
}

}  // namespace host
