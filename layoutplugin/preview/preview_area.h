// The preview of the canvas wrap in the layout dialog: a drawing of the front face, the wrapped
// sides, the bleed, the marks and the fold guides, scaled into the dialog's preview view.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "actions/action_records.h"
#include "builder/canvas_layout.h"
#include "preview/preview_sheet.h"
#include "ui/port.h"

namespace layout {

class PreviewArea {
  public:
    /// The drawing view `view` of `window`.
    PreviewArea(ui::Port& port, std::string window, std::string view);

    /// The dialog's document and canvas layout records, which outlive the view's use.
    void initPreviewArea(const PEGettingDocumentInfoStr* document,
                         const CRE_CanvasLayoutStr* canvas);
    /// Reads the normal or the blurred picture from a JPEG file at once; a file that cannot be
    /// read leaves the picture empty and answers false.
    bool setNomalImage(const std::filesystem::path& path);
    bool setBlurImage(const std::filesystem::path& path);
    bool hasPictures() const { return nomalImage != nullptr && blurImage != nullptr; }
    const ui::RgbImage* normalPicture() const { return nomalImage.get(); }
    const ui::RgbImage* blurredPicture() const { return blurImage.get(); }

    /// The view's frame for the next recomputation; only its size counts.
    void setFrame(ui::Rect frame) { PrevewArea = frame; }
    /// Recomputes the sheet and shows it in the view.
    void loadPrevImages();
    /// Recomputes the areas, the pieces and the lines from the canvas record and the frame.
    void prevPreCanvasLapSheet();
    void deletePrevImgInfo();
    /// What the view shows: nothing until both pictures are read.
    ui::Drawing drawRect() const;

    const PreviewSheet& sheet() const { return sheet_; }
    const std::vector<PriveImgInfoStr>& pieces() const { return previmginfo; }

  private:
    ui::Port& port_;
    std::string window_;
    std::string view_;
    std::shared_ptr<const ui::RgbImage> nomalImage;
    std::shared_ptr<const ui::RgbImage> blurImage;
    const CRE_CanvasLayoutStr* cl = nullptr;
    const PEGettingDocumentInfoStr* CurrentDocInfo = nullptr;
    ui::Rect PrevewArea;
    PreviewSheet sheet_;
    std::vector<PriveImgInfoStr> previmginfo;
};

}  // namespace layout
