// The canvas-layout dialog: one modal window per "Do It" of the host, in which the user chooses
// the unit, the canvas size, the stretcher thickness, the bleed, the edge type and colour and the
// registration marks, sees the wrap's preview, and presses OK to build the canvas document and hand
// it to a print plug-in. The dialog's values live in the settings record `cvuiSet`, lengths in
// whole pixels at the current document's resolution.
//
// The controller's work is shared by several files: this folder holds the window, the reading and
// showing of the values and the controls' actions; the discovery of the print plug-ins
// (OnInitLoad) lies in discovery/, the build and hand-over (StartPreExec, StartExec, clickedOk) in
// execution/, and the preview (LoadPictureToDialog, UpdatePreview) in preview/.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actions/action_records.h"
#include "builder/canvas_layout.h"
#include "builder/modal_session.h"
#include "layoutui/layout_context.h"
#include "settings/canvas_list_records.h"
#include "settings/layout_settings.h"
#include "suites/layout_codes.h"

namespace layout {

class PreviewArea;

class LayoutUI_v200 {
  public:
    /// The window's layout and its controls.
    static constexpr const char* kWindow = "Resource";
    static constexpr const char* kUnitList = "_UnitList";
    static constexpr const char* kUnitListStr = "_UnitListStr";
    static constexpr const char* kImageSizetStr = "_ImageSizetStr";
    static constexpr const char* kInImageSizetStr = "_InImageSizetStr";
    static constexpr const char* kOutImageSizetStr = "_OutImageSizetStr";
    static constexpr const char* kImageDpitStr = "_ImageDpitStr";
    static constexpr const char* kInImageSizeStr = "_InImageSizeStr";
    static constexpr const char* kOutImageSizeStr = "_OutImageSizeStr";
    static constexpr const char* kImageDpiStr = "_ImageDpiStr";
    static constexpr const char* kCanvasSizetStr = "_Canvas_SizetStr";
    static constexpr const char* kCanvasSizeList = "_Canvas_SizeList";
    static constexpr const char* kCanvasSizeStr = "_Canvas_SizeStr";
    static constexpr const char* kCanvasSizeBtn = "_Canvas_SizeBtn";
    static constexpr const char* kCanvasEdgetStr = "_Canvas_EdgetStr";
    static constexpr const char* kCanvasEdgeList = "_Canvas_EdgeList";
    static constexpr const char* kCanvasEdgeStr = "_Canvas_EdgeStr";
    static constexpr const char* kCanvasEdgeUnit = "_Canvas_EdgeUnit";
    static constexpr const char* kCanvasEdgePixels = "_Canvas_EdgePixels";
    static constexpr const char* kCanvasBleedtBtn = "_Canvas_BleedtBtn";
    static constexpr const char* kCanvasBleedStr = "_Canvas_BleedStr";
    static constexpr const char* kCanvasBleedUnit = "_Canvas_BleedUnit";
    static constexpr const char* kCanvasBleedPixels = "_Canvas_BleedPixels";
    static constexpr const char* kCanvasTypeOfEdgetStr = "_Canvas_TypeOfEdgetStr";
    static constexpr const char* kCanvasTypeOfEdge = "_Canvas_TypeOfEdge";
    static constexpr const char* kCanvasColorOfEdge = "_Canvas_ColorOfEdge";
    static constexpr const char* kCanvasRegistrationMark = "_Canvas_RegistrationMark";
    static constexpr const char* kPreviewArea = "_previewArea";
    static constexpr const char* kBasePreviewArea = "_basePreviewArea";
    static constexpr const char* kDefaultBtn = "_DefaultBtn";
    static constexpr const char* kCancelBtn = "_CancelBtn";
    static constexpr const char* kExecBtn = "_ExecBtn";
    static constexpr const char* kHelpBtn = "_HelpBtn";

    /// Loads the window and, when it loaded, readies it (awakeFromNib). Without its layout the
    /// controller has no window and show() shows nothing.
    explicit LayoutUI_v200(const LayoutContext& context);
    ~LayoutUI_v200();
    LayoutUI_v200(const LayoutUI_v200&) = delete;
    LayoutUI_v200& operator=(const LayoutUI_v200&) = delete;

    /// Whether the window's layout loaded.
    bool hasWindow() const { return hasWindow_; }
    /// What OnInitLoad answered when the window was readied; the controls are filled only on 0.
    int32_t initLoadResult() const { return initLoadResult_; }

    /// Reads the current document, loads the preview pictures and the settings under the wait
    /// window and runs the dialog until it is closed; every failure is told to the user.
    void show();

