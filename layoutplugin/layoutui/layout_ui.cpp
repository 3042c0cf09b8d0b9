// The layout dialog's window: readied with its menus and texts, then shown for one document.
#include "layoutui/layout_ui.h"

#include <algorithm>
#include <array>
#include <utility>

#include "actions/document_actions.h"
#include "actions/host_readers.h"
#include "builder/layout_tools.h"
#include "dialogs/layout_alert.h"
#include "dialogs/layout_strings.h"
#include "dialogs/wait_dialog.h"
#include "dialogs/window_placement.h"
#include "layoutui/display_text.h"
#include "preview/preview_area.h"
#include "settings/canvas_size_lookup.h"
#include "settings/layout_settings_file.h"
#include "settings/text_field.h"
#include "settings/unreadable_layout_files.h"
#include "ui/alert_path.h"

namespace layout {
namespace {

// What the user is told of a refused file, by whether it was kept under another name and why it
// was refused: each names the file and its folder, and the messages of a kept file its new name.
struct RefusedFileMessages {
    const char* kept;
    const char* left;
};
constexpr RefusedFileMessages kUnreadableFileMessages{"STR_ERR_UNREADABLE_FILE",
                                                      "STR_ERR_UNREADABLE_FILE_LEFT"};
// Used when a file was set aside as partlyRead; tellUnreadableFiles takes kUnreadableFileMessages
// for every other reason.
constexpr RefusedFileMessages kSizesLeftOutMessages{"STR_ERR_XMLLOAD2", "STR_ERR_XMLLOAD2_LEFT"};

// The unit menu's items are the display units in their order.
constexpr std::array<uint32_t, 3> kUnits = {kDisplayMillimetres, kDisplayInches, kDisplayPixels};

// The fixed texts of the window: (control, key).
constexpr std::array<std::pair<const char*, const char*>, 16> kControlTexts = {{
    {LayoutUI_v200::kUnitListStr, "STR_UNITLIST_TITLE"},
    {LayoutUI_v200::kImageSizetStr, "STR_INFO_IMAGE"},
    {LayoutUI_v200::kInImageSizetStr, "STR_IN_IMAGESIZE"},
    {LayoutUI_v200::kOutImageSizetStr, "STR_OUT_IMAGESIZE"},
    {LayoutUI_v200::kImageDpitStr, "STR_IN_IMAGEDPI"},
    {LayoutUI_v200::kCanvasSizetStr, "STR_CANVAS_SIZE_TITLE"},
    {LayoutUI_v200::kCanvasSizeBtn, "STR_CANVAS_SIZE_BTN_NAME"},
    {LayoutUI_v200::kCanvasEdgetStr, "STR_CANVAS_THICKNESS_TITLE"},
    {LayoutUI_v200::kCanvasBleedtBtn, "STR_CANVAS_BLEED_TITLE"},
    {LayoutUI_v200::kCanvasTypeOfEdgetStr, "STR_SELECT_LAYOUT_TITLE"},
    {LayoutUI_v200::kCanvasColorOfEdge, "STR_BACKG_COLOR_BTN_NAME"},
    {LayoutUI_v200::kCanvasRegistrationMark, "STR_REGISTER_MARK_TITLE"},
    {LayoutUI_v200::kDefaultBtn, "STR_DEFAULT"},
    {LayoutUI_v200::kCancelBtn, "STR_MAIN_CANCEL"},
    {LayoutUI_v200::kExecBtn, "STR_MAIN_OK"},
    {LayoutUI_v200::kHelpBtn, "STR_HELP_BTN_NAME"},
}};

// The messages of the preview loading's results.
const char* previewLoadMessage(int32_t result) {
    // Anything without a case of its own, host errors included, falls to the general message.
    // kLayoutNoError would land there too, so show() calls this only for a result that is a
    // failure.
    switch (result) {
        case kLayoutColorModeNotSupported:
            return "STR_ERR_COLOR_NOTSUPPORT";
        case kLayoutBitDepthNotSupported:
            return "STR_ERR_DEPS_NOTSUPPORT";
        case kLayoutUserCancelled:
            return "STR_CANCEL_MSG";
        default:
            return "STR_ERR_PREVIMG1";
    }
}

void addItem(ui::Port& port, const char* control, std::string title, int tag) {
    ui::MenuItem item;
    item.title = std::move(title);
    item.tag = tag;
    port.addMenuItem(LayoutUI_v200::kWindow, control, std::move(item));
}

}  // namespace

// The body runs after all members have their initial values, so awakeFromNib may use the context
// and the records. If the window does not load, initLoadResult_ stays 0, which alone does not mean
// success; hasWindow() has to be asked as well.
LayoutUI_v200::LayoutUI_v200(const LayoutContext& layoutContext)
    : context(layoutContext), hasWindow_(layoutContext.port.loadWindow(kWindow)) {
    if (hasWindow_) {
        awakeFromNib();
    }
}

// Defined here, where preview_area.h is included: the header only forward-declares PreviewArea,
// and the unique_ptr needs the complete type to delete it.
LayoutUI_v200::~LayoutUI_v200() = default;

// OnInitLoad has to come before initControls, because the canvas-size menu is built from the lists
// it loads into XMLRT. On a non-zero answer the menus stay unfilled and the actions unconnected;
// show() later decides by the counts in XMLRT which message to give.
void LayoutUI_v200::awakeFromNib() {
    CurrentDocInfo = {};
    context.port.setTitle(kWindow, context.strings.text(kPlugInNameKey));
    previewArea = std::make_unique<PreviewArea>(context.port, kWindow, kPreviewArea);
    initLoadResult_ = OnInitLoad();
    if (initLoadResult_ == 0) {
        initControls();
    }
}

void LayoutUI_v200::initControls() {
    ui::Port& port = context.port;
    const ui::Strings& strings = context.strings;
    for (const auto& [control, key] : kControlTexts) {
        port.setText(kWindow, control, strings.text(key));
    }

    port.clearMenu(kWindow, kUnitList);
    // GetUpdata casts the chosen menu index straight to a display unit and SetUpdata selects by
    // the unit's value, so each unit has to stand at the index equal to its value.
    for (const uint32_t unit : kUnits) {
        addItem(port, kUnitList, strings.text(unitNameKey(unit)), static_cast<int>(unit));
    }
    // Item 0 is only a starting choice; SetUpdata selects the one from the loaded settings.
    CreateCanvasList(0);

    port.clearMenu(kWindow, kCanvasEdgeList);
    // The table is in millimetres and the titles are in inches: an entry of 38.1 would be titled
    // with 38.1 / 25.4 = 1.5. SetUpdata uses the menu index to look up the same table, so the
    // items must keep the table's order.
    for (std::size_t item = 0; item < CVTHICKNESS_SIZE.size(); ++item) {
        const double inches = CVTHICKNESS_SIZE[item] / kMillimetresPerInch;
        addItem(port, kCanvasEdgeList,
                formatTableNumber(strings, "STR_THICKNESS_LIST_STR1", inches),
                static_cast<int>(item));
    }
    // Follows the presets directly, since GetUpdata and SetUpdata tell a typed thickness from a
    // preset by comparing the menu index with kThicknessUserValue. An item added before it would
    // shift that border.
    addItem(port, kCanvasEdgeList, strings.text("STR_THICKNESS_LIST_STR2"), kThicknessUserValue);

    port.clearMenu(kWindow, kCanvasTypeOfEdge);
    // The chosen index is stored as SELECT_LAYOUT_LIST and compared with the kEdge constants, so
    // the order of kEdgeTypeKeys must match their values.
    for (std::size_t edge = 0; edge < kEdgeTypeKeys.size(); ++edge) {
        addItem(port, kCanvasTypeOfEdge, strings.text(kEdgeTypeKeys[edge]), static_cast<int>(edge));
    }
    connectActions();
}

// Menu order is the image's own size, then the shipped sizes, then the user's, numbered through
// without gaps. With three shipped and two custom sizes they take 1 to 3 and 4 to 5, and tag ends
// at 6; a selection of 6 or -1 therefore falls back to item 0.
void LayoutUI_v200::CreateCanvasList(int32_t selection) {
    ui::Port& port = context.port;
    port.clearMenu(kWindow, kCanvasSizeList);
    int tag = 0;
    addItem(port, kCanvasSizeList, context.strings.text("STR_CANVAS_SIZELIST_FROMIMAGE"), tag++);
    // Bounds the record's count by the vector's real length: a count of -1 lists nothing, and a
    // count of 5 over three entries lists three.
    const auto listed = [](const std::vector<PaperSizeDataStr>& list, int32_t count) {
        return std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), list.size());
    };
    for (std::size_t i = 0; i < listed(XMLRT.CanvasTempData, XMLRT.CanvasTempCount); ++i) {
        const PaperSizeDataStr& size = XMLRT.CanvasTempData[i];
        const std::string name(textFieldView(size.Name));
        // A size with a non-zero ID carries a string-table key as its name; with ID 0 the name is
        // shown as it stands.
        addItem(port, kCanvasSizeList, size.ID != 0 ? context.strings.text(name) : name, tag++);
    }
    for (std::size_t i = 0; i < listed(XMLRT.CustomCanvasData, XMLRT.CustomCanvasCount); ++i) {
        addItem(port, kCanvasSizeList, std::string(textFieldView(XMLRT.CustomCanvasData[i].Name)),
                tag++);
    }
    port.selectMenuIndex(kWindow, kCanvasSizeList,
                         selection >= 0 && selection < tag ? selection : 0);
}

