// What the main dialog saves as it closes, and the one alert that names every settings file it
// could not write.
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/alert.h"
#include "dialogs/plugin_strings.h"
#include "main_dialog.h"
#include "main_dialog_internal.h"
#include "profiles/color_engine_settings.h"
#include "settings/connect_printer_file.h"
#include "settings/settings_folders.h"
#include "ui/unsaved_files_text.h"

using UIMain = UIMain_ZORVEX_common_V600_PS;
using Alert = kAlert_ZORVEX_common_V600_PS;

namespace {

/// The alert's message, and its line for each file: what the file holds, its name, its folder and
/// why it could not be written.
constexpr char kSettingsNotSavedMessage[] = "MESS_ERR_SETTINGS_NOT_SAVED";
constexpr char kFileNotSavedLine[] = "MESS_ERR_SETTINGS_FILE_NOT_SAVED";

/// A settings file the closing writes: the key of what it holds as a person calls it, its name,
/// and whether it lies in the folder shared by every printer.
struct SettingsFile {
    const char* holdsKey;
    const char* name;
    bool shared;
};

constexpr SettingsFile kPrinterFile{"STEXT_SAVED_PRINTER", kConnectPrinterFileName, false};
constexpr SettingsFile kCustomPaperFile{"STEXT_SAVED_CUSTOM_PAPERS", kCustomPaperFileName, true};
constexpr SettingsFile kDialogSettingsFile{"STEXT_SAVED_DIALOG_SETTINGS", kUISettingFileName,
                                           false};
constexpr SettingsFile kHistoryFile{"STEXT_SAVED_HISTORY", kJobHistoryFileName, false};

}  // namespace

struct UIMain::UnsavedFile {
    const SettingsFile* file;
    int error;  ///< errno; 0 when the writer gave none
};

void UIMain::saveOnClose() {
    std::vector<UnsavedFile> unsaved;
    // A file that could not be read and is held where it is (EEXIST) was told as the window
    // opened, with the news that it is not saved over.
    const auto save = [&unsaved](const SettingsFile& file,
                                 const std::function<std::int32_t()>& write) {
        errno = 0;
        if (write() != 0 && errno != EEXIST) {
            unsaved.push_back({&file, errno});
        }
    };
    save(kPrinterFile, [this] {
        return SaveConnectPrinterFile(
            cData->getConnectionTypeID(), cData->getConnectionTypeName().value_or(""),
            cData->getPrinterPopupName().value_or(""), cData->getPrinterShortName().value_or(""),
            cData->getDBName().value_or(""), cData->getPrinterID(),
            main_dialog::productFolderOf(m_commonInfo->hostType));
    });
    if (cData->getAdobeCMMInstalled() != 0) {
        Check_BPCValueFromPlist(true, cData->blackCorect() != 0);
    }
    save(kCustomPaperFile, [this] { return cData->saveAndCloseCustomPaper(); });
    save(kDialogSettingsFile, [this] { return cData->saveUISettingFromCommonData(); });
    save(kHistoryFile, [this] { return cData->saveJobHistoryAndFavoriteFromCommonData(); });
    if (!unsaved.empty()) {
        tellSettingsNotSaved(unsaved);
    }
}

void UIMain::tellSettingsNotSaved(const std::vector<UnsavedFile>& unsaved) {
    const std::optional<std::filesystem::path> preferences = GetPreferencesFolderURLRef();
    const auto pathOf = [&](const SettingsFile& file) -> std::filesystem::path {
        if (!preferences) {
            return file.name;
        }
        const std::filesystem::path folder =
            file.shared ? *preferences / kCommonFolder
                        : *preferences / main_dialog::productFolderOf(m_commonInfo->hostType) /
                              cData->getPrinterShortName().value_or("");
        return folder / file.name;
    };
    std::vector<ui::UnsavedFile> files;
    for (const UnsavedFile& entry : unsaved) {
        files.push_back({m_nsBundle.text(entry.file->holdsKey), pathOf(*entry.file),
                         dialogs::WriteFailureText(m_nsBundle, entry.error)});
    }
    Alert::showAlert(m_port, "", m_nsBundle, m_nsBundle.text(kSettingsNotSavedMessage),
                     ui::unsavedFilesText(m_nsBundle.text(kFileNotSavedLine), files), 0);
}
