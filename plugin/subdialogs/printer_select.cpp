/*
 * Runs the dialog in which a printer is picked from a pop-up. Opening it builds the printer list,
 * fills the pop-up, selects a row, reads that row back into the members and shows its connection;
 * a later choice repeats only the last two steps. Menu tags are 1-based row numbers of
 * m_printerInfoList, so menu and list must be rebuilt together. The getters return what
 * getSelectData last stored.
 */
#include "subdialogs/printer_select.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "printers/make_printer_list.h"
#include "printers/printer_list.h"
#include "subdialogs/printer_connections.h"

namespace subdialogs {
namespace {

/// A row of the printer list, by its 1-based number.
struct PrinterRow {
    // These defaults make a row that GetMenuData2 leaves unfilled count as nameless and disabled,
    // so the menu code passes over it.
    const char* popupName = nullptr;
    const char* shortName = nullptr;
    const char* dbName = nullptr;
    std::int32_t printerID = 0;
    std::int32_t kind = 0;
    bool enabled = false;
};

PrinterRow rowAt(MenuDataArray list, std::int32_t number) {
    PrinterRow row;
    KMenu::GetMenuData2(list, &row.popupName, &row.shortName, &row.dbName, &row.printerID,
                        &row.kind, &row.enabled, number);
    return row;
}

/// The pop-up index that selects no item.
constexpr int kNoItem = -1;

const PrinterListSource kMachinePrinterList{
    [](MenuDataArray array, const char* modelName) {
        return ConstructPrinterList(array, modelName);
    },
};

}  // namespace

const PrinterListSource& machinePrinterListSource() {
    return kMachinePrinterList;
}

seam::Seam<PrinterListSource>& printerListSource() {
    // One seam is shared by every caller and starts with the machine's list. makePrinterMenu asks
    // for the current source at each build.
    static seam::Seam<PrinterListSource> seam(kMachinePrinterList);
    return seam;
}

kPrinterSelect::kPrinterSelect(ui::Port& port) : kSubDialogBaseClass(port, kLayout) {
    if (loaded()) {
        // The action captures this, so it must not run once the dialog is destroyed.
        m_port.onAction(sWindow, kPrinterSelectPopup, [this] { requestPrinterMenu(); });
    }
}

kPrinterSelect::~kPrinterSelect() {
    disposePrinterList();
}

bool kPrinterSelect::showPrinterSelect(const ui::Strings& bundle,
                                       std::optional<std::string> printerShortName,
                                       std::optional<std::string> selectPopupName) {
    // Stored before showDialog so that the name is in place when selectPrinterMenu looks for it.
    m_cfSelectPrinterName = std::move(selectPopupName);
    return showDialog(bundle, std::move(printerShortName), 0) == 1;
}

std::int32_t kPrinterSelect::getPrinterID() const {
    return m_printerID;
}

std::int32_t kPrinterSelect::getConnectionType() const {
    // m_connectionType holds the printer list's kind, not the type the settings keep. The table
    // translates it, for example kConnectUsb to 2, and a kind without an entry gives 0.
    const PrinterConnection* connection = printerConnectionOf(m_connectionType);
    return connection == nullptr ? 0 : connection->typeID;
}

std::optional<std::string> kPrinterSelect::getConnectionTypeName() const {
    const PrinterConnection* connection = printerConnectionOf(m_connectionType);
    return connection == nullptr ? std::nullopt : menuDataString(connection->typeName);
}

std::optional<std::string> kPrinterSelect::getPrinterPopupName() const {
    return m_cfPopupName;
}

std::optional<std::string> kPrinterSelect::getPrinterShortName() const {
    return m_cfPrinterShortName;
}

void kPrinterSelect::setControlString() {
    m_port.setTitle(sWindow, localized("STEXT_PRINTER_SELECT_CAP"));
    setLocalizedText(kOkButton, "STEXT_OK_BUTTON");
    setLocalizedText(kCancelButton, "STEXT_CANCEL_BUTTON");
    setLocalizedText(kPrinterSelectTitle, "STEXT_PRINTER_LIST_TITLE");
    setLocalizedText(kPrinterOutputTitle, "STEXT_PRINTER_OUTPUT_TITLE");
}

// A list that cannot be built leaves the pop-up empty, so that the selection below clears the
// chosen printer and its connection text as well.
void kPrinterSelect::initControls() {
    makePrinterMenu(m_printerShortName);
    selectPrinterMenu();
    // Reads the selection back from the pop-up, so it must follow selectPrinterMenu; the
    // connection text then needs the kind and zone it stores.
    getSelectData();
    setConnectionText();
}

void kPrinterSelect::readControlValues() {
    // Reads the pop-up again so that the getters match the selection at this moment.
    getSelectData();
}

std::int32_t kPrinterSelect::makePrinterMenu(const std::optional<std::string>& printerShortName) {
    // The menu is emptied before its list is disposed of, since the old items' tags name rows of
    // that list. An early return below therefore leaves no stale items.
    m_port.clearMenu(sWindow, kPrinterSelectPopup);
    disposePrinterList();
    if (KMenu::NewMenuData(&m_printerInfoList) != 0) {
        return KMenu::kBadArgument;
    }
    // Without a short name the source receives a null model name.
    const std::int32_t status = printerListSource().current().construct(
        m_printerInfoList, printerShortName ? printerShortName->c_str() : nullptr);
    if (status != 0) {
        return status;
    }
    const std::int32_t count = menuDataCount(m_printerInfoList);
    for (std::int32_t number = 1; number <= count; ++number) {
        const PrinterRow row = rowAt(m_printerInfoList, number);
        // The number still advances past a nameless row: if row 2 of 3 has no name, the items
        // carry tags 1 and 3.
        if (row.popupName == nullptr) {
            continue;
        }
        ui::MenuItem item;
        item.title = row.popupName;
        item.tag = number;
        item.enabled = row.enabled;
        m_port.addMenuItem(sWindow, kPrinterSelectPopup, std::move(item));
    }
    return 0;
}

// Items carry their row's number as their tag, so rows left out of the menu never shift the
// rows that the items name.
void kPrinterSelect::selectPrinterMenu() {
    const std::int32_t count = menuDataCount(m_printerInfoList);
    const auto select = [this](std::int32_t number) {
        m_port.selectMenuTag(sWindow, kPrinterSelectPopup, number);
    };
    // The requested name wins even if its row is disabled, because only the fallback below checks
    // enabled. Among equal names the first row is taken.
    if (m_cfSelectPrinterName) {
        for (std::int32_t number = 1; number <= count; ++number) {
            const char* name = rowAt(m_printerInfoList, number).popupName;
            if (name != nullptr && *m_cfSelectPrinterName == name) {
                return select(number);
            }
        }
    }
    // Falls back to the first row that is both named and enabled. If row 1 is disabled and row 2
    // nameless, row 3 is selected.
    for (std::int32_t number = 1; number <= count; ++number) {
        const PrinterRow row = rowAt(m_printerInfoList, number);
        if (row.popupName != nullptr && row.enabled) {
            return select(number);
        }
    }
    m_port.selectMenuIndex(sWindow, kPrinterSelectPopup, kNoItem);
}

void kPrinterSelect::getSelectData() {
    const std::optional<int> number = m_port.selectedMenuTag(sWindow, kPrinterSelectPopup);
    // Cleared before anything else, so that the zone of an earlier AppleTalk choice does not
    // outlive a change to another printer.
    m_cfZoneName.reset();
    // The tag is checked against the list before it is used as a row number. No selection or a tag
    // outside 1 to the count resets every result, so the getters then give no names and 0.
    if (!number || *number < 1 || *number > menuDataCount(m_printerInfoList)) {
        m_cfPopupName.reset();
        m_cfPrinterShortName.reset();
        m_printerID = 0;
        m_connectionType = 0;
        return;
    }
    const PrinterRow row = rowAt(m_printerInfoList, *number);
    m_cfPopupName = menuDataString(row.popupName);
    m_cfPrinterShortName = menuDataString(row.shortName);
    m_printerID = row.printerID;
    m_connectionType = row.kind;
    // An AppleTalk printer's short name carries its zone as the last path component.
    if (m_connectionType == kConnectAppleTalk && m_cfPrinterShortName) {
        // "Model/East" leaves "Model" as the short name and "East" as the zone; without a slash
        // the short name becomes empty. splitZone returns its own strings, so overwriting its
        // source here is fine.
        ZonedName zoned = splitZone(*m_cfPrinterShortName);
        m_cfPrinterShortName = std::move(zoned.shortName);
        m_cfZoneName = std::move(zoned.zone);
    }
}

void kPrinterSelect::requestPrinterMenu() {
    getSelectData();
    setConnectionText();
}

void kPrinterSelect::setConnectionText() {
    const PrinterConnection* connection = printerConnectionOf(m_connectionType);
    // The text stays empty for a kind without a connection and is still written below, which
    // erases the previous printer's text.
    std::string text;
    if (connection != nullptr) {
        text = localized(connection->textKey);
        if (connection->kind == kConnectAppleTalk) {
            text += m_cfZoneName.value_or(std::string());
        }
    }
    m_port.setText(sWindow, kPrinterOutputText, text);
}

void kPrinterSelect::disposePrinterList() {
    // A null list is skipped, so the destructor and makePrinterMenu can call this without checking
    // first.
    if (m_printerInfoList != nullptr) {
        KMenu::DisposeMenuData(&m_printerInfoList);
    }
}

}  // namespace subdialogs
