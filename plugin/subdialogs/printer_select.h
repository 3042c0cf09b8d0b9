// The printer selection dialog: a pop-up of the machine's print queues of the family (filtered by
// the printer's model) from which the user takes the printer the print dialog works for; it
// reports the chosen row's model id, connection kind and names.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "helpers/kmenu.h"
#include "seam/seam.h"
#include "subdialogs/sub_dialog_base.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace subdialogs {

/// Where the dialog's printer rows come from. Production asks the machine's print queues
/// (ConstructPrinterList); tests put rows of their own in place.
struct PrinterListSource {
    /// Appends the printers of `modelName` to `array` (rows of the second menu shape); 0 or an
    /// error code.
    std::function<std::int32_t(MenuDataArray array, const char* modelName)> construct;
};

const PrinterListSource& machinePrinterListSource();
seam::Seam<PrinterListSource>& printerListSource();

class kPrinterSelect : public kSubDialogBaseClass {
  public:
    /// The window's layout and its controls' object names.
    static constexpr char kLayout[] = "PLPrinterSelect";
    static constexpr char kPrinterSelectTitle[] = "printerSelectTitle";
    static constexpr char kPrinterSelectPopup[] = "printerSelectPopup";
    static constexpr char kPrinterOutputTitle[] = "printerOutputTitle";
    static constexpr char kPrinterOutputText[] = "printerOutputText";

    explicit kPrinterSelect(ui::Port& port);
    ~kPrinterSelect() override;

    /// Offers the printers of `printerShortName` (none: no printers), preselects the row named
    /// `selectPopupName` (else the first enabled row) and runs the dialog modally above the key
    /// window. True when the user pressed OK.
    bool showPrinterSelect(const ui::Strings& bundle, std::optional<std::string> printerShortName,
                           std::optional<std::string> selectPopupName);

    /// The chosen printer's model id; 0 for none.
    std::int32_t getPrinterID() const;
    /// The chosen printer's connection (5 LPR, 6 LPR over IPv6, 4 service discovery, 2 USB,
    /// 3 FireWire, 1 AppleTalk); 0 for none or an unknown kind.
    std::int32_t getConnectionType() const;
    /// The connection's name ("WQS_LPR", "WQS_LPRV6", "DNSSD", "Rendezvous", "USB", "FireWire",
    /// "AppleTalk"); none for none or an unknown kind.
    std::optional<std::string> getConnectionTypeName() const;
    /// The chosen printer's name as the pop-up shows it.
    std::optional<std::string> getPrinterPopupName() const;
    /// The chosen printer's model name (for an AppleTalk printer without its zone).
    std::optional<std::string> getPrinterShortName() const;

  protected:
    void setControlString() override;
    void initControls() override;
    /// OK takes the selected row.
    void readControlValues() override;

  private:
    std::int32_t makePrinterMenu(const std::optional<std::string>& printerShortName);
    void selectPrinterMenu();
    void getSelectData();
    void requestPrinterMenu();
    void setConnectionText();
    void disposePrinterList();

    MenuDataArray m_printerInfoList = nullptr;
    std::optional<std::string> m_cfPopupName;
    std::optional<std::string> m_cfPrinterShortName;
    std::optional<std::string> m_cfZoneName;
    std::optional<std::string> m_cfSelectPrinterName;
    std::int32_t m_connectionType = 0;  ///< the chosen row's kind in the printer list
};

}  // namespace subdialogs
