// The media detail dialog: the printer-side handling of the medium for one print, in the one of
// three prepared layouts that fits the printer's class (the legacy group, models with
// calibration, the others), placed into the window's container.
//
// The opener hands a record of its own; the dialog works on a copy and writes it back only on OK.
// The blur-prevention byte is not shown and comes back as it came; Defaults show the model's
// default settings of every other field.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cf/bundle.h"
#include "printer/printer_function.h"
#include "setting_groups.h"
#include "subdialogs/media_detail_view.h"
#include "subdialogs/sub_dialog_base.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace subdialogs {

class kMediaDetail : public kSubDialogBaseClass {
  public:
    /// The window's layout, its container and the three layouts placed into it.
    static constexpr char kLayout[] = "PLMediaDetail";
    static constexpr char kMediaDetailSubView[] = "mediaDetailSubView";
    static constexpr char kLegacyView[] = "PLMediaDetailLegacy";
    static constexpr char kType1View[] = "PLMediaDetailType1";
    static constexpr char kType2View[] = "PLMediaDetailType2";

    explicit kMediaDetail(ui::Port& port);
    ~kMediaDetail() override;

    /// The layout for the model: the legacy group's, else the one for models with calibration,
    /// else the third.
    static const char* layoutFor(std::int32_t printerID);

    /// Runs the dialog modally above the key window for the printer `printerShortName` of model
    /// `printerID` (its capability record `function`, not owned, names the help page), with the
    /// medium `mediumID` of the media database `mediaData` (none: no hints to read), printed at
    /// quality `printMode` from `paperSource`, over a copy of `*values`. 1 when OK stored the
    /// values into `*values`; 0 on Cancel, with `*values` untouched.
    std::uint8_t show(const ui::Strings& bundle, const PrinterFunction* function,
                      const cf::Bundle* cfBundle, std::optional<std::string> printerShortName,
                      std::uint8_t* mediaData, std::int32_t printerID, std::int16_t mediumID,
                      std::int32_t optimize, std::int32_t printMode, std::int16_t method,
                      std::int16_t resolution, std::int32_t paperSource, std::uint8_t noFrame,
                      MediaDetailValues* values);

  protected:
    void setControlString() override;
    void setControlValues() override;
    void readControlValues() override;
    void commitWorkingCopy() override;
    void takeDefaults(const UISave& defaults) override;
    std::optional<std::string> helpFileName(const PrinterFunction& function) const override;

  private:
    /// Places the model's layout into the container (once per window) and shows it alone.
    void placeLayout(const char* layout);

    const PrinterFunction* m_Func = nullptr;
    MediaDetailValues* m_ioDetails = nullptr;
    MediaDetailValues m_details;
    std::unique_ptr<kMediaDetailView> m_view;
};

}  // namespace subdialogs
