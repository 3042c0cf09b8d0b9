#include "plugin_parts.h"

#include <string>

#include "panels/preview_control_strip.h"

namespace main_dialog {
namespace {

// The panels' layout names. No layout of these names is registered yet, so the main dialog's
// placing of them leaves their host views empty.
constexpr const char* kBasicSetupPanel = "PLBasicSetup";
constexpr const char* kPageSetupPanel = "PLPageSetup";
constexpr const char* kColorSetupPanel = "PLColorSetup";
constexpr const char* kMonoSetupPanel = "PLMonoSetup";
constexpr const char* kHistorySetupPanel = "PLHistorySetup";
constexpr const char* kMaintenanceSetupPanel = "PLMaintenanceSetup";

class PendingBasicSetupPanel final : public BasicSetupPanel {
  public:
    using BasicSetupPanel::BasicSetupPanel;
    void remakeProfile() override {}
    void changeMedium(std::int16_t, const std::string&) override {}
};

class PendingPageSetupPanel final : public PageSetupPanel {
  public:
    using PageSetupPanel::PageSetupPanel;
    std::uint32_t checkIamgeSize() override { return kNotBuiltYet; }
    void changePaperSource() override {}
};

class PendingImageController final : public ImageController {
  public:
    void setPreviewImageData(const CommonInfoTable*, const void*, std::int32_t, std::int32_t,
                             std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                             const double[4]) override {}
    bool checkImageInArea() override { return true; }
    void terminate() override {}
};

class PendingMediaSelectDialog final : public MediaSelectDialog {
  public:
    std::uint8_t show(const ui::Strings&, const cf::Bundle*, std::int32_t, std::uint8_t*) override {
        return 0;
    }
    std::int16_t getMediumID() const override { return 0; }
    std::optional<std::string> getMediumName() const override { return std::nullopt; }
};

template <class Panel>
std::unique_ptr<Panel> makePanel(const PartContext& context, const char* layout) {
    return std::make_unique<Panel>(context.port, layout, context.cData, context.strings,
                                   context.bundle);
}

class PlugInParts final : public MainDialogParts {
  public:
    std::unique_ptr<BasicSetupPanel> makeBasicSetupPanel(const PartContext& context,
                                                         PreviewControlStrip&,
                                                         PageSetupPanel&) override {
        return makePanel<PendingBasicSetupPanel>(context, kBasicSetupPanel);
    }
    std::unique_ptr<PageSetupPanel> makePageSetupPanel(const PartContext& context,
                                                       PreviewControlStrip&) override {
        return makePanel<PendingPageSetupPanel>(context, kPageSetupPanel);
    }
    std::unique_ptr<panels::kBaseClass> makeColorSetupPanel(const PartContext& context) override {
        return makePanel<panels::kBaseClass>(context, kColorSetupPanel);
    }
    std::unique_ptr<panels::kBaseClass> makeMonoSetupPanel(const PartContext& context) override {
        return makePanel<panels::kBaseClass>(context, kMonoSetupPanel);
    }
    std::unique_ptr<panels::kBaseClass> makeHistorySetupPanel(const PartContext& context) override {
        return makePanel<panels::kBaseClass>(context, kHistorySetupPanel);
    }
    std::unique_ptr<panels::kBaseClass> makeMaintenanceSetupPanel(
        const PartContext& context) override {
        return makePanel<panels::kBaseClass>(context, kMaintenanceSetupPanel);
    }
    std::unique_ptr<PreviewControlStrip> makePreviewControlStrip(
        const PartContext& context) override {
        return std::make_unique<panels::kPreviewControlArea>(context);
    }
    std::unique_ptr<ImageController> makeImageController(const PartContext&) override {
        return std::make_unique<PendingImageController>();
    }
    std::unique_ptr<MediaSelectDialog> makeMediaSelectDialog(ui::Port&) override {
        return std::make_unique<PendingMediaSelectDialog>();
    }
};

}  // namespace

std::unique_ptr<MainDialogParts> makePlugInParts() {
    return std::make_unique<PlugInParts>();
}

}  // namespace main_dialog
