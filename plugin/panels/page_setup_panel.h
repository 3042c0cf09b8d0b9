// The page setup panel: the second tab of the print dialog. The user chooses the paper source, the
// output paper (the model's sizes and those of the user's own that the source takes), borderless
// printing, enlargement or reduction (fit to the paper, to the roll width, or a magnification),
// the print direction and the image's place on the sheet or roll; the panel shows the input and
// output image sizes in the chosen unit and opens the roll options, roll width and custom paper
// dialogs. Every choice is written at once into the settings model, then the controls are redrawn
// from it and the preview and the other panels are told through notifications.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cf/notification_center.h"
#include "dialogs/value_controls.h"
#include "helpers/kmenu.h"
#include "panels/main_dialog_parts.h"

namespace panels {

class kPageSetupControl final : public main_dialog::PageSetupPanel {
  public:
    /// The panel's layout and its controls' object names.
    static constexpr char kLayout[] = "PLPageSetup";
    static constexpr char kInputImageSizeTitle[] = "inputImageSizeTitle";
    static constexpr char kInputImageSize[] = "inputImageSize";
    static constexpr char kNoFrameChk[] = "noFrameChk";
    static constexpr char kExpansionReductionChk[] = "expansionReductionChk";
    static constexpr char kFitPaperSizeRadio[] = "fitPaperSizeRadio";
    static constexpr char kFitRollWidthRadio[] = "fitRollWidthRadio";
    static constexpr char kFitMagnificationRadio[] = "fitMagnificationRadio";
    static constexpr char kMagnificationEText[] = "magnificationEText";
    static constexpr char kMagnificationPerText[] = "magnificationPerText";
    static constexpr char kMagnificationStepper[] = "magnificationStepper";
    static constexpr char kOutputImageSizeTitle[] = "outputImageSizeTitle";
    static constexpr char kOutputImageSize[] = "outputImageSize";
    static constexpr char kOutputSizeTitle[] = "outputSizeTitle";
    static constexpr char kOutputSizePopup[] = "outputSizePopup";
    static constexpr char kPrintDirectionBox[] = "printDirectionBox";
    static constexpr char kPrintSideRadio[] = "printSideRadio";
    static constexpr char kPrintLengthRadio[] = "printLengthRadio";
    static constexpr char kPrintLayoutTitle[] = "printLayoutTitle";
    static constexpr char kPrintLayoutPopup[] = "printLayoutPopup";
    static constexpr char kRollLayoutTitle[] = "rollLayoutTitle";
    static constexpr char kRollLayoutPopup[] = "rollLayoutPopup";
    static constexpr char kTopLayoutTitle[] = "topLayoutTitle";
    static constexpr char kTopLayoutEText[] = "topLayoutEText";
    static constexpr char kTopLayoutRange[] = "topLayoutRange";
    static constexpr char kLeftLayoutTitle[] = "leftLayoutTitle";
    static constexpr char kLeftLayoutEText[] = "leftLayoutEText";
    static constexpr char kLeftLayoutRange[] = "leftLayoutRange";
    static constexpr char kPaperSourceTitle[] = "paperSourceTitle";
    static constexpr char kPaperSourcePopup[] = "paperSourcePopup";
    static constexpr char kRollOptionButton[] = "rollOptionButton";
    static constexpr char kCustomSizeButton[] = "customSizeButton";
    static constexpr char kDefaultButton[] = "defaultButton";

    /// A panel of the layout kLayout that keeps the strip of the same dialog up to date (the strip
    /// outlives it). It observes the layout, magnification, position and image size changes of
    /// the other parts until terminate.
    kPageSetupControl(const main_dialog::PartContext& context,
                      main_dialog::PreviewControlStrip& previewCtl);
    ~kPageSetupControl() override;

    // The panel template (page_setup_panel.cpp, but checkValuesError: page_setup_sizes.cpp).
    void setControlString() override;
    void initControls() override;
    /// Refuses a magnification or position that cannot be taken, with the alert, and corrects it.
    bool checkValuesError() override;
    void terminate() override;

    // What the main dialog and the basic setup panel ask.
    std::uint32_t checkIamgeSize() override;  // page_setup_sizes.cpp
    void changePaperSource() override;        // page_setup_paper.cpp

    /// Recomputes which controls are enabled from the settings model (page_setup_panel.cpp).
    void setEnableDisable();

    /// The output and input image sizes in the model's unit: hundredths of a millimetre (unit 2)
    /// or thousandths of an inch (unit 4) (page_setup_sizes.cpp).
    void calcOutputImageSize(std::int32_t* width, std::int32_t* height) const;
    void calcInputImageSize(std::int32_t* width, std::int32_t* height) const;

  private:
    // page_setup_panel.cpp: texts, controls, wiring, enabling, radios and layout menus.
    void connectActions();
    /// A critical alert of the string-table key `messageKey` over the key window.
    void showCriticalAlert(const char* messageKey);
    /// The range texts beside the top and left fields for the model's unit.
    void setLayoutRange();
    /// Shows the roll layout or the print layout and the position fields as the preview shows
    /// the roll or the sheet.
    void setLayout();
    void setFitTypeRadio();
    void setDirectionRadio();
    void makePrintLayoutMenu();
    void makeRollLayoutMenu();
    void requestExpansionReduction();
    /// Takes the fit type `fitType` unless it is already chosen, selecting `fieldToSelect` when
    /// given, then shows the radios, the magnification within its limits and the enabling; false
    /// when it was already chosen.
    bool takeFitType(std::int32_t fitType, const char* fieldToSelect = nullptr);
    void requestFitPaperSizeRadio();
    void requestFitRollWidthRadio();
    void requestFitMagnificationRadio();
    /// Takes the print direction `direction` (0 lengthwise, 1 sideways) when it is another.
    void requestPrintDirection(std::int32_t direction);
    void requestPrintSideRadio();
    void requestPrintLengthRadio();
    void requestLayoutMenu();
    void requestRollLayoutMenu();

