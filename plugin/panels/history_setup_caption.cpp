// The history tab's caption: whether it is printed, its position, its six items and the job
// comment, each written into the settings model at once, after which the preview makes room for
// it; the controls are enabled only while a caption can be printed.
#include <array>
#include <string>

#include "cf/notification_center.h"
#include "helpers/pop_menu.h"
#include "panels/history_setup_panel.h"
#include "panels/panels_internal.h"
#include "subdialogs/comment_edit.h"

namespace panels {
namespace {

/// The position pop-up's tags: above (1) and below (2) the image.
constexpr dialogs::MenuKeyRange kPositionKeys{1, 2};

/// A caption check box and the caption value it shows and sets.
struct CaptionCheck {
    const char* control;
    // A pointer to member, so that one loop can read or write whichever value belongs to the box.
    std::uint8_t CaptionValues::*value;
};

// Rows are found by control name and not by position, so their order carries no meaning.
constexpr std::array<CaptionCheck, 6> kCaptionChecks{{
    {kHistorySetupControl::kPrintHistoryNumChk, &CaptionValues::number},
    {kHistorySetupControl::kPrintFileNameChk, &CaptionValues::imFileName},
    {kHistorySetupControl::kPrintDateTimeChk, &CaptionValues::dateTime},
    {kHistorySetupControl::kPrintColorAdjustChk, &CaptionValues::colorSet},
    {kHistorySetupControl::kPrintPrinterNameChk, &CaptionValues::printerName},
    {kHistorySetupControl::kPrintCommentChk, &CaptionValues::jobComment},
}};

std::uint8_t byteOf(bool value) {
    return value ? 1 : 0;
}

}  // namespace

void kHistorySetupControl::makeInfoPrintPositionMenu() {
    // sizeof has to see the table itself and not a pointer to it, as it passes the table's size in
    // bytes.
    makeTableMenu(kInfoPrintPositonMenu, HISTORY_PRINTPOSITON_MENU,
                  sizeof(HISTORY_PRINTPOSITON_MENU), kPositionKeys);
}

void kHistorySetupControl::showCaptionValues() {
    m_port.selectMenuTag(m_panel, kInfoPrintPositonMenu, cData->infoPosition());
    m_port.setChecked(m_panel, kInfoPrintChk, cData->caption() != 0);
    CaptionValues captions;
    cData->getCaptionAllValues(&captions);
    for (const CaptionCheck& check : kCaptionChecks) {
        m_port.setChecked(m_panel, check.control, captions.*check.value != 0);
    }
    // This copy is what the comment dialog starts from. A missing comment is kept as missing here
    // and shown as empty text.
    m_cfCaptionComment = cData->captionComment();
    m_port.setText(m_panel, kPrintCommentTextView, m_cfCaptionComment.value_or(std::string()));
}

// Works from the model and not from the check boxes, so callers store a change before calling it.
// The conditions nest: with a borderless print everything here is disabled, even when caption and
// job comment are both 1. The stored values are left alone, so the choices are still there once
// the print has a border again.
void kHistorySetupControl::setEnableDisable() {
    const bool borderless = cData->noFrame() != 0;
    m_port.setEnabled(m_panel, kInfoPrintChk, !borderless);
    const bool caption = !borderless && cData->caption() != 0;
    const bool comment = caption && cData->jobComment() != 0;
    m_port.setGreyText(m_panel, kInfoPrintPositonTitle, !caption);
    m_port.setEnabled(m_panel, kInfoPrintPositonMenu, caption);
    for (const CaptionCheck& check : kCaptionChecks) {
        m_port.setEnabled(m_panel, check.control, caption);
    }
    m_port.setGreyText(m_panel, kPrintCommentListTitle, !comment);
    m_port.setGreyText(m_panel, kPrintCommentTextView, !comment);
    m_port.setEnabled(m_panel, kPrintCommentEditButton, comment);
}

void kHistorySetupControl::requestInfoPrintChk() {
    // Stored first because setEnableDisable reads the caption flag back from the model.
    cData->setCaption(byteOf(m_port.isChecked(m_panel, kInfoPrintChk)));
    setEnableDisable();
    captionChanged();
}

// Reads all the caption values, replaces the one whose box sent the action and writes the whole
// set back, which leaves the other values as they were.
void kHistorySetupControl::requestCaptionChecks(std::string_view sender) {
    CaptionValues captions;
    cData->getCaptionAllValues(&captions);
    for (const CaptionCheck& check : kCaptionChecks) {
        if (sender == check.control) {
            captions.*check.value = byteOf(m_port.isChecked(m_panel, check.control));
        }
    }
    cData->setCaptionAllValues(captions);
    // Of these boxes only the job comment decides whether other controls are enabled, namely the
    // comment's title, text and edit button.
    if (sender == kPrintCommentChk) {
        setEnableDisable();
    }
    captionChanged();
}

void kHistorySetupControl::requestPrintPositonMenu() {
    // Without a selected item the stored position stays, though the preview is still told to
    // update.
    if (const std::optional<int> tag = m_port.selectedMenuTag(m_panel, kInfoPrintPositonMenu)) {
        cData->setInfoPosition(*tag);
    }
    captionChanged();
}

void kHistorySetupControl::requestCommentEdit() {
    subdialogs::kCommentEdit dialog(m_port);
    // Any answer but 1 leaves the member, the model and the shown text unchanged.
    if (dialog.show(m_nsBundle, m_cfCaptionComment) != 1) {
        return;
    }
    m_cfCaptionComment = dialog.getComment();
    cData->setCaptionComment(m_cfCaptionComment);
    m_port.setText(m_panel, kPrintCommentTextView, *m_cfCaptionComment);
    captionChanged();
}

// Only the left placement has its top position computed anew when the caption changes; with other
// placements the margins are not touched here.
void kHistorySetupControl::addCaptionMargin() {
    if (cData->printLayout() != kPrintLayoutLeft) {
        return;
    }
    cData->setDefaultTopPositionValue();
    cf::NotificationCenter::defaultCenter().post(dialogs::kSetPositionValueNotification);
}

void kHistorySetupControl::captionChanged() {
    // Comes before the notification, so the top position is already the new one when the preview
    // is asked to change its frame.
    addCaptionMargin();
    cf::NotificationCenter::defaultCenter().post(dialogs::kChangePreviewFrameSizeNotification);
}

}  // namespace panels