int32_t LayoutUI_v200::GetCanvasSizeFromList(int32_t index, double& horizontal,
                                             double& vertical) const {
    // The qualifier reaches the free function; unqualified, the name would find this member
    // instead.
    return layout::GetCanvasSizeFromList(XMLRT, CurrentDocInfo, index, horizontal, vertical);
}

void LayoutUI_v200::showError(const char* key) {
    cAlert::showAlert(context.port, context.strings, context.strings.text(key), kAlertError);
}

// The message is picked by two questions: the reason chooses the pair, and whether keptAs is set
// chooses within it. The new name is read only when keptAs is set, and only the kept text receives
// it as a third value.
void LayoutUI_v200::tellUnreadableFiles() {
    for (const cf::SetAsideFile& file : unreadableLayoutFiles().take()) {
        const RefusedFileMessages& messages = file.reason == cf::SetAsideReason::partlyRead
                                                  ? kSizesLeftOutMessages
                                                  : kUnreadableFileMessages;
        const std::string name = file.original.filename().string();
        const std::string folder = ui::alertPathText(file.original.parent_path().string());
        const std::string message =
            file.keptAs ? formatTexts(context.strings.text(messages.kept),
                                      {name, folder, file.keptAs->filename().string()})
                        : formatTexts(context.strings.text(messages.left), {name, folder});
        cAlert::showCostomAlert(context.port, context.strings, message, ui::AlertStyle::warning, 0,
                                {});
    }
}

