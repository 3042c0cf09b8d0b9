// What the host's command line asks of the print plug-in: its print dialog or its version
// dialog, for which printer queue, and a printer to install for the run.
#pragma once

#include <optional>
#include <string>

namespace host {

enum class DialogKind { Print, Version };

struct DialogChoices {
    DialogKind kind = DialogKind::Print;
    /// The printer queue the host names: the model's, whose printers the dialog offers.
    std::string model = "SL-7440";
    /// A printer to install for the run; without one the machine's print queues are used.
    std::optional<std::string> printerAddress;
};

}  // namespace host
