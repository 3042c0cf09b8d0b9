// The test-pattern dialog: one sheet on which the image, or a chosen part of it, is repeated in a
// grid while one colour adjustment changes from column to column and another from row to row.
//
// The colour and monochrome tabs open it on the settings model. It works on a copy of the model's
// pattern settings of the current colour mode (the working record), keeps paper source, output
// paper, axes and layout consistent (pattern_axes.h), shows the sheet in the pattern preview,
// opens the part selection (part_select.h) and prints the sheet (pattern_print.h). A click on a
// preview cell writes that cell's adjustments into the model; closing stores the working record in
// the model and, unless the apply box is on, puts the adjustments of the opening back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cf/bundle.h"
#include "common_data.h"
#include "helpers/kmenu.h"
#include "helpers/pop_menu.h"
#include "pattern/pattern_view.h"
#include "setting_groups.h"
#include "subdialogs/sub_dialog_base.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace pattern {

class PatternPrint;

/// The dialog's layout.
inline constexpr char kPatternUILayout[] = "PLPatternUI";

class kPatternUI : public subdialogs::kSubDialogBaseClass, public kPatternViewDelegate {
  public:
    // The controls' object names (the close button is the base's OK button, so that Return and
    // the window's own close end the dialog through close as well).
    static constexpr char kPaperSourceTitle[] = "paperSourceTitle";
    static constexpr char kPaperSourcePopup[] = "paperSourcePopup";
    static constexpr char kUseWidthTitle[] = "useWidthTitle";
    static constexpr char kUseWidthPopup[] = "useWidthPopup";
    static constexpr char kOutputSizeTitle[] = "outputSizeTitle";
    static constexpr char kOutputSizeText[] = "outputSizeText";
    static constexpr char kSavePaperCheck[] = "savePaperCheck";
    static constexpr char kHorizontalBox[] = "horizontalBox";
    static constexpr char kVerticalBox[] = "verticalBox";
    static constexpr char kXAdjustItemTitle[] = "xAdjustItemTitle";
    static constexpr char kXAdjustItemPopup[] = "xAdjustItemPopup";
    static constexpr char kXCountTitle[] = "xCountTitle";
    static constexpr char kXCountPopup[] = "xCountPopup";
    static constexpr char kXIntervalTitle[] = "xIntervalTitle";
    static constexpr char kXIntervalPopup[] = "xIntervalPopup";
    static constexpr char kYAdjustItemTitle[] = "yAdjustItemTitle";
    static constexpr char kYAdjustItemPopup[] = "yAdjustItemPopup";
    static constexpr char kYCountTitle[] = "yCountTitle";
    static constexpr char kYCountPopup[] = "yCountPopup";
    static constexpr char kYIntervalTitle[] = "yIntervalTitle";
    static constexpr char kYIntervalPopup[] = "yIntervalPopup";
    static constexpr char kSwapButton[] = "swapButton";
    static constexpr char kRotateTitle[] = "rotateTitle";
    static constexpr char kRotatePopup[] = "rotatePopup";
    static constexpr char kSizeTitle[] = "sizeTitle";
    static constexpr char kSizePopup[] = "sizePopup";
    static constexpr char kSpaceTitle[] = "spaceTitle";
    static constexpr char kSpacePopup[] = "spacePopup";
    static constexpr char kBackgroundTitle[] = "backgroundTitle";
    static constexpr char kBackgroundPopup[] = "backgroundPopup";
    static constexpr char kSettingsBox[] = "settingsBox";
    static constexpr char kMediumTitle[] = "mediumTitle";
    static constexpr char kMediumText[] = "mediumText";
    static constexpr char kPrintModeTitle[] = "printModeTitle";
    static constexpr char kPrintModeText[] = "printModeText";
    static constexpr char kProfileTitle[] = "profileTitle";
    static constexpr char kProfileText[] = "profileText";
    static constexpr char kProgressIndicator[] = "progressIndicator";
    static constexpr char kProcessingText[] = "processingText";
    static constexpr char kMaxWindowButton[] = "maxWindowButton";
    static constexpr char kPrintButton[] = "printButton";
    static constexpr char kPartButton[] = "partButton";
    static constexpr char kApplyCheck[] = "applyCheck";
    static constexpr char kTopIconLow[] = "topIconLow";
    static constexpr char kTopIconHigh[] = "topIconHigh";
    static constexpr char kTopSeparator[] = "topSeparator";
    static constexpr char kLeftIconLow[] = "leftIconLow";
    static constexpr char kLeftIconHigh[] = "leftIconHigh";
    static constexpr char kLeftSeparator[] = "leftSeparator";