    // page_setup_paper.cpp: the paper source and the output paper, with the user's own sizes.
    void initPaperSourceList();
    void initOutPutPaperList();
    void makeOutPutPaperMenu();
    /// Selects the model's paper; one the list lacks gives way to a paper of the list, with the
    /// alert when `alert` is set.
    void selectOutPutPaperMenu(bool alert);
    void requestPaperSource();
    void requestOutputMenu();
    /// A row of the output paper list; sizes in tenths of a millimetre.
    struct PaperRow {
        std::int32_t sizeID = 0;
        std::string name;
        std::int32_t width = 0;
        std::int32_t height = 0;
        bool enabled = true;
    };
    /// The output paper list's row `row` (from 0); none beyond the list.
    std::optional<PaperRow> outputPaperRow(std::int32_t row) const;
    /// The title of a paper's menu item: its name and its size in the model's unit.
    std::string outputPaperTitle(const PaperRow& paper) const;

    // page_setup_dialogs.cpp: borderless printing, the roll and custom paper dialogs, defaults.
    /// Runs the roll width dialog on `rollWidth`; true when it was confirmed.
    bool showRollWidthSelectDialog(RollWidthValues* rollWidth);
    void requestNoFrame();
    void requestRollPaperOption();
    void requestCustomSizeButton();
    void requestDefault();

    // page_setup_sizes.cpp: the image sizes, the magnification and the position fields, and the
    // notifications the panel observes.
    void setInputImageSize();
    void setOutputImageSize();
    /// Sets the magnification field ("%3.2f") and the stepper from the model.
    void showMagnificationValue();
    /// Sets the top and left fields to millimetre or inch entry for the model's unit.
    void setPositionFieldsUnit();
    void setTopPositionValue();
    void setLeftPositionValue();
    void setCDataTopPositionValue();
    void setCDataLeftPositionValue();
    void setCenterPositionValue();
    void setDefaultPositionValue();
    /// 1 when the value was corrected; the alert only when `alert` is set.
    std::int32_t checkMagnificationValue(bool alert);
    std::int32_t checkTopLayoutValue(bool alert);
    std::int32_t checkLeftLayoutValue(bool alert);
    void requestMagnificationField();
    void requestMagnificationStepper();
    void requestTopLayoutPosition();
    void requestLeftLayoutPosition();
    void changeLayout();
    void changeMagnificationValue();
    void changePositionValue();
    void changeImageSize();
    /// Connects the magnification field and stepper and the top and left fields to their
    /// actions, with the keystroke filters of their value controls (connectActions calls it).
    void connectSizeControls();
    /// Registers the four observed notifications (the constructor calls it); stopObserving, which
    /// terminate calls, removes them, as destroying the panel does.
    void observeNotifications();
    void stopObserving();
    /// "width <w><unit> x height <h><unit>" with the sizes cut to the unit's decimals.
    std::string imageSizeText(std::int32_t width, std::int32_t height) const;
    /// Stores a magnification in hundredths of a percent.
    void storeMagnification(std::int32_t hundredths);
    /// Fit type 2, with its radio and the preview frame told, unless it is already.
    void switchToMagnification();
    /// The output size, the preview and a centred position after a new magnification.
    void magnificationChanged();
    void showPosition(const char* field, std::int32_t hundredthsMm);
    /// The position typed into `field` (hundredths of a millimetre), the field rewritten with
    /// the limit it passes unless the image is centred; none for text that is no number.
    std::optional<std::int32_t> typedPosition(const char* field);
    /// The top or the left position field, with its value in the model.
    enum class PositionSide { top, left };
    std::int32_t storedPosition(PositionSide side) const;
    /// Whether the position fields describe the sheet as the roll preview shows it for a
    /// sideways print: upright, with the image turned on it, where the layout preview (whose
    /// sheet the model's position is measured on) turns the sheet.
    bool positionsOnRollSheet() const;
    /// What the side's field shows, in hundredths of a millimetre: the model's position, or
    /// while positionsOnRollSheet, where the image lies on the upright sheet.
    std::int32_t shownPosition(PositionSide side) const;
    /// Stores the side's field; a changed position makes the layout custom.
    void requestLayoutPosition(PositionSide side);
    /// The check of the side's field; a left value beyond the limits also resizes the preview.
    std::int32_t checkLayoutValue(PositionSide side, bool alert);

    myDoubleStepper m_magnificationStepperControl{m_port, m_panel, kMagnificationStepper,
                                                  &m_magnificationField};
    magnificationTextField m_magnificationField{m_port, m_panel, kMagnificationEText, m_nsBundle,
                                                &m_magnificationStepperControl};
    positionTextField m_topLayoutField{m_port, m_panel, kTopLayoutEText, m_nsBundle};
    positionTextField m_leftLayoutField{m_port, m_panel, kLeftLayoutEText, m_nsBundle};

    main_dialog::PreviewControlStrip& m_previewCtl;

    MenuDataArray outputPaper_menuList = nullptr;  ///< owned
    MenuDataArray paperSource_menuList = nullptr;  ///< owned
    MenuDataArray customPaper_List = nullptr;      ///< the settings model's, never released here

    cf::NotificationCenter::Observer m_layoutObserver;
    cf::NotificationCenter::Observer m_magnificationObserver;
    cf::NotificationCenter::Observer m_positionObserver;
    cf::NotificationCenter::Observer m_imageSizeObserver;
};

}  // namespace panels
