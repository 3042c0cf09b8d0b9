// The preview of the canvas wrap in the layout dialog: a drawing of the front face, the wrapped
// sides, the bleed, the marks and the fold guides, scaled into the dialog's preview view.
#pragma once

#include <string>

#include "actions/action_records.h"
#include "builder/canvas_layout.h"
#include "ui/port.h"

namespace layout {

class PreviewArea {
  public:
    /// The drawing view `view` of `window`.
    PreviewArea(ui::Port& port, std::string window, std::string view);

    /// The dialog's document and canvas layout records, which outlive the view's use.
    void initPreviewArea(const PEGettingDocumentInfoStr* document,
                         const CRE_CanvasLayoutStr* canvas);

  private:
    ui::Port& port_;
    std::string window_;
    std::string view_;
    const PEGettingDocumentInfoStr* CurrentDocInfo = nullptr;
    const CRE_CanvasLayoutStr* cl = nullptr;
};

}  // namespace layout
