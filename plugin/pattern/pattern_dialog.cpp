/*
 * Runs the dialog from opening to close around one working record, m_patternSetting: it is filled
 * from the settings model, changed by the controls, handed to the preview and written back at
 * close. Preview builds are posted to the main thread, and since a build turns the event loop,
 * actions can arrive while one runs. Those that would disturb it therefore test m_imageMaking or
 * m_makingMenus first. Posted calls carry a weak reference to m_alive and do nothing once the
 * dialog has closed or is gone. The model's adjustments can change during the run, so the ones
 * found at opening are kept for Defaults, printing and close.
 */
#include "pattern/pattern_dialog.h"

#include <cstdlib>
#include <utility>

#include "dialogs/alert.h"
#include "helpers/pop_menu.h"
#include "loaders/model_atlas_loader.h"
#include "paper/paper_source.h"
#include "pattern/part_select.h"
#include "pattern/pattern_axes.h"
#include "pattern/pattern_center_check.h"
#include "pattern/pattern_internal.h"
#include "pattern/pattern_print.h"
#include "printer/printer_function.h"
#include "printmode/print_mode_menu.h"

namespace pattern {
namespace {

constexpr double kTransparent = 0.0;
constexpr double kOpaque = 1.0;

std::string textOrEmpty(const std::optional<std::string>& text) {
    return text.value_or("");
}

}  // namespace

// If the layout did not load, there is no view and no control is connected. show tests loaded() as
// well and returns 0 before it would use the null view.
kPatternUI::kPatternUI(ui::Port& port) : kSubDialogBaseClass(port, kPatternUILayout) {
    if (!loaded()) {
        return;
    }
    m_view = std::make_unique<PatternView>(m_port, sWindow);
    connectControls();
}

// Calls still waiting in the main thread's queue must not reach a destroyed dialog, so the flag is
// cleared first. The two menu lists are plain pointers that no member frees, hence the explicit
// disposal.
kPatternUI::~kPatternUI() {
    *m_alive = false;
    KMenu::DisposeMenuData(&m_paperSourceList);
    KMenu::DisposeMenuData(&m_outPutPaperList);
}

void kPatternUI::connectControls() {
    // Actions take no argument, so where the horizontal and vertical pop-ups share a method, that
    // method is not told which of the two was used.
    const auto connect = [this](const char* control, void (kPatternUI::*action)()) {
        m_port.onAction(sWindow, control, [this, action] { (this->*action)(); });
    };
    connect(kPrintButton, &kPatternUI::requestPatternPrint);
    connect(kPartButton, &kPatternUI::requestImageClop);
    connect(kMaxWindowButton, &kPatternUI::requestMaxWindow);
    connect(kPaperSourcePopup, &kPatternUI::requestPaperSource);
    connect(kUseWidthPopup, &kPatternUI::requestUseWidth);
    connect(kSavePaperCheck, &kPatternUI::requestSavePaperChk);
    connect(kApplyCheck, &kPatternUI::requestAppliesChk);
    connect(kXAdjustItemPopup, &kPatternUI::requestAdjustItem);
    connect(kYAdjustItemPopup, &kPatternUI::requestAdjustItem);
    connect(kXCountPopup, &kPatternUI::requestAdjustCount);
    connect(kYCountPopup, &kPatternUI::requestAdjustCount);
    connect(kXIntervalPopup, &kPatternUI::requestAdjustInterval);
    connect(kYIntervalPopup, &kPatternUI::requestAdjustInterval);
    connect(kSwapButton, &kPatternUI::requestSwapAdjustAxis);
    connect(kRotatePopup, &kPatternUI::requestRotate);
    connect(kSizePopup, &kPatternUI::requestPatternSize);
    connect(kSpacePopup, &kPatternUI::requestPatternSpace);
    connect(kBackgroundPopup, &kPatternUI::requestBackGroundColor);
}

// The key window is read before the dialog appears, while it is still the window the dialog was
// opened from. The view gets its delegate and the model before awakeFromNib. m_closed is reset so
// that a run not ended through close answers 0, even after an earlier run answered 1.
std::uint8_t kPatternUI::show(const ui::Strings& bundle, const cf::Bundle* cfBundle,
                              std::optional<std::string> printerShortName) {
    if (m_cData == nullptr || !loaded()) {
        return 0;
    }
    m_cfBundle = cfBundle;
    m_parentWindow = m_port.keyWindow();
    m_closed = 0;
    m_view->setDelegate(this);
    m_view->setCData(m_cData);
    m_view->awakeFromNib();
    m_print = std::make_unique<PatternPrint>(m_port, bundle, *m_cData, sWindow, m_parentWindow);
    showDialog(bundle, std::move(printerShortName), m_cData->getPrinterID());
    return m_closed;
}

void kPatternUI::setControlString() {
    m_port.setTitle(sWindow, localized("STEXT_PATTERNPRINT_CAP"));
    static constexpr std::pair<const char*, const char*> kTexts[] = {
        {kPrintButton, "STEXT_PATTERN_PRINT"},
        {subdialogs::kOkButton, "STEXT_PATTERN_CLOSE"},
        {subdialogs::kDefaultButton, "STEXT_PATTERN_DEFAULT"},
        {kMaxWindowButton, "STEXT_WINDOW_MAX_BUTTON"},
        {kPartButton, "STEXT_PATTERN_CLOP"},
        {kSavePaperCheck, "STEXT_PATTERN_PAPERSAVE"},
        {kPaperSourceTitle, "STEXT_PAPERSOURCE_TITLE"},
        {kUseWidthTitle, "STEXT_PATTERN_USESIZE"},
        {kOutputSizeTitle, "STEXT_OUTPUT_PAPER_SIZE"},
        {kHorizontalBox, "STEXT_PATTERN_HORIZON"},
        {kVerticalBox, "STEXT_PATTERN_VERTICAL"},
        {kXAdjustItemTitle, "STEXT_PATTERN_ADJUSTITEM"},
        {kXCountTitle, "STEXT_PATTERN_COUNT"},
        {kXIntervalTitle, "STEXT_PATTERN_ADJUSTINTERVAL"},
        {kYAdjustItemTitle, "STEXT_PATTERN_ADJUSTITEM"},
        {kYCountTitle, "STEXT_PATTERN_COUNT"},
        {kYIntervalTitle, "STEXT_PATTERN_ADJUSTINTERVAL"},
        {kRotateTitle, "STEXT_PATTERN_ROTATE90"},
        {kSizeTitle, "STEXT_PATTERN_PATSIZE"},
        {kSpaceTitle, "STEXT_PATTERN_PATSPACE"},
        {kBackgroundTitle, "STEXT_PATTERN_PATBACKGROUND"},
        {kSettingsBox, "STEXT_PATTERN_PRINTSETTING"},
        {kProcessingText, "STEXT_PATTERN_PROCESSING"},
        {kApplyCheck, "STEXT_PATTERN_APPLY"},
        {kMediumTitle, "STEXT_MEDIAPOP_TITLE"},
        {kPrintModeTitle, "STEXT_PRINTMODE_TITLE"},
        {kProfileTitle, "STEXT_OUTPUT_PROFILE_TITLE"},
    };
    for (const auto& [control, key] : kTexts) {
        setLocalizedText(control, key);
    }
    setSettingsSummary();
    // Keep this before changeWindow, which may enlarge the window at once. This frame is the one
    // that the return from the enlarged state goes back to.
    m_defaultWindowRect = m_port.windowFrame(sWindow);
    changeWindow();
}

void kPatternUI::setSettingsSummary() {
    // The loader's name for the medium ID in this region comes first. The name held by the model
    // is the fallback when the loader has none, and if that is missing too the text is left empty.
    std::optional<std::string> medium;
    // The loader's text is the caller's to free.
    if (const std::unique_ptr<char, decltype(&std::free)> name(
            Load_get_MediumName_FromMediumID2(m_cData->getMediaData(), m_Region,
                                              m_cData->mediumID()),
            &std::free);
        name != nullptr) {
        medium = name.get();
    } else {
        medium = m_cData->mediumName();
    }
    m_port.setText(sWindow, kMediumText, textOrEmpty(medium));

    const PrintModeMenu& modes = PrintModeMenuOf(m_printerID);
    // The table is passed with its size in bytes, not its number of entries. A print mode without
    // an entry gives a null key and an empty text.
    const char* modeKey = Get_MenuKeyStr(m_cData->printMode(), modes, sizeof modes);
    m_port.setText(sWindow, kPrintModeText, modeKey == nullptr ? "" : localized(modeKey));

    std::string profile;
    // Only the profile mode shows the model's output profile name; the other known modes show a
    // fixed text. A mode not listed here leaves the field empty.
    switch (m_cData->colorMode()) {
        case color_modes::kProfile:
            profile = localized(textOrEmpty(m_cData->outputProfileName()));
            break;
        case color_modes::kAutoColor:
            profile = localized("MENU_AUTO_COLOR");
            break;
        case color_modes::kMonochromePhoto:
            profile = localized("MENU_AUTO_MONOPHOTO");
            break;
        case color_modes::kNoCorrection:
            profile = localized("MENU_NO_CORRECTION");
            break;
        default:
            break;
    }
    m_port.setText(sWindow, kProfileText, profile);
}

// The order matters. The record is filled before the menus that select from it, and the full-size
// check runs before the copy for Defaults is taken, so Defaults return to the record as these
// steps left it. The model's adjustments are saved while still untouched, before a click on a cell
// can write into them.
void kPatternUI::initControls() {
    setDefaultValues();
    makeMenus();
    initCheckPatternFullSize();
    setDefaultPatternUISettings(m_patternSetting);
    m_cData->getColorAdjustValues(&m_saveColorAdjusts);
    setPatternImage();
    // Posted: the cells are made once the controls show the record and the window runs.
    doMakePatternImage();
}

void kPatternUI::makeMenus() {
    initPaperSourceList();
    makePaperSourceMenu();
    selectPaperSourceMenu();
    initOutPutPaperList();
    makeOutPutPaperMenu();
    // False selects without a message. This runs at opening and on Defaults, when the user has not
    // just chosen a paper.
    selectOutPutPaperMenu(false);
    makeLayoutMenus();
}

bool kPatternUI::monochrome() const {
    return m_cData->colorMode() == color_modes::kMonochromePhoto;
}

bool kPatternUI::greyImage() const {
    return isGreyImage(*m_cData);
}

// Starts from the settings stored for the current colour mode, then overwrites what belongs to the
// present image and adjustments: the part, the rectangles and the reference values. With kItemCyan
// on the horizontal axis, for example, referenceValue_X becomes the model's current cyan value,
// whatever was stored before.
void kPatternUI::setDefaultValues() {
    PatternUISettings& s = m_patternSetting;
    if (monochrome()) {
        m_cData->getPatternUISettingsMono(&s);
    } else {
        m_cData->getPatternUISettingsColor(&s);
    }
    const ExportImageData& image = m_cData->getExportImageData();
    s.partPrintFlg = m_cData->selRangePrint();
    s.partRect = m_cData->clopRect();
    s.imageRect = m_cData->imagePreviewRect();
    s.selectBox = image.selectBox;
    s.referenceValue_X = getRefarenceValue(*m_cData, s.xAdjustItem);
    s.referenceValue_Y = getRefarenceValue(*m_cData, s.yAdjustItem);
    if (s.paperSource == 0) {
        // The first use of the pattern takes the print dialog's paper source, but the 3 mm manual
        // feed becomes the plain manual feed.
        s.paperSource = m_cData->paperSource() == kPaperSourceManual3mm ? kPaperSourceManual
                                                                        : m_cData->paperSource();
    }
    // 0 means that no output paper has been stored yet. ID, width, height and name are taken
    // together so that the record describes one and the same paper.
    if (s.useWidth == 0) {
        s.useWidth = m_cData->paperSizeID();
        std::int32_t width = 0;
        std::int32_t height = 0;
        m_cData->getPaperSize(&width, &height);
        s.paperWSize = static_cast<std::uint32_t>(width);
        s.paperHSize = static_cast<std::uint32_t>(height);
        s.paperSizeName = m_cData->getPaperSizeName();
    }
    m_view->setPatternUISettings(s);
}

// Gives the view either the chosen part or the whole preview image. For a part, values[0] and
// values[1] are passed where the whole image passes its width and height. The caller has to start
// the build, as nothing is posted here.
void kPatternUI::setPatternImage() {
    m_view->setClopFlag(m_patternSetting.partPrintFlg);
    m_view->setSelectBox(m_patternSetting.selectBox);
    if (m_patternSetting.partPrintFlg != 0) {
        const ModelImageData& part = m_cData->getPartImageData();
        m_view->setBaseImage(m_nsBundle, part.bytes.data(), part.bytes.size(), part.values[0],
                             part.values[1]);
    } else {
        const ExportImageData& image = m_cData->getExportImageData();
        m_view->setBaseImage(m_nsBundle, image.previewData.data(), image.previewData.size(),
                             image.previewWidth, image.previewHeight);
    }
    m_view->setPatternUISettings(m_patternSetting);
}

void kPatternUI::showProcessing(bool shown) {
    m_port.setHidden(sWindow, kProcessingText, !shown);
    m_port.setHidden(sWindow, kProgressIndicator, !shown);
}

void kPatternUI::doMakePatternImage() {
    showProcessing(true);
    // Posting lets the caller finish its own changes before the cells are made. The weak pointer
    // covers two cases: lock fails once the dialog is destroyed, and the flag is false once it has
    // closed. Without the test, the call would use a dead object.
    m_port.postToMainThread([this, alive = std::weak_ptr<bool>(m_alive)] {
        if (const auto flag = alive.lock(); flag != nullptr && *flag) {
            makePatternImage();
        }
    });
}

void kPatternUI::makePatternImage() {
    if (m_view->m_imageMaking()) {
        // Asked from within the running build's event loop: the build that runs now ends first,
        // then one more is made with the settings of that moment.
        m_rebuildAsked = true;
        return;
    }
    do {
        // Cleared before the build so that a request arriving during it is noticed afterwards.
        // Requests are merged: three of them during one build lead to one further build, not
        // three.
        m_rebuildAsked = false;
        m_view->makeImageArray();
    } while (m_rebuildAsked);
    showProcessing(false);
    const std::uint64_t code = m_view->m_errCode();
    // An image too small for the pattern has a message of its own and ends here, leaving the
    // output size text as it was. Other error codes raise the general alert, and the size is still
    // drawn after it.
    if (code == kPatternImageSmall) {
        kAlert_ZORVEX_common_V600_PS::showCriticalAlertFromKey(
            m_port, sWindow, *m_nsBundle, kImageSmallMessage, nullptr, kNoCancel);
        return;
    }
    if (code != 0) {
        kAlert_ZORVEX_common_V600_PS::showAlertFromErrCode(static_cast<std::int64_t>(code), m_port,
                                                           sWindow, *m_nsBundle, kNoCancel);
    }
    drawOutputPaperSize();
}

// Applies the zoom state stored in the model without changing it, as needed at opening.
// changeWindowSize is the counterpart that switches the state.
void kPatternUI::changeWindow() {
    m_view->hiddenImageDraw();
    if (m_cData->patternWindowZoom() != 0) {
        m_port.setWindowFrame(sWindow, m_port.screenVisibleFrame(sWindow));
        setLocalizedText(kMaxWindowButton, "STEXT_WINDOW_MAX_BUTTON2");
    } else {
        m_port.setWindowFrame(sWindow, m_defaultWindowRect);
        setLocalizedText(kMaxWindowButton, "STEXT_WINDOW_MAX_BUTTON");
    }
    m_view->getFrameRect();
}

// The window is made transparent so that the resizing is not seen; changeWindowSize makes it
// opaque again. The resizing is posted ahead of the build so that the cells are made for the new
// frame.
void kPatternUI::requestMaxWindow() {
    m_port.setAlphaValue(sWindow, kTransparent);
    m_port.postToMainThread([this, alive = std::weak_ptr<bool>(m_alive)] {
        if (const auto flag = alive.lock(); flag != nullptr && *flag) {
            changeWindowSize();
        }
    });
    doMakePatternImage();
}

void kPatternUI::changeWindowSize() {
    if (m_cData->patternWindowZoom() != 0) {
        m_port.setWindowFrame(sWindow, m_defaultWindowRect);
        setLocalizedText(kMaxWindowButton, "STEXT_WINDOW_MAX_BUTTON");
        m_cData->setPatternWindowZoom(0);
    } else {
        // Taken anew at each enlarging, so that the window returns to the place and size it had
        // just before, not to those it opened with.
        m_defaultWindowRect = m_port.windowFrame(sWindow);
        m_port.setWindowFrame(sWindow, m_port.screenVisibleFrame(sWindow));
        setLocalizedText(kMaxWindowButton, "STEXT_WINDOW_MAX_BUTTON2");
        m_cData->setPatternWindowZoom(1);
    }
    m_view->showImageDraw();
    m_port.setAlphaValue(sWindow, kOpaque);
}

std::uint8_t kPatternUI::checkCenterMove() {
    if (m_cData->centerMSGNoDisplay() != 0) {
        return 1;
    }
    kPatternCenterCheck notice(m_port);
    // Any answer but 1 keeps the reference cell where it is, and the state of the
    // do-not-show-again box is then not stored either.
    if (notice.show(*m_nsBundle) != 1) {
        return 0;
    }
    m_cData->setCenterMSGNoDisplay(notice.getNoDisplayValue());
    return 1;
}

// A request during a running build is dropped here. Going through doMakePatternImage instead would
// set m_rebuildAsked and make the cells once more.
void kPatternUI::changeReferenceValue() {
    if (!m_view->m_imageMaking()) {
        doMakePatternImage();
    }
}

void kPatternUI::requestSavePaperChk() {
    const std::int32_t state = m_port.isChecked(sWindow, kSavePaperCheck) ? 1 : 0;
    if (state == m_patternSetting.paperSave) {
        return;
    }
    // No build is posted, as the cell images stay as they are. The view gets the new value before
    // its layout is asked for and the output size is drawn.
    m_patternSetting.paperSave = state;
    m_view->setPaperSave(state);
    std::uint8_t result = 0;
    m_view->getPatternInfo(&result);
    drawOutputPaperSize();
}

// Nothing happens to the model yet. The value is read in close, where 0 puts the adjustments of
// the opening back.
void kPatternUI::requestAppliesChk() {
    m_patternSetting.appliesAdjust = m_port.isChecked(sWindow, kApplyCheck) ? 1 : 0;
}

// Record and model are put back first, because the menus, control values and image set afterwards
// are taken from them. Restoring the adjustments also undoes what clicks on cells wrote into the
// model. If a build is running, the one posted here is made after it.
void kPatternUI::requestDefault() {
    if (m_makingMenus) {
        return;
    }
    m_patternSetting = m_savePatternSetting;
    m_cData->setColorAdjustValues(m_saveColorAdjusts);
    m_view->setPatternUISettings(m_patternSetting);
    makeMenus();
    setControlValues();
    setPatternImage();
    doMakePatternImage();
}

std::optional<std::string> kPatternUI::helpFileName(const PrinterFunction& function) const {
    return function.PatternHelp;
}

void kPatternUI::ok() {
    close();
}

// Cancelling does not discard anything: the working record is stored just as with OK, and the
// apply box alone decides about the adjustments.
void kPatternUI::cancel() {
    close();
}

// Refused while a build runs, since makePatternImage is then still on the call stack and goes on
// using the view and the window. The record goes back to the settings of the colour mode it was
// read from. Clearing m_alive before the modal run stops keeps calls already posted from acting on
// the closed dialog; show then returns the 1 set here.
void kPatternUI::close() {
    if (m_view->m_imageMaking() || m_makingMenus) {
        return;
    }
    m_closed = 1;
    if (monochrome()) {
        m_cData->setPatternUISettingsMono(m_patternSetting);
    } else {
        m_cData->setPatternUISettingsColor(m_patternSetting);
    }
    if (m_patternSetting.appliesAdjust == 0) {
        m_cData->setColorAdjustValues(m_saveColorAdjusts);
    }
    *m_alive = false;
    m_port.stopModal(sWindow, 0);
}

// Does nothing while the cells or menus are being made, or while there is no output paper to print
// on.
void kPatternUI::requestPatternPrint() {
    if (m_view->m_imageMaking() || m_makingMenus || !m_printable) {
        return;
    }
    PatternPrintRequest request;
    request.settings = m_patternSetting;
    // The reference values are asked of the view, not read from the record. Of the paper size only
    // the height goes into the request.
    m_view->getReferenceValue(&request.referenceValueX, &request.referenceValueY);
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    m_view->getUserPaperSize(&width, &height);
    request.sheetHeight = static_cast<std::int32_t>(height);
    // The model may by now hold the adjustments of a clicked cell, so the request carries those of
    // the opening separately.
    request.openingAdjusts = m_saveColorAdjusts;
    m_print->requestPatternPrint(request);
}

void kPatternUI::requestImageClop() {
    if (m_view->m_imageMaking()) {
        return;
    }
    kPatternSelect select(m_port);
    // The selection opens with the present part and box. Any result but 1 leaves the record and
    // the preview unchanged.
    if (select.show(*m_nsBundle, m_cData, m_patternSetting.partPrintFlg,
                    m_patternSetting.selectBox) != 1) {
        return;
    }
    PatternUISettings& s = m_patternSetting;
    s.selectBox = select.getSelectBox();
    s.partPrintFlg = select.getClopFlag();
    s.partRect = select.getPartRect();
    s.imageRect = select.getImageRect();
    // A part as large as the image is no real part. If both rectangles measure 400 by 300, the
    // view is told 0 and treats the image as whole, while the record keeps the flag that the
    // selection returned.
    const bool wholeImage =
        s.partRect.width == s.imageRect.width && s.partRect.height == s.imageRect.height;
    m_view->setClopFlag(wholeImage ? 0 : s.partPrintFlg);
    m_view->setSelectBox(s.selectBox);
    if (const std::optional<PartImage> part = select.getPartImageDataRef()) {
        m_view->setBaseImage(m_nsBundle, part->bytes.data(), part->bytes.size(),
                             static_cast<std::int32_t>(part->width),
                             static_cast<std::int32_t>(part->height));
        // Checked before the build is posted, because a part whose full-size cells overflow the
        // sheet turns the size to automatic, and the cells should be made with the size that
        // finally holds.
        checkFullSizeErr(FullSizeMode::partChosen, false);
        doMakePatternImage();
    }
}

}  // namespace pattern
