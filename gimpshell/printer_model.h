// The printer the image editor names to the print plug-in: GIMP chooses no printer of its own, so
// the shell names the model of the machine's first print queue of the family, whose printers the
// dialog then offers.
#pragma once

#include <optional>
#include <string>

namespace gimpshell {

/// The model of the first local queue whose PPD is of the family; none when there is none.
std::optional<std::string> familyQueueModel();

}  // namespace gimpshell
