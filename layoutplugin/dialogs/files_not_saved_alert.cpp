// The alert of the layout dialog's files that closing could not write.
#include "dialogs/files_not_saved_alert.h"

#include "cf/list_text.h"
#include "dialogs/layout_alert.h"
#include "ui/unsaved_files_text.h"

namespace layout {
namespace {

// The summary, the line of each file, and the reason of a file for which the system gave none.
constexpr char kNotSavedMessage[] = "STR_ERR_NOT_SAVED";
constexpr char kFileNotSavedLine[] = "STR_ERR_FILE_NOT_SAVED";
constexpr char kNotWrittenReason[] = "STR_ERR_FILE_NOT_WRITTEN";
constexpr char kOkButton[] = "STR_MAIN_OK";

}  // namespace

void tellFilesNotSaved(ui::Port& port, const ui::Strings& strings,
                       const std::vector<UnsavedLayoutFile>& files) {
    std::vector<ui::UnsavedFile> listed;
    for (const UnsavedLayoutFile& file : files) {
        listed.push_back(
            {strings.text(file.holdsKey), file.path,
             file.error != 0 ? cf::systemErrorText(file.error) : strings.text(kNotWrittenReason)});
    }
    cAlert::showCostomAlert(port, strings, strings.text(kNotSavedMessage),
                            ui::unsavedFilesText(strings.text(kFileNotSavedLine), listed),
                            ui::AlertStyle::critical, 1, {strings.text(kOkButton)});
}

}  // namespace layout