    explicit kPatternUI(ui::Port& port);
    ~kPatternUI() override;

    kCommonDataClass_ZORVEX_common_V600_PS* cData() const { return m_cData; }
    void setCData(kCommonDataClass_ZORVEX_common_V600_PS* data) { m_cData = data; }

    /// Runs the dialog modally above the key window with the plug-in's texts `bundle` and the
    /// printer bundle `cfBundle` (not owned) for the printer `printerShortName`: 1 once it ended
    /// through close, else 0 (no window, or no settings model).
    std::uint8_t show(const ui::Strings& bundle, const cf::Bundle* cfBundle,
                      std::optional<std::string> printerShortName);

    // What the preview asks of the dialog.
    /// Whether the reference cell may move: at once when the model says not to ask, else the
    /// notice "PLPatternCenterCheck" decides (its do-not-show-again box goes into the model).
    std::uint8_t checkCenterMove() override;
    /// The reference cell moved: the cells are made again unless they are being made.
    void changeReferenceValue() override;

    bool makingMenus() const { return m_makingMenus; }
    void setM_makingMenus(bool making) { m_makingMenus = making; }
    /// Stores the paper source of the working record.
    void setPaperSourceValue(std::int32_t source) { m_patternSetting.paperSource = source; }
    /// The record as it was when the dialog opened (Defaults return to it).
    void getDefaultPatternUISettings(PatternUISettings* settings) const {
        *settings = m_savePatternSetting;
    }
    void setDefaultPatternUISettings(const PatternUISettings& settings) {
        m_savePatternSetting = settings;
    }

    /// The working record.
    const PatternUISettings& patternSetting() const { return m_patternSetting; }
    /// The model's adjustments as they were when the dialog opened.
    const ColorAdjustValues& savedColorAdjusts() const { return m_saveColorAdjusts; }
    /// The preview; none before the dialog's window is loaded.
    PatternView* view() const { return m_view.get(); }
    /// The dialog's window and the plug-in's texts (during a run).
    const std::string& window() const { return sWindow; }
    const ui::Strings* bundle() const { return m_nsBundle; }
    const cf::Bundle* cfBundle() const { return m_cfBundle; }

    // The actions of the controls, as the user's choices call them.
    void close();
    void requestDefault() override;
    void requestPatternPrint();
    void requestImageClop();
    void requestMaxWindow();
    void requestPaperSource();
    void requestUseWidth();
    void requestSavePaperChk();
    void requestAppliesChk();
    void requestAdjustItem();
    void requestAdjustCount();
    void requestAdjustInterval();
    void requestSwapAdjustAxis();
    void requestRotate();
    void requestPatternSize();
    void requestPatternSpace();
    void requestBackGroundColor();

    /// What the full-size check does with a layout whose full-size cells overflow the sheet.
    enum class FullSizeMode : int {
        sizeChosen = 1,   ///< the size was just set to full: refused with a message
        otherChoice = 2,  ///< another choice changed: asks (or silently turns to automatic)
        partChosen = 3,   ///< a part of the image was chosen: turns to automatic with a message
    };
    /// 1 when the change that was just made must be taken back (see FullSizeMode); 0 otherwise.
    std::int32_t checkFullSizeErr(FullSizeMode mode, bool ask);

    /// Whether the full-size cells of `settings` overflow the sheet; by default the preview's
    /// layout of the record decides. Tests put their own answer here.
    using OverflowCheck = std::function<bool(const PatternUISettings& settings)>;
    void setOverflowCheck(OverflowCheck check) { m_overflowCheck = std::move(check); }

