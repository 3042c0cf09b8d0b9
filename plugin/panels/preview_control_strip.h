// The preview control strip: the row under the preview that chooses what the preview shows (the
// layout on the sheet, the image alone, or the roll), limits the print to the selected range,
// switches the proof view on and opens the image information. It writes each choice into the
// settings model and tells the preview and the page setup through notifications; it moves with
// the chosen tab from one preview area to the next.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cf/notification_center.h"
#include "panels/main_dialog_parts.h"

namespace panels {

class kPreviewControlArea : public main_dialog::PreviewControlStrip {
  public:
    /// The panel's layout and its controls' object names.
    static constexpr char kLayout[] = "PLPreviewControl";
    static constexpr char kPreviewSelLabel[] = "previewSelLabel";
    static constexpr char kPreviewSelPop[] = "previewSelPop";
    static constexpr char kSelRangePrint[] = "selRangePrint";
    static constexpr char kPreviewProof[] = "previewProof";
    static constexpr char kInfoButton[] = "infoButton";

    /// What the preview shows: the settings model's preview selection and the pop-up's tags.
    static constexpr std::int32_t kLayoutPreview = 0;
    static constexpr std::int32_t kImagePreview = 1;
    static constexpr std::int32_t kRollPreview = 2;

    /// Observes the selection ranges that the preview reports until terminate.
    explicit kPreviewControlArea(const main_dialog::PartContext& context);
    ~kPreviewControlArea() override;

    /// Stops observing, then releases what the base holds.
    void terminate() override;
    /// The texts, then the preview pop-up.
    void setControlString() override;
    /// Shows the settings model's choices, then validates the preview pop-up.
    void initControls() override;

    /// The first time builds the strip in `hostView` of `window`, sets its texts and shows the
    /// settings model's choices; later moves it there. Shown either way.
    void placeIn(std::string_view window, std::string_view hostView) override;
    /// Hides the strip in the host view it is in.
    void removeFromHostView() override;
    void previewProofEnableDisable() override;
    /// A stored roll preview without a roll becomes the layout preview; the pop-up is rebuilt and
    /// shows the stored choice, and the preview frame (and the centred position) is recomputed
    /// when the choice changed or the layout preview or the image preview shows a centred image.
    void validatePreviewMenu() override;
    /// The range check box: enabled and showing the stored choice when a selection range exists,
    /// else off and disabled (the stored choice kept).
    void rangeEnableDisable();

  private:
    /// Fills the pop-up from the preview menu table; the roll item is disabled without a roll.
    void makePreviewMenu();
    /// Selects the stored preview, sets the proof and range check boxes; posts nothing.
    void showSettings();
    void connectActions();

    void requestPreviewSelPop();
    void requestSelRangePrint();
    void requestPreviewProof();
    void requestInfoButton();

    /// A centred image whose place depends on its size: centre layout, not borderless, and no
    /// enlargement or enlargement by magnification.
    bool recentres() const;
    /// Asks for the centred position to be recomputed and shown.
    static void postRecentring();

    cf::NotificationCenter::Observer m_rangePrintObserver;
    bool m_placed = false;
};

}  // namespace panels
