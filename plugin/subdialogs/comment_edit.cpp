/*
 * Lets the user edit one comment in a modal dialog. show() keeps the given comment,
 * setControlValues() puts it into the field, and ok() accepts the text unless it is too long. The
 * edited text is not copied back into m_comment, so a caller gets it from the field through
 * getComment().
 */
#include "subdialogs/comment_edit.h"

#include "cf/list_text.h"
#include "dialogs/alert.h"
#include "helpers/kstr.h"
#include "helpers/text_encoding.h"

namespace subdialogs {

kCommentEdit::kCommentEdit(ui::Port& port) : kSubDialogBaseClass(port, kCommentEditLayout) {}

std::uint8_t kCommentEdit::show(const ui::Strings& bundle,
                                const std::optional<std::string>& comment) {
    m_comment = comment;
    return showDialog(bundle, std::nullopt, 0);
}

std::string kCommentEdit::getComment() const {
    // A control character pasted into the field reads as its picture, as the history keeps it.
    return cf::listTextOf(m_port.text(sWindow, kEditField));
}

void kCommentEdit::setControlString() {
    m_port.setTitle(sWindow, localized("STEXT_COMMENT_EDIT_CAP"));
    setLocalizedText(kOkButton, "STEXT_OK_BUTTON");
    setLocalizedText(kCancelButton, "STEXT_CANCEL_BUTTON");
    setLocalizedText(kEditTitle, "STEXT_COMMENT_EDIT_TITLE");
}

void kCommentEdit::setControlValues() {
    m_port.setText(sWindow, kEditField, m_comment.value_or(std::string()));
}

void kCommentEdit::ok() {
    // Measures the same converted text that getComment() gives the caller, so the limit holds for
    // what is kept and not for the raw field.
    const std::string comment = getComment();
    if (!comment.empty() && KStr::CharBytesCheck(comment, text_encoding::regionEncoding(m_Region),
                                                 kCommentBytes) == KStr::kCharBytesTooLong) {
        kAlert_ZORVEX_common_V600_PS::showCriticalAlertFromKey(
            m_port, sWindow, *m_nsBundle, "MESS_INPUTTEXT_LONG_ERR", nullptr, 0);
        m_port.selectText(sWindow, kEditField);
        return;
    }
    kSubDialogBaseClass::ok();
}

}  // namespace subdialogs
