/*
 * Keeps the panel's media list and the two-level pop-up built from it, categories on top and media
 * beneath, in step with the settings model. The list is cached per printer and ink system, and the
 * menu is made from it, marked, and rebuilt whenever the medium changes. A medium arrives either
 * from the user's menu choice or from the main dialog; both routes store it in the model, may show
 * an ink caution, and finish with a full validation of the dependent settings. The list must exist
 * before the menu is built, and the menu must be built before a medium can be marked in it.
 */
#include <optional>
#include <string>
#include <vector>

#include "dialogs/alert.h"
#include "loaders/media_db_loader.h"
#include "media/media_category.h"
#include "media/media_list.h"
#include "panels/basic_setup_panel.h"
#include "printer/printer_function.h"
#include "subdialogs/dialog_icon.h"

namespace panels {
namespace {

/// The category of media whose QDXA medium identifier is in none.
constexpr std::uint16_t kOtherMediaCategory = 9;
/// Ink systems of media that need one black ink: photo black, matte black.
constexpr std::int32_t kPhotoBlackInkSystem = 2;
constexpr std::int32_t kMatteBlackInkSystem = 3;
// ConstructMediaList: only enabled media, not marked by their hint.
constexpr std::int32_t kOnlyEnabledMedia = 1;
constexpr std::uint8_t kNotMarkedByHint = 0;

/// A row of the media list.
struct Medium {
    // The row's values are copied out of the menu data, so a Medium stays valid after the list is
    // disposed of. The category is the menu's own number, already mapped by categoryOf, not the
    // QDXA identifier.
    std::string name;
    std::int16_t id = 0;
    std::uint16_t category = 0;
    std::int32_t inkSystem = 0;
    bool enabled = false;
};

std::uint16_t categoryOf(std::uint16_t qdxaMediumID) {
    const std::uint16_t category = GetMediaCategoryID(qdxaMediumID);
    // GetMediaCategoryID reports 0 for no category. Menu categories count from 1, so without this
    // mapping such a medium would never be met by the loop in makeMadiumMenu.
    return category == 0 ? kOtherMediaCategory : category;
}

std::vector<Medium> readMedia(MenuDataArray list) {
    std::vector<Medium> media;
    const auto rows = static_cast<std::int32_t>(list == nullptr ? 0 : list->array()->size());
    // Rows of menu data count from 1, so the last row equals the array's size. A null list gives 0
    // rows and an empty result.
    for (std::int32_t row = 1; row <= rows; ++row) {
        const char* name = nullptr;
        std::int32_t id = 0, qdxaID = 0, inkSystem = 0;
        bool enabled = false;
        KMenu::GetMenuData(list, &name, &id, &qdxaID, &inkSystem, &enabled, row);
        // A row without a name gets an empty string, because building a std::string from a null
        // pointer is undefined.
        media.push_back({name != nullptr ? name : "", static_cast<std::int16_t>(id),
                         categoryOf(static_cast<std::uint16_t>(qdxaID)), inkSystem, enabled});
    }
    return media;
}

std::optional<Medium> findMedium(MenuDataArray list, std::int16_t mediumID) {
    // Returns a copy, since the vector lives only as long as the loop. If an identifier occurs
    // twice, the first row wins.
    for (Medium& medium : readMedia(list)) {
        if (medium.id == mediumID) {
            return medium;
        }
    }
    return std::nullopt;
}

}  // namespace

void kBasicSetupControl::initMediumList() {
    // The list belongs to the printer and to the ink system its media database was filtered by.
    if (m_medium_menuList != nullptr && m_mediumListPrinterID == m_printerID &&
        m_mediumListInkSystem == cData->current_inksys()) {
        return;
    }
    // The old list is released before the member is given a new one, otherwise it would leak.
    KMenu::DisposeMenuData(&m_medium_menuList);
    if (KMenu::NewMenuData(&m_medium_menuList) != 0) {
        return;
    }
    ConstructMediaList(cData->getMediaData(), m_cfBundle, m_Region, kOnlyEnabledMedia,
                       kNotMarkedByHint, m_medium_menuList);
    // Recorded after the list is built, as these two values are what the check at the top
    // compares. A change of either one, for example the ink system going from 2 to 3 on the same
    // printer, forces a rebuild.
    m_mediumListPrinterID = m_printerID;
    m_mediumListInkSystem = cData->current_inksys();
}

std::int32_t kBasicSetupControl::makeMadiumMenu() {
    if (m_medium_menuList == nullptr) {
        return KMenu::kBadArgument;
    }
    m_port.clearMenu(m_panel, kMediumPopup);
    const std::vector<Medium> media = readMedia(m_medium_menuList);
    const std::uint16_t series = GerPrinterType(m_printerID);
    // Going through the categories outside and the media inside orders the menu by category
    // number, while media within a category keep the order of the list.
    for (std::uint16_t category = 1; category <= GetCategorySize(series); ++category) {
        ui::MenuItem categoryItem;
        for (const Medium& medium : media) {
            if (medium.category == category) {
                categoryItem.submenu.push_back(
                    createMenuItem(medium.name, medium.id, medium.enabled, medium.inkSystem));
            }
        }
        // Empty categories get no item, so an item's position can differ from its category number.
        // With media only in categories 1 and 3, category 3 stands at index 1; that is why the
        // other methods find it by its tag.
        if (categoryItem.submenu.empty()) {
            continue;
        }
        const char* titleKey = GetCategoryKeyStr(category, series);
        categoryItem.title = titleKey != nullptr ? m_nsBundle.text(titleKey) : "";
        categoryItem.tag = category;
        m_port.addMenuItem(m_panel, kMediumPopup, std::move(categoryItem));
    }
    return 0;
}

ui::MenuItem kBasicSetupControl::createMenuItem(const std::string& title, std::int16_t tag,
                                                bool enabled, std::int32_t inkType) const {
    ui::MenuItem item;
    item.title = title;
    item.tag = tag;
    item.enabled = enabled;
    // The caution picture needs a printer that can change its black ink and a medium tied to the
    // other one. With ink system 2 loaded, a medium of system 3 gets the picture and one of system
    // 2 does not; a medium of neither system never does.
    if (Check_SupportInkChange_Printer(m_printerID) == 1 &&
        (inkType == kPhotoBlackInkSystem || inkType == kMatteBlackInkSystem) &&
        cData->current_inksys() != inkType) {
        item.picture = subdialogs::kCautionIcon;
    }
    return item;
}

// Shows a medium that was not picked in the menu. Its category comes from the media database, old
// marks are removed first so that two media are never checked together, and if the menu does not
// hold the medium the first item is selected instead.
void kBasicSetupControl::selectMediumMenu(std::int16_t mediumID) {
    m_tag = mediumID;
    DEF_QDXAID qdxaIDs{};
    Load_mdb3QdxaID(cData->getMediaData(), mediumID, &qdxaIDs);
    eraseMarkMediumMenu();
    if (!markMedium(categoryOf(qdxaIDs.qdxaID1), mediumID, std::nullopt)) {
        m_port.selectMenuIndex(m_panel, kMediumPopup, 0);
    }
}

bool kBasicSetupControl::markMedium(std::uint16_t category, std::int16_t mediumID,
                                    const std::optional<ui::MenuItem>& shown) {
    // This is a copy of the item with its submenu. Changes reach the menu only through setMenuItem
    // below, so the early returns leave the menu as it was.
    std::optional<ui::MenuItem> categoryItem = m_port.menuItem(m_panel, kMediumPopup, {category});
    if (!categoryItem) {
        return false;
    }
    ui::MenuItem* mediumItem = ui::findMenuItem(categoryItem->submenu, {mediumID});
    if (mediumItem == nullptr) {
        return false;
    }
    mediumItem->checked = true;
    // May refer into categoryItem's own submenu, so title and picture are copied from it before
    // the item is moved away.
    const ui::MenuItem& source = shown ? *shown : *mediumItem;
    // The closed pop-up displays the category item, which is why it takes over the medium's title
    // and picture; otherwise the user would see the category's name.
    categoryItem->title = source.title;
    categoryItem->picture = source.picture;
    categoryItem->checked = true;
    m_port.setMenuItem(m_panel, kMediumPopup, {category}, std::move(*categoryItem));
    m_port.selectMenuTag(m_panel, kMediumPopup, category);
    return true;
}

void kBasicSetupControl::eraseMarkMediumMenu() {
    const std::uint16_t categories = GetCategorySize(GerPrinterType(m_printerID));
    for (std::uint16_t category = 1; category <= categories; ++category) {
        std::optional<ui::MenuItem> item = m_port.menuItem(m_panel, kMediumPopup, {category});
        if (!item) {
            continue;
        }
        // Removes check marks and the picture but not the medium's title that markMedium put on
        // the item. makeMadiumMenu sets the category titles afresh, and initControls and
        // changeMedium call it before they select a medium.
        item->checked = false;
        item->picture.clear();
        for (ui::MenuItem& medium : item->submenu) {
            medium.checked = false;
        }
        m_port.setMenuItem(m_panel, kMediumPopup, {category}, std::move(*item));
    }
}

void kBasicSetupControl::changeMadiaColumns() {
    const ui::MenuPath chosenPath = m_port.chosenMenuItem(m_panel, kMediumPopup);
    // The item is copied before the menu it belongs to is rebuilt.
    const std::optional<ui::MenuItem> chosen = m_port.menuItem(m_panel, kMediumPopup, chosenPath);
    // A path of two steps is category and medium. A shorter path names no medium and is ignored.
    if (chosenPath.size() != 2 || !chosen) {
        return;
    }
    // Rebuilding drops the previous check marks and gives the formerly selected category its own
    // title back, so that markMedium starts from a clean menu.
    makeMadiumMenu();
    m_tag = static_cast<std::int16_t>(chosen->tag);
    if (const auto medium = findMedium(m_medium_menuList, m_tag)) {
        markMedium(medium->category, m_tag, chosen);
    }
    madiaConstrains();
}

void kBasicSetupControl::madiaConstrains() {
    // m_tag holds the choice just made and the model still the previous medium. Choosing the same
    // medium again therefore causes no alert and no validation.
    if (m_tag == cData->mediumID()) {
        return;
    }
    const std::optional<Medium> medium = findMedium(m_medium_menuList, m_tag);
    cData->setMediumID(m_tag);
    if (medium) {
        cData->setMediumName(medium->name);
        alertInkSystem(medium->inkSystem);
    }
    // Comes last because the validation works from the medium stored in the model.
    validateUIValues(kValidateAll);
}

void kBasicSetupControl::alertInkSystem(std::int32_t mediumInkSystem) {
    const std::int32_t current = cData->current_inksys();
    if (Check_SupportInkChange_Printer(m_printerID) != 1 || current == mediumInkSystem) {
        return;
    }
    // A caution, as the medium's caution picture in the menu: the medium is taken all the same.
    const char* message = current == kMatteBlackInkSystem   ? "MESS_ERR_INK_NEED_PHOTO"
                          : current == kPhotoBlackInkSystem ? "MESS_ERR_INK_NEED_MATTE"
                                                            : nullptr;
    if (message != nullptr) {
        kAlert_ZORVEX_common_V600_PS::showAlertFromKey(m_port, m_port.keyWindow(), m_nsBundle,
                                                       message, nullptr, 0);
    }
}

// The route for a medium set from outside the menu. It ends as madiaConstrains does, but must also
// rebuild and mark the menu itself, because no user choice has moved the selection.
void kBasicSetupControl::changeMedium(std::int16_t mediumID, const std::string& mediumName) {
    if (mediumID == cData->mediumID()) {
        return;
    }
    cData->setMediumID(mediumID);
    // Without a name the list's is taken, so the previous medium's name never stays.
    const std::optional<Medium> listed = findMedium(m_medium_menuList, mediumID);
    if (!mediumName.empty()) {
        cData->setMediumName(mediumName);
    } else if (listed) {
        cData->setMediumName(listed->name);
    }
    // Asks the media database and not the list row, so the ink system is also looked up for a
    // medium that the list does not contain.
    alertInkSystem(Load_mdb3GetInkSystem(cData->getMediaData(), mediumID));
    makeMadiumMenu();
    selectMediumMenu(mediumID);
    validateUIValues(kValidateAll);
}

}  // namespace panels
