// The layout dialog's controls: what each one does when the user acts on it.
#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "customsize/custom_paper_setting.h"
#include "dialogs/files_not_saved_alert.h"
#include "dialogs/help_pages.h"
#include "layoutui/layout_ui.h"
#include "settings/canvas_list_codes.h"
#include "settings/canvas_list_file.h"
#include "settings/layout_folders.h"
#include "settings/layout_settings_file.h"

namespace layout {

// Called at the end of initControls, so the controls act only when the lists were loaded. The
// callbacks hold this, so the controller has to outlive their use.
void LayoutUI_v200::connectActions() {
    ui::Port& port = context.port;
    const auto on = [&](const char* control, void (LayoutUI_v200::*action)()) {
        // The member pointer is captured by value because it is a parameter of the helper and gone
        // when the user acts.
        port.onAction(kWindow, control, [this, action] { (this->*action)(); });
    };
    on(kUnitList, &LayoutUI_v200::selectUnitList);
    on(kCanvasSizeList, &LayoutUI_v200::selectCanvasSize);
    on(kCanvasSizeBtn, &LayoutUI_v200::settingCanvasSize);
    on(kCanvasEdgeList, &LayoutUI_v200::selectEdgeSize);
    on(kCanvasEdgeStr, &LayoutUI_v200::settingEdgeSize);
    on(kCanvasBleedtBtn, &LayoutUI_v200::selectBleedCheck);
    on(kCanvasBleedStr, &LayoutUI_v200::selectBleedSize);
    on(kCanvasTypeOfEdge, &LayoutUI_v200::selectTypeOfEdge);
    on(kCanvasColorOfEdge, &LayoutUI_v200::selectColorOfEdge);
    on(kCanvasRegistrationMark, &LayoutUI_v200::selectRegistrationMark);
    on(kDefaultBtn, &LayoutUI_v200::resetDlg);
    on(kCancelBtn, &LayoutUI_v200::closeDlg);
    on(kExecBtn, &LayoutUI_v200::clickedOk);
    on(kHelpBtn, &LayoutUI_v200::requestHelp);
    // Leaving a length field with Tab ends its editing as Return does.
    port.onTab(kWindow, kCanvasEdgeStr, [this] { settingEdgeSize(); });
    port.onTab(kWindow, kCanvasBleedStr, [this] { selectBleedSize(); });
    // The watched view is the one around the preview, not the preview area itself.
    port.onResize(kWindow, kBasePreviewArea, [this] { windowDidResize(); });
}

// GetUpdata reads typed lengths in the unit shown so far and takes the new unit last, so switching
// changes how a length is written, not how long it is: 1 inch becomes 25.4 mm.
void LayoutUI_v200::selectUnitList() {
    UpdatePreview();
}

void LayoutUI_v200::selectCanvasSize() {
    UpdatePreview();
}

void LayoutUI_v200::selectEdgeSize() {
    UpdatePreview();
}

void LayoutUI_v200::selectBleedCheck() {
    UpdatePreview();
}

void LayoutUI_v200::selectTypeOfEdge() {
    UpdatePreview();
}

void LayoutUI_v200::selectRegistrationMark() {
    UpdatePreview();
}

// Shares the thickness field's action, since GetUpdata checks the bleed text along with the
// thickness.
void LayoutUI_v200::selectBleedSize() {
    settingEdgeSize();
}

void LayoutUI_v200::settingEdgeSize() {
    UpdatePreview();
}

void LayoutUI_v200::settingCanvasSize() {
    const int32_t errors = GetUpdata();
    // Runs even after errors, so that the fields show the limit or old value that replaced a
    // refused text. GetUpdata has already told the user, so the action just stops.
    SetUpdata();
    if (errors != 0) {
        return;
    }
    cvuiSet.CANVAS_SIZE_LIST = context.port.selectedMenuIndex(kWindow, kCanvasSizeList);
    CustomPaperSetting dialog(context);
    // The dialog is given the live records, so the lists and the chosen size may differ
    // afterwards.
    dialog.showDlg(cvuiSet.CANVAS_SIZE_LIST, &CurrentDocInfo, &cvuiSet, &XMLRT);
    // Must precede UpdatePreview: the values are read back from the controls, and a menu still on
    // the old item would overwrite the new choice.
    CreateCanvasList(cvuiSet.CANVAS_SIZE_LIST);
    dialog.listArrayTerminate();
    // The size chosen there is shown, and drawn, at once.
    UpdatePreview();
}

void LayoutUI_v200::selectColorOfEdge() {
    const int32_t errors = GetUpdata();
    SetUpdata();
    if (errors != 0) {
        return;
    }
    // The record holds no opacity, so the chooser starts from an opaque colour and the chosen
    // alpha is dropped.
    const ui::Color shown{cvuiSet.BACKGColorR, cvuiSet.BACKGColorG, cvuiSet.BACKGColorB, 1.0};
    // No colour chosen leaves the record as it was.
    if (const std::optional<ui::Color> chosen = context.port.chooseColor(shown)) {
        cvuiSet.BACKGColorR = chosen->red;
        cvuiSet.BACKGColorG = chosen->green;
        cvuiSet.BACKGColorB = chosen->blue;
    }
    UpdatePreview();
}

void LayoutUI_v200::resetDlg() {
    SLInitDlgData(kSettingsDefaults, LayoutSettingsScope{XMLRT, CurrentDocInfo}, cvuiSet,
                  _WindowSize);
    // The defaults have to reach the controls before UpdatePreview, which works from the controls
    // and would otherwise bring the old values back. The window itself is not resized here.
    SetUpdata();
    UpdatePreview();
}

// The Cancel button's action, yet it saves: the settings and the user's canvas sizes are both
// written. An invalid length keeps the dialog open; a file that cannot be saved is told, but the
// dialog still closes.
void LayoutUI_v200::closeDlg() {
    const ui::Rect frame = context.port.windowFrame(kWindow);
    const int32_t errors = GetUpdata();
    SetUpdata();
    if (errors != 0) {
        return;
    }
    _WindowSize = {frame.width, frame.height};
    // A refused file held where it is (EEXIST) was told as the dialog opened, with the news that
    // it is not saved over. Where the files' folder cannot be made, what kept it is told for each.
    const std::optional<FolderNotMade> folderNotMade = makeLayoutFolders();
    std::vector<UnsavedLayoutFile> unsaved;
    const auto save = [&unsaved, &folderNotMade](const char* holdsKey,
                                                 const std::filesystem::path& path,
                                                 const std::function<bool()>& write) {
        // Without the folder no write is tried; each file is listed with the error and the folder
        // that caused it.
        if (folderNotMade) {
            unsaved.push_back({holdsKey, path, folderNotMade->error, folderNotMade->folder});
            return;
        }
        // Cleared so that an error left by an earlier call is not blamed on this write. The write
        // must be the left operand below, since errno means something only after it has failed.
        errno = 0;
        if (!write() && errno != EEXIST) {
            unsaved.push_back({holdsKey, path, errno});
        }
    };
    save(kSavedLayoutSettingsKey, layoutFolder() / kLayoutSettingsFileName, [this] {
        return saveLayoutSettings(LayoutSettingsScope{XMLRT, CurrentDocInfo}, cvuiSet, _WindowSize);
    });
    save(kSavedCanvasSizesKey, userCanvasListPath(), [this] {
        return createPaperSizeFromXML(userCanvasListPath(), XMLRT.CustomCanvasData,
                                      XMLRT.CustomCanvasCount) == kCanvasListOk;
    });
    // Both files are tried first, so a failure of the settings does not stop the canvas sizes from
    // being saved, and one call tells of all that failed.
    if (!unsaved.empty()) {
        tellFilesNotSaved(context.port, context.strings, unsaved);
    }
    // Comes after both saves, which still read XMLRT.
    delXMLpreffile(XMLRT);
    context.port.closeWindow(kWindow);
    // Ends the modal run, upon which show() goes on after runModal.
    context.port.stopModal(kWindow, kClosedByDialog);
}

void LayoutUI_v200::requestHelp() {
    cRequestHelp::openHelp(context.port, context.strings, kLayoutDialogHelpPage,
                           context.bundlePath);
}

// Resizes outside the modal run are ignored; show() draws the preview itself before the run
// starts.
void LayoutUI_v200::windowDidResize() {
    if (running_) {
        UpdatePreview();
    }
}

}  // namespace layout
