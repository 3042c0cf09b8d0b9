// The printer model the shell names to the print plug-in.
#include "printer_model.h"

#include <memory>

#include "printers/make_printer_list.h"
#include "printing/ppd.h"
#include "printing/queues.h"

namespace gimpshell {

std::optional<std::string> familyQueueModel() {
    for (const printing::Queue& queue : printing::localQueues()) {
        if (queue.remote) {
            continue;
        }
        // A queue whose PPD cannot be had, or has no attributes, is passed over like one of
        // another family.
        const std::unique_ptr<printing::Ppd> ppd = printing::Ppd::ofQueue(queue.name);
        if (ppd != nullptr && ppd->hasAttributes() &&
            ppd->attribute(kPpdFamilyKeyword) == kPpdFamily) {
            // A family queue whose PPD names no model does not end the search; a later queue may
            // still supply one.
            if (std::optional<std::string> model = ppd->attribute(kPpdModelKeyword)) {
                return model;
            }
        }
    }
    return std::nullopt;
}

}  // namespace gimpshell
