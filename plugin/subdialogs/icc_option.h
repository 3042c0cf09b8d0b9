// The colour-matching options dialog: the colour engine that matches with ICC profiles (the
// plug-in's own or the host's), black point compensation, and paper colour simulation for the
// proof.
//
// Black point compensation counts only with the host's engine: with the plug-in's own the box shows
// off and cannot be used, while the stored value is kept for a later switch. The host's engine can
// be chosen only when it is installed; choosing it otherwise explains why and opens the help page
// on it. A value that differs from the host's own black point setting is confirmed first. When
// the image's or the display's profile is an ICC version 4 profile and the host's engine is
// installed, the engine cannot be changed here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "printer/printer_function.h"
#include "rastercore/common_info_table.h"
#include "setting_groups.h"
#include "subdialogs/sub_dialog_base.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace subdialogs {

class kICCOption : public kSubDialogBaseClass {
  public:
    /// The window's layout and its controls' object names.
    static constexpr char kLayout[] = "PLICCOption";
    static constexpr char kConvertEngineTitle[] = "convertEngineTitle";
    static constexpr char kConvertEnginePopup[] = "convertEnginePopup";
    static constexpr char kBlackCorectChk[] = "blackCorectChk";
    static constexpr char kProofOptionGroupBox[] = "proofOptionGroupBox";
    static constexpr char kPaperColorSimulationChk[] = "paperColorSimulationChk";

    /// The engines, as the menu's tags.
    static constexpr std::int32_t kNormalEngine = 1;
    static constexpr std::int32_t kHostEngine = 2;

    explicit kICCOption(ui::Port& port);
    ~kICCOption() override;

    /// Runs the dialog modally above the key window for the printer `printerShortName` of model
    /// `printerID` over a copy of `*values`. `hostType` is the host's kind, `installAdobeCMM` 1
    /// when the host's engine is installed, `firstBPCValue` the host's black point setting, and
    /// `profile` the image's source profile. 1 when OK stored the choices into `*values`; 0 on
    /// Cancel, with `*values` untouched.
    std::uint8_t show(const ui::Strings& bundle, std::optional<std::string> printerShortName,
                      std::int32_t printerID, std::uint8_t hostType, std::uint8_t installAdobeCMM,
                      std::uint8_t firstBPCValue, const ProfileTable& profile,
                      ICCOptionValues* values);

  protected:
    void setControlString() override;
    /// Shows the working copy; the engine menu is locked while a version 4 profile meets the
    /// installed host engine.
    void setControlValues() override;
    void readControlValues() override;
    void commitWorkingCopy() override;
    void takeDefaults(const UISave& defaults) override;
    /// Opens the dialog's help page; nothing when the model has no capability record.
    void requestHelp() override;

  private:
    void makeConvertEngineMenu();
    /// The black point box for `engine`: the working copy's value, usable, for the host's
    /// engine; off and unusable for any other. The working copy stays as it is.
    void setBlackCorectBox(std::int32_t engine);
    void requestConvertEngineMenu();
    void requestBlackCorectBox();
    /// Asks whether to use a black point setting other than the host's; true unless the user
    /// cancels.
    bool confirmBlackPointChange();
    bool hostEngineInstalled() const { return m_installAdobeCMM == 1; }

    ICCOptionValues* m_ioIccOptions = nullptr;
    ICCOptionValues m_iccOptions;
    std::uint8_t m_installAdobeCMM = 0;
    std::uint8_t m_firstBPCValue = 0;
    std::uint8_t m_iccV4 = 0;
    std::uint8_t m_applicationType = 0;
};

}  // namespace subdialogs
