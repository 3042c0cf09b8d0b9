// The black ink dialog: the user picks the printer's black ink, photo black or matte black, for
// the maintenance tab, which then changes the settings model's ink system.
//
// Ink systems are the settings model's codes: 2 photo black, 3 matte black; any other code shows
// as photo black. The choice becomes the dialog's answer only through OK; Defaults show the
// model's default ink system in the pop-up alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "subdialogs/sub_dialog_base.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace subdialogs {

class kInkSelect : public kSubDialogBaseClass {
  public:
    /// The window's layout and its controls' object names.
    static constexpr char kLayout[] = "PLInkChange";
    static constexpr char kInkSelectText[] = "inkSelectText";
    static constexpr char kInkKindTitle[] = "inkKindTitle";
    static constexpr char kInkKindPopup[] = "inkKindPopup";

    /// The ink systems.
    static constexpr std::int32_t kPhotoBlack = 2;
    static constexpr std::int32_t kMatteBlack = 3;
    /// The pop-up's items' tags, the keys of the ink menu table.
    static constexpr int kPhotoBlackItem = 1;
    static constexpr int kMatteBlackItem = 2;

    explicit kInkSelect(ui::Port& port);

    /// Runs the dialog modally above the key window for the printer `printerShortName` (which
    /// names its folder of help pages) of model `printerID`, showing the ink system `inkType`:
    /// 1 when OK ended it, else 0.
    std::uint8_t show(const ui::Strings& bundle, std::optional<std::string> printerShortName,
                      std::int32_t printerID, std::int32_t inkType);
    /// The ink system chosen through OK; the one given to show otherwise.
    std::int32_t getInkKind() const { return m_inkType; }

  protected:
    void setControlString() override;
    /// Selects the item of the working ink system.
    void setControlValues() override;
    void readControlValues() override;
    void commitWorkingCopy() override;
    void takeDefaults(const UISave& defaults) override;
    std::optional<std::string> helpFileName(const PrinterFunction& function) const override;

  private:
    void makeInkKindMenu();

    std::int32_t m_inkType = 0;
    std::int32_t m_shownInkType = 0;  ///< the working copy the pop-up shows
};

}  // namespace subdialogs
