/*
 * Holds the state the panels share and the steps that bring in a printer. setPrinterInfo stores
 * the names and identifier, replaces the capability record and then lets the derived panel fill
 * its controls through the virtual initControls, while the menu helpers pass the panel's name on
 * to the dialogs functions.
 */
#include "panels/panel_base.h"

#include <utility>

#include "helpers/kstat.h"
#include "plugin_error_codes.h"

namespace panels {

kBaseClass::kBaseClass(ui::Port& port, std::string panel,
                       kCommonDataClass_ZORVEX_common_V600_PS* data, const ui::Strings& strings,
                       const cf::Bundle* bundle)
    : m_port(port),
      m_panel(std::move(panel)),
      cData(data),
      m_nsBundle(strings),
      m_cfBundle(bundle) {}

kBaseClass::~kBaseClass() = default;

void kBaseClass::terminate() {
    m_cfConnectionType.reset();
    m_cfPopupName.reset();
    m_cfPrinterShortName.reset();
    m_Func.reset();
}

void kBaseClass::awakeFromNib() {
    // Taken before the texts, so an override of setControlString can already choose by region.
    m_Region = kStat::Get_RegionCode();
    setControlString();
}

void kBaseClass::setControlString() {}

void kBaseClass::initControls() {}

bool kBaseClass::checkValuesError() {
    return false;
}

std::uint32_t kBaseClass::setPrinterInfo(std::optional<std::string> popupName,
                                         std::optional<std::string> shortName,
                                         std::int32_t printerID) {
    m_cfPopupName = std::move(popupName);
    m_cfPrinterShortName = std::move(shortName);
    m_printerID = printerID;
    // The old record goes before the new one is requested, so two are not held at once and a
    // failure leaves m_Func null, though names and identifier are already the new printer's.
    m_Func.reset();
    m_Func.reset(GetPrinterFunctionInfo(m_printerID));
    if (m_Func == nullptr) {
        return plugin_error_codes::kErrPanelMemory;
    }
    initControls();
    return 0;
}

std::int32_t kBaseClass::makeMenu(MenuDataArray menu, std::string_view popUp) {
    return dialogs::fillPopUpFromMenuData(m_port, m_panel, popUp, menu);
}

void kBaseClass::makeTableMenu(std::string_view popUp, const PopMenuTbl* table,
                               std::int64_t tableBytes, dialogs::MenuKeyRange keys) {
    dialogs::fillPopUpFromTable(m_port, m_panel, popUp, m_nsBundle, table, tableBytes, keys);
}

void kBaseClass::selectModelTag(std::string_view popUp, int tag) {
    constexpr int kNoItem = -1;
    if (!m_port.selectMenuTag(m_panel, popUp, tag)) {
        // Index -1 clears the selection.
        m_port.selectMenuIndex(m_panel, popUp, kNoItem);
    }
}

}  // namespace panels