  protected:
    void setControlString() override;
    void initControls() override;
    void setControlValues() override;
    void ok() override;
    void cancel() override;
    std::optional<std::string> helpFileName(const PrinterFunction& function) const override;

  private:
    // Opening (pattern_dialog.cpp).
    void connectControls();
    void setSettingsSummary();
    void setDefaultValues();
    void makeMenus();
    void setPatternImage();
    void doMakePatternImage();
    void makePatternImage();
    void showProcessing(bool shown);
    void changeWindow();
    void changeWindowSize();
    bool greyImage() const;
    bool monochrome() const;

    // Paper source, output paper and output size (pattern_dialog_paper.cpp).
    void initPaperSourceList();
    void makePaperSourceMenu();
    void selectPaperSourceMenu();
    void initOutPutPaperList();
    void makeOutPutPaperMenu();
    std::int32_t returnGetOutPutPaperIndex(std::int32_t identifier, std::uint32_t width,
                                           std::uint32_t height,
                                           const std::optional<std::string>& name) const;
    void selectOutPutPaperMenu(bool withMessage);
    void takeOutputPaperEntry(std::int32_t index);
    void paperSourceChanged(bool withMessage);
    void drawOutputPaperSize();
    std::string getOutputPaperSizeStr(std::uint32_t width, std::uint32_t height) const;
    std::string paperDimension(std::uint32_t tenthsOfMillimetre) const;

    // Axes and layout (pattern_axes.cpp).
    void makeXAdjustItemMenu();
    void makeYAdjustItemMenu();
    /// The items of `table` (its whole size `bytes`), the other axis's item `otherItem` disabled.
    void makeItemMenu(const char* popUp, const PopMenuTbl* table, std::int64_t bytes,
                      std::int32_t otherItem);
    void makeLayoutMenu(const char* popUp, const PopMenuTbl* table, std::int64_t bytes);
    void makeCountMenu(const char* popUp, std::int32_t axisItem);
    void makeIntervalMenu(const char* popUp);
    void makeLayoutMenus();
    void makePatternSizeMenu();
    void adjustItemMenuExclusion();
    void patternSizeMenuExclusion();
    void backColorMenuExclusion();
    void savePaperCheckBoxExclusion(bool reset);
    void initCheckPatternFullSize();
    void rebuildCountMenus();
    void selectLayoutValues();
    void tellViewCounts();
    void tellViewIntervals();
    void setAdjustIcon();
    void settingAdjustIcons(std::int32_t item, const char* lowView, const char* highView,
                            const char* separator, bool exchanged);
    void setSwapEnabled(bool enabled);
    bool layoutOverflows() const;
    void setSizeAuto();
    /// The tag chosen in `popUp`, or `current` when none is selected.
    std::int32_t chosenTag(const char* popUp, std::int32_t current) const;
    /// The full-size check after another choice, asking: true when the choice is taken back.
    bool sizeCheckRefuses();
    /// Stores the choice of `popUp` in `field`; false when nothing changed or the size check
    /// (with `sizeCheck`) took it back.
    bool changeLayoutValue(const char* popUp, std::int32_t PatternUISettings::*field,
                           bool sizeCheck);

    kCommonDataClass_ZORVEX_common_V600_PS* m_cData = nullptr;
    const cf::Bundle* m_cfBundle = nullptr;
    std::string m_parentWindow;
    std::unique_ptr<PatternView> m_view;
    std::unique_ptr<PatternPrint> m_print;
    PatternUISettings m_patternSetting;
    PatternUISettings m_savePatternSetting;
    ColorAdjustValues m_saveColorAdjusts;
    ui::Rect m_defaultWindowRect;
    MenuDataArray m_paperSourceList = nullptr;
    MenuDataArray m_outPutPaperList = nullptr;
    bool m_makingMenus = false;
    /// A build of the preview was asked for while one ran; it follows once that one has ended.
    bool m_rebuildAsked = false;
    OverflowCheck m_overflowCheck;
    std::uint8_t m_closed = 0;
    /// False while the output paper menu is empty: the sheet has no paper to print on.
    bool m_printable = true;
    /// Cleared when the dialog closes: calls posted for later then do nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace pattern
