/*
 * Builds the concrete panels, preview objects and medium dialog behind the interfaces the main
 * dialog works with. The factory holds no state: a call makes a fresh object and hands its
 * ownership to the caller. The context, and references to parts made earlier, go straight into the
 * constructors. That sets an order: the control strip must exist before the page setup and history
 * panels, and both the strip and the page setup panel before the basic setup panel.
 */
#include "plugin_parts.h"

#include <string>

#include "panels/basic_setup_panel.h"
#include "panels/color_setup_panel.h"
#include "panels/history_setup_panel.h"
#include "panels/maintenance_setup_panel.h"
#include "panels/mono_setup_panel.h"
#include "panels/page_setup_panel.h"
#include "panels/preview_control_strip.h"
#include "preview/image_controller.h"
#include "subdialogs/media_select.h"

namespace main_dialog {
namespace {

/// The borderless-medium dialog as the main dialog asks for it.
class BorderlessMediumDialog final : public MediaSelectDialog {
  public:
    explicit BorderlessMediumDialog(ui::Port& port) : m_dialog(port) {}
    std::uint8_t show(const ui::Strings& strings, const cf::Bundle* bundle, std::int32_t region,
                      std::uint8_t* mediaData) override {
        // The caller's mediaData pointer goes through untouched, and the answer comes back
        // unchanged, so the adapter adds no rule of its own for either.
        return m_dialog.show(strings, bundle, region, mediaData);
    }
    // This and the name come from the same object that show() ran, so read them from the adapter
    // that was shown, not from a new one.
    std::int16_t getMediumID() const override { return m_dialog.getMediumID(); }
    std::optional<std::string> getMediumName() const override { return m_dialog.getMediumName(); }

  private:
    // Held by value, so the wrapped dialog's state lasts exactly as long as the adapter.
    subdialogs::kMediaSelect m_dialog;
};

class PlugInParts final : public MainDialogParts {
  public:
    std::unique_ptr<BasicSetupPanel> makeBasicSetupPanel(const PartContext& context,
                                                         PreviewControlStrip& previewCtl,
                                                         PageSetupPanel& pageSetupCtl) override {
        // Both references are to parts the caller owns; the new panel takes no ownership of them.
        return std::make_unique<panels::kBasicSetupControl>(context, previewCtl, pageSetupCtl);
    }
    std::unique_ptr<PageSetupPanel> makePageSetupPanel(const PartContext& context,
                                                       PreviewControlStrip& previewCtl) override {
        return std::make_unique<panels::kPageSetupControl>(context, previewCtl);
    }
    std::unique_ptr<panels::kBaseClass> makeColorSetupPanel(const PartContext& context) override {
        return std::make_unique<panels::kColorSetupControl>(context);
    }
    std::unique_ptr<panels::kBaseClass> makeMonoSetupPanel(const PartContext& context) override {
        return std::make_unique<panels::kMonoSetupControl>(context);
    }
    std::unique_ptr<panels::kBaseClass> makeHistorySetupPanel(
        const PartContext& context, PreviewControlStrip& previewCtl) override {
        return std::make_unique<panels::kHistorySetupControl>(context, previewCtl);
    }
    std::unique_ptr<panels::kBaseClass> makeMaintenanceSetupPanel(
        const PartContext& context) override {
        return std::make_unique<panels::kMaintenanceSetupControl>(context);
    }
    std::unique_ptr<PreviewControlStrip> makePreviewControlStrip(
        const PartContext& context) override {
        return std::make_unique<panels::kPreviewControlArea>(context);
    }
    std::unique_ptr<ImageController> makeImageController(const PartContext& context) override {
        return std::make_unique<preview::kImageController>(context);
    }
    std::unique_ptr<MediaSelectDialog> makeMediaSelectDialog(ui::Port& port) override {
        // This part is made from the window port alone, without the context the other parts take.
        return std::make_unique<BorderlessMediumDialog>(port);
    }
};

}  // namespace

std::unique_ptr<MainDialogParts> makePlugInParts() {
    return std::make_unique<PlugInParts>();
}

}  // namespace main_dialog
