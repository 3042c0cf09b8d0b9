// The history and favourites dialog: the printer's past prints and its favourites, every setting
// of the chosen entry in four detail lists, a print added to the favourites under a name, history
// entries and favourites deleted, and favourites exported to and imported from files.
//
// The dialog works on the settings model's two lists directly: every add, delete and import hands
// a new list to the model at once. Its opener (the history panel) copies both lists before it
// opens the dialog and puts them back when the dialog ends with Cancel. What the dialog shows of
// an entry is computed on a copy: viewing an entry never changes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cf/bundle.h"
#include "common_data.h"
#include "printer/printer_function.h"
#include "subdialogs/sub_dialog_base.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace subdialogs {

inline constexpr char kPrintHistoryLayout[] = "PLPrintHistory";

class kPrintHistory final : public kSubDialogBaseClass {
  public:
    explicit kPrintHistory(ui::Port& port);
    ~kPrintHistory() override;

    /// Runs the dialog modally above the key window with the plug-in's texts `bundle` and its
    /// bundle `cfBundle` (neither owned), for the printer `printerShortName` with the capability
    /// record `function` (not owned; may be null), on the lists of the settings model `cData`
    /// (not owned), with the favourites row `selectFavorite` (from 0) selected: 1 when the dialog
    /// ended through OK, 0 through Cancel.
    std::uint8_t show(const ui::Strings& bundle, const cf::Bundle* cfBundle,
                      std::optional<std::string> printerShortName, const PrinterFunction* function,
                      kCommonDataClass_ZORVEX_common_V600_PS* cData, std::int32_t selectFavorite);
};

}  // namespace subdialogs