    /// Controls to record; answers the number of errors shown.
    int32_t GetUpdata();
    /// Record to controls; answers 0.
    int32_t SetUpdata();
    /// A length in pixels as the dialog shows it: in the display unit at the document's
    /// resolution, with the decimal mark of the string table.
    std::string toolDToString(double pixels) const;
    /// A length of the canvas in pixels as its print size states it: in the digits the print
    /// dialog shows for the canvas printed at its own resolution, so that both dialogs agree (in
    /// pixels as toolDToString).
    std::string printLengthToString(double pixels) const;
    /// The canvas size of menu index `index` in pixels; 0, or 1 past the lists.
    int32_t GetCanvasSizeFromList(int32_t index, double& horizontal, double& vertical) const;
    /// Rebuilds the canvas-size menu with item `selection` chosen (item 0 when it has none).
    void CreateCanvasList(int32_t selection);
    /// Fills the controls' texts and menus (once OnInitLoad found the lists).
    void initControls();

    // The controls' actions.
    void resetDlg();
    void closeDlg();
    void selectUnitList();
    void selectCanvasSize();
    void settingCanvasSize();
    void selectEdgeSize();
    void settingEdgeSize();
    void selectBleedSize();
    void selectBleedCheck();
    void selectTypeOfEdge();
    void selectColorOfEdge();
    void selectRegistrationMark();
    void requestHelp();
    /// The window's size changed.
    void windowDidResize();

    // discovery/: finds the print plug-ins into XMLRT and loads the canvas-size lists; 0 when a
    // print plug-in was found and the shipped list loaded, 1 when no print plug-in was found, else
    // the list loader's error.
    int32_t OnInitLoad();
    // execution/: fills `info` from the controls (GetUpdata and SetUpdata first); StartExec
    // builds the canvas document, hands it to the chosen print plug-in and closes it; clickedOk
    // is the OK button's action.
    int32_t StartPreExec();
    int32_t StartExec();
    void clickedOk();
    // preview/: the preview pictures of document `documentID` (0 the current one) under the wait
    // window; 0, -255, -254, -128 or a host error. UpdatePreview redraws the preview and the
    // three size texts from the controls.
    int32_t LoadPictureToDialog(uint32_t documentID, int32_t* cancelFlag, ModalSession* session);
    void UpdatePreview();

    // The dialog's state, shared by the files of the controller.
    LayoutContext context;
    UICanvasSettingsStr cvuiSet{};
    CRE_CanvasLayoutStr info{};
    PEGettingDocumentInfoStr CurrentDocInfo{};
    XMLFileDataInfoStr XMLRT;
    LayoutWindowSize _WindowSize{};
    std::unique_ptr<PreviewArea> previewArea;

  private:
    // The response of the modal run that closeDlg ended; the close box ends it with 0.
    static constexpr int kClosedByDialog = 1;

    void awakeFromNib();
    void connectActions();
    // Shows the message of `key` as an error (style 5).
    void showError(const char* key);
    // One warning for each of the plug-in's files that could not be read and was set aside.
    void tellUnreadableFiles();
    // The window at its minimum size, or the last size when that is at least as large.
    void sizeWindow();
    // What a length may be, and what the user is told when it is not (layout_ui_values.cpp).
    struct LengthRule;
    static const LengthRule kThicknessRule;
    static const LengthRule kBleedRule;
    // One typed length within its rule's limits into `pixels` (whole) and `asGiven` (unrounded);
    // 1 when it was refused. A text the dialog showed itself, which the user has not edited, is
    // not read again: it is the kept length rounded for showing, and reading it would round the
    // kept length; the kept length is checked against the limits all the same, and when it lies
    // past them (kept from a photograph of another resolution) the user is told what it became.
    int32_t readLength(const char* field, const std::string& shown, const LengthRule& rule,
                       double& pixels, double& asGiven);
    // The limit of `rule`, millimetres, that a length given as `asGiven` (unrounded pixels at the
    // photograph's resolution) lies past; none when it lies within them.
    std::optional<double> passedLimit(double asGiven, const LengthRule& rule) const;
    // Tells of a kept length that had to change: at once, or while the dialog opens, once it is
    // on the screen.
    void tellKeptLength(const std::string& message);
    // The messages of kept lengths held while the dialog opened, each in its alert.
    void tellHeldKeptLengths();
    // Shows a length in the field `field` as it was given (`asGiven`, unrounded pixels) in the
    // display unit, and beside it, in `wholePixelsLabel`, the whole pixels it becomes (`whole`);
    // in pixels the field shows the whole pixels alone. Remembers the field's text in `shown`.
    void showLength(const char* field, const char* wholePixelsLabel, double whole, double asGiven,
                    std::string& shown);
    // The image's scale and offsets that cover the canvas, into the record.
    void fitImageToCanvas(double documentWidth, double documentHeight);

    // The texts SetUpdata last put into the thickness and bleed fields.
    std::string shownThickness_;
    std::string shownBleed_;
    bool hasWindow_ = false;
    int32_t initLoadResult_ = 0;
    // The dialog's modal run is on: the window's resizes redraw the preview.
    bool running_ = false;
    // The dialog opens: what is told of the kept lengths waits until it is on the screen.
    bool opening_ = false;
    std::vector<std::string> heldKeptLengths_;
};

}  // namespace layout
