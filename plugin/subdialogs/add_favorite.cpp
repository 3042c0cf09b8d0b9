/*
 * Turns an entry of the history into a favourite's data through a modal dialog that works on a
 * copy of the entry. show() keeps the caller's pointers, makes the copy and runs the base class's
 * dialog. The overrides fill the controls from that copy, and ok() checks the name, then the
 * comment's length, before it hands over to the base class. The caller's entry is written only in
 * commitWorkingCopy(), and m_endType carries the outcome back to show().
 */
#include "subdialogs/add_favorite.h"

#include <algorithm>
#include <string_view>

#include "cf/list_text.h"
#include "dialogs/alert.h"
#include "helpers/kstr.h"
#include "helpers/text_encoding.h"
#include "plugin_error_codes.h"
#include "subdialogs/comment_edit.h"
#include "subdialogs/favorite_name.h"
#include "subdialogs/subdialogs_internal.h"

namespace subdialogs {
namespace {

using Alert = kAlert_ZORVEX_common_V600_PS;

constexpr char kInputNameMessage[] = "MESS_MSG_INPUT_NAME";
constexpr char kDefaultNameMessage[] = "MESS_MSG_EXIST_SAME_NAME_FAV_DEFAULT";
constexpr char kTooLongMessage[] = "MESS_INPUTTEXT_LONG_ERR";
/// The default favourite's name as the favourites list shows it.
constexpr char kDefaultFavoriteNameKey[] = "STEXT_PRESET_DEFAULT";

}  // namespace

kAddFavorite::kAddFavorite(ui::Port& port) : kSubDialogBaseClass(port, kAddFavoriteLayout) {}

std::int32_t kAddFavorite::show(const ui::Strings& bundle, const PrintJobs* favorites,
                                SetDataList* entry) {
    // Reset before anything can return, so that a second run of the same object cannot report the
    // result of the first.
    m_endType = kEndCancelled;
    m_favorite = favorites;
    m_ioSetDataList = entry;
    // commitWorkingCopy() dereferences the pointer without a test, so a null entry has to end
    // here, before the dialog opens.
    if (entry == nullptr) {
        return m_endType;
    }
    m_setDataList = *entry;
    // The outcome is read from m_endType, which tells adding from replacing; the dialog's own
    // result is not used.
    showDialog(bundle, std::nullopt, 0);
    return m_endType;
}

void kAddFavorite::setControlString() {
    m_port.setTitle(sWindow, localized("STEXT_ADDFAVORITE_CAP"));
    setLocalizedText(kOkButton, "STEXT_OK_BUTTON");
    setLocalizedText(kCancelButton, "STEXT_CANCEL_BUTTON");
    setLocalizedText(kNameTitle, "STEXT_NAME_TITLE");
    setLocalizedText(kFileNameTitle, "STEXT_FILENAME_TITLE");
    setLocalizedText(kDateTimeTitle, "STEXT_DATETIME_TITLE");
    setLocalizedText(kCommentTitle, "STEXT_COMMENT_EDIT_TITLE");
}

void kAddFavorite::initControls() {
    const std::pair<const char*, const HistoryString*> fields[] = {
        {kNameField, &m_setDataList.NameString},
        {kFileNameField, &m_setDataList.FileNameString},
        {kDateTimeField, &m_setDataList.DateString},
        {kCommentField, &m_setDataList.CommentString},
    };
    // A text the entry does not have is skipped, because an empty one must not be dereferenced.
    for (const auto& [field, text] : fields) {
        if (*text) {
            m_port.setText(sWindow, field, **text);
        }
    }
    // The name field opens with the print's number selected, so that the name typed replaces it.
    m_port.selectText(sWindow, kNameField);
}

void kAddFavorite::refuse(const char* messageKey, const char* field) {
    Alert::showCriticalAlertFromKey(m_port, sWindow, *m_nsBundle, messageKey, nullptr, kNoCancel);
    m_port.selectText(sWindow, field);
}

bool kAddFavorite::checkName(const std::string& name, bool* replaces) {
    // A name must show as it was typed: one of blanks, or with characters that show as none or
    // show its characters in another order, names nothing the user can tell from the list.
    if (isBlankName(name) || holdsHiddenCharacters(name)) {
        refuse(kInputNameMessage, kNameField);
        return false;
    }
    // The limit counts bytes in the region's encoding. The check can fail in two ways, too long or
    // not convertible, and each has its own alert below.
    const int bytes =
        KStr::CharBytesCheck(name, text_encoding::regionEncoding(m_Region), kFavoriteNameBytes);
    if (bytes == KStr::kCharBytesTooLong) {
        // This alert is chosen by error code, while refuse() takes a message key, so the name is
        // selected here directly.
        Alert::showAlertFromErrCode(plugin_error_codes::kErrInputTextLong, m_port, sWindow,
                                    *m_nsBundle, kNoCancel);
        m_port.selectText(sWindow, kNameField);
        return false;
    }
    if (bytes == KStr::kCharBytesNotConvertible) {
        refuse(kInputNameMessage, kNameField);
        return false;
    }
    // The comparison is with the localized text, so the reserved name changes with the language.
    // The match is exact.
    if (name == localized(kDefaultFavoriteNameKey)) {
        refuse(kDefaultNameMessage, kNameField);
        return false;
    }
    *replaces = false;
    // The flag has just been set to false, so both early returns of true below mean a new
    // favourite.
    if (m_favorite == nullptr) {
        return true;
    }
    const auto& entries = m_favorite->entries;
    const bool named = std::any_of(entries.begin(), entries.end(), [&name](const SetDataList& e) {
        return e.NameString && *e.NameString == name;
    });
    if (!named) {
        return true;
    }
    // Any answer but the first button counts as a no: the name is refused and selected, ready for
    // another to be typed.
    if (Alert::askBefore(m_port, sWindow, *m_nsBundle, m_nsBundle->text(kSameNameMessage),
                         kReplaceAnswer) != ui::kAlertFirstButtonReturn) {
        m_port.selectText(sWindow, kNameField);
        return false;
    }
    *replaces = true;
    return true;
}

void kAddFavorite::ok() {
    // The result stays cancelled until both checks have passed, so a refused attempt cannot pass
    // for an addition.
    m_endType = kEndCancelled;
    const std::string name = m_port.text(sWindow, kNameField);
    bool replaces = false;
    if (!checkName(name, &replaces)) {
        return;
    }
    m_setDataList.NameString = name;
    // A control character pasted into the comment reads as its picture, as the list keeps it.
    const std::string comment = cf::listTextOf(m_port.text(sWindow, kCommentField));
    // The converted text is measured, since that is what gets stored. Only too many bytes refuse a
    // comment; one that the encoding cannot hold is taken, unlike such a name. By now the working
    // copy may already hold the new name, which does no harm to the caller's entry.
    if (!comment.empty() && KStr::CharBytesCheck(comment, text_encoding::regionEncoding(m_Region),
                                                 kCommentBytes) == KStr::kCharBytesTooLong) {
        refuse(kTooLongMessage, kCommentField);
        return;
    }
    // An emptied field is stored as an empty text, so it replaces a comment the entry had.
    m_setDataList.CommentString = comment;
    m_endType = replaces ? kEndReplace : kEndAdd;
    kSubDialogBaseClass::ok();
}

void kAddFavorite::commitWorkingCopy() {
    *m_ioSetDataList = m_setDataList;
}

void kAddFavorite::cancel() {
    m_endType = kEndCancelled;
    kSubDialogBaseClass::cancel();
}

}  // namespace subdialogs