// Runs in a fixed order: document, lists, pictures, settings, dialog. Each failure stops the run
// with its message, and once the document is known each way out ends with PEDocSelectID for it.
void LayoutUI_v200::show() {
    if (!hasWindow_) {
        return;
    }
    if (PEGettingDocument(&CurrentDocInfo) != kLayoutNoError) {
        showError("STR_ERR_PREVIMG1");
        return;
    }
    const auto documentID = static_cast<uint32_t>(CurrentDocInfo.DocumentID);
    // With neither a print plug-in nor a shipped size list, the missing print plug-in is the one
    // told.
    if (XMLRT.DeviceCount <= 0 || XMLRT.CanvasTempCount <= 0) {
        showError(XMLRT.DeviceCount <= 0 ? "STR_ERR_NO_PRINTPLUGIN" : "STR_ERR_XMLLOAD1");
        PEDocSelectID(documentID);
        return;
    }

    int32_t cancelled = 0;
    int32_t result = kLayoutNoError;
    {
        // The block ends the wait window's life before the alerts below are shown. PreviewEnd is
        // reached whether the pictures loaded or not.
        WaiteDialog wait(context.port, context.strings);
        wait.waiteSetup(&cancelled);
        wait.PreviewStart();
        result = LoadPictureToDialog(0, &cancelled, wait.progressSession());
        if (result == kLayoutNoError) {
            // The record is filled before SetUpdata, which works out the canvas size and the
            // image's fit from it as well as filling the controls.
            SLInitDlgData(kSettingsLoad, LayoutSettingsScope{XMLRT, CurrentDocInfo}, cvuiSet,
                          _WindowSize);
            SetUpdata();
        }
        wait.PreviewEnd();
    }
    tellUnreadableFiles();
    // A cancel outranks the load's own answer: even if the pictures finished loading, the cancel
    // message is shown and no dialog opens.
    if (cancelled != 0) {
        result = kLayoutUserCancelled;
    }

    if (result != kLayoutNoError) {
        showError(previewLoadMessage(result));
    } else {
        previewArea->initPreviewArea(&CurrentDocInfo, &info);
        // Done while running_ is still false, so a resize reported by this call is ignored by
        // windowDidResize.
        sizeWindow();
        running_ = true;
        // A length kept from the last photograph that this one does not allow is told over the
        // dialog, once the dialog is on the screen.
        opening_ = true;
        UpdatePreview();
        opening_ = false;
        if (!heldKeptLengths_.empty()) {
            // Posted before runModal, which returns only when the dialog has closed; a direct call
            // here would show the alerts before the dialog.
            context.port.postToMainThread([this] { tellHeldKeptLengths(); });
        }
        centreWindow(context.port, kWindow);
        context.port.runModal(kWindow, "");
        running_ = false;
    }
    PEDocSelectID(documentID);
}

// The last size counts only if both sides reach the minimum: with a minimum of 800 by 600, a
// stored 1000 by 500 opens at 800 by 600, not 1000 by 600. The origin is only provisional, as
// show() centres the window afterwards.
void LayoutUI_v200::sizeWindow() {
    ui::Port& port = context.port;
    const ui::Size minimum = port.minimumSize(kWindow);
    ui::Size size = minimum;
    if (_WindowSize.width >= minimum.width && _WindowSize.height >= minimum.height) {
        size = {_WindowSize.width, _WindowSize.height};
    }
    port.setWindowFrame(kWindow, {0, 0, size.width, size.height});
}

}  // namespace layout
