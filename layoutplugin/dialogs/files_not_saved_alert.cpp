// The alert of the layout dialog's files that closing could not write.
#include "dialogs/files_not_saved_alert.h"

#include "cf/list_text.h"
#include "dialogs/layout_alert.h"
#include "layoutui/display_text.h"
#include "ui/unsaved_files_text.h"

namespace layout {
namespace {

// The summary, the line of each file, the reason of a file for which the system gave none, and
// that of a file whose folder could not be made: that folder's name, the folder it was to be made
// in, and why.
constexpr char kNotSavedMessage[] = "STR_ERR_NOT_SAVED";
constexpr char kFileNotSavedLine[] = "STR_ERR_FILE_NOT_SAVED";
constexpr char kNotWrittenReason[] = "STR_ERR_FILE_NOT_WRITTEN";
constexpr char kFolderNotMadeReason[] = "STR_ERR_FOLDER_NOT_MADE";
constexpr char kOkButton[] = "STR_MAIN_OK";

std::string reasonOf(const ui::Strings& strings, const UnsavedLayoutFile& file) {
    const std::string why =
        file.error != 0 ? cf::systemErrorText(file.error) : strings.text(kNotWrittenReason);
    if (!file.folderNotMade) {
        return why;
    }
    return formatTexts(strings.text(kFolderNotMadeReason),
                       {file.folderNotMade->filename().string(),
                        ui::alertPathText(file.folderNotMade->parent_path().string()), why});
}

}  // namespace

void tellFilesNotSaved(ui::Port& port, const ui::Strings& strings,
                       const std::vector<UnsavedLayoutFile>& files) {
    std::vector<ui::UnsavedFile> listed;
    for (const UnsavedLayoutFile& file : files) {
        listed.push_back({strings.text(file.holdsKey), file.path, reasonOf(strings, file)});
    }
    cAlert::showCostomAlert(port, strings, strings.text(kNotSavedMessage),
                            ui::unsavedFilesText(strings.text(kFileNotSavedLine), listed),
                            ui::AlertStyle::critical, 1, {strings.text(kOkButton)});
}

}  // namespace layout
