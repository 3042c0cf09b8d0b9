// The basic setup panel: the first tab of the print dialog. It shows the printer and lets the user
// choose another, the medium from a menu of media categories, the input resolution and bit depth,
// the print quality, the colour treatment or printer profile, the proof profile, the matching
// method and the number of copies; it opens the media detail, colour-matching options,
// environment and printer selection dialogs and resets its settings to the printer's defaults.
//
// Every choice is written at once into the settings model; validateUIValues then brings what
// depends on it back into agreement with the media database and tells the other panels.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "helpers/kmenu.h"
#include "mediadb/media_hints.h"
#include "panels/main_dialog_parts.h"
#include "panels/proof_profile_scan.h"
#include "print_copies.h"

namespace panels {

class kBasicSetupControl final : public main_dialog::BasicSetupPanel {
  public:
    /// The panel's layout and its controls' object names.
    static constexpr char kLayout[] = "PLBasicSetup";
    static constexpr char kPrinterTitle[] = "printerTitle";
    static constexpr char kPrinterName[] = "printerName";
    static constexpr char kPrinterSelectBtn[] = "printerSelectBtn";
    static constexpr char kMediaTitle[] = "mediaTitle";
    static constexpr char kMediumPopup[] = "mediumPopup";
    static constexpr char kMediaDetailButton[] = "mediaDetailButton";
    static constexpr char kInputResolutionBox[] = "inputResolutionBox";
    /// A radio matrix of one row: 300 ppi (column 0), 600 ppi (column 1).
    static constexpr char kInputResolutionRadio[] = "inputResolutionRadio";
    static constexpr char kInputBitBox[] = "inputBitBox";
    /// A radio matrix of one row: 8 bits (column 0), 16 bits (column 1).
    static constexpr char kInputBitRadio[] = "inputBitRadio";
    static constexpr char kPrintModeTitle[] = "printModeTitle";
    static constexpr char kPrintModePop[] = "printModePop";
    static constexpr char kOutputProfileTitle[] = "outputProfileTitle";
    static constexpr char kOutputProfilePop[] = "outputProfilePop";
    static constexpr char kProofCheckBox[] = "proofCheckBox";
    static constexpr char kProofProfilePop[] = "proofProfilePop";
    static constexpr char kMatchingMethodTitle[] = "matchingMethodTitle";
    static constexpr char kMatchingMethodPop[] = "matchingMethodPop";
    static constexpr char kIccOptionButton[] = "iccOptionButton";
    static constexpr char kCopyTitle[] = "copyTitle";
    static constexpr char kCopyEditText[] = "copyEditText";
    static constexpr char kCopyStepper[] = "copyStepper";
    static constexpr char kCopyRange[] = "copyRange";
    static constexpr char kEnvironmentButton[] = "environmentButton";
    static constexpr char kDefaultButton[] = "defaultButton";

    /// What validateUIValues brings back into agreement, by bit.
    enum ValidateBits : std::uint32_t {
        kValidatePrintMode = 0x01,
        kValidateColor = 0x02,
        kValidateInputResolution = 0x04,
        kValidateInputBit = 0x08,
        kValidateMirror = 0x10,
        kValidateProof = 0x20,
        kValidateMatchingMethod = 0x40,
        kValidatePaperSource = 0x80,
        kValidateImageSize = 0x100,
        kValidateAll = 0x1FF,
    };

    /// A panel of the layout kLayout that keeps the strip and the page setup panel of the same
    /// dialog up to date (both outlive it).
    kBasicSetupControl(const main_dialog::PartContext& context,
                       main_dialog::PreviewControlStrip& previewCtl,
                       main_dialog::PageSetupPanel& pageSetupCtl);
    ~kBasicSetupControl() override;

    // The panel template.
    void setControlString() override;
    void initControls() override;
    /// Refuses a copies field that is empty or outside 1 to 99, with the alert, and resets it.
    bool checkValuesError() override;
    void terminate() override;

    // What the main dialog asks.
    void remakeProfile() override;
    void changeMedium(std::int16_t mediumID, const std::string& mediumName) override;

    /// Brings the settings that depend on the changed ones (`bits`, ValidateBits) back into
    /// agreement with the media database, in a fixed order, with alerts and notifications.
    void validateUIValues(std::uint32_t bits);

    /// The medium identifier marked last in the media menu.
    std::int16_t getSelectMediumMenu() const { return m_tag; }

  private:
    // basic_setup_panel.cpp: wiring of the controls' actions.
    void connectActions();
    /// A critical alert of the string-table key `messageKey` over the key window.
    void showCriticalAlert(const char* messageKey);
    /// Selects the pop-up's item with `tag`, else its first item.
    void selectTagOrFirst(std::string_view popUp, int tag);

    // basic_setup_media.cpp: the media list and its two-level menu.
    void initMediumList();
    /// -50 without a media list; else 0.
    std::int32_t makeMadiumMenu();
    void selectMediumMenu(std::int16_t mediumID);
    void eraseMarkMediumMenu();
    /// Marks the medium in its category's submenu and shows it (or `shown`, the item the user
    /// chose) on the category item, which becomes the selected one; false when the menu has no
    /// such item.
    bool markMedium(std::uint16_t category, std::int16_t mediumID,
                    const std::optional<ui::MenuItem>& shown);
    ui::MenuItem createMenuItem(const std::string& title, std::int16_t tag, bool enabled,
                                std::int32_t inkType) const;
    void changeMadiaColumns();
    void madiaConstrains();
    /// The ink-system alert when the medium needs another black ink than the printer has.
    void alertInkSystem(std::int32_t mediumInkSystem);

