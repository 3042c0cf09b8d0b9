// The custom canvas-size dialog: the user's own canvas sizes, added, edited and deleted.
#pragma once

#include <cstdint>

#include "actions/action_records.h"
#include "layoutui/layout_context.h"
#include "settings/canvas_list_records.h"
#include "settings/layout_settings.h"

namespace layout {

class CustomPaperSetting {
  public:
    explicit CustomPaperSetting(const LayoutContext& context);
    ~CustomPaperSetting();
    CustomPaperSetting(const CustomPaperSetting&) = delete;
    CustomPaperSetting& operator=(const CustomPaperSetting&) = delete;

    /// Runs the dialog with canvas size `select` chosen until the user closes it; the chosen size
    /// goes to settings->CANVAS_SIZE_LIST, the edited user list to xmlData. Answers true.
    bool showDlg(int32_t select, const PEGettingDocumentInfoStr* currentDoc,
                 UICanvasSettingsStr* uiInfo, XMLFileDataInfoStr* xmlData);
    /// Releases the dialog's rows; harmless when called twice.
    void listArrayTerminate();

  private:
    const LayoutContext& context_;
};

}  // namespace layout
