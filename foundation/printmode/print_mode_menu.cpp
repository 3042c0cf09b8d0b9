/*
 * Collects the print modes that the table holds for one medium and input as bits of a single
 * number, then adds a menu row for each bit that is set. Collecting first removes duplicates, and
 * the fixed list of modes sets the order of the rows whatever the order of the table.
 */
#include "printmode/print_mode_menu.h"

#include <string>

#include "helpers/bundle_string.h"
#include "printer/printer_function.h"

namespace {

// Each mode is a single bit, which is what lets several be held in one number.
constexpr std::int16_t kPrintModes[] = {1, 2, 4, 8, 16};
constexpr const char* kNoText = "PrintMode";

}  // namespace

const PrintModeMenu& PrintModeMenuOf(std::int32_t printerTypeID) {
    return Check_FastModeShift_Printer(printerTypeID) == 1 ? PRINTMODE_MENU : PRINTMODE_DRAFT_MENU;
}

std::int16_t ConstructPrintModeList(std::uint8_t* /*mediaData*/, const cf::Bundle* bundle,
                                    std::int32_t printerTypeID, std::int16_t mediumID,
                                    std::int32_t /*reserved*/, std::int16_t resolutionCode,
                                    std::int16_t bitCode, PrintModeTbl table, MenuDataArray menu) {
    const std::int16_t count = PrintModeEntryCount(table);
    std::int16_t present = 0;
    for (std::int16_t i = 0; i < count; ++i) {
        const auto entry = PrintModeEntryAt(table, i);
        if (entry && entry->mediumID == mediumID && entry->resolutionCode == resolutionCode &&
            entry->bitCode == bitCode) {
            // Entries of modes 4, 1 and 4 leave 5 here, which gives the rows 1 and 4.
            present = static_cast<std::int16_t>(present | entry->printMode);
        }
    }
    const PrintModeMenu& texts = PrintModeMenuOf(printerTypeID);
    for (const std::int16_t mode : kPrintModes) {
        // `texts` is a reference to the whole array, so `sizeof` gives the table's size and not
        // that of a pointer. A mode without a key gets no row.
        const char* key =
            (present & mode) != 0 ? Get_MenuKeyStr(mode, texts, sizeof texts) : nullptr;
        if (key == nullptr)
            continue;
        const std::string text = CopyLocalizedString(bundle, key, kNoText);
        KMenu::AddMenuData(menu, text.c_str(), mode, 0, 0, KMenu::kItemEnabled);
    }
    return count;
}
