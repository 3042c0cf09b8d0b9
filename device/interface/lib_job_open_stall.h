// A job open's stall: the clock of a printer whose opens find it silent.
//
// Before a job is open no context holds its clock (lib_job_stall.h), so the opens of this process
// keep one for each printer that an open found silent (an open that timed out); the printer's
// first answer stops it, and so does an open that reports the stall, or a whole stall limit
// without an open of that printer.
#pragma once

#include <cstdint>
#include <string>

#include "address/printer_address.h"
#include "qdxa_protocol/time_unit.h"
#include "registry/lib_device_info.h"
#include "transport/wait_limit.h"

/// The stall of one job open.
class CLibJobOpenStall {
  public:
    /// The open of the printer `deviceURI` that began at `began`, whose waits `limit` governs.
    CLibJobOpenStall(std::string deviceURI, device::WaitClock::time_point began,
                     device::WaitLimit& limit);

    /// The printer took nothing of the open's exchange within its limits (the core's open timed
    /// out). Once the opens have found it silent for the stall limit, 4156 (timed out). Before
    /// that the printer's status says why, as when it refuses the job: kIOS_ErrOffline with the
    /// sub-code of a job open (LocalRefusalWithSubCode), its answer waited for as long as
    /// `answerTime` allows and never beyond the stall limit (sub-code 0 when it does not come).
    std::uint32_t printerSilent(CLibDeviceInfo& device, CLibPrinterAddress& address,
                                qdxa::Hundredths answerTime, std::uint32_t* subCode);

    /// What the open that ended with `status` reports. What printerSilent decided stands. Any
    /// other time-out (the printer's status did not come in time) is put off as kIOS_ErrOffline
    /// with sub-code 0, a printer that does not answer, until the opens have found the printer
    /// silent for the stall limit; then it stands. Any other status stops the printer's clock and
    /// stands as it is.
    std::uint32_t result(std::uint32_t status, std::uint32_t* subCode);

  private:
    /// Counts this open among the silent ones: whether its time-out is put off. Once the stall
    /// limit has passed the printer's clock is gone.
    bool putOff();

    std::string deviceURI_;
    device::WaitClock::time_point began_;
    device::WaitLimit& limit_;
    bool timedOut_ = false;                   ///< the open has been counted as silent
    device::WaitClock::time_point limitEnd_;  ///< when the printer's silence reaches the limit
};
