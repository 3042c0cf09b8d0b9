// Recording doubles of the main dialog's parts for its tests: every panel, the preview control
// strip, the preview and the borderless-medium dialog write each call they receive into one call
// log shared by the parts of an opening, in the order of the calls, and answer what the test set.
//
// Log entries are "<part>.<call>" with the call's main argument after a space where it has one:
//   "basic.setPrinterInfo 12"  "page.initControls"  "color.checkValuesError"  "history.terminate"
//   "basic.remakeProfile"  "basic.changeMedium 7 Premium Glossy"  "page.checkIamgeSize"
//   "strip.placeIn PLMainUI/baseView2"  "strip.removeFromHostView"
//   "preview.placeIn PLMainUI/baseView2"  "preview.setPreviewImageData 640x480"
//   "preview.checkImageInArea"  "preview.terminate" "page.changePaperSource"
//   "strip.previewProofEnableDisable"  "strip.validatePreviewMenu" "media.show"
// Parts: basic, page, color, mono, history, maintenance, strip, preview, media.
//
// setPrinterInfo is the panel base's own (not virtual) call: a panel logs it from the
// initControls call the base makes after taking the printer, which is known by the capability
// record the base has just made (the double releases it again, so a later direct initControls
// logs alone). A printer without a capability record therefore logs nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "panels/main_dialog_parts.h"

namespace main_dialog_test {

/// The calls of the parts of one opening, in order.
class CallLog {
  public:
    void add(std::string entry) { m_entries.push_back(std::move(entry)); }
    const std::vector<std::string>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }
    /// Whether some entry is `entry`.
    bool has(std::string_view entry) const;
    /// The position of the first entry `entry`, or -1.
    int position(std::string_view entry) const;
    /// The entries that start with `prefix` (a part: "strip." or a call: "page.checkIamgeSize").
    std::vector<std::string> startingWith(std::string_view prefix) const;

  private:
    std::vector<std::string> m_entries;
};

/// What a panel double answers.
struct PanelAnswers {
    bool checkValuesError = false;
    std::uint32_t checkIamgeSize = 0;  ///< the page panel's answer
};

/// Logs the template calls of a panel under `part` and answers `answers` (owned by the maker, so
/// a test may change them while the dialog runs).
class RecordingPanelCalls {
  public:
    RecordingPanelCalls(CallLog& log, std::string part, const PanelAnswers& answers)
        : m_log(log), m_part(std::move(part)), m_answers(answers) {}
    void log(std::string_view call, std::string_view argument = {}) const;
    const PanelAnswers& answers() const { return m_answers; }

  private:
    CallLog& m_log;
    std::string m_part;
    const PanelAnswers& m_answers;
};

/// A panel of any kind (Base: panels::kBaseClass, BasicSetupPanel, PageSetupPanel,
/// PreviewControlStrip) that logs the template calls.
template <class Base>
class RecordingPanel : public Base {
  public:
    RecordingPanel(const main_dialog::PartContext& context, std::string panelName, CallLog& log,
                   std::string part, const PanelAnswers& answers)
        : Base(context.port, std::move(panelName), context.cData, context.strings, context.bundle),
          m_calls(log, std::move(part), answers) {}

    void initControls() override {
        if (this->m_Func != nullptr) {
            m_calls.log("setPrinterInfo", std::to_string(this->m_printerID));
            this->m_Func.reset();
        }
        m_calls.log("initControls");
    }
    bool checkValuesError() override {
        m_calls.log("checkValuesError");
        return m_calls.answers().checkValuesError;
    }
    void terminate() override {
        m_calls.log("terminate");
        Base::terminate();
    }
    /// The printer the panel was given last.
    std::int32_t printerID() const { return this->m_printerID; }
    const std::optional<std::string>& printerShortName() const {
        return this->m_cfPrinterShortName;
    }
    const std::optional<std::string>& printerPopupName() const { return this->m_cfPopupName; }

  protected:
    const RecordingPanelCalls& calls() const { return m_calls; }

  private:
    RecordingPanelCalls m_calls;
};

class RecordingBasicPanel : public RecordingPanel<main_dialog::BasicSetupPanel> {
  public:
    using RecordingPanel::RecordingPanel;
    void remakeProfile() override;
    void changeMedium(std::int16_t mediumID, const std::string& mediumName) override;
};

class RecordingPagePanel : public RecordingPanel<main_dialog::PageSetupPanel> {
  public:
    using RecordingPanel::RecordingPanel;
    std::uint32_t checkIamgeSize() override;
    void changePaperSource() override;
};

class RecordingStrip : public RecordingPanel<main_dialog::PreviewControlStrip> {
  public:
    using RecordingPanel::RecordingPanel;
    /// Logs "strip.placeIn WINDOW/HOSTVIEW" and remembers the place.
    void placeIn(std::string_view window, std::string_view hostView) override;
    void removeFromHostView() override;
    void previewProofEnableDisable() override;
    void validatePreviewMenu() override;
    /// "WINDOW/HOSTVIEW" of the strip's present place, or empty when it is in none.
    const std::string& place() const { return m_place; }

  private:
    std::string m_place;
};

