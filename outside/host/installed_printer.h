// A printer of the family installed for one run of the host: a print queue named after the model,
// whose device URI is the printer's address and whose PPD is the family's PPD of the model, on a
// private CUPS scheduler started for the run (more printers of the model get queues of their own
// beside it, named after the model and their number), with the printer driver's status monitor and
// that PPD made present in a mirror of the driver root, which STRATOLINE_ROOT names while the
// printer is installed. While it lives, this thread's CUPS client asks that scheduler.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cups_server/cups_server.h"
#include "support/scoped_variable.h"
#include "support/temporary_folder.h"

namespace host {

class InstalledPrinter {
  public:
    /// Installs the printer at `address` (an IPv4 or IPv6 address) as a printer of `model`; null
    /// with the reason in `*error` when the address is none, the driver mirror cannot be made or
    /// the scheduler does not start.
    static std::unique_ptr<InstalledPrinter> install(const std::string& address,
                                                     const std::string& model, std::string* error);
    /// Installs a printer of `model` at each of `addresses`, in that order: the first queue is
    /// named after the model, the next ones after the model and their number from 2 ("SL-7440-2").
    /// Null as above, also for no address at all.
    static std::unique_ptr<InstalledPrinter> install(const std::vector<std::string>& addresses,
                                                     const std::string& model, std::string* error);
    /// Stops the scheduler and removes the driver mirror.
    ~InstalledPrinter();
    InstalledPrinter(const InstalledPrinter&) = delete;
    InstalledPrinter& operator=(const InstalledPrinter&) = delete;

    /// The first queue's name, which is the model's.
    const std::string& queue() const { return queue_; }
    const std::string& deviceUri() const { return deviceUri_; }
    /// The scheduler's socket, for programs this one starts (their CUPS_SERVER).
    std::filesystem::path schedulerSocket() const { return server_->socket(); }

  private:
    InstalledPrinter(std::string queue, std::string deviceUri);

    std::string queue_;
    std::string deviceUri_;
    testsupport::TemporaryFolder driverRoot_;
    std::optional<testsupport::ScopedVariable> rootVariable_;
    std::unique_ptr<testsupport::CupsServer> server_;
};

/// The device URI of an LPR queue of the printer at `address`; none when it is no IPv4 or IPv6
/// address.
std::optional<std::string> lprDeviceUri(const std::string& address, const std::string& queue);

/// The family's PPD of `model` at the driver version `version`.
std::string familyPpd(const std::string& model, const std::string& version);

}  // namespace host
