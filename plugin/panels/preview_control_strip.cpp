/*
 * Keeps a row of preview controls and the settings model in step. The pop-up and the check boxes
 * write the user's choice to cData first and post notifications afterwards; these carry no object,
 * so observers have to read the new state from the model. In the other direction showSettings
 * copies the model into the controls without posting, while validatePreviewMenu may correct the
 * model and post. The actions are connected only once placeIn has built the panel.
 */
#include "panels/preview_control_strip.h"

#include "dialogs/dialog_notifications.h"
#include "helpers/pop_menu.h"
#include "panels/panels_internal.h"
#include "paper/paper_source.h"
#include "subdialogs/input_image_info.h"

namespace panels {
namespace {

/// The settings model's fit type of enlargement by magnification.
constexpr std::int32_t kFitTypeMagnification = 2;

}  // namespace

kPreviewControlArea::kPreviewControlArea(const main_dialog::PartContext& context)
    : PreviewControlStrip(context.port, kLayout, context.cData, context.strings, context.bundle),
      m_rangePrintObserver(cf::NotificationCenter::defaultCenter().addObserver(
          dialogs::kChangeRangePrintNotification, nullptr,
          [this](const cf::Notification&) { rangeEnableDisable(); })) {}

kPreviewControlArea::~kPreviewControlArea() = default;

void kPreviewControlArea::terminate() {
    // The callback holds this and reaches m_port and cData through rangeEnableDisable, so it has
    // to go before the base lets go of them.
    m_rangePrintObserver.reset();
    PreviewControlStrip::terminate();
}

void kPreviewControlArea::setControlString() {
    m_port.setText(m_panel, kPreviewSelLabel, m_nsBundle.text("STEXT_PREVIEW_TITLE"));
    m_port.setText(m_panel, kSelRangePrint, m_nsBundle.text("STEXT_PREVIEW_SELECT_PRINT"));
    m_port.setText(m_panel, kPreviewProof, m_nsBundle.text("STEXT_PREVIEW_PROOF"));
    m_port.setText(m_panel, kInfoButton, m_nsBundle.text("STEXT_IMAGE_PROPERTY_CAP"));
    makePreviewMenu();
}

void kPreviewControlArea::initControls() {
    // This may select a stored roll preview although there is no roll; the validation that follows
    // corrects the model and selects again.
    showSettings();
    validatePreviewMenu();
}

void kPreviewControlArea::showSettings() {
    m_port.selectMenuTag(m_panel, kPreviewSelPop, cData->previewSelect());
    previewProofEnableDisable();
    rangeEnableDisable();
}

void kPreviewControlArea::placeIn(std::string_view window, std::string_view hostView) {
    if (m_placed) {
        if (!m_port.movePanel(m_panel, window, hostView)) {
            return;
        }
    } else {
        // On failure m_placed stays false, so the next call tries to build the panel again.
        if (!m_port.placePanel(m_panel, window, hostView)) {
            return;
        }
        // The controls exist from here on: what was set before is set again.
        m_placed = true;
        // Only the first successful placement gets here; the move branch does not connect again.
        connectActions();
        awakeFromNib();
        showSettings();
    }
    m_port.showWindow(m_panel);
}

void kPreviewControlArea::removeFromHostView() {
    if (m_placed) {
        // m_placed stays true, so the next placeIn moves this panel instead of building a second
        // one.
        m_port.closeWindow(m_panel);
    }
}

void kPreviewControlArea::connectActions() {
    m_port.onAction(m_panel, kPreviewSelPop, [this] { requestPreviewSelPop(); });
    m_port.onAction(m_panel, kSelRangePrint, [this] { requestSelRangePrint(); });
    m_port.onAction(m_panel, kPreviewProof, [this] { requestPreviewProof(); });
    m_port.onAction(m_panel, kInfoButton, [this] { requestInfoButton(); });
}

void kPreviewControlArea::makePreviewMenu() {
    makeTableMenu(kPreviewSelPop, PREVIEW_MENU, sizeof(PREVIEW_MENU),
                  dialogs::MenuKeyRange{kLayoutPreview, kRollPreview});
    if (SelectRoll(cData->paperSource())) {
        return;
    }
    // The item is read, changed and written back, so that only its enabled state differs.
    if (auto roll = m_port.menuItem(m_panel, kPreviewSelPop, {kRollPreview})) {
        roll->enabled = false;
        m_port.setMenuItem(m_panel, kPreviewSelPop, {kRollPreview}, *roll);
    }
}

void kPreviewControlArea::previewProofEnableDisable() {
    // The tick follows the model even while the box is disabled, unlike the range box.
    m_port.setChecked(m_panel, kPreviewProof, cData->previewProof() != 0);
    m_port.setEnabled(m_panel, kPreviewProof, cData->previewProofEnable() != 0);
}

void kPreviewControlArea::rangeEnableDisable() {
    // With clopFlag 0 and selRangePrint 1 the box is off and disabled; once a range exists it
    // shows the tick again, since the model was not touched.
    const bool rangeExists = cData->clopFlag() != 0;
    m_port.setChecked(m_panel, kSelRangePrint, rangeExists && cData->selRangePrint() != 0);
    m_port.setEnabled(m_panel, kSelRangePrint, rangeExists);
}

void kPreviewControlArea::validatePreviewMenu() {
    bool changed = false;
    // The model is corrected before the menu is rebuilt and selected: a stored 2 without a roll
    // becomes 0, and the frame notification is then posted whatever the print layout.
    if (!SelectRoll(cData->paperSource()) && cData->previewSelect() == kRollPreview) {
        cData->setPreviewSelect(kLayoutPreview);
        changed = true;
    }
    makePreviewMenu();
    const std::int32_t selected = cData->previewSelect();
    m_port.selectMenuTag(m_panel, kPreviewSelPop, selected);
    const bool showsPage = selected == kLayoutPreview || selected == kImagePreview;
    if (changed || (showsPage && recentres())) {
        post(dialogs::kChangePreviewFrameSizeNotification);
        // showsPage needs no second test: a correction has just chosen the layout preview, and the
        // other way in already required it.
        if (recentres()) {
            postRecentring();
        }
    }
}

bool kPreviewControlArea::recentres() const {
    // In the centre layout with noFrame 0, expansionReduction 0 is enough; with expansionReduction
    // 1, fitType 2 passes and fitType 1 does not.
    return cData->printLayout() == kPrintLayoutCentre && cData->noFrame() == 0 &&
           (cData->expansionReduction() == 0 || cData->fitType() == kFitTypeMagnification);
}

void kPreviewControlArea::postRecentring() {
    post(dialogs::kGetLeftOrCenterPositionNotification);
    post(dialogs::kSetPositionValueNotification);
}

void kPreviewControlArea::requestPreviewSelPop() {
    const auto chosen = m_port.selectedMenuTag(m_panel, kPreviewSelPop);
    // Choosing the stored entry again, or having no selection, posts nothing.
    if (!chosen || *chosen == cData->previewSelect()) {
        return;
    }
    cData->setPreviewSelect(*chosen);
    post(dialogs::kChangeLayoutNotification);
    post(dialogs::kChangePreviewFrameSizeNotification);
    if ((*chosen == kLayoutPreview || *chosen == kImagePreview) && recentres()) {
        postRecentring();
    }
}

void kPreviewControlArea::requestSelRangePrint() {
    // The box is disabled without a range, so its forced "off" is not written over the stored
    // choice by a click.
    cData->setSelRangePrint(m_port.isChecked(m_panel, kSelRangePrint) ? 1 : 0);
    post(dialogs::kChangeImageSizeNotification);
    post(dialogs::kChangePreviewFrameSizeNotification);
    // Here the centred layout alone asks for the position.
    if (cData->printLayout() == kPrintLayoutCentre) {
        postRecentring();
    }
}

void kPreviewControlArea::requestPreviewProof() {
    cData->setPreviewProof(m_port.isChecked(m_panel, kPreviewProof) ? 1 : 0);
    post(dialogs::kImageUpdateNotification);
    post(dialogs::kGetPreviewErrorNotification);
}

void kPreviewControlArea::requestInfoButton() {
    subdialogs::kInputImageInfo dialog(m_port);
    dialog.show(m_nsBundle, cData, cData->getExportImageData());
}

}  // namespace panels
