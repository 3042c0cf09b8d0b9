// The comment dialog of the history tab: the caption's comment, refused only when it takes more
// than 255 bytes in the text encoding of the user's region.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "subdialogs/sub_dialog_base.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace subdialogs {

inline constexpr char kCommentEditLayout[] = "PLICommentEdit";
/// The most bytes of a comment in the text encoding of the user's region.
inline constexpr int kCommentBytes = 255;

class kCommentEdit final : public kSubDialogBaseClass {
  public:
    static constexpr char kEditTitle[] = "editTitle";
    static constexpr char kEditField[] = "editField";

    explicit kCommentEdit(ui::Port& port);

    /// Runs the dialog modally above the key window with the plug-in's texts `bundle`, showing
    /// `comment` (none: an empty field): 1 when OK ended it, 0 for Cancel.
    std::uint8_t show(const ui::Strings& bundle, const std::optional<std::string>& comment);
    /// The comment as the field holds it, as list text (a control character as its picture).
    std::string getComment() const;

  private:
    void setControlString() override;
    void setControlValues() override;
    /// Refuses a comment too long for the region's encoding with an alert, its text selected;
    /// an empty comment, or one the encoding cannot hold, is taken.
    void ok() override;

    std::optional<std::string> m_comment;
};

}  // namespace subdialogs