    // basic_setup_quality.cpp: input resolution, input bit depth and print quality.
    /// The cells of the input resolution and input bit matrices.
    static constexpr ui::Cell kFirstColumn{0, 0};
    static constexpr ui::Cell kSecondColumn{0, 1};
    /// The settings model's input resolution and input bit depth.
    static constexpr std::uint16_t kInputResolution300ppi = 1;
    static constexpr std::uint16_t kInputResolution600ppi = 2;
    static constexpr std::uint16_t kInputBit8Bits = 0;
    static constexpr std::uint16_t kInputBit16Bits = 1;
    static constexpr std::uint16_t kInputBit16BitsSecondKind = 2;
    bool validateInputResolution();
    void validateInputBit();
    /// Whether the stored medium takes the input bit `kind` at the stored resolution.
    bool supportsInputBit(std::uint16_t kind) const;
    void initPrintModeList();
    bool selectPrintMode(std::int32_t mode);
    void setPrintMethodResID();
    void requestPrintModePop();
    void requestInputResolutionRadio();
    void requestInputBitRadio();

    // basic_setup_profiles.cpp: colour treatment, output and proof profiles, matching method.
    void initColorList();
    void initOutPutProfileList();
    void initOutPutProfileMenuList();
    void makeOutputProfileMenu();
    void selectOutputProfileMenu();
    void initProofProfileList();
    void makeProofProfileMenu();
    void selectProofProfileMenu();
    /// Starts the scan of the proof profiles on a worker; its list is taken on the main thread.
    void makeProofProfileSelectorBack();
    void remakeOutPutProfileSelector();
    void remakeProofProfileSelector();
    void validateProfileSelector();
    void makeMatchingMethodPop();
    void enableDisableControls();
    void setProofCheckBox();
    void setProofPop();
    void setICCOptionButton();
    void setMatchingMethodPop();
    void requestOutputProfilePop();
    void requestProofCheckBox();
    void requestProofProfilePop();
    void requestMatchingMethodPop();
    /// Validates the preview-proof flag, updates the strip and posts kImageUpdateNotification.
    void proofChanged();
    /// The stored medium's optimise-mode hint; 0 when the media database has none.
    std::uint32_t optimizeModeHint() const;
    /// The stored medium's hint; 0 when the media database has none.
    std::uint32_t mediumHint() const;
    /// The list row (from 1) of the item selected in a profile pop-up whose item rows are
    /// `itemRows`; 0 for none.
    std::int32_t selectedProfileRow(std::string_view popUp,
                                    const std::vector<std::int32_t>& itemRows) const;
    /// Makes the model's proof profile the one of row `row` of the proof list.
    void storeProofProfile(std::int32_t row);
    /// Takes a finished scan's proof list in place of the current one and shows it.
    void takeProofProfileList(MenuDataArray list);

    /// Matching methods (the keys of the intent menu).
    static constexpr std::int16_t kMatchingPerceptual = 0;
    static constexpr std::int16_t kMatchingLabo = 1;
    static constexpr std::int16_t kMatchingAbsolute = 4;

    /// The list row (from 1) that each item of the output and proof pop-ups shows, by the
    /// item's position; 0 for a separator. An item's tag is the profile's device model, which
    /// several profiles share.
    std::vector<std::int32_t> m_outputProfItemRows;
    std::vector<std::int32_t> m_proofProfItemRows;

    // basic_setup_validation.cpp: the paper source check of validateUIValues and the copies.
    /// The proof preview's profile check; true when the medium's own profile is missing.
    bool validateProofProfile();
    /// Rebuilds the matching-method pop-up and keeps a method that the medium and the colour
    /// treatment allow.
    void validateMatchingMethod(std::uint32_t optimizeHint);
    void validatePaperSource();
    /// Whether the text is a whole number of copies in the range.
    static bool copiesAcceptable(std::string_view text);
    void validateInkImpact(std::uint32_t mediumHint, std::uint32_t optimizeHint);
    void requestCopies();
    /// The copies field changed: the stepper follows a number it can take, then the copies.
    void copyFieldChanged();
    /// The copies stepper changed: the field follows, then the copies.
    void copyStepperChanged();

    // basic_setup_dialogs.cpp: the dialogs the panel opens, and the printer's defaults.
    void requestPrinterSelect();
    void requestPaperDetail();
    void requestICCOption();
    void requestEnvironmentSet();
    void requestDefault();

    main_dialog::PreviewControlStrip& m_previewCtl;
    main_dialog::PageSetupPanel& m_pageSetupCtl;

    std::int16_t m_tag = 0;  ///< the medium identifier marked last in the media menu
    MenuDataArray m_medium_menuList = nullptr;
    MenuDataArray m_printMode_menuList = nullptr;
    MenuDataArray m_color_List = nullptr;
    MenuDataArray m_outputProf_List = nullptr;
    MenuDataArray m_outputProf_menuList = nullptr;
    MenuDataArray m_proofProf_menuList = nullptr;
    /// The printer whose media m_medium_menuList lists.
    std::int32_t m_mediumListPrinterID = 0;
    /// The ink system under which the media database was filtered for m_medium_menuList.
    std::int32_t m_mediumListInkSystem = 0;

    ProofProfileScan m_proofScan;
};

}  // namespace panels
