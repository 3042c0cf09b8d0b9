// The history tab of the print dialog: the favourites as a list of presets, one of which the user
// applies to the current settings, the button that opens the history and favourites dialog, and
// the caption printed beside the image (whether, where, which items, and the job comment).
//
// Applying a favourite replaces the settings with the favourite's, but keeps the current caption,
// preview and proof-preview choices, window zoom, tab, dialog flags and test-pattern settings,
// recomputes the position for left and centred placement, and falls back where a colour engine
// or a profile the favourite names is missing here. The stored favourite itself never changes:
// the apply works on a copy.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cf/notification_center.h"
#include "dialogs/dialog_notifications.h"
#include "history/print_jobs.h"
#include "panels/main_dialog_parts.h"

namespace panels {

class kHistorySetupControl final : public kBaseClass {
  public:
    /// The panel's layout and its controls' object names.
    static constexpr char kLayout[] = "PLHistorySetup";
    static constexpr char kHistoryPresetTitle[] = "historyPresetTitle";
    static constexpr char kHistoryPresetList[] = "historyPresetList";
    static constexpr char kNameColumn[] = "name";
    static constexpr char kPresetAPPButton[] = "presetAPPButton";
    static constexpr char kPresetDetailButton[] = "presetDetailButton";
    static constexpr char kInfoPrintChk[] = "infoPrintChk";
    static constexpr char kInfoPrintPositonTitle[] = "infoPrintPositonTitle";
    static constexpr char kInfoPrintPositonMenu[] = "infoPrintPositonMenu";
    static constexpr char kPrintHistoryNumChk[] = "printHistoryNumChk";
    static constexpr char kPrintFileNameChk[] = "printFileNameChk";
    static constexpr char kPrintDateTimeChk[] = "printDateTimeChk";
    static constexpr char kPrintColorAdjustChk[] = "printColorAdjustChk";
    static constexpr char kPrintPrinterNameChk[] = "printPrinterNameChk";
    static constexpr char kPrintCommentChk[] = "printCommentChk";
    static constexpr char kPrintCommentListTitle[] = "printCommentListTitle";
    static constexpr char kPrintCommentTextView[] = "printCommentTextView";
    static constexpr char kPrintCommentEditButton[] = "printCommentEditButton";

    /// A panel of the layout kLayout that has the strip of the same dialog revalidate its preview
    /// menu after an apply (the strip outlives it). It observes the caption's enabling until
    /// terminate.
    kHistorySetupControl(const main_dialog::PartContext& context,
                         main_dialog::PreviewControlStrip& previewCtl);
    ~kHistorySetupControl() override;

    // The panel template (history_setup_panel.cpp).
    void setControlString() override;
    void initControls() override;
    void terminate() override;

    /// Enables the caption's controls by borderless printing, the caption and its comment.
    void setEnableDisable();

  private:
    // The presets (history_setup_panel.cpp).
    void makeHistoryPresetListView();
    void tableViewSelectionDidChange();
    /// The selected preset row, or none.
    std::optional<int> selectedPreset() const;
    void requestDetail();

    // The caption (history_setup_caption.cpp).
    void makeInfoPrintPositionMenu();
    void showCaptionValues();
    void requestInfoPrintChk();
    void requestCaptionChecks(std::string_view sender);
    void requestPrintPositonMenu();
    void requestCommentEdit();
    /// With left placement the model recomputes its top position for the caption's room.
    void addCaptionMargin();
    /// The caption margin step, then the preview's frame is recomputed.
    void captionChanged();

    // Applying a preset (history_setup_apply.cpp).
    void requestAPPButton();

    main_dialog::PreviewControlStrip& previewCtl;
    std::optional<std::string> m_cfCaptionComment;
    std::vector<std::string> m_arrayName;  ///< the presets' names, one per favourite
    std::vector<bool> m_arrayEnable;       ///< per favourite: its medium can be used here
    std::vector<cf::NotificationCenter::Observer> m_observers;
    bool m_connected = false;
};

}  // namespace panels
