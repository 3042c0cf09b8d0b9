#include "subdialogs/print_history_dialog.h"

#include <utility>

namespace subdialogs {

kPrintHistory::kPrintHistory(ui::Port& port) : kSubDialogBaseClass(port, kPrintHistoryLayout) {}

kPrintHistory::~kPrintHistory() = default;

std::uint8_t kPrintHistory::show(const ui::Strings& bundle, const cf::Bundle* /*cfBundle*/,
                                 std::optional<std::string> printerShortName,
                                 const PrinterFunction* /*function*/,
                                 kCommonDataClass_ZORVEX_common_V600_PS* cData,
                                 std::int32_t /*selectFavorite*/) {
    return showDialog(bundle, std::move(printerShortName), cData ? cData->getPrinterID() : 0);
}

}  // namespace subdialogs
