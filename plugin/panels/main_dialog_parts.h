// The parts of the print dialog that the main dialog drives but does not own the workings of: the
// setup panels, the preview control strip, the preview, and the borderless-medium dialog. The main
// dialog reaches each only through these interfaces; MainDialogParts makes them for one opening.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cf/bundle.h"
#include "common_data.h"
#include "panels/panel_base.h"
#include "rastercore/common_info_table.h"
#include "ui/port.h"
#include "ui/strings.h"

namespace main_dialog {

/// What every part is made with: the port, the dialog's settings model (not owned) and the
/// plug-in's texts and bundle.
struct PartContext {
    ui::Port& port;
    kCommonDataClass_ZORVEX_common_V600_PS* cData;
    const ui::Strings& strings;
    const cf::Bundle* bundle;
};

/// The basic setup panel.
class BasicSetupPanel : public panels::kBaseClass {
  public:
    using panels::kBaseClass::kBaseClass;
    /// Rebuilds the output and proof profile menus.
    virtual void remakeProfile() = 0;
    /// Makes that medium the selected one, with everything that depends on it.
    virtual void changeMedium(std::int16_t mediumID, const std::string& mediumName) = 0;
};

/// The page setup panel.
class PageSetupPanel : public panels::kBaseClass {
  public:
    using panels::kBaseClass::kBaseClass;
    /// kErrImageHeightOver (0x2F012E) when the printed image would be longer than the medium
    /// allows with borderless printing or fit-to-width enlargement; else another code.
    virtual std::uint32_t checkIamgeSize() = 0;
    /// Shows the settings model's paper source, and what depends on it, after another panel
    /// changed it or checked it against a new medium.
    virtual void changePaperSource() = 0;
};

/// The preview control strip: a panel that moves between the tabs' host views.
class PreviewControlStrip : public panels::kBaseClass {
  public:
    using panels::kBaseClass::kBaseClass;
    /// Puts the strip into the host view `hostView` of `window`, filling it.
    virtual void placeIn(std::string_view window, std::string_view hostView) = 0;
    /// Takes the strip out of its host view.
    virtual void removeFromHostView() = 0;
    /// Shows the proof preview choice of the settings model, enabled when a proof view is
    /// available.
    virtual void previewProofEnableDisable() = 0;
    /// Rebuilds the choice of what the preview shows after a change of paper source.
    virtual void validatePreviewMenu() = 0;
};

/// The preview, as the main dialog hands it the host's preview image and asks about it.
class ImageController {
  public:
    virtual ~ImageController() = default;
    /// Puts the preview into the host view `hostView` of `window`, above what is placed there
    /// after it.
    virtual void placeIn(std::string_view window, std::string_view hostView) = 0;
    virtual void setPreviewImageData(const CommonInfoTable* table, const void* previewData,
                                     std::int32_t size, std::int32_t previewWidth,
                                     std::int32_t previewHeight, std::int32_t imageWidth,
                                     std::int32_t imageHeight, std::int32_t horizontalResolution,
                                     std::int32_t verticalResolution,
                                     const double selection[4]) = 0;
    /// True when the image lies at least partly on the printable page.
    virtual bool checkImageInArea() = 0;
    /// Releases the preview's job record and views.
    virtual void terminate() = 0;
};

/// The dialog that offers media that can be printed without margins.
class MediaSelectDialog {
  public:
    virtual ~MediaSelectDialog() = default;
    /// 1 when the user chose a medium.
    virtual std::uint8_t show(const ui::Strings& strings, const cf::Bundle* bundle,
                              std::int32_t region, std::uint8_t* mediaData) = 0;
    virtual std::int16_t getMediumID() const = 0;
    virtual std::optional<std::string> getMediumName() const = 0;
};

/// Makes the parts of one opening of the dialog.
class MainDialogParts {
  public:
    virtual ~MainDialogParts() = default;
    /// The basic setup panel, which keeps the strip and the page setup panel of the same opening
    /// up to date (both outlive it).
    virtual std::unique_ptr<BasicSetupPanel> makeBasicSetupPanel(const PartContext&,
                                                                 PreviewControlStrip& previewCtl,
                                                                 PageSetupPanel& pageSetupCtl) = 0;
    /// The page setup panel, which keeps the strip of the same opening up to date (it outlives
    /// the panel).
    virtual std::unique_ptr<PageSetupPanel> makePageSetupPanel(const PartContext&,
                                                               PreviewControlStrip& previewCtl) = 0;
    virtual std::unique_ptr<panels::kBaseClass> makeColorSetupPanel(const PartContext&) = 0;
    virtual std::unique_ptr<panels::kBaseClass> makeMonoSetupPanel(const PartContext&) = 0;
    /// The history panel, which has the strip of the same opening revalidate its preview menu
    /// after an apply (the strip outlives it).
    virtual std::unique_ptr<panels::kBaseClass> makeHistorySetupPanel(
        const PartContext&, PreviewControlStrip& previewCtl) = 0;
    virtual std::unique_ptr<panels::kBaseClass> makeMaintenanceSetupPanel(const PartContext&) = 0;
    virtual std::unique_ptr<PreviewControlStrip> makePreviewControlStrip(const PartContext&) = 0;
    virtual std::unique_ptr<ImageController> makeImageController(const PartContext&) = 0;
    virtual std::unique_ptr<MediaSelectDialog> makeMediaSelectDialog(ui::Port& port) = 0;
};

}  // namespace main_dialog