/// The preview double; what the dialog handed it last stays readable.
class RecordingImageController : public main_dialog::ImageController {
  public:
    RecordingImageController(CallLog& log, const bool& imageInArea)
        : m_log(log), m_imageInArea(imageInArea) {}
    /// Logs "preview.placeIn WINDOW/HOSTVIEW".
    void placeIn(std::string_view window, std::string_view hostView) override;
    void setPreviewImageData(const CommonInfoTable* table, const void* previewData,
                             std::int32_t size, std::int32_t previewWidth,
                             std::int32_t previewHeight, std::int32_t imageWidth,
                             std::int32_t imageHeight, std::int32_t horizontalResolution,
                             std::int32_t verticalResolution, const double selection[4]) override;
    bool checkImageInArea() override;
    void terminate() override;

    struct PreviewImage {
        const CommonInfoTable* table = nullptr;
        std::vector<std::uint8_t> data;  ///< a copy of the preview bytes
        std::int32_t previewWidth = 0, previewHeight = 0;
        std::int32_t imageWidth = 0, imageHeight = 0;
        std::int32_t horizontalResolution = 0, verticalResolution = 0;
        double selection[4] = {0, 0, 0, 0};
    };
    const std::optional<PreviewImage>& lastImage() const { return m_image; }

  private:
    CallLog& m_log;
    const bool& m_imageInArea;
    std::optional<PreviewImage> m_image;
};

/// The borderless-medium dialog's choice: chosen, with its medium, or not.
struct MediaChoice {
    bool chosen = false;
    std::int16_t mediumID = 0;
    std::optional<std::string> mediumName;
};

class RecordingMediaSelect : public main_dialog::MediaSelectDialog {
  public:
    RecordingMediaSelect(CallLog& log, const MediaChoice& choice) : m_log(log), m_choice(choice) {}
    std::uint8_t show(const ui::Strings& strings, const cf::Bundle* bundle, std::int32_t region,
                      std::uint8_t* mediaData) override;
    std::int16_t getMediumID() const override;
    std::optional<std::string> getMediumName() const override;
    /// The media data the dialog was shown with last (null before it was shown).
    const std::uint8_t* shownMediaData() const { return m_mediaData; }

  private:
    CallLog& m_log;
    const MediaChoice& m_choice;
    const std::uint8_t* m_mediaData = nullptr;
};

/// Makes recording parts and keeps a pointer to the last one of each kind it made (valid while
/// the dialog that owns it lives; null before the first). The answers are read at each call, so
/// a test sets them before or during the dialog's run.
class RecordingParts : public main_dialog::MainDialogParts {
  public:
    /// The panels' layout names; the scripted port accepts any name for placePanel.
    static constexpr const char* kBasicPanel = "PLBasicSetup";
    static constexpr const char* kPagePanel = "PLPageSetup";
    static constexpr const char* kColorPanel = "PLColorSetup";
    static constexpr const char* kMonoPanel = "PLMonoSetup";
    static constexpr const char* kHistoryPanel = "PLHistorySetup";
    static constexpr const char* kMaintenancePanel = "PLMaintenanceSetup";
    static constexpr const char* kStripPanel = "PLPreviewControl";

    CallLog log;
    PanelAnswers basicAnswers, pageAnswers, colorAnswers, monoAnswers, historyAnswers,
        maintenanceAnswers, stripAnswers;
    bool imageInArea = true;  ///< the preview's checkImageInArea answer
    MediaChoice mediaChoice;

    RecordingBasicPanel* basic = nullptr;
    RecordingPagePanel* page = nullptr;
    RecordingPanel<panels::kBaseClass>* color = nullptr;
    RecordingPanel<panels::kBaseClass>* mono = nullptr;
    RecordingPanel<panels::kBaseClass>* history = nullptr;
    RecordingPanel<panels::kBaseClass>* maintenance = nullptr;
    RecordingStrip* strip = nullptr;
    RecordingImageController* preview = nullptr;
    RecordingMediaSelect* media = nullptr;

    std::unique_ptr<main_dialog::BasicSetupPanel> makeBasicSetupPanel(
        const main_dialog::PartContext& context, main_dialog::PreviewControlStrip& previewCtl,
        main_dialog::PageSetupPanel& pageSetupCtl) override;
    std::unique_ptr<main_dialog::PageSetupPanel> makePageSetupPanel(
        const main_dialog::PartContext& context,
        main_dialog::PreviewControlStrip& previewCtl) override;
    std::unique_ptr<panels::kBaseClass> makeColorSetupPanel(
        const main_dialog::PartContext& context) override;
    std::unique_ptr<panels::kBaseClass> makeMonoSetupPanel(
        const main_dialog::PartContext& context) override;
    std::unique_ptr<panels::kBaseClass> makeHistorySetupPanel(
        const main_dialog::PartContext& context, main_dialog::PreviewControlStrip&) override;
    std::unique_ptr<panels::kBaseClass> makeMaintenanceSetupPanel(
        const main_dialog::PartContext& context) override;
    std::unique_ptr<main_dialog::PreviewControlStrip> makePreviewControlStrip(
        const main_dialog::PartContext& context) override;
    std::unique_ptr<main_dialog::ImageController> makeImageController(
        const main_dialog::PartContext& context) override;
    std::unique_ptr<main_dialog::MediaSelectDialog> makeMediaSelectDialog(ui::Port& port) override;
};

}  // namespace main_dialog_test
