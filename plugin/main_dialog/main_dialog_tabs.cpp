// The main window's tabs: their texts, which panel and which place of the preview strip belongs to
// each, the choice of a tab and the refusal to leave one whose values are not acceptable.
#include <array>
#include <string>

#include "cf/notification_center.h"
#include "main_dialog.h"
#include "main_dialog_internal.h"
#include "main_window_layout.h"
#include "printer/printer_function.h"

using UIMain = UIMain_ZORVEX_common_V600_PS;

namespace {

/// A tab: its number in the settings model, its identifier in the layout, its label and the
/// place of the preview strip on it (none on the support tab).
struct TabEntry {
    std::int32_t number;
    const char* identifier;
    const char* label;
    const char* previewPlace;
};

constexpr std::array<TabEntry, 6> kTabs{{
    {UIMain::kTabBasic, main_dialog::kBasicTabIdentifier, "STEXT_BASIC_SETUP_TAB",
     main_dialog::kBaseView1},
    {UIMain::kTabPage, main_dialog::kPageTabIdentifier, "STEXT_PAGE_SETUP_TAB",
     main_dialog::kBaseView2},
    {UIMain::kTabColor, main_dialog::kColorTabIdentifier, "STEXT_COLOR_SETUP_TAB",
     main_dialog::kBaseView3},
    {UIMain::kTabHistory, main_dialog::kHistoryTabIdentifier, "STEXT_HISTORY_SETUP_TAB",
     main_dialog::kBaseView4},
    {UIMain::kTabMaintenance, main_dialog::kMaintenanceTabIdentifier, "STEXT_MAINTENANCE_TAB",
     main_dialog::kBaseView5},
    {UIMain::kTabSupport, main_dialog::kSupportTabIdentifier, "STEXT_SUPPORT_TAB", nullptr},
}};

const TabEntry* tabOfNumber(std::int32_t number) {
    for (const TabEntry& tab : kTabs) {
        if (tab.number == number) {
            return &tab;
        }
    }
    return nullptr;
}

const TabEntry* tabOfIdentifier(std::string_view identifier) {
    for (const TabEntry& tab : kTabs) {
        if (tab.identifier == identifier) {
            return &tab;
        }
    }
    return nullptr;
}

}  // namespace

void UIMain::setControlString() {
    m_port.setText(kWindow, kPrintButton, m_nsBundle.text("STEXT_PRINT_BUTTON"));
    m_port.setText(kWindow, kCloseButton, m_nsBundle.text("STEXT_END_BUTTON"));
    m_port.setText(kWindow, kWindowMaxButton, m_nsBundle.text("STEXT_WINDOW_MAX_BUTTON"));
    for (const TabEntry& tab : kTabs) {
        m_port.setTabLabel(kWindow, kMainTab, tab.identifier, m_nsBundle.text(tab.label));
    }
    setSupportTabString();
    if (CheckPrinterTypeM105_107(cData->getPrinterID()) == 0) {
        m_port.removeTab(kWindow, kMainTab, main_dialog::kMaintenanceTabIdentifier);
    }
}

void UIMain::selectTab() {
    // A stored tab that the window does not have (a number out of range, or the maintenance tab
    // of a model without it) gives way to the basic tab.
    const TabEntry* tab = tabOfNumber(cData->selectTab());
    if (tab == nullptr || !m_port.selectTab(kWindow, kMainTab, tab->identifier)) {
        tab = tabOfNumber(kTabBasic);
        m_port.selectTab(kWindow, kMainTab, tab->identifier);
        cData->setSelectTab(kTabBasic);
    }
    m_select_tab = tab->number;
    disableEnableSupportHelpButton();
}

bool UIMain::tabViewShouldSelectTabViewItem(std::string_view /*identifier*/) {
    return checkValues() != 1;
}

void UIMain::tabViewDidSelectTabViewItem(std::string_view identifier) {
    const TabEntry* tab = tabOfIdentifier(identifier);
    if (tab == nullptr) {
        return;
    }
    const bool leavingSupport = m_select_tab == kTabSupport;
    m_select_tab = tab->number;
    cData->setSelectTab(tab->number);
    disableEnableSupportHelpButton();
    removePreviewViews();
    changePreviewViews();
    if (leavingSupport) {
        // The preview measures its frame in the place the strip has just taken.
        updatePreviewArea();
    }
    if (tab->number == kTabBasic && basicSetupCtl != nullptr) {
        basicSetupCtl->remakeProfile();
    }
}

void UIMain::removePreviewViews() {
    if (previewCtl != nullptr) {
        previewCtl->removeFromHostView();
    }
}

void UIMain::changePreviewViews() {
    const TabEntry* tab = tabOfNumber(m_select_tab);
    if (tab == nullptr || tab->previewPlace == nullptr) {
        return;
    }
    // A part is appended to its host view's layout: the preview first stands above the strip.
    if (imageController != nullptr) {
        imageController->placeIn(kWindow, tab->previewPlace);
    }
    if (previewCtl != nullptr) {
        previewCtl->placeIn(kWindow, tab->previewPlace);
    }
}

void UIMain::updatePreviewArea() {
    if (m_select_tab == kTabSupport) {
        return;
    }
    auto& center = cf::NotificationCenter::defaultCenter();
    center.post(kChangePreviewFrameSizeNotification);
    if (cData->printLayout() == main_dialog::kPrintLayoutCenter) {
        center.post(kGetLeftOrCenterPositionNotification);
        center.post(kSetPositionValueNotification);
    }
}

void UIMain::addSetupViews() {
    struct Placement {
        panels::kBaseClass* panel;
        const char* place;
    };
    // The colour tab holds both colour panels; the colour mode shows one of them.
    const std::array<Placement, 6> placements{{
        {basicSetupCtl.get(), main_dialog::kBasicSetupView},
        {pageSetupCtl.get(), main_dialog::kPageSetupView},
        {colorSetupCtl.get(), main_dialog::kColorSetupView},
        {monoSetupCtl.get(), main_dialog::kColorSetupView},
        {historySetupCtl.get(), main_dialog::kHistorySetupView},
        {maintenanceSetupCtl.get(), main_dialog::kMaintenanceSetupView},
    }};
    for (const Placement& placement : placements) {
        if (placement.panel != nullptr &&
            m_port.placePanel(placement.panel->panelName(), kWindow, placement.place)) {
            placement.panel->awakeFromNib();
        }
    }
    changeColorView();
}

void UIMain::connectTabActions() {
    m_port.onAction(kWindow, kMainTab, [this] {
        const std::string chosen = m_port.selectedTab(kWindow, kMainTab);
        if (tabViewShouldSelectTabViewItem(chosen)) {
            tabViewDidSelectTabViewItem(chosen);
        } else if (const TabEntry* previous = tabOfNumber(m_select_tab)) {
            m_port.selectTab(kWindow, kMainTab, previous->identifier);
        }
    });
    m_port.onAction(kWindow, kWindowMaxButton, [this] { winSizeMaxButton(); });
    m_port.onAction(kWindow, kHelpButton, [this] { requestHelp(); });
    m_port.onAction(kWindow, main_dialog::kSupportButton, [this] { requestSupport(); });
    m_port.onAction(kWindow, main_dialog::kOnlineManualButton, [this] { requestOnlineManual(); });
    m_port.onAction(kWindow, main_dialog::kGetVersionButton, [this] { requestVersionButton(); });
}
