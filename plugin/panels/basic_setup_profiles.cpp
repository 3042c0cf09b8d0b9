// The basic setup panel's colour treatment and printer profile pop-up, its proof profile with the
// scan of the installed proof profiles, its matching method and the enabling of these controls.
#include <array>
#include <filesystem>
#include <functional>
#include <utility>

#include "cf/notification_center.h"
#include "dialogs/dialog_notifications.h"
#include "loaders/media_db_loader.h"
#include "panels/basic_setup_panel.h"
#include "printer/printer_function.h"
#include "profiles/profile_menu.h"

namespace panels {
namespace {

/// "menuValue2" of a colour row of the output list; a profile row holds its version there.
constexpr std::int32_t kColorRowMark = -100;
/// "menuValue1" of the separator between the colour rows and the profiles.
constexpr std::int32_t kColorSeparatorValue = -65530;
constexpr char kColorSeparatorTitle[] = "-";

/// One row of a three-string menu data array.
struct ProfileRow {
    const char* name = nullptr;
    const char* file = nullptr;
    const char* path = nullptr;
    std::int32_t value1 = 0;  ///< colour mode, or the profile's device model
    std::int32_t value2 = 0;  ///< kColorRowMark, or the profile's version
    bool enabled = false;

    bool isColorRow() const { return value2 == kColorRowMark; }
};

ProfileRow rowAt(MenuDataArray list, std::int32_t number) {
    ProfileRow row;
    KMenu::GetMenuData2(list, &row.name, &row.file, &row.path, &row.value1, &row.value2,
                        &row.enabled, number);
    return row;
}

/// Puts `list` in the place of the list in `slot`, which is disposed of.
void replaceList(MenuDataArray& slot, MenuDataArray list) {
    KMenu::DisposeMenuData(&slot);
    slot = list;
}

/// A profile's item: its display name and file name, tagged with its device model.
ui::MenuItem profileItem(const ProfileRow& row) {
    ui::MenuItem item;
    item.title = std::string(row.name) + "  [" + (row.file != nullptr ? row.file : "") + "]";
    item.tag = row.value1;
    item.enabled = row.enabled;
    return item;
}

/// What a row of a list shows in its pop-up: an item, a separator, or nothing.
using ItemOfRow = std::function<std::optional<ui::MenuItem>(const ProfileRow&)>;

/// Fills the pop-up with the items of `list`'s rows; answers the row of each item, by position.
std::vector<std::int32_t> fillProfilePopUp(ui::Port& port, std::string_view panel,
                                           std::string_view popUp, MenuDataArray list,
                                           const ItemOfRow& itemOf) {
    port.clearMenu(panel, popUp);
    std::vector<std::int32_t> itemRows;
    const std::int32_t count = menuDataCount(list);
    for (std::int32_t number = 1; number <= count; ++number) {
        const ProfileRow row = rowAt(list, number);
        if (row.name == nullptr) {
            continue;
        }
        if (std::optional<ui::MenuItem> item = itemOf(row)) {
            itemRows.push_back(item->separator ? 0 : number);
            port.addMenuItem(panel, popUp, std::move(*item));
        }
    }
    return itemRows;
}

std::optional<ui::MenuItem> outputItemOf(const ProfileRow& row) {
    if (!row.isColorRow()) {
        return profileItem(row);
    }
    if (row.value1 == kColorSeparatorValue) {
        return ui::menuSeparator();
    }
    ui::MenuItem item;
    item.title = row.name;
    item.tag = row.value1;
    item.enabled = row.enabled;
    return item;
}

std::optional<ui::MenuItem> proofItemOf(const ProfileRow& row) {
    return row.value1 == kProfileMenuSeparatorValue ? ui::menuSeparator() : profileItem(row);
}

/// The first item whose row is a profile named `name`; -1 for none.
int itemOfProfileName(MenuDataArray list, const std::vector<std::int32_t>& itemRows,
                      const std::optional<std::string>& name) {
    if (!name) {
        return -1;
    }
    for (std::size_t index = 0; index < itemRows.size(); ++index) {
        if (itemRows[index] == 0) {
            continue;
        }
        const ProfileRow row = rowAt(list, itemRows[index]);
        if (!row.isColorRow() && *name == row.name) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

/// Whether choosing the profile at `newPath` with `newModel` in place of the stored one changes
/// what is printed: another file name, or the same file name for another model.
bool profileChanged(const std::optional<std::string>& oldPath, std::int32_t oldModel,
                    const char* newPath, std::int32_t newModel) {
    if (!oldPath || newPath == nullptr) {
        return true;
    }
    const auto fileName = [](const std::string& path) {
        return std::filesystem::path(path).filename();
    };
    if (fileName(*oldPath) != fileName(newPath)) {
        return true;
    }
    return oldModel != newModel;
}

}  // namespace

// The colour treatments.

void kBasicSetupControl::initColorList() {
    MenuDataArray list = nullptr;
    if (KMenu::NewMenuData(&list) != 0) {
        return replaceList(m_color_List, nullptr);
    }
    const bool monoPhoto = (optimizeModeHint() & kOptimizeHintMonoPhoto) != 0;
    struct ColorRow {
        const char* textKey;
        std::int32_t mode;
        bool enabled;
    };
    const ColorRow rows[] = {
        {"MENU_AUTO_COLOR", color_modes::kAutoColor, true},
        {"MENU_AUTO_MONOPHOTO", color_modes::kMonochromePhoto, monoPhoto},
        {"MENU_NO_CORRECTION", color_modes::kNoCorrection, true},
    };
    for (const ColorRow& row : rows) {
        KMenu::AddMenuData2(list, m_nsBundle.text(row.textKey).c_str(), "", "", row.mode,
                            kColorRowMark, row.enabled ? 1 : 0);
    }
    KMenu::AddMenuData2(list, kColorSeparatorTitle, "", "", kColorSeparatorValue, kColorRowMark, 1);
    replaceList(m_color_List, list);
}

// The output pop-up: the colour treatments, then the installed printer profiles.

void kBasicSetupControl::initOutPutProfileList() {
    MenuDataArray list = nullptr;
    if (KMenu::NewMenuData(&list) == 0) {
        std::int32_t count = 0;
        ConstructICCPrinterProfileMenu(&count, list);
    }
    replaceList(m_outputProf_List, list);
}

void kBasicSetupControl::initOutPutProfileMenuList() {
    if (m_color_List == nullptr || m_outputProf_List == nullptr) {
        return;
    }
    MenuDataArray list = nullptr;
    if (KMenu::NewMenuData(&list) != 0) {
        return;
    }
    for (const MenuDataArray source : {m_color_List, m_outputProf_List}) {
        const std::int32_t count = menuDataCount(source);
        for (std::int32_t number = 1; number <= count; ++number) {
            const ProfileRow row = rowAt(source, number);
            KMenu::AddMenuData2(list, row.name, row.file, row.path, row.value1, row.value2,
                                row.enabled ? 1 : 0);
        }
    }
    replaceList(m_outputProf_menuList, list);
}

void kBasicSetupControl::makeOutputProfileMenu() {
    m_outputProfItemRows =
        fillProfilePopUp(m_port, m_panel, kOutputProfilePop, m_outputProf_menuList, outputItemOf);
}

// A stored treatment or profile that no item shows (a profile removed since, or a colour mode
// the list does not know) falls back to automatic colour, so the pop-up always shows a choice;
// like every change of treatment it drops a matching method that automatic colour cannot take.
void kBasicSetupControl::selectOutputProfileMenu() {
    const std::int32_t mode = cData->colorMode();
    if (mode != color_modes::kProfile) {
        if (m_port.selectMenuTag(m_panel, kOutputProfilePop, mode)) {
            return;
        }
    } else if (const int item = itemOfProfileName(m_outputProf_menuList, m_outputProfItemRows,
                                                  cData->outputProfileName());
               item >= 0) {
        return m_port.selectMenuIndex(m_panel, kOutputProfilePop, item);
    }
    cData->setColorMode(color_modes::kAutoColor);
    m_port.selectMenuTag(m_panel, kOutputProfilePop, color_modes::kAutoColor);
    validateMatchingMethod(optimizeModeHint());
    proofChanged();
}

void kBasicSetupControl::requestOutputProfilePop() {
    const std::int32_t number = selectedProfileRow(kOutputProfilePop, m_outputProfItemRows);
    if (number == 0) {
        return;
    }
    const ProfileRow row = rowAt(m_outputProf_menuList, number);
    const std::int32_t oldMode = cData->colorMode();
    std::uint32_t bits = 0;
    bool changed = false;
    if (row.isColorRow()) {
        cData->setColorMode(row.value1);
    } else {
        changed = profileChanged(cData->outputProfilePath(), cData->outputProfileModelID(),
                                 row.path, row.value1);
        cData->setColorMode(color_modes::kProfile);
        cData->setOutputProfileModelID(row.value1);
        cData->setOutputProfileName(menuDataString(row.name));
        cData->setOutputProfilePath(menuDataString(row.path));
    }
    if (cData->colorMode() != oldMode) {
        bits |= kValidateMatchingMethod;
        changed = true;
    }
    if (!changed) {
        return;
    }
    validateUIValues(bits | kValidateProof);
    enableDisableControls();
    auto& center = cf::NotificationCenter::defaultCenter();
    center.post(dialogs::kChangeColorNotification);
    center.post(dialogs::kImageUpdateNotification);
    center.post(dialogs::kGetPreviewErrorNotification);
}

// The proof pop-up: printer CMYK profiles, a separator, printer RGB profiles.

void kBasicSetupControl::initProofProfileList() {
    replaceList(m_proofProf_menuList, scanProofProfiles());
}

void kBasicSetupControl::makeProofProfileMenu() {
    m_proofProfItemRows =
        fillProfilePopUp(m_port, m_panel, kProofProfilePop, m_proofProf_menuList, proofItemOf);
}

void kBasicSetupControl::selectProofProfileMenu() {
    const int item =
        itemOfProfileName(m_proofProf_menuList, m_proofProfItemRows, cData->proofProfileName());
    if (item >= 0) {
        m_port.selectMenuIndex(m_panel, kProofProfilePop, item);
    } else if (!m_proofProfItemRows.empty()) {
        constexpr int kFirstItem = 0;
        m_port.selectMenuIndex(m_panel, kProofProfilePop, kFirstItem);
        storeProofProfile(m_proofProfItemRows[kFirstItem]);
    }
    proofChanged();
}

void kBasicSetupControl::makeProofProfileSelectorBack() {
    m_proofScan.start([this](MenuDataArray list) { takeProofProfileList(list); });
}

void kBasicSetupControl::takeProofProfileList(MenuDataArray list) {
    replaceList(m_proofProf_menuList, list);
    makeProofProfileMenu();
    selectProofProfileMenu();
}

void kBasicSetupControl::requestProofCheckBox() {
    cData->setProof(m_port.isChecked(m_panel, kProofCheckBox) ? 1 : 0);
    setProofPop();
    if (cData->proof() != 0) {
        storeProofProfile(selectedProfileRow(kProofProfilePop, m_proofProfItemRows));
    }
    proofChanged();
}

void kBasicSetupControl::requestProofProfilePop() {
    storeProofProfile(selectedProfileRow(kProofProfilePop, m_proofProfItemRows));
    proofChanged();
}

void kBasicSetupControl::storeProofProfile(std::int32_t number) {
    if (number == 0) {
        return;
    }
    const ProfileRow row = rowAt(m_proofProf_menuList, number);
    cData->setProofProfileModelID(row.value1);
    cData->setProofProfileName(menuDataString(row.name));
    cData->setProofProfilePath(menuDataString(row.path));
}

void kBasicSetupControl::proofChanged() {
    cData->validatePreviewProof();
    m_previewCtl.previewProofEnableDisable();
    cf::NotificationCenter::defaultCenter().post(dialogs::kImageUpdateNotification);
}

std::int32_t kBasicSetupControl::selectedProfileRow(
    std::string_view popUp, const std::vector<std::int32_t>& itemRows) const {
    const int index = m_port.selectedMenuIndex(m_panel, popUp);
    return index >= 0 && static_cast<std::size_t>(index) < itemRows.size() ? itemRows[index] : 0;
}

// Rebuilding the profile pop-ups, so that profiles installed while the dialog is open appear.

void kBasicSetupControl::remakeOutPutProfileSelector() {
    initOutPutProfileList();
    validateProfileSelector();
}

void kBasicSetupControl::remakeProofProfileSelector() {
    initProofProfileList();
    makeProofProfileMenu();
    selectProofProfileMenu();
}

void kBasicSetupControl::validateProfileSelector() {
    validateUIValues(kValidateColor | kValidateProof);
}

// The list made here replaces whatever a scan still running would bring.
void kBasicSetupControl::remakeProfile() {
    m_proofScan.overtake();
    validateUIValues(kValidateProof);
    remakeOutPutProfileSelector();
    remakeProofProfileSelector();
}

// The matching method.

void kBasicSetupControl::makeMatchingMethodPop() {
    // Printers without the laboratory method do not offer it: its row is hidden.
    std::array<PopMenuTbl, std::size(INTENT_MENU)> intents{};
    std::copy(std::begin(INTENT_MENU), std::end(INTENT_MENU), intents.begin());
    constexpr std::uint8_t kCapable = 1;
    const bool laboratory = Check_SupportLaboratory_Printer(m_printerID) == kCapable;
    for (PopMenuTbl& row : intents) {
        if (row.key == kMatchingLabo && !laboratory) {
            row.hidden = 1;
        }
    }
    makeTableMenu(kMatchingMethodPop, intents.data(), sizeof(intents),
                  {kMatchingPerceptual, kMatchingAbsolute});

    const bool profile = cData->colorMode() == color_modes::kProfile;
    const bool laboMedium = (optimizeModeHint() & kOptimizeHintLabo) != 0;
    const std::pair<std::int16_t, bool> limited[] = {
        {kMatchingLabo, laboMedium && !profile},
        {kMatchingAbsolute, profile},
    };
    for (const auto& [method, enabled] : limited) {
        if (std::optional<ui::MenuItem> item =
                m_port.menuItem(m_panel, kMatchingMethodPop, {method})) {
            item->enabled = enabled;
            m_port.setMenuItem(m_panel, kMatchingMethodPop, {method}, std::move(*item));
        }
    }
}

void kBasicSetupControl::requestMatchingMethodPop() {
    if (const std::optional<int> method = m_port.selectedMenuTag(m_panel, kMatchingMethodPop)) {
        cData->setMatchingMethod(static_cast<std::int16_t>(*method));
    }
    validateUIValues(kValidateImageSize | kValidateProof);
}

// Enabling.

void kBasicSetupControl::enableDisableControls() {
    setProofCheckBox();
    setProofPop();
    setICCOptionButton();
    setMatchingMethodPop();
}

void kBasicSetupControl::setProofCheckBox() {
    m_port.setEnabled(m_panel, kProofCheckBox, cData->colorMode() == color_modes::kProfile);
}

void kBasicSetupControl::setProofPop() {
    m_port.setEnabled(m_panel, kProofProfilePop,
                      cData->proof() != 0 && cData->colorMode() == color_modes::kProfile);
}

void kBasicSetupControl::setICCOptionButton() {
    m_port.setEnabled(m_panel, kIccOptionButton, cData->colorMode() == color_modes::kProfile);
}

void kBasicSetupControl::setMatchingMethodPop() {
    const std::int32_t mode = cData->colorMode();
    m_port.setEnabled(m_panel, kMatchingMethodPop,
                      mode != color_modes::kMonochromePhoto && mode != color_modes::kNoCorrection);
}

std::uint32_t kBasicSetupControl::optimizeModeHint() const {
    std::uint32_t hint = 0;  // stays 0 when the database has none
    Load_mdb3OptimizeModeHint(cData->getMediaData(), cData->mediumID(), &hint);
    return hint;
}

std::uint32_t kBasicSetupControl::mediumHint() const {
    std::uint32_t hint = 0;  // stays 0 when the database has none
    Load_mdb3MediumHint(cData->getMediaData(), cData->mediumID(), &hint);
    return hint;
}

}  // namespace panels
