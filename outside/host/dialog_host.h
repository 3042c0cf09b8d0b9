// The host's side of the print dialog: what the host information record tells the plug-in
// besides the image (its title and version, the host's interface name, version and bundle
// identifier, the printer queue), the preview the dialog reads row by row, and the callbacks the
// dialog makes before and after it opens and around the preview reading.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "cf/value.h"
#include "host_shell.h"
#include "host_shell_bundle.h"
#include "plugin_bundle.h"
#include "preview_image.h"

namespace host {

/// The plug-in's title, which the host gives it in the record.
inline constexpr char kPlugInTitle[] = "Stratoline Print Plug-In";

/// What the host tells the plug-in about the plug-in, itself and the printer queue.
struct DialogIdentity {
    std::string plugInTitle;
    std::string plugInVersion;
    std::string interfaceName;    ///< the host as the version dialog names it
    std::string shellIdentifier;  ///< the host-side shell bundle's identifier
    std::uint32_t hostVersion = 0;
    std::optional<std::string> printerQueue;  ///< the queue chosen in the host, if any

    /// The plug-in's title and version and the shell's names; no host version, no queue.
    static DialogIdentity of(const PlugInBundle& plugIn, const ShellBundle& shellBundle);
};

/// The callbacks the dialog made, each run of repeated calls once.
enum class DialogCall { BeforeDialog, PreviewRows, AfterPreview, AfterDialog };

class DialogHost {
  public:
    /// Fills `shell`'s record for the dialog; the shell calls back through this object while it
    /// lives.
    DialogHost(HostShell& shell, DialogIdentity identity);
    ~DialogHost();
    DialogHost(const DialogHost&) = delete;
    DialogHost& operator=(const DialogHost&) = delete;

    CommonInfoTable* table() { return shell_.table(); }
    const PreviewImage& preview() const { return preview_; }
    /// The callbacks made so far, in order.
    std::vector<DialogCall> calls() const;

  private:
    static DialogHost& self(void* reference);
    void called(DialogCall call);

    static std::int32_t beforeDialog(CommonInfoTable*, void* reference, CommonInfoTable*);
    static std::int32_t readPreviewRow(CommonInfoTable*, std::uint64_t* row, void* reference,
                                       CommonInfoTable*);
    static std::int32_t afterPreview(CommonInfoTable*, void* reference, CommonInfoTable*);
    static std::int32_t afterDialog(CommonInfoTable*, void* reference, CommonInfoTable*);

    HostShell& shell_;
    cf::Value title_;
    cf::Value version_;
    cf::Value interfaceName_;
    cf::Value shellIdentifier_;
    std::optional<cf::Value> printerQueue_;
    PreviewImage preview_;

    mutable std::mutex callsMutex_;  // the photo application reads the preview on a worker
    std::vector<DialogCall> calls_;
};

}  // namespace host
