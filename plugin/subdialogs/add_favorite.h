// The favourite name dialog: a print of the history becomes a favourite under the name the user
// gives, with the comment the user may change. The name must not be blank nor hold characters that
// show as none (favorite_name.h), must fit in 63 bytes of the text encoding of the user's region
// and must not be the default favourite's name; a name that another favourite has replaces that
// favourite once the user agrees.
#pragma once

#include <cstdint>

#include "history/print_jobs.h"
#include "subdialogs/sub_dialog_base.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace subdialogs {

inline constexpr char kAddFavoriteLayout[] = "PLAddFavorite";
/// The most bytes of a favourite's name in the text encoding of the user's region.
inline constexpr int kFavoriteNameBytes = 63;

class kAddFavorite final : public kSubDialogBaseClass {
  public:
    static constexpr char kNameTitle[] = "nameTitle";
    static constexpr char kNameField[] = "nameField";
    static constexpr char kFileNameTitle[] = "fileNameTitle";
    static constexpr char kFileNameField[] = "fileNameField";
    static constexpr char kDateTimeTitle[] = "dateTimeTitle";
    static constexpr char kDateTimeField[] = "dateTimeField";
    static constexpr char kCommentTitle[] = "commentTitle";
    static constexpr char kCommentField[] = "commentField";

    /// How the dialog ended.
    static constexpr std::int32_t kEndCancelled = 0;
    static constexpr std::int32_t kEndAdd = 1;      ///< add the entry as a new favourite
    static constexpr std::int32_t kEndReplace = 2;  ///< replace the favourite of the same name

    explicit kAddFavorite(ui::Port& port);

    /// Runs the dialog modally above the key window with the plug-in's texts `bundle`, for the
    /// history entry `entry` (not owned), checking names against `favorites` (not owned; none:
    /// no name is taken). On kEndAdd or kEndReplace the entry holds the name and comment given;
    /// on kEndCancelled it is untouched.
    std::int32_t show(const ui::Strings& bundle, const PrintJobs* favorites, SetDataList* entry);

  private:
    void setControlString() override;
    void initControls() override;
    void ok() override;
    void commitWorkingCopy() override;
    void cancel() override;

    /// Whether the name can be taken, with the alert of the first rule it breaks shown and the
    /// name selected; `replaces` tells whether it names a favourite the user agreed to replace.
    bool checkName(const std::string& name, bool* replaces);
    /// Shows the critical alert `messageKey` and selects the text of `field`.
    void refuse(const char* messageKey, const char* field);

    std::int32_t m_endType = kEndCancelled;
    SetDataList* m_ioSetDataList = nullptr;
    SetDataList m_setDataList;
    const PrintJobs* m_favorite = nullptr;
};

}  // namespace subdialogs
