/*
 * Lists the media that print borderless and reports which one the user took. Each opening rebuilds
 * a menu list from the media database, copies the names into the table's rows and selects the
 * first; OK keeps the selected row number. The getters turn that number back into a list item, so
 * the menu list has to stay alive after the dialog ends, until the next opening or the destructor
 * disposes of it.
 */
#include "subdialogs/media_select.h"

#include <utility>

#include "media/media_list.h"
#include "subdialogs/dialog_icon.h"

namespace subdialogs {
namespace {

/// What ConstructMediaList is asked for: enabled rows only, enabled when the medium prints
/// borderless.
constexpr std::int32_t kOnlyEnabled = 1;
constexpr std::uint8_t kMarkBorderless = 1;
/// A list item's medium that names none.
constexpr std::int32_t kNoMedium = -1;
constexpr int kFirstRow = 0;

}  // namespace

kMediaSelect::kMediaSelect(ui::Port& port) : kSubDialogBaseClass(port, kLayout) {}

// The table's source captures `this`, so it is taken out of a loaded window before the object goes
// away.
kMediaSelect::~kMediaSelect() {
    if (loaded()) {
        m_port.setTableSource(sWindow, kMediaView, {});
    }
    KMenu::DisposeMenuData(&m_medium_menuList);
}

std::uint8_t kMediaSelect::show(const ui::Strings& bundle, const cf::Bundle* cfBundle,
                                std::int32_t region, std::uint8_t* mediaData) {
    m_cfBundle = cfBundle;
    m_Region = region;
    m_mediaData = mediaData;
    // Forgets the row of an earlier opening, so that a Cancel does not leave the earlier medium
    // behind for the getters.
    m_takenRow = ui::kNoRow;
    return showDialog(bundle, std::nullopt, 0);
}

void kMediaSelect::setControlString() {
    setLocalizedText(kOkButton, "STEXT_OK_BUTTON");
    setLocalizedText(kCancelButton, "STEXT_CANCEL_BUTTON");
    setLocalizedText(kMessText, "MESS_NOT_SUPPORTED_RIMLESS");
}

void kMediaSelect::initControls() {
    showDialogIcon(m_port, sWindow, kIconView, kCautionIcon);
    initMediumList();
    makeMediaListView();
}

void kMediaSelect::initMediumList() {
    KMenu::DisposeMenuData(&m_medium_menuList);
    if (KMenu::NewMenuData(&m_medium_menuList) != 0) {
        return;
    }
    ConstructMediaList(m_mediaData, m_cfBundle, m_Region, kOnlyEnabled, kMarkBorderless,
                       m_medium_menuList);
}

void kMediaSelect::makeMediaListView() {
    m_arrayName.clear();
    if (m_medium_menuList == nullptr) {
        return;
    }
    const auto count = static_cast<std::int32_t>(m_medium_menuList->array()->size());
    // Menu items count from 1 and table rows from 0, so row 0 shows item 1. takenItem relies on
    // this match, which holds as long as no item is skipped here; kOnlyEnabled asks for a list
    // without disabled ones.
    for (std::int32_t index = 1; index <= count; ++index) {
        const char* name = nullptr;
        bool enabled = false;
        KMenu::GetMenuData(m_medium_menuList, &name, nullptr, nullptr, nullptr, &enabled, index);
        if (name != nullptr && enabled) {
            m_arrayName.emplace_back(name);
        }
    }
    ui::TableSource source;
    // Both callbacks read m_arrayName when they are called; another column or a row outside the
    // names gives an empty cell.
    source.rowCount = [this] { return static_cast<int>(m_arrayName.size()); };
    source.cell = [this](std::string_view column, int row) {
        const bool shown = column == kMediaColumn && row >= 0 &&
                           static_cast<std::size_t>(row) < m_arrayName.size();
        return shown ? ui::TableCell{m_arrayName[row], {}} : ui::TableCell{};
    };
    m_port.setTableSource(sWindow, kMediaView, std::move(source));
    m_port.reloadTable(sWindow, kMediaView);
    m_port.selectRow(sWindow, kMediaView, kFirstRow);
}

void kMediaSelect::readControlValues() {
    m_takenRow = m_port.selectedRow(sWindow, kMediaView);
}

void kMediaSelect::ok() {
    if (m_port.selectedRow(sWindow, kMediaView) == ui::kNoRow) {
        cancel();
        return;
    }
    kSubDialogBaseClass::ok();
}

kMediaSelect::Item kMediaSelect::takenItem() const {
    Item item;
    if (m_takenRow != ui::kNoRow) {
        KMenu::GetMenuData(m_medium_menuList, &item.name, &item.mediumID, nullptr, nullptr, nullptr,
                           m_takenRow + 1);
    }
    return item;
}

std::int16_t kMediaSelect::getMediumID() const {
    const Item item = takenItem();
    // Two cases give 0: no row taken, where the item keeps its default id of 0, and an item whose
    // id is -1.
    return item.mediumID == kNoMedium ? 0 : static_cast<std::int16_t>(item.mediumID);
}

std::optional<std::string> kMediaSelect::getMediumName() const {
    const Item item = takenItem();
    // With no row taken the id is 0, not -1, so the null name is what catches that case.
    if (item.mediumID == kNoMedium || item.name == nullptr) {
        return std::nullopt;
    }
    return item.name;
}

}  // namespace subdialogs
